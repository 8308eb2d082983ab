// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/CurrentDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

#include "host/Drives.h"
#include "host/Paths.h"

namespace host {
namespace {

struct CwdState {
  std::mutex mutex;
  std::u16string current;  // the path the user went to, made full
  dev_t dev = 0;
  ino_t ino = 0;
  std::map<char16_t, std::u16string> perDrive;
};

CwdState& State() {
  static CwdState state;
  return state;
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

std::u16string DriveRoot(char16_t letter) { return std::u16string(1, Upper(letter)) + u":\\"; }

// chdir to a full internal path and remember it; the caller does not hold the mutex.
Error Enter(const std::u16string& full) {
  // A drive whose volume was unmounted leaves its empty mount folder behind:
  // that folder belongs to the file system above and is no drive to enter.
  if (full.size() >= 2 && full[1] == u':' && !VolumePresent(full[0])) return SetLastError(Error::PathNotFound);
  const auto hostPath = PathToHost(full);
  if (!hostPath) return SetLastError(Error::PathNotFound);
  if (chdir(hostPath->c_str()) != 0) {
    const int err = errno;
    return SetLastError(err == ENOENT ? Error::PathNotFound : ErrorFromErrno(err));
  }
  struct stat st {};
  const bool known = stat(".", &st) == 0;
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.current = full;
  s.dev = known ? st.st_dev : 0;
  s.ino = known ? st.st_ino : 0;
  if (full.size() >= 2 && full[1] == u':') s.perDrive[full[0]] = full;
  return SetLastError(Error::None);
}

}  // namespace

Error SetCurrentDirectory(std::u16string_view path) {
  if (path.empty()) return SetLastError(Error::PathNotFound);
  if (path.size() == 2 && IsLetter(path[0]) && path[1] == u':') {
    // "D:" selects the drive's own current directory. When that has gone
    // meanwhile, the drive's root is the sensible place to land.
    const std::u16string own = DriveCurrentDirectory(path[0]);
    const Error e = Enter(own);
    if (e == Error::None || (e != Error::PathNotFound && e != Error::NotFound)) return e;
    return Enter(DriveRoot(path[0]));
  }
  if (IsNetworkPath(FullPath(path))) return SetLastError(Error::PathNotFound);
  return Enter(FullPath(path));
}

std::u16string GetCurrentDirectory() {
  struct stat st {};
  const bool known = stat(".", &st) == 0;
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (!s.current.empty() && known && st.st_dev == s.dev && st.st_ino == s.ino) return s.current;
  }
  // Never set by us, or changed behind our back: ask the host.
  char* cwd = getcwd(nullptr, 0);
  std::u16string full = cwd ? PathToInternal(cwd) : DriveRoot(u'C');
  std::free(cwd);
  std::lock_guard lock(s.mutex);
  s.current = full;
  s.dev = known ? st.st_dev : 0;
  s.ino = known ? st.st_ino : 0;
  s.perDrive[full[0]] = full;
  return full;
}

std::u16string DriveCurrentDirectory(char16_t letter) {
  letter = Upper(letter);
  const std::u16string cur = GetCurrentDirectory();
  if (!cur.empty() && cur[0] == letter) return cur;
  auto& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.perDrive.find(letter);
  return it != s.perDrive.end() ? it->second : DriveRoot(letter);
}

}  // namespace host
