// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WmSession.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

// The process's own environment, which EnvWith copies so that each child starts from it.
extern char** environ;

namespace testenv {

namespace {

using Clock = std::chrono::steady_clock;

// Tries each PATH directory, or "/usr/bin:/bin" when PATH is unset, for an executable file named
// program; for example, with PATH "/a:/b" it checks "/a/openbox" and then "/b/openbox".
bool Installed(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The test is <= rather than < so that a trailing colon still yields one last, empty directory
  // before start moves past the end.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The current environment with some variables replaced.
std::vector<std::string> EnvWith(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    // rfind with position 0 is a prefix test on "NAME=", so a change to DISPLAY drops "DISPLAY=:0"
    // but keeps "DISPLAYX=1".
    for (const auto& [name, value] : changes) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  // The changed variables go after every kept entry, each with its new value.
  for (const auto& [name, value] : changes) env.push_back(name + "=" + value);
  return env;
}

// Builds the null-terminated argv and envp arrays that posix_spawnp needs, pointing into the given
// strings, and looks argv[0] up on the path; returns the child's pid, or -1 when spawning fails.
int Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), envp.data()) != 0) return -1;
  return pid;
}

// Passes the pid to StopChild with 2000 ms to end.
void Stop(int& pid) { StopChild(pid, 2000); }

}  // namespace

// Starts the session in order: Xvfb, its display number, a connection, then openbox; Ready() holds
// only when every step succeeded.
WmSession::WmSession(int width, int height) {
  if (!Installed("Xvfb") || !Installed("openbox")) {
    why_ = "Xvfb or openbox is not installed";
    return;
  }
  // Xvfb picks a free display number and writes it to the pipe once it listens.
  int fds[2];
  if (pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child closes its copy of the read end; the write end stays open in it, and its descriptor
  // number is what -displayfd is given.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                EnvWith({}), &actions);
  posix_spawn_file_actions_destroy(&actions);
  // Closing the parent's write end makes the read below end at end of file if Xvfb exits without
  // writing, instead of blocking.
  close(fds[1]);
  // The display number is read a byte at a time up to the newline; "5\n" gives "5".
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (xvfb_ < 0 || number.empty()) {
    why_ = "Xvfb did not start";
    return;
  }
  // For example, "5" gives the name ":5".
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) {
    why_ = "cannot open " + name_;
    return;
  }
  // On failure the display is closed and nulled so that Ready() is false; the destructor still
  // stops Xvfb.
  wm_ = StartWindowManager(display_, name_);
  if (wm_ > 0) return;
  why_ = "openbox did not start";
  XCloseDisplay(display_);
  display_ = nullptr;
}

// Spawns openbox with DISPLAY set to name, then polls the root window every 20 ms, for up to 10 s,
// for _NET_SUPPORTING_WM_CHECK holding one window.
int StartWindowManager(Display* display, const std::string& name) {
  if (!Installed("openbox")) return -1;
  int wm = Spawn({"openbox", "--sm-disable"}, EnvWith({{"DISPLAY", name}}));
  if (wm < 0) return -1;
  // The window manager is up once it names itself on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        count == 1) {
      XFree(data);
      XFlush(display);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      return wm;
    }
    if (data) XFree(data);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // On time-out openbox is stopped, so no stray window manager is left behind.
  Stop(wm);
  return -1;
}

// Ends everything in the reverse order it was started: the program is killed and reaped, then the
// connection is closed, then openbox, and Xvfb last.
WmSession::~WmSession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (display_) XCloseDisplay(display_);
  Stop(wm_);
  Stop(xvfb_);
}

// Passing False creates the atom on the server if it does not exist yet.
Atom WmSession::A(const char* name) { return XInternAtom(display_, name, False); }

bool WmSession::HasAtom(const std::vector<std::string>& names, const char* name) {
  for (const auto& n : names)
    if (n == name) return true;
  return false;
}

// Flushes queued requests, lets ms pass, then XSync waits until the server has handled everything
// sent.
void WmSession::Pause(int ms) {
  XFlush(display_);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  XSync(display_, False);
}

// Defaults to the whole of screen 0 and is replaced by the first four cardinals of _NET_WORKAREA
// (x, y, width, height) when the window manager has set them.
XRect WmSession::WorkArea() {
  XRect area{0, 0, DisplayWidth(display_, 0), DisplayHeight(display_, 0)};
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, DefaultRootWindow(display_), A("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      count >= 4) {
    // Xlib hands back 32-bit properties as an array of long, hence long here.
    const long* v = reinterpret_cast<const long*>(data);
    area = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
  }
  if (data) XFree(data);
  return area;
}

bool WmSession::StartProgram(const std::string& exe, const ProgramSandbox& sandbox,
                             const std::vector<std::string>& args) {
  // What the program says on standard error goes to a file in its settings
  // folder, for ProgramErrors().
  errorLog_ = sandbox.Settings() / "program-errors.txt";
  // GDK_BACKEND=x11 keeps a GTK program on this X display, and NO_AT_BRIDGE=1 keeps it from
  // looking for an accessibility bus.
  pid_ = sandbox.Spawn(exe, args, {"DISPLAY=" + name_, "GDK_BACKEND=x11", "NO_AT_BRIDGE=1"}, {.out = {}, .err = errorLog_});
  return pid_ > 0;
}

std::string WmSession::ProgramErrors() const { return FileText(errorLog_); }

int WmSession::WaitExit(int ms) { return WaitChild(pid_, ms); }

