// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the rename run reads and drives besides the user: the candidate list,
// the directory list and the filter box. The main window implements it over
// its controls; the command line over a listing of one directory.
#include <cstdint>
#include <string>
#include <string_view>

class VrnStrW;
struct CandidateRecord;

class RenameWorkspace {
public:
  virtual ~RenameWorkspace() = default;

  // --- The candidate list ---
  virtual std::int64_t CandidateCount() const = 0;
  // Name of candidate i, in list order; stays valid until the list reloads.
  virtual const VrnStrW& CandidateName(std::int64_t i) const = 0;
  // The record of candidate i, or null where the list keeps none.
  virtual CandidateRecord* CandidateRecordAt(std::int64_t /*i*/) { return nullptr; }
  // Attaches the new name computed for candidate i to its record (null detaches).
  virtual void LinkNewName(std::int64_t /*i*/, const VrnStrW* /*newName*/) {}
  // Position of the candidate with this name (ignoring case), or -1.
  virtual std::int64_t FindCandidate(std::u16string_view name) const = 0;
  // Sub-directories are the candidates.
  virtual bool DirectoryMode() const = 0;
  // Re-lists the candidates, keeping the selected name selected.
  virtual void RelistCandidates() = 0;

  // --- The filter box ---
  virtual bool FilterSelected() const = 0;

  // --- The directory list ---
  // The directory the candidates come from (internal form).
  virtual std::u16string CurrentDirectory() const = 0;
  // Goes to another directory (with history); false when that failed.
  virtual bool ChangeDirectory(std::u16string_view directory) = 0;
  // Directory names changed on disk: rebuild the directory list and let the
  // candidate list follow it.
  virtual void DirectoriesRenamed() {}
  // Rebuilds the directory list alone (an undo renamed entries back).
  virtual void RefillDirectoryList() {}
};
