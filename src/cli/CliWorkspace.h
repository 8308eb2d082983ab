// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The candidates of one directory, for a rename run on the command line.
#include <string>
#include <vector>

#include "browse/CandidateSource.h"
#include "foundation/VrnStrW.h"
#include "rename/RenameWorkspace.h"

namespace cli {

class CliWorkspace : public RenameWorkspace {
public:
  CliWorkspace(std::u16string directory, CandidateFilter filter);

  // Reads the directory; false when it cannot be read.
  bool Load();

  std::int64_t CandidateCount() const override { return static_cast<std::int64_t>(names_.size()); }
  const VrnStrW& CandidateName(std::int64_t i) const override { return names_[static_cast<std::size_t>(i)]; }
  std::int64_t FindCandidate(std::u16string_view name) const override;
  bool DirectoryMode() const override { return filter_.directoryMode; }
  // Nothing shows the list after a run, so it is not read again.
  void RelistCandidates() override {}
  bool FilterSelected() const override { return true; }
  std::u16string CurrentDirectory() const override { return directory_; }
  bool ChangeDirectory(std::u16string_view directory) override;

private:
  std::u16string directory_;
  CandidateFilter filter_;
  std::vector<VrnStrW> names_;
};

}  // namespace cli