int WmSession::Signal(int sig, int ms) {
  // Without a started program there is nothing to signal: -1.
  if (pid_ <= 0) return -1;
  kill(pid_, sig);
  return WaitExit(ms);
}

// Polls _NET_CLIENT_LIST every 30 ms and returns the first listed window whose UTF-8 _NET_WM_NAME
// starts with title and which is viewable; do-while gives at least one pass even when ms is 0.
Window WmSession::FindWindow(const std::string& title, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    XSync(display_, False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), A("_NET_CLIENT_LIST"), 0, 1024, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
      const Window* list = reinterpret_cast<const Window*>(data);
      for (unsigned long i = 0; i < count; ++i) {
        Atom t;
        int f;
        unsigned long n = 0, a = 0;
        unsigned char* name = nullptr;
        std::string text;
        if (XGetWindowProperty(display_, list[i], A("_NET_WM_NAME"), 0, 1024, False, A("UTF8_STRING"), &t, &f, &n,
                               &a, &name) == Success &&
            name) {
          text.assign(reinterpret_cast<char*>(name), n);
          XFree(name);
        }
        XWindowAttributes attrs;
        // A listed but not yet mapped window is skipped until a later pass sees it viewable.
        if (text.rfind(title, 0) == 0 && XGetWindowAttributes(display_, list[i], &attrs) &&
            attrs.map_state == IsViewable) {
          const Window found = list[i];
          XFree(data);
          return found;
        }
      }
      XFree(data);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  } while (Clock::now() < end);
  return 0;
}

// Returns true as soon as w is missing from _NET_CLIENT_LIST, and also when the list cannot be
// read; returns false if w is still listed at the deadline.
bool WmSession::WindowGone(Window w, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    XSync(display_, False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool present = false;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), A("_NET_CLIENT_LIST"), 0, 1024, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
      const Window* list = reinterpret_cast<const Window*>(data);
      for (unsigned long i = 0; i < count; ++i) present = present || list[i] == w;
      XFree(data);
    }
    if (!present) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  } while (Clock::now() < end);
  return false;
}

// Under a reparenting window manager the x and y from the attributes are relative to the frame, so
// the origin is translated to root coordinates instead; {} when the window's attributes cannot be
// read.
XRect WmSession::Client(Window w) {
  XSync(display_, False);
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(display_, w, &attrs)) return {};
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attrs.width, attrs.height};
}

// Samples Frame about every 100 ms and stops after four samples in a row equal to the one before
// (about 400 ms without change) or at the deadline, returning the last sample either way.
XRect WmSession::SettledFrame(Window w, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  XRect last = Frame(w);
  int still = 0;
  while (Clock::now() < end && still < 4) {
    Pause(100);
    const XRect now = Frame(w);
    const bool same = now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height;
    still = same ? still + 1 : 0;
    last = now;
  }
  return last;
}

// Grows the client rectangle by _NET_FRAME_EXTENTS: a client at (100, 80), 400x300, with extents
// 2, 2, 24, 4 gives a frame at (98, 56), 404x328.
XRect WmSession::Frame(Window w) {
  XRect r = Client(w);
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, w, A("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      count == 4) {
    const long* e = reinterpret_cast<const long*>(data);  // left, right, top, bottom
    r.x -= static_cast<int>(e[0]);
    r.y -= static_cast<int>(e[2]);
    r.width += static_cast<int>(e[0] + e[1]);
    r.height += static_cast<int>(e[2] + e[3]);
  }
  if (data) XFree(data);
  return r;
}

// Names of up to 64 atoms in the window's _NET_WM_STATE; empty when the property is absent.
std::vector<std::string> WmSession::States(Window w) {
  std::vector<std::string> names;
  XSync(display_, False);
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, w, A("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(display_, atoms[i]);
      if (name) {
        names.emplace_back(name);
        XFree(name);
      }
    }
    XFree(data);
  }
  return names;
}

// Sends the standard _NET_WM_STATE client message to the root (1 adds, 0 removes, then the one or
// two states), then polls every 30 ms until only state1 shows the wanted value.
bool WmSession::SetState(Window w, const char* state1, const char* state2, bool on, int ms) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = A("_NET_WM_STATE");
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;
  event.xclient.data.l[1] = static_cast<long>(A(state1));
  event.xclient.data.l[2] = state2 ? static_cast<long>(A(state2)) : 0;
  // 1 marks the request as coming from a normal application.
  event.xclient.data.l[3] = 1;
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    Pause(30);
    if (HasState(w, state1) == on) return true;
  } while (Clock::now() < end);
  return false;
}

// Asks the window manager to activate w, then polls the root's _NET_ACTIVE_WINDOW every 30 ms
// until it names w.
bool WmSession::Activate(Window w, int ms) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = A("_NET_ACTIVE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // as a pager would: always honoured
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    Pause(30);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window active = 0;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), A("_NET_ACTIVE_WINDOW"), 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        count == 1)
      active = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    if (active == w) return true;
  } while (Clock::now() < end);
  return false;
}

// Presses the modifiers in order, taps the key, releases the modifiers in reverse order, then
// pauses so that the events are delivered before the caller looks.
void WmSession::Key(const char* keysym, const std::vector<const char*>& modifiers) {
  for (const char* m : modifiers)
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(m)), True, CurrentTime);
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(*it)), False, CurrentTime);
  Pause(100);
}

}  // namespace testenv
