// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliWorkspace.h"

#include <algorithm>

namespace cli {

CliWorkspace::CliWorkspace(std::u16string directory, CandidateFilter filter)
    : directory_(std::move(directory)), filter_(std::move(filter)) {}

bool CliWorkspace::Load() {
  return ListCandidateNames(directory_, filter_, names_);
}

// Binary search, so names_ must already be sorted in CompareCandidateNames order; it returns the
// matching index, or -1 when the first name not below the one sought differs or no name is left.
std::int64_t CliWorkspace::FindCandidate(std::u16string_view name) const {
  auto it = std::lower_bound(names_.begin(), names_.end(), name, [](const VrnStrW& item, std::u16string_view n) {
    return CompareCandidateNames(item.View(), n) < 0;
  });
  if (it == names_.end() || CompareCandidateNames(it->View(), name) != 0) return -1;
  return it - names_.begin();
}

bool CliWorkspace::ChangeDirectory(std::u16string_view directory) {
  // The directory is set before loading, so it stays the current one even when Load fails.
  directory_.assign(directory);
  return Load();
}

}  // namespace cli
