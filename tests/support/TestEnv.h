// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <string>

namespace testenv {

// Points HOME and the XDG folders at a fresh temporary directory, so that no
// test reads or writes the user's own settings. Called once by the test mains.
void IsolateUserFolders();

// Starts a session bus of the test process's own from the configuration
// file given (one that lets only the tests' own services be started) and
// points DBUS_SESSION_BUS_ADDRESS at it, for this process and the programs
// it starts. The bus ends with the process, also when it crashes. Called
// by the main of the tests that use the bus, before any thread starts.
// Returns false (and says why on standard error) when no bus could be had.
bool StartPrivateSessionBus(const char* configFile);

// Starts an X server of the test process's own (Xvfb, one screen of
// 1280 x 1024, or of TAVIRUNE_TEST_SCREEN when set: "2732x1536x24") and points DISPLAY at it, for this process and the programs
// it starts, so GUI tests can run side by side: each has its own pointer,
// keyboard focus and clipboard. The server ends with the process. Returns
// false (and says why on standard error) when none could be started; the
// display inherited stays then.
bool StartPrivateDisplay();

// The temporary home made by IsolateUserFolders().
const std::filesystem::path& TestHome();

// A temporary directory that removes itself with everything below it.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Creates a file (and its parent folders) with the given contents.
  std::filesystem::path MakeFile(const std::string& relative, const std::string& contents = {}) const;
  std::filesystem::path MakeDir(const std::string& relative) const;

private:
  std::filesystem::path path_;
};

// A temporary directory that is the program's settings folder while it
// lives (TAVIRUNE_SETTINGS_DIR); then the settings go back to the test
// home's folder, where IsolateUserFolders() put them.
class OwnSettingsFolder : public TempDir {
public:
  OwnSettingsFolder();
  ~OwnSettingsFolder();
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& p);

}  // namespace testenv
