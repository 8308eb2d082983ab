// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen of a given size with a window manager on it (Xvfb and openbox),
// and the program started there as a user starts it. Tests look at its
// windows through the X server as the window manager placed them, and type
// into it through XTest.
//
// Tests that need it skip when Xvfb or openbox is not installed
// (scripts/deps.sh installs both).
#include <X11/Xlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ProgramSandbox.h"

namespace testenv {

struct XRect {
  int x = 0, y = 0, width = 0, height = 0;
  int Right() const { return x + width; }    // one past the last column
  int Bottom() const { return y + height; }  // one past the last row
  bool Within(const XRect& area) const {
    return x >= area.x && y >= area.y && Right() <= area.Right() && Bottom() <= area.Bottom();
  }
};

// Starts openbox on an open display (named so for its children) and waits
// until it manages the screen: its process id, or -1 when it is not installed
// or did not start. The caller ends it (StopChild).
int StartWindowManager(Display* display, const std::string& name);

class WmSession {
public:
  // Starts Xvfb with one screen of width x height and openbox on it.
  WmSession(int width, int height);
  ~WmSession();
  WmSession(const WmSession&) = delete;
  WmSession& operator=(const WmSession&) = delete;

  // Empty when the session could not start; Why() says why.
  bool Ready() const { return display_ != nullptr; }
  const std::string& Why() const { return why_; }
  Display* X() const { return display_; }
  const std::string& Name() const { return name_; }

  // The work area the window manager announces.
  XRect WorkArea();

  // --- the program ---
  // Starts the executable on this screen in the sandbox's folders (its
  // settings in sandbox.Settings()).
  bool StartProgram(const std::string& exe, const ProgramSandbox& sandbox, const std::vector<std::string>& args = {});
  int Pid() const { return pid_; }
  // What the program last started wrote on its standard error so far.
  std::string ProgramErrors() const;
  // Sends a signal; then waits up to ms for the process to end and returns
  // its wait status (-1 when it did not end).
  int Signal(int sig, int ms = 10000);
  // Waits for the process to end; its wait status, -1 on time-out.
  int WaitExit(int ms);

  // --- its windows ---
  // A managed top-level window of the program whose title starts with
  // title, once mapped (0 after ms). A sanitizer build of the program has
  // been seen to take more than 10 s to show its main window with six tests
  // sharing two processors.
  Window FindWindow(const std::string& title, int ms = 60000);
  bool WindowGone(Window w, int ms = 5000);
  // The window's frame on screen, decorations included.
  XRect Frame(Window w);
  // The frame once it has stayed where it is for a moment (a new window is
  // placed by the window manager first, then by the program): at most ms.
  XRect SettledFrame(Window w, int ms = 5000);
  XRect Client(Window w);
  std::vector<std::string> States(Window w);
  bool HasState(Window w, const char* state) { return HasAtom(States(w), state); }
  // Asks the window manager to add or remove a _NET_WM_STATE (e.g.
  // "_NET_WM_STATE_MAXIMIZED_VERT") and waits until it is so.
  bool SetState(Window w, const char* state1, const char* state2, bool on, int ms = 3000);
  // Activates the window (the keyboard focus goes there).
  bool Activate(Window w, int ms = 3000);
  // Types a key by keysym name ("F9", "Escape", "Return", "n") with the
  // modifiers held (names of keysyms, e.g. "Alt_L").
  void Key(const char* keysym, const std::vector<const char*>& modifiers = {});
  // Lets time pass with the X connection flushed.
  void Pause(int ms);

private:
  static bool HasAtom(const std::vector<std::string>& names, const char* name);
  Atom A(const char* name);

  std::string name_;
  std::string why_;
  Display* display_ = nullptr;
  int xvfb_ = -1;
  int wm_ = -1;
  int pid_ = -1;
  std::filesystem::path errorLog_;
};

}  // namespace testenv
