#pragma once
// Keeps rename batches in files, so that a later process can undo the last
// one. Two files in the journal folder: "pending-batch" holds the batch that
// is running (written before its first rename), "last-batch" the last batch
// that renamed anything. A batch cut off by a crash stays in "pending-batch"
// until the next undo or batch settles it: exactly its entries whose new name
// exists and whose old name is free become the last batch.
#include <cstdint>
#include <string>
#include <string_view>

#include "rename/BatchJournal.h"
#include "rename/UndoRecord.h"

class RenameJournal : public BatchJournal {
public:
  // folder: internal path; created when the first batch is written.
  explicit RenameJournal(std::u16string folder);

  // $XDG_STATE_HOME/tavirune, else ~/.local/state/tavirune (internal form).
  static std::u16string DefaultFolder();

  bool BeginBatch(std::u16string_view directory, bool directoryFlag, const PreviewList& rows) override;
  void FirstSuccess() override;
  void EndBatch(const PreviewList& rows, const std::vector<unsigned char>& renamed, std::int64_t successes) override;

  enum class Source { None, Last };
  // Fills record with the batch to undo. A batch cut off by a crash counts
  // with exactly its entries whose new name exists and whose old name is
  // free. None when there is nothing to undo.
  Source LoadUndo(UndoRecord& record);
  // The batch from source has been undone: forget it.
  void Forget(Source source);

  const std::u16string& Folder() const { return folder_; }

private:
  std::u16string PathOf(std::u16string_view file) const;
  bool EnsureFolder();
  // Makes a batch left running by an ended process the last batch.
  void SettleCutOffBatch();

  std::u16string folder_;
  std::u16string batchDirectory_;  // of the batch begun last
  bool batchDirectoryFlag_ = false;
  // The bytes of the batch written last, kept so that the end of a large
  // batch writes into memory already in use instead of fresh pages.
  std::string buffer_;
};
