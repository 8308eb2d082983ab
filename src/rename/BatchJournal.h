// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets a rename batch be written down before anything changes on disk, so it
// can be undone from another process, also after a crash halfway through,
// and lets an undo record its own progress the same way.
#include <cstdint>
#include <string>
#include <string_view>

class PreviewList;
class UndoRecord;

class BatchJournal {
public:
  virtual ~BatchJournal() = default;
  // Before the first disk rename: the checked rows are the plan. False when
  // the plan could not be kept (the journal tells the user why); the batch
  // then does not start.
  virtual bool BeginBatch(std::u16string_view directory, bool directoryFlag, const PreviewList& rows) = 0;
  // One checked row of the plan was tried, in plan order: renamed or not.
  virtual void Processed(bool renamed) = 0;
  // The batch ended.
  virtual void EndBatch() = 0;
  // The identity of the batch begun last (kept in its undo record).
  virtual std::string BatchId() const = 0;
};

class UndoJournal {
public:
  virtual ~UndoJournal() = default;
  enum class Start {
    Tracked,  // the journal follows the undo
    Gone,     // the journal's last batch is another one: this one was undone or replaced meanwhile
    Busy,     // another batch or undo is running (the journal told the user)
    Unavailable,  // no journal to keep: undo without one
  };
  // Before the first rename back of record (entries are undone last first).
  virtual Start BeginUndo(const UndoRecord& record) = 0;
  // One entry was tried, last entry first.
  virtual void Undone(bool renamedBack) = 0;
  // The undo ended; remaining holds the entries still to undo.
  virtual void EndUndo(const UndoRecord& remaining) = 0;
};
