// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real program started from a GUI test, as a user starts it but in
// folders of its own: a temporary folder with its home (and the XDG folders
// in it), its runtime folder and its settings folder; and looking for its
// windows on the display.
//
//   testenv::ProgramSandbox root;
//   const pid_t pid = root.Spawn(TAVIRUNE_EXE_PATH, {folder}, {"TAVIRUNE_STOP_AFTER=3"});
//   auto main = testenv::WaitForShownWindow("Tavirune v.*");
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "support/TestEnv.h"

namespace testenv {

class ProgramSandbox : public TempDir {
public:
  // Makes home/, runtime/ (only for its owner, as XDG wants it) and settings/.
  ProgramSandbox();

  std::filesystem::path Home() const { return path() / "home"; }
  std::filesystem::path Runtime() const { return path() / "runtime"; }
  std::filesystem::path Settings() const { return path() / "settings"; }

  // This process's environment without the user's folders, the program's
  // own variables (TAVIRUNE_...) and a desktop's start-up id; with HOME, the
  // XDG folders and TAVIRUNE_SETTINGS_DIR in the sandbox, then extra
  // ("NAME=value" each, in place of a variable of the same name).
  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;
  // Where the child's standard output and error go: a file (made or
  // emptied), or this process's own where empty.
  struct Streams {
    std::filesystem::path out;
    std::filesystem::path err;
  };
  // Starts the program file with the arguments in Environment(extra): its
  // process id, or 0 when it could not be started.
  pid_t Spawn(const std::string& exe, const std::vector<std::string>& args,
              const std::vector<std::string>& extra = {}, const Streams& streams = {}) const;
};

// Runs a helper program to its end: its standard output, or nothing when it
// could not run or failed.
std::optional<std::string> RunForOutput(std::vector<std::string> args);

// Waits at most ms for a started child to end: its wait status, and pid set
// to -1, or -1 while it still runs (or when pid is not a child's).
int WaitChild(pid_t& pid, int ms);
// What a file holds, or nothing when it cannot be read (a program's error log).
// Asks a started child to end (SIGTERM), kills it after graceMs, reaps it and
// sets pid to -1. Does nothing for a pid that is not positive.
void StopChild(pid_t& pid, int graceMs);
std::string FileText(const std::filesystem::path& file);

// Where a shown window of the display lies.
struct ScreenPlace {
  int x = 0, y = 0, width = 0, height = 0;
  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};
// A shown window whose whole title matches the pattern (an extended regular
// expression), as xdotool finds it; any program's.
std::optional<ScreenPlace> ShownWindow(const std::string& titlePattern);
// Waits for such a window while this process's events run: at most ms.
std::optional<ScreenPlace> WaitForShownWindow(const std::string& titlePattern, int ms = 60000);

// Waits until done() holds, this process's pending events handled meanwhile:
// at most ms. Returns done().
bool WaitWithEvents(const std::function<bool()>& done, int ms);

// Keys typed into another program's windows on this display, as a user
// types them: they go to the window under the pointer.
class ScreenKeys {
public:
  // Moves the pointer to the window's centre and lets it arrive.
  void PointAt(const ScreenPlace& window);
  // A key with modifiers (wxMOD_...), then a moment for it to be handled.
  void Press(int key, int modifiers = 0);

private:
  wxUIActionSimulator sim_;
};

}  // namespace testenv
