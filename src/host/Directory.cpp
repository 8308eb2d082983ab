// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/Names.h"
#include "host/Paths.h"
#include "host/Wildcard.h"

namespace host {
namespace {

// The statx fields FillFromStatx reads: the kind and owner write bit from the mode, the size of
// regular files and the write time.
constexpr unsigned kStatxMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME;

// Fills attributes, size and time from statx. `dirFd`/`hostName` locate the
// entry again when it is a symbolic link, to learn whether it leads to a directory.
void FillFromStatx(const struct statx& stx, int dirFd, const char* hostName, bool hidden, DirEntry& out) {
  const mode_t mode = stx.stx_mode;
  std::uint32_t a = 0;
  // Size starts at 0, so directories, links and special files report 0 and only regular files
  // carry a size.
  out.size = 0;
  if (S_ISDIR(mode)) {
    a |= attr::Directory;
  } else if (S_ISLNK(mode)) {
    a |= attr::ReparsePoint;
    struct stat target {};
    // fstatat with flags 0 follows the link, so a broken or unreadable link keeps only
    // ReparsePoint and is not taken for a directory.
    if (fstatat(dirFd, hostName, &target, 0) == 0 && S_ISDIR(target.st_mode)) a |= attr::Directory;
  } else if (S_ISREG(mode)) {
    a |= attr::Archive;
    out.size = stx.stx_size;
  } else {
    a |= attr::System;  // FIFO, socket, device
  }
  // ReadOnly is taken from the owner's write bit alone: mode 0444 gives ReadOnly, 0644 does not.
  if (!(mode & S_IWUSR)) a |= attr::ReadOnly;
  if (hidden) a |= attr::Hidden;
  // A bit counts only when the file system reports it supports that attribute (the mask) and the
  // file has it set.
  if (stx.stx_attributes_mask & STATX_ATTR_COMPRESSED & stx.stx_attributes) a |= attr::Compressed;
  if (stx.stx_attributes_mask & STATX_ATTR_ENCRYPTED & stx.stx_attributes) a |= attr::Encrypted;
  if (a == 0) a = attr::Normal;
  out.attributes = a;
  out.lastWriteTime = FileTimeFromUnix(stx.stx_mtime.tv_sec, stx.stx_mtime.tv_nsec);
}

// The attributes a Kinds listing gives: those the directory's own record can
// tell (and a link's target kind).
constexpr std::uint32_t kKindAttributes =
    attr::Directory | attr::ReparsePoint | attr::System | attr::Archive | attr::Hidden | attr::Normal;

// Fills the kind of an entry from readdir's d_type; false when the directory
// does not tell it (DT_UNKNOWN: some file systems never do).
bool FillFromType(unsigned char type, int dirFd, const char* hostName, bool hidden, DirEntry& out) {
  std::uint32_t a = 0;
  // d_type costs nothing beyond readdir; only a link needs one fstatat to learn whether it leads
  // to a directory.
  switch (type) {
    case DT_DIR: a = attr::Directory; break;
    case DT_REG: a = attr::Archive; break;
    case DT_LNK: {
      a = attr::ReparsePoint;
      struct stat target {};
      if (fstatat(dirFd, hostName, &target, 0) == 0 && S_ISDIR(target.st_mode)) a |= attr::Directory;
      break;
    }
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK: a = attr::System; break;
    // DT_UNKNOWN and any other value land here, and the caller falls back to statx.
    default: return false;
  }
  if (hidden) a |= attr::Hidden;
  out.attributes = a;
  out.size = 0;
  // Size and time are zeroed so a Kinds result matches the one the statx path trims to further
  // down in Next.
  out.lastWriteTime = 0;
  return true;
}

// Splits "dir\pattern" at the last separator; "C:x" and "x" have the
// current directory of the drive or process as their directory.
void SplitPattern(std::u16string_view p, std::u16string& dir, std::u16string& pattern) {
  const std::size_t sep = p.find_last_of(u"\\/");
  if (sep == std::u16string_view::npos) {
    // "C:*.txt" gives dir "C:" and pattern "*.txt"; "*.txt" gives dir "." and the whole text as
    // pattern.
    if (p.size() >= 2 && p[1] == u':') {
      dir = p.substr(0, 2);
      pattern = p.substr(2);
    } else {
      dir = u".";
      pattern = p;
    }
    return;
  }
  pattern = p.substr(sep + 1);
  // Keep the separator of a root ("C:\", "\").
  const bool root = sep == 0 || (sep == 2 && p[1] == u':');
  // "C:\*" (sep 2) keeps "C:\", "\x" keeps "\", but "C:\a\*" (sep 4) gives "C:\a" without the
  // separator.
  dir = p.substr(0, root ? sep + 1 : sep);
}

std::u16string LastComponent(const std::u16string& full) {
  const std::size_t sep = full.find_last_of(u'\\');
  // Empty when there is no backslash or the path ends in one, as for a root like "C:\".
  if (sep == std::u16string::npos || sep + 1 == full.size()) return {};
  return full.substr(sep + 1);
}

}  // namespace

DirectoryReader::DirectoryReader(std::u16string_view internalDir, std::u16string_view pattern, EntryDetail detail)
    : pattern_(pattern), matchAll_(pattern.empty() || PatternMatchesAll(pattern)), detail_(detail) {
  const auto hostDir = PathToHost(internalDir);
  if (!hostDir) {
    error_ = SetLastError(Error::PathNotFound);
    return;
  }
  // O_DIRECTORY makes a path naming a file fail here with ENOTDIR instead of listing.
  fd_ = open(hostDir->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    const int err = errno;
    error_ = SetLastError(err == ENOENT ? Error::PathNotFound : ErrorFromErrno(err));
    return;
  }
  // On success the DIR owns fd_; on failure fd_ is still this object's and is closed here.
  dir_ = fdopendir(fd_);
  if (!dir_) {
    error_ = SetLastError(ErrorFromErrno(errno));
    close(fd_);
    fd_ = -1;
  }
}

DirectoryReader::~DirectoryReader() {
  // When dir_ was never made, fd_ is already -1, so nothing stays open.
  if (dir_) closedir(static_cast<DIR*>(dir_));  // closes fd_ too
}

bool DirectoryReader::Next(DirEntry& out) {
  if (!dir_) return false;
  for (;;) {
    // readdir returns null both at the end and on error; resetting errno first is what tells them
    // apart.
    errno = 0;
    const dirent* e = readdir(static_cast<DIR*>(dir_));
    if (!e) {
      if (errno != 0) error_ = SetLastError(ErrorFromErrno(errno));
      return false;
    }
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    out.name.clear();
    AppendNameToInternal(std::string_view(n, std::strlen(n)), out.name);
    // The pattern is matched against the internal name, not the host bytes.
    if (!matchAll_ && !WildcardMatch(pattern_, out.name)) continue;
    if (detail_ == EntryDetail::Names) {
      out.attributes = 0;
      out.size = 0;
      out.lastWriteTime = 0;
      return true;
    }
    // An entry counts as hidden when its host name starts with a dot.
    const bool hidden = n[0] == '.';
    // Kinds tries d_type first; when it gives no answer this falls through to statx like Full.
    if (detail_ == EntryDetail::Kinds && FillFromType(e->d_type, fd_, n, hidden, out)) return true;
    struct statx stx {};
    // AT_SYMLINK_NOFOLLOW describes a link itself, and AT_NO_AUTOMOUNT keeps a listing from
    // triggering automounts.
    if (statx(fd_, n, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &stx) != 0) {
      if (errno == ENOENT) continue;  // removed while we listed
      // Keep what readdir knows rather than hide the entry.
      std::memset(&stx, 0, sizeof stx);
      // The made-up mode carries the write bit so the entry is not marked ReadOnly; DT_DIR becomes
      // Directory, anything else Archive with size 0.
      stx.stx_mode = e->d_type == DT_DIR ? (S_IFDIR | S_IWUSR) : (S_IFREG | S_IWUSR);
    }
    FillFromStatx(stx, fd_, n, hidden, out);
    if (detail_ == EntryDetail::Kinds) {
      // The same answer whichever way the kind was learnt.
      out.attributes &= kKindAttributes;
      if (out.attributes == 0) out.attributes = attr::Normal;
      out.size = 0;
      out.lastWriteTime = 0;
    }
    return true;
  }
}

std::vector<DirEntry> FindFiles(std::u16string_view internalDir, std::u16string_view pattern, Error* error) {
  std::vector<DirEntry> found;
  Error e = Error::None;
  // An empty pattern matches nothing: an empty list with NotFound.
  if (pattern.empty()) {
    e = Error::NotFound;
  } else if (!HasWildcard(pattern)) {
    // A plain name is one entry, looked up as the host spells it.
    std::u16string path = FullPath(internalDir);
    // One backslash joins directory and name, so "C:\" is not doubled.
    if (!path.empty() && path.back() != u'\\') path.push_back(u'\\');
    path += pattern;
    DirEntry entry;
    if (QueryEntry(path, entry)) {
      // The returned name is the pattern text as the caller wrote it.
      entry.name = pattern;
      found.push_back(std::move(entry));
    } else {
      // Of QueryEntry's recorded error only PathNotFound survives; any other failure becomes
      // NotFound.
      e = LastErrorCode() == Win32ErrorCode(Error::PathNotFound) ? Error::PathNotFound : Error::NotFound;
    }
  } else {
    DirectoryReader reader(internalDir, pattern);
    if (!reader.ok()) {
      e = reader.error();
    } else {
      DirEntry entry;
      while (reader.Next(entry)) found.push_back(entry);
      e = reader.error();
      // A readable directory with no matching entry gives NotFound, not an empty success.
      if (e == Error::None && found.empty()) e = Error::NotFound;
    }
  }
  // The last error is set on every path, including None on success.
  SetLastError(e);
  if (error) *error = e;
  return found;
}

std::vector<DirEntry> FindFiles(std::u16string_view pathWithPattern, Error* error) {
  std::u16string dir, pattern;
  SplitPattern(pathWithPattern, dir, pattern);
  return FindFiles(dir, pattern, error);
}

bool QueryEntry(std::u16string_view internalPath, DirEntry& out) {
  const auto hostPath = PathToHost(internalPath);
  if (!hostPath) {
    SetLastError(Error::PathNotFound);
    return false;
  }
  struct statx stx {};
  if (statx(AT_FDCWD, hostPath->c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &stx) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  const std::u16string name = LastComponent(FullPath(internalPath));
  // AT_FDCWD with the same host path lets a link's target be resolved exactly as statx found the
  // link.
  FillFromStatx(stx, AT_FDCWD, hostPath->c_str(), !name.empty() && name[0] == u'.', out);
  out.name = name;
  SetLastError(Error::None);
  return true;
}

std::uint32_t GetFileAttributes(std::u16string_view internalPath) {
  DirEntry e;
  // Any failure, including a missing path, gives attr::Invalid.
  return QueryEntry(internalPath, e) ? e.attributes : attr::Invalid;
}

bool Exists(std::u16string_view internalPath) { return GetFileAttributes(internalPath) != attr::Invalid; }

bool IsDirectory(std::u16string_view internalPath) {
  const std::uint32_t a = GetFileAttributes(internalPath);
  return a != attr::Invalid && (a & attr::Directory);
}

bool IsRegularFile(std::u16string_view internalPath) {
  const auto hostPath = PathToHost(internalPath);
  struct stat st {};
  // stat follows links, unlike QueryEntry, so a link to a regular file counts.
  return hostPath && stat(hostPath->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::uint64_t EntryCountGuess(std::u16string_view internalDir) {
  const auto hostPath = PathToHost(internalDir);
  struct stat st {};
  // 0 for an unmappable path, a failed stat, a non-directory or a directory reporting size 0.
  if (!hostPath || stat(hostPath->c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_size <= 0) return 0;
  // A directory reporting 4096 bytes gives 256.
  return static_cast<std::uint64_t>(st.st_size) / 16;
}

std::optional<std::uint64_t> FileSize(std::u16string_view internalPath) {
  const auto hostPath = PathToHost(internalPath);
  if (!hostPath) {
    SetLastError(Error::PathNotFound);
    return std::nullopt;
  }
  struct stat st {};
  if (stat(hostPath->c_str(), &st) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return std::nullopt;
  }
  // A directory has no file size: AccessDenied.
  if (S_ISDIR(st.st_mode)) {
    SetLastError(Error::AccessDenied);
    return std::nullopt;
  }
  SetLastError(Error::None);
  return static_cast<std::uint64_t>(st.st_size);
}

Error CreateDirectory(std::u16string_view internalPath) {
  const auto hostPath = PathToHost(internalPath);
  if (!hostPath) return SetLastError(Error::PathNotFound);
  // Mode 0777 is narrowed by the process umask.
  if (mkdir(hostPath->c_str(), 0777) != 0) {
    const int err = errno;
    // ENOENT here means a missing parent, reported as PathNotFound.
    return SetLastError(err == ENOENT ? Error::PathNotFound : ErrorFromErrno(err));
  }
  return SetLastError(Error::None);
}

bool NamesKeepCase(std::u16string_view internalDir, std::u16string_view entryName) {
  const auto dir = PathToHost(internalDir);
  if (!dir) return true;
  const std::string name = NameToHost(entryName);
  // "Readme1" becomes "rEADME1"; bytes outside A-Z and a-z stay as they are.
  std::string swapped = name;
  bool letter = false;
  for (char& c : swapped) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    else continue;
    letter = true;
  }
  // Without an ASCII letter both spellings are identical, so nothing can be learnt.
  if (!letter) return true;
  const int fd = open(dir->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat a {}, b {};
  // Same device and inode means both spellings found one entry, so the file system ignores case;
  // links are not followed in either lookup.
  const bool same = fstatat(fd, name.c_str(), &a, AT_SYMLINK_NOFOLLOW) == 0 &&
                    fstatat(fd, swapped.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev &&
                    a.st_ino == b.st_ino;
  close(fd);
  // Also true when either lookup fails, such as when the swapped name does not exist.
  return !same;
}

}  // namespace host
