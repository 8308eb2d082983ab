// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copying and moving entries into another directory (what SHFileOperationW
// does for the copy and move commands), with progress, cancel and a question
// for every name that is taken there: an existing entry is never replaced.
// Directories are copied entry by entry, and merge into a directory of the
// same name (its taken names are asked about one by one); symbolic links are
// copied as links.
// A move within one volume is a rename; across volumes it copies and removes
// each source only after its copy is complete. A file is copied under a
// hidden name and named only when complete and synced.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostTypes.h"

namespace host {

enum class TransferKind { Copy, Move };
enum class ConflictChoice { Skip, Cancel };

// What the user sees and answers while entries are copied or moved.
class TransferObserver {
public:
  virtual ~TransferObserver() = default;
  // Bytes done and the total of the whole operation, and the entry being
  // worked on (internal path). Returning false cancels.
  virtual bool Progress(std::u16string_view currentPath, std::uint64_t doneBytes, std::uint64_t totalBytes) = 0;
  // The target name is taken: skip this entry or cancel the rest.
  virtual ConflictChoice OnConflict(std::u16string_view targetPath) = 0;
};

struct TransferOutcome {
  int completed = 0;   // top-level names copied or moved whole
  int skipped = 0;     // names left out by the user's answer, or not whole (a conflict below them)
  int failed = 0;      // names that met an error
  // A move across volumes copies and then removes the source: what was
  // written or made below a source while it was copied stays there. How
  // many names kept something at the source, and how many entries stayed.
  int partlyMoved = 0;
  std::int64_t keptAtSource = 0;
  // Entries (files, folders, links, also below the names) that were copied
  // and stay at the destination: every one a copy made, and for a move those
  // of the names that were not moved whole.
  std::int64_t copiedEntries = 0;
  bool cancelled = false;
  Error firstError = Error::None;

  bool AllDone(int requested) const { return completed == requested; }
};

// Removes what copies that were cut off (a crash, kill -9) left in a folder
// (host path): their hidden part files, never one a running copy holds.
// Every transfer does it first in the folders it copies into.
void RemoveCopyLeftovers(const std::string& hostFolder);

// Copies or moves the named entries of sourceDir into destinationDir.
// Fails at once (firstError PathNotFound) when either directory is missing;
// a directory is never copied or moved into itself.
TransferOutcome TransferEntries(TransferKind kind, std::u16string_view sourceDir,
                                const std::vector<std::u16string>& names, std::u16string_view destinationDir,
                                TransferObserver& observer);

}  // namespace host
