// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MoveFileW: renames or moves an entry and never replaces an existing one.
// renameat2(RENAME_NOREPLACE) where the file system supports it; otherwise a
// file moves by link + unlink, anything else by creating the target
// exclusively and renaming over that placeholder. A rename that changes only
// letter case on a case-insensitive file system goes through a temporary name.
#include <string>
#include <string_view>

#include "host/HostTypes.h"

namespace host {

Error MoveFile(std::u16string_view fromInternal, std::u16string_view toInternal);

// Renames many entries within one directory: the directory stays open and the
// names are converted into reused buffers, so a batch of 100,000 renames costs
// little more than the system calls themselves.
class DirectoryRenamer {
public:
  explicit DirectoryRenamer(std::u16string_view internalDir);
  ~DirectoryRenamer();
  DirectoryRenamer(const DirectoryRenamer&) = delete;
  DirectoryRenamer& operator=(const DirectoryRenamer&) = delete;

  bool ok() const { return fd_ >= 0; }
  Error error() const { return openError_; }
  // Renames fromName to toName inside the directory (names, not paths: a
  // name holding "\", "/" or NUL, or "." / "..", is InvalidName).
  Error Rename(std::u16string_view fromName, std::u16string_view toName);
  // Whether the directory holds an entry of this name (a symbolic link counts
  // as itself, whatever it points at).
  bool Exists(std::u16string_view name);
  // The most bytes a name in this directory may have (NAME_MAX of its file
  // system); 255 when the file system does not say.
  long LongestName() const;

private:
  int fd_ = -1;
  Error openError_ = Error::None;
  std::string from_, to_;
};

// Test seam: when set, every move acts as if the file system refused
// RENAME_NOREPLACE, so the fallback paths run on any file system.
void SetNoReplaceUnsupportedForTesting(bool unsupported);

}  // namespace host
