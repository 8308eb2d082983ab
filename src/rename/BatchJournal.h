#pragma once
// Lets a rename batch be written down before anything changes on disk, so it
// can be undone from another process, also after a crash halfway through.
#include <cstdint>
#include <string_view>
#include <vector>

class PreviewList;

class BatchJournal {
public:
  virtual ~BatchJournal() = default;
  // Before the first disk rename: the checked rows are the plan. False when
  // the plan could not be kept; the batch then does not start.
  virtual bool BeginBatch(std::u16string_view directory, bool directoryFlag, const PreviewList& rows) = 0;
  // The first rename of the batch succeeded: the batch now is the one to undo.
  virtual void FirstSuccess() = 0;
  // The batch ended; renamed[r] is 1 for each row renamed on disk.
  virtual void EndBatch(const PreviewList& rows, const std::vector<unsigned char>& renamed,
                        std::int64_t successes) = 0;
};
