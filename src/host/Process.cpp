// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Process.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "host/Names.h"
#include "host/Paths.h"

namespace host {
namespace {

// The user's home as a host path: $HOME when it is absolute, else the password database entry for
// the real user id, else "/".
std::string HostHome() {
  if (const char* h = std::getenv("HOME"); h && *h == '/') return h;
  // Scratch space for the strings getpwuid_r fills in; when the lookup fails or finds no entry,
  // result stays null and "/" is returned.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result);
  return result && result->pw_dir ? std::string(result->pw_dir) : std::string("/");
}

}  // namespace

std::u16string ExecutablePath() {
  std::string buf(PATH_MAX, '\0');
  // readlink writes no terminating NUL and returns the byte count, so the buffer is cut to exactly
  // n bytes before conversion.
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) return {};
  buf.resize(static_cast<std::size_t>(n));
  return PathToInternal(buf);
}

std::optional<std::u16string> GetEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return Utf8ToUtf16(v);
}

std::optional<std::u16string> GetEnvPath(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  // Only an absolute value counts: "" or "tmp" both give nullopt.
  if (!v || *v != '/') return std::nullopt;
  return PathToInternal(v);
}

std::u16string TempDirectory() {
  const char* t = std::getenv("TMPDIR");
  // An unset, empty or relative TMPDIR falls back to /tmp.
  return PathToInternal(t && *t == '/' ? t : "/tmp");
}

std::u16string HomeDirectory() { return PathToInternal(HostHome()); }

std::u16string UserConfigDirectory() {
  // An unset, empty or relative value falls back to the home-based default, as in
  // UserStateDirectory.
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/') return PathToInternal(c);
  return PathToInternal(HostHome() + "/.config");
}

std::u16string UserStateDirectory() {
  if (const char* c = std::getenv("XDG_STATE_HOME"); c && *c == '/') return PathToInternal(c);
  return PathToInternal(HostHome() + "/.local/state");
}

// isatty returns 1 only for a terminal; 0 otherwise.
bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace host
