// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Directory listing (FindFirstFileW / FindNextFileW) and entry queries on
// internal paths.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostTypes.h"

namespace host {

// How much a listing learns about each entry.
enum class EntryDetail {
  // Attributes, size and last write time: the file system is asked about
  // every entry.
  Full,
  // Name and kind only: Directory, ReparsePoint (with Directory for a link to
  // a directory), System, Archive for a regular file, and Hidden. ReadOnly,
  // Compressed and Encrypted are never set, size and time stay 0. The
  // directory itself tells the kinds, so the file system is asked only about
  // links and about entries whose kind it leaves open. Several times faster
  // on large directories; for callers that need nothing more (a rename).
  Kinds,
  // The name alone: attributes, size and time stay 0, and the file system is
  // never asked about an entry.
  Names,
};

// Lists one directory, optionally filtered by a Windows wildcard pattern (see
// Wildcard.h). "." and ".." are never listed. Order is the host's (arbitrary).
// Opening fails for a missing or unreadable directory: error() tells why.
class DirectoryReader {
public:
  explicit DirectoryReader(std::u16string_view internalDir, std::u16string_view pattern = u"*",
                           EntryDetail detail = EntryDetail::Full);
  ~DirectoryReader();
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;

  bool ok() const { return dir_ != nullptr; }
  Error error() const { return error_; }
  // Fills the next entry; false at the end or on a read error (error() then
  // is not None). An entry that vanished between listing and query is skipped.
  bool Next(DirEntry& out);

private:
  void* dir_ = nullptr;  // DIR*
  int fd_ = -1;
  Error error_ = Error::None;
  std::u16string pattern_;
  bool matchAll_ = true;
  EntryDetail detail_ = EntryDetail::Full;
};

// FindFirstFileW semantics on "dir\pattern": the last component is a wildcard
// pattern; when it has no wildcard it names one entry (looked up exactly, as
// the host spells names). Network and unreachable paths give PathNotFound.
std::vector<DirEntry> FindFiles(std::u16string_view pathWithPattern, Error* error = nullptr);
// The same with directory and pattern apart.
std::vector<DirEntry> FindFiles(std::u16string_view internalDir, std::u16string_view pattern, Error* error = nullptr);

// The entry a path names (not following a final symbolic link, but a link
// to a directory carries the Directory bit); false with the error recorded.
bool QueryEntry(std::u16string_view internalPath, DirEntry& out);
// GetFileAttributesW: the attributes, or attr::Invalid.
std::uint32_t GetFileAttributes(std::u16string_view internalPath);
bool Exists(std::u16string_view internalPath);
bool IsDirectory(std::u16string_view internalPath);
// A regular file, or a link that leads to one (not a FIFO, device or folder).
bool IsRegularFile(std::u16string_view internalPath);
std::optional<std::uint64_t> FileSize(std::u16string_view internalPath);
// About how many entries a directory holds, from the size the file system
// gives it (an upper guess on the common ones: a name takes at least 16
// bytes of a directory); 0 when it tells nothing. For reserving room only.
std::uint64_t EntryCountGuess(std::u16string_view internalDir);

// Creates one directory (the parent must exist). Exists when the name is taken.
Error CreateDirectory(std::u16string_view internalPath);

// Whether the file system holding a directory tells names apart by letter
// case, learnt from one of its entries: false when the entry is found again
// under its name with the ASCII letters' case swapped. True when the name has
// no ASCII letter or cannot be looked up.
bool NamesKeepCase(std::u16string_view internalDir, std::u16string_view entryName);

}  // namespace host
