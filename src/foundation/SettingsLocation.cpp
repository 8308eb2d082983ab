// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/SettingsLocation.h"

#include "host/Directory.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "host/Process.h"

namespace {

constexpr std::u16string_view kProgramName = u"Tavirune";

std::u16string DirectoryOf(std::u16string_view path) {
  // Either separator counts. A path with none is returned unchanged, which ends the recursion in
  // CreateDirectoryChain.
  const std::size_t cut = path.find_last_of(u"\\/");
  if (cut == std::u16string_view::npos) return std::u16string(path);
  // Keep the separator of a drive root ("C:\").
  if (cut == 2 && path.size() > 1 && path[1] == u':') return std::u16string(path.substr(0, 3));
  return std::u16string(path.substr(0, cut));
}

// Creates folder and any missing parents; quiet, the save reports failure.
void CreateDirectoryChain(const std::u16string& folder) {
  // Recursion climbs until a folder exists, or until DirectoryOf returns its input unchanged, and
  // then creates the folders top-down.
  if (folder.empty() || host::IsDirectory(folder)) return;
  const std::u16string parent = DirectoryOf(folder);
  if (parent != folder) CreateDirectoryChain(parent);
  // The result is not checked; a failure shows up only when the save fails.
  host::CreateDirectory(folder);
}

}  // namespace

bool IsUnderInstallPrefix(std::u16string_view executableDir, std::u16string_view installPrefix) {
  // Trailing separators are trimmed, but one character is always kept, so a prefix "/" stays "/".
  while (installPrefix.size() > 1 && (installPrefix.back() == u'\\' || installPrefix.back() == u'/'))
    installPrefix.remove_suffix(1);
  if (installPrefix.empty() || executableDir.size() < installPrefix.size()) return false;
  if (executableDir.substr(0, installPrefix.size()) != installPrefix) return false;
  // Whole folder names only: /usr/localx is not under /usr/local.
  if (executableDir.size() == installPrefix.size()) return true;
  const char16_t next = executableDir[installPrefix.size()];
  const char16_t last = installPrefix.back();
  // The prefix must be followed by a separator, unless the prefix itself ends in one (only a lone
  // "/" or "\" can, after trimming). So "/usr/local/bin" is under "/usr/local".
  return next == u'\\' || next == u'/' || last == u'\\' || last == u'/';
}

std::u16string InstallPrefix() {
#ifdef TAVIRUNE_INSTALL_PREFIX
  return host::PathToInternal(TAVIRUNE_INSTALL_PREFIX);
#else
  return {};
#endif
}

std::u16string SettingsDirectory() {
  // An override is created if needed and used as given, without the install test.
  if (auto overridden = host::GetEnv("TAVIRUNE_SETTINGS_DIR"); overridden && !overridden->empty()) {
    std::u16string dir = host::AcceptTypedPath(*overridden);
    CreateDirectoryChain(dir);
    return dir;
  }
  const std::u16string exeDir = DirectoryOf(host::ExecutablePath());
  // Installed under another prefix (cmake --install --prefix, an unpacked
  // package): the data folder stands beside the executable's folder.
  const bool installedElsewhere = host::IsDirectory(DirectoryOf(exeDir) + u"\\share\\tavirune");
  // Either test being true sends the settings to the user configuration folder.
  if (!IsUnderInstallPrefix(exeDir, InstallPrefix()) && !installedElsewhere) return exeDir;
  std::u16string dir = host::UserConfigDirectory();
  if (!dir.empty() && dir.back() != u'\\') dir += u'\\';
  dir += u"tavirune";
  CreateDirectoryChain(dir);
  return dir;
}

std::u16string SettingsFilePath() {
  std::u16string path = SettingsDirectory();
  if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
  path += kProgramName;
  path += u".ini";
  return path;
}

std::u16string StateFilePath(std::u16string_view settingsPath) {
  std::u16string path(settingsPath);
  const std::size_t dot = path.find_last_of(u'.');
  const std::size_t sep = path.find_last_of(u"\\/");
  // The extension is replaced only when the dot lies in the last component and at least three
  // characters follow it. "Tavirune.ini" becomes "Tavirune.str", while "a.b" and "d.x\f" stay
  // unchanged.
  if (dot != std::u16string::npos && (sep == std::u16string::npos || dot > sep) && path.size() - dot - 1 >= 3) {
    path.replace(dot + 1, std::u16string::npos, u"str");
  }
  return path;
}
