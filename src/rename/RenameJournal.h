// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps rename batches in files, so that a later process can undo the last
// one, whichever front end ran it. Two files in the journal folder:
// "pending-batch" is the batch that is running, "last-batch" the last batch
// that renamed anything.
//
// A batch file holds the plan (the batch's identity, its directory and every
// planned old and new name), written and synced to the disk before the first
// rename, followed by one progress byte per planned entry in plan order ('+'
// renamed, '-' not), appended in blocks as the batch goes. An undo of the
// last batch appends 'U' and then one byte per entry it tries, last entry
// first. A process that ends in the middle leaves a tail of entries without
// a byte; the next process settles that tail against the disk, walking it
// backwards in the batch's own order, so chains (a->b, b->c) come out exact.
//
// Only one batch or undo runs at a time: every writer holds the folder's
// lock (flock) from before it reads the journal until it is done.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rename/BatchJournal.h"
#include "rename/UndoRecord.h"

class StepReport;

namespace host {
class StateFolder;
class NewStateFile;
}  // namespace host

class RenameJournal : public BatchJournal, public UndoJournal {
public:
  // folder: internal path; created when the first batch is written.
  explicit RenameJournal(std::u16string folder);
  ~RenameJournal() override;

  // $XDG_STATE_HOME/tavirune, else ~/.local/state/tavirune (internal form).
  static std::u16string DefaultFolder();

  enum class LockResult { Taken, Busy, Failed };
  // Takes the journal's lock for this object (creating the folder). With
  // wait, beforeWaiting is called once when another process holds it.
  LockResult Lock(bool wait, const std::function<void()>& beforeWaiting = {});
  void Unlock();

  // BatchJournal. BeginBatch takes the lock when it is not held (without
  // waiting) and EndBatch then gives it back.
  bool BeginBatch(std::u16string_view directory, bool directoryFlag, const PreviewList& rows) override;
  void Processed(bool renamed) override;
  void EndBatch() override;
  std::string BatchId() const override { return batchId_; }

  // A batch that a process left running when it ended (a crash, a kill):
  // how many of its planned entries it renamed. Needs the lock. The batch
  // is settled: when it renamed anything it becomes the last batch.
  struct CutOff {
    std::int64_t renamed = 0;
    std::int64_t planned = 0;
    std::u16string directory;
  };
  std::optional<CutOff> SettleCutOffBatch();

  // What BeginBatch does when it finds a cut-off batch that renamed
  // something: a new batch never starts over it unasked, since it would
  // take its place as the last batch and the cut-off one could no longer be
  // undone. Refuse: the new batch does not start (the question has told the
  // user why); Keep: the user keeps the cut-off batch's names, and the new
  // batch goes ahead. Without a question the batch is refused with a message.
  enum class CutOffChoice { Refuse, Keep };
  void SetCutOffQuestion(std::function<CutOffChoice(const CutOff&)> ask) { askCutOff_ = std::move(ask); }

  enum class Source { None, Last };
  // Fills record with what is still to undo of the last batch (settling a
  // cut-off batch or undo first). Needs the lock.
  Source LoadUndo(UndoRecord& record);

  // UndoJournal. BeginUndo takes the lock when it is not held (without
  // waiting) and EndUndo then gives it back.
  Start BeginUndo(const UndoRecord& record) override;
  void Undone(bool renamedBack) override;
  void EndUndo(const UndoRecord& remaining) override;

  const std::u16string& Folder() const { return folder_; }
  // Where the long loops (writing a plan, reading and rewriting a batch)
  // tell their progress; null for nowhere. Only writing the plan stops on a
  // cancel (the batch then does not start); the others keep the journal
  // whole and go on.
  void SetStepReport(StepReport* report) { report_ = report; }
  // How messages show the journal's folder (default: the program's form).
  void SetPathShower(std::function<std::u16string(std::u16string_view)> show) { showPath_ = std::move(show); }

  // One batch file as read (defined with the file format).
  struct Batch;

private:
  bool OpenFolder();
  // The cut-off batch as the disk tells it, without settling it.
  std::optional<CutOff> PeekCutOffBatch();
  bool TakeLockForOneRun();
  void GiveBackLockOfOneRun();
  // Reads the last batch with its undo settled and written back compactly.
  std::optional<Batch> SettledLast();
  bool WriteCompact(const Batch& batch);

  std::u16string folder_;
  std::function<std::u16string(std::u16string_view)> showPath_;
  std::function<CutOffChoice(const CutOff&)> askCutOff_;
  StepReport* report_ = nullptr;
  std::unique_ptr<host::StateFolder> dir_;
  std::unique_ptr<host::NewStateFile> file_;  // the file being appended to
  bool lockForOneRun_ = false;
  std::string batchId_;
  std::int64_t appended_ = 0;
  std::int64_t planned_ = 0;
  std::int64_t renamed_ = 0;
};
