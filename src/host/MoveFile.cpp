// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/MoveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "host/Names.h"
#include "host/Paths.h"

namespace host {
namespace {

std::atomic<bool> forceFallback{false};
std::atomic<unsigned> tempCounter{0};

// The placeholder route for entries that cannot be hard-linked: claim the
// target name exclusively, then rename over our own placeholder. Returns 0 or an errno.
int MoveOverPlaceholder(int fromDir, const char* from, int toDir, const char* to, bool isDir) {
  if (isDir) {
    if (mkdirat(toDir, to, 0700) != 0) return errno;
  } else {
    const int fd = openat(toDir, to, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    close(fd);
  }
  if (renameat(fromDir, from, toDir, to) == 0) return 0;
  const int err = errno;
  unlinkat(toDir, to, isDir ? AT_REMOVEDIR : 0);
  return err;
}

// For file systems that refuse RENAME_NOREPLACE (FUSE exFAT, vfat ...).
int MoveFallback(int fromDir, const char* from, int toDir, const char* to) {
  struct stat st {};
  if (fstatat(fromDir, from, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  const bool isDir = S_ISDIR(st.st_mode);
  if (!isDir) {
    // link() fails when the target exists, so it can never replace.
    if (linkat(fromDir, from, toDir, to, 0) == 0) {
      if (unlinkat(fromDir, from, 0) == 0) return 0;
      const int err = errno;
      unlinkat(toDir, to, 0);
      return err;
    }
    const int err = errno;
    // Only a file system without hard links gets the placeholder route.
    if (err != EPERM && err != EOPNOTSUPP && err != EMLINK && err != ENOSYS) return err;
  }
  return MoveOverPlaceholder(fromDir, from, toDir, to, isDir);
}

int MoveNoReplace(int fromDir, const char* from, int toDir, const char* to) {
  if (!forceFallback.load(std::memory_order_relaxed)) {
    if (renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP) return err;
  }
  return MoveFallback(fromDir, from, toDir, to);
}

std::string_view BaseName(std::string_view p) {
  const std::size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a == b) return false;
  const std::u16string ua = NameToInternal(a), ub = NameToInternal(b);
  if (ua.size() != ub.size()) return false;
  for (std::size_t i = 0; i < ua.size(); ++i) {
    char16_t x = ua[i], y = ub[i];
    if (x >= u'a' && x <= u'z') x -= 32;
    if (y >= u'a' && y <= u'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

// Whether the directory holding `to` lists an entry spelled exactly like it.
bool ListedExactly(int toDir, const char* to) {
  std::string_view path = to;
  const std::size_t slash = path.rfind('/');
  int fd;
  if (slash == std::string_view::npos) {
    fd = openat(toDir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } else {
    const std::string parent(path.substr(0, slash == 0 ? 1 : slash));
    fd = openat(toDir, parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) return true;  // cannot tell: treat the name as taken
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return true;
  }
  const std::string_view name = BaseName(path);
  bool found = false;
  while (const dirent* e = readdir(dir)) {
    if (name == e->d_name) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

// A rename that changes only letter case meets "exists" on a case-insensitive
// file system, because the target name finds the entry itself. When no entry
// is spelled exactly like the target, that is what happened, and the rename
// goes in two steps through a unique temporary name. (Inode numbers cannot
// tell: FUSE file systems give each spelling its own.)
int MoveCaseOnly(int fromDir, const char* from, int toDir, const char* to) {
  struct stat st {};
  if (fstatat(fromDir, from, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (ListedExactly(toDir, to)) return EEXIST;
  std::string temp = to;
  temp += ".tvr~" + std::to_string(getpid()) + "-" + std::to_string(tempCounter.fetch_add(1));
  if (const int err = MoveNoReplace(fromDir, from, toDir, temp.c_str())) return err;
  if (const int err = MoveNoReplace(toDir, temp.c_str(), toDir, to)) {
    MoveNoReplace(toDir, temp.c_str(), fromDir, from);  // put it back
    return err;
  }
  return 0;
}

int Move(int fromDir, const char* from, int toDir, const char* to) {
  // A name moved onto itself is already where it should be: it succeeds when
  // the entry exists, and nothing on disk changes.
  if (fromDir == toDir && std::strcmp(from, to) == 0) {
    struct stat st {};
    return fstatat(fromDir, from, &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
  }
  int err = MoveNoReplace(fromDir, from, toDir, to);
  if (err == EEXIST && SameNameIgnoringCase(BaseName(from), BaseName(to))) err = MoveCaseOnly(fromDir, from, toDir, to);
  return err;
}

Error Result(int err) {
  if (err == ENOENT) return SetLastError(Error::NotFound);
  return SetLastError(ErrorFromErrno(err));
}

bool ValidName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c == 0 || c == u'\\' || c == u'/') return false;
  return true;
}

}  // namespace

void SetNoReplaceUnsupportedForTesting(bool unsupported) { forceFallback.store(unsupported); }

Error MoveFile(std::u16string_view fromInternal, std::u16string_view toInternal) {
  const auto from = PathToHost(fromInternal);
  const auto to = PathToHost(toInternal);
  if (!from || !to) return SetLastError(Error::PathNotFound);
  if (*from == "/" || *to == "/") return SetLastError(Error::AccessDenied);
  return Result(Move(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str()));
}

DirectoryRenamer::DirectoryRenamer(std::u16string_view internalDir) {
  const auto dir = PathToHost(internalDir);
  if (!dir) {
    openError_ = SetLastError(Error::PathNotFound);
    return;
  }
  fd_ = open(dir->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) openError_ = Result(errno == ENOENT ? ENOTDIR : errno);
}

DirectoryRenamer::~DirectoryRenamer() {
  if (fd_ >= 0) close(fd_);
}

Error DirectoryRenamer::Rename(std::u16string_view fromName, std::u16string_view toName) {
  if (fd_ < 0) return SetLastError(openError_);
  if (!ValidName(fromName) || !ValidName(toName)) return SetLastError(Error::InvalidName);
  from_.clear();
  to_.clear();
  AppendNameToHost(fromName, from_);
  AppendNameToHost(toName, to_);
  return Result(Move(fd_, from_.c_str(), fd_, to_.c_str()));
}

bool DirectoryRenamer::Exists(std::u16string_view name) {
  if (fd_ < 0 || !ValidName(name)) return false;
  from_.clear();
  AppendNameToHost(name, from_);
  struct stat st {};
  return fstatat(fd_, from_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

long DirectoryRenamer::LongestName() const {
  const long most = fd_ >= 0 ? fpathconf(fd_, _PC_NAME_MAX) : -1;
  return most > 0 ? most : 255;
}

}  // namespace host
