// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Wayland screen of a test's own: sway on its headless back end, with a
// keyboard that exists before the program starts (a compositor tells a
// client of a keyboard as it focuses it) and whose keymap is sent once (a
// keymap changed with every key is applied late by the client, and keys
// then arrive as others). The program is started there with
// GDK_BACKEND=wayland; its windows are looked at through sway's IPC.
//
// sway refuses to run as root: started by root, it runs as "nobody" in a
// folder of its own, and root's programs still reach its socket. Tests that
// need it skip when sway is not installed (scripts/deps.sh installs it).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ProgramSandbox.h"

namespace testenv {

class WaylandSession {
public:
  // Starts sway with one output of width x height, every window floating
  // (at the size it asks for), and the keyboard.
  WaylandSession(int width, int height);
  ~WaylandSession();
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;

  bool Ready() const { return ready_; }
  const std::string& Why() const { return why_; }

  // --- the program ---
  bool StartProgram(const std::string& exe, const ProgramSandbox& sandbox, const std::vector<std::string>& args = {});
  // Another program (a second instance) in the same sandbox: its process id.
  pid_t StartAnother(const std::string& exe, const ProgramSandbox& sandbox, const std::vector<std::string>& args);
  // What the program started first wrote on its standard error so far.
  std::string ProgramErrors() const;
  // Waits up to ms for the program to end: its wait status, -1 on time-out.
  int WaitExit(int ms);
  int Signal(int sig, int ms = 10000);

  // --- its windows, as sway has them ---
  struct Shown {
    std::string title;
    int width = 0, height = 0;  // the size the window drew itself at
    int x = 0, y = 0;           // where its contents begin on the output
    bool focused = false;
  };
  std::vector<Shown> Windows();
  // The first window whose title starts with title, once there: at most ms.
  std::optional<Shown> WaitForWindow(const std::string& title, int ms = 15000);
  // The same, once it also has the keyboard focus (keys go there): at most ms.
  std::optional<Shown> WaitForFocus(const std::string& title, int ms = 15000);
  bool WaitWindowGone(const std::string& title, int ms = 10000);

  // --- the keyboard ---
  // Presses the keys (Linux input codes, KEY_...) in order and lets them go
  // in reverse: {KEY_LEFTALT, KEY_O} is Alt+O. Then a moment for them to be handled.
  void Keys(const std::vector<int>& codes);
  // --- the pointer ---
  // Presses the left button at one point of the output, moves to another
  // and lets go there: a drag and drop. False where sway gave no pointer.
  bool Drag(int fromX, int fromY, int toX, int toY);

  // Lets time pass: a menu that opens takes its keys only once it is up,
  // and the compositor tells nothing of it.
  static void Pause(int ms);

  // A picture of the whole output (PNG, by grim); false when none was taken.
  bool Screenshot(const std::filesystem::path& png);

private:
  class Keyboard;

  std::string why_;
  bool ready_ = false;
  int width_ = 0, height_ = 0;
  std::filesystem::path folder_;  // the compositor's runtime folder and home
  std::string socket_;            // the Wayland socket (a full path)
  std::string ipc_;               // sway's IPC socket
  int sway_ = -1;
  int pid_ = -1;
  std::filesystem::path errorLog_;
  std::unique_ptr<Keyboard> keyboard_;
};

}  // namespace testenv
