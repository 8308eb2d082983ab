// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WaylandSession.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace testenv {

namespace {

using Clock = std::chrono::steady_clock;

// The virtual keyboard protocol (zwp_virtual_keyboard_unstable_v1), which
// sway offers: the requests a client sends, as wayland-scanner would write them.
const wl_interface* const kNoTypes[] = {nullptr, nullptr, nullptr, nullptr};
// Signatures use libwayland's codes: u is an unsigned integer, h a file descriptor, o an object, n
// a new object, and ? before a code marks an argument that may be null. keymap sends format, fd
// and size.
const wl_message kKeyboardRequests[] = {{"keymap", "uhu", const_cast<const wl_interface**>(kNoTypes)},
                                        {"key", "uuu", const_cast<const wl_interface**>(kNoTypes)},
                                        {"modifiers", "uuuu", const_cast<const wl_interface**>(kNoTypes)},
                                        {"destroy", "", const_cast<const wl_interface**>(kNoTypes)}};
// The fields are name, version 1, four requests with their table, and no events, since the client
// only sends on this object.
const wl_interface kKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4, kKeyboardRequests, 0, nullptr};
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kKeyboardInterface};
// "on" passes the seat object and then the new keyboard's id; kCreateTypes gives wl_seat for the
// first argument and the keyboard interface for the second.
const wl_message kManagerRequests[] = {{"create_virtual_keyboard", "on", kCreateTypes}};
const wl_interface kManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1, kManagerRequests, 0, nullptr};
// Each value is the request's index in its own table, which is what wl_proxy_marshal is given;
// kCreateRequest indexes the manager's table, so it is also 0.
enum { kKeymapRequest = 0, kKeyRequest = 1, kModifiersRequest = 2, kDestroyRequest = 3, kCreateRequest = 0 };

// The virtual pointer protocol (zwlr_virtual_pointer_unstable_v1), which sway
// offers too: the requests used here, in the protocol's order.
const wl_message kPointerRequests[] = {{"motion", "uff", const_cast<const wl_interface**>(kNoTypes)},
                                       {"motion_absolute", "uuuuu", const_cast<const wl_interface**>(kNoTypes)},
                                       {"button", "uuu", const_cast<const wl_interface**>(kNoTypes)},
                                       {"axis", "uuf", const_cast<const wl_interface**>(kNoTypes)},
                                       {"frame", "", const_cast<const wl_interface**>(kNoTypes)},
                                       {"axis_source", "u", const_cast<const wl_interface**>(kNoTypes)},
                                       {"axis_stop", "uu", const_cast<const wl_interface**>(kNoTypes)},
                                       {"axis_discrete", "uufi", const_cast<const wl_interface**>(kNoTypes)},
                                       {"destroy", "", const_cast<const wl_interface**>(kNoTypes)}};
const wl_interface kPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};
const wl_interface* kCreatePointerTypes[] = {&wl_seat_interface, &kPointerInterface};
// The seat may be null here ("?o"); the constructor always passes the bound seat.
const wl_message kPointerManagerRequests[] = {{"create_virtual_pointer", "?on", kCreatePointerTypes},
                                              {"destroy", "", const_cast<const wl_interface**>(kNoTypes)}};
const wl_interface kPointerManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, kPointerManagerRequests, 0,
                                               nullptr};
// These indices follow the order of kPointerRequests above, so an entry added to or taken out of
// that table shifts them.
enum { kMotionAbsoluteRequest = 1, kButtonRequest = 2, kFrameRequest = 4, kPointerDestroyRequest = 8 };

// Checks each directory in PATH for an executable file with this name, falling back to
// /usr/bin:/bin when PATH is unset. With PATH "/a:/b" it tries /a/sway, then /b/sway, then stops
// because start passes the string's end.
bool Installed(const char* program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Returns the child's pid, or -1 when posix_spawnp fails. Standard input is /dev/null, standard
// output is appended to log, and standard error is a copy of it. The child's environment is
// exactly env and nothing inherited.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log) {
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

void Stop(int& pid) { StopChild(pid, 3000); }

// The integer after "key": at or after from, in sway's JSON.
int NumberAfter(const std::string& json, const std::string& key, size_t from) {
  // Finds the quoted key followed by a colon, then parses the number after it; the 3 skips the two
  // quotes and the colon, and atoi skips the space sway writes. For "x": 40 the result is 40; a
  // missing key, or from equal to npos, gives 0.
  const size_t at = json.find("\"" + key + "\":", from);
  if (at == std::string::npos) return 0;
  return std::atoi(json.c_str() + at + key.size() + 3);
}

}  // namespace

// A keyboard of the test's own on the compositor's seat, with the usual US
// keymap, sent once as it is made.
class WaylandSession::Keyboard {
public:
  // Connects to the socket by its full path, learns the globals in one roundtrip, then creates the
  // devices. Any failure returns with ok_ false and leaves the objects made so far to the
  // destructor.
  explicit Keyboard(const std::string& socket) {
    display_ = wl_display_connect(socket.c_str());
    if (!display_) return;
    wl_registry* registry = wl_display_get_registry(display_);
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
          auto* self = static_cast<Keyboard*>(data);
          if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_)
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
          else if (std::strcmp(interface, kManagerInterface.name) == 0)
            self->manager_ = static_cast<wl_proxy*>(wl_registry_bind(r, name, &kManagerInterface, 1));
          else if (std::strcmp(interface, kPointerManagerInterface.name) == 0)
            self->pointerManager_ =
                static_cast<wl_proxy*>(wl_registry_bind(r, name, &kPointerManagerInterface, 1));
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &listener, this);
    // The roundtrip ensures the registry has announced every global, and the listener has bound
    // them, before the checks below.
    wl_display_roundtrip(display_);
    wl_registry_destroy(registry);
    // The seat and the keyboard manager are required, and the pointer manager is optional; without
    // it, HasPointer is false and Drag does nothing.
    if (!seat_ || !manager_) return;
    keyboard_ = wl_proxy_marshal_constructor(manager_, kCreateRequest, &kKeyboardInterface, seat_, nullptr);
    if (!SendKeymap()) return;
    if (pointerManager_)
      pointer_ = wl_proxy_marshal_constructor(pointerManager_, kCreateRequest, &kPointerInterface, seat_, nullptr);
    // This waits until the compositor has processed the creation requests, so Ok() means the
    // devices exist on the seat.
    wl_display_roundtrip(display_);
    ok_ = true;
  }
  // Destroy requests go out before each proxy is freed, and the display is disconnected last
  // because every proxy belongs to it.
  ~Keyboard() {
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (keyboard_) {
      wl_proxy_marshal(keyboard_, kDestroyRequest);
      wl_proxy_destroy(keyboard_);
    }
    if (pointer_) {
      wl_proxy_marshal(pointer_, kPointerDestroyRequest);
      wl_proxy_destroy(pointer_);
    }
    if (pointerManager_) wl_proxy_destroy(pointerManager_);
    if (manager_) wl_proxy_destroy(manager_);
    if (seat_) wl_seat_destroy(seat_);
    if (display_) wl_display_disconnect(display_);
  }
  bool Ok() const { return ok_; }
  bool HasPointer() const { return pointer_ != nullptr; }

  // The pointer to (x, y) of an output width x height.
  void PointerTo(int x, int y, int width, int height) {
    if (!pointer_) return;
    // The motion_absolute arguments are time, x, y and the extents; the compositor scales x over
    // width, so (640, 512) of 1280x1024 is the output's centre. frame ends the event group.
    wl_proxy_marshal(pointer_, kMotionAbsoluteRequest, Now(), static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                     static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    wl_proxy_marshal(pointer_, kFrameRequest);
    wl_display_roundtrip(display_);
  }
  void LeftButton(bool down) {
    if (!pointer_) return;
    constexpr uint32_t kLeft = 0x110;  // BTN_LEFT
    wl_proxy_marshal(pointer_, kButtonRequest, Now(), kLeft,
                     static_cast<uint32_t>(down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED));
    wl_proxy_marshal(pointer_, kFrameRequest);
    wl_display_roundtrip(display_);
  }

  // Takes Linux input codes; xkb numbers the same key 8 higher. It needs Ok(), since keyboard_ and
  // state_ are used unchecked. The roundtrip returns only once the compositor has handled both
  // requests.
  void Key(int code, bool down) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    wl_proxy_marshal(keyboard_, kKeyRequest, static_cast<uint32_t>(ms), static_cast<uint32_t>(code),
                     static_cast<uint32_t>(down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED));
    // The compositor takes a virtual keyboard's modifiers as told, not from
    // its keys: a held Alt is Alt only once said so.
    xkb_state_update_key(state_, static_cast<xkb_keycode_t>(code + 8), down ? XKB_KEY_DOWN : XKB_KEY_UP);
    // The modifiers request carries depressed, latched and locked masks, then the effective layout
    // group, all as tracked by the local xkb state.
    wl_proxy_marshal(keyboard_, kModifiersRequest, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                     xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                     xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                     xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
    wl_display_roundtrip(display_);
  }

private:
  // Milliseconds of the steady clock cut to 32 bits, as protocol timestamps are; the value wraps,
  // and only differences between stamps carry meaning.
  static uint32_t Now() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
  }
  // Compiles the US pc105 keymap and keeps it, with a state for tracking modifiers in Key. The
  // keymap text, with its terminating NUL counted in size, goes to the compositor through a memfd;
  // the roundtrip has flushed the request before this copy of the fd is closed.
  bool SendKeymap() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return false;
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    keymap_ = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    if (!keymap_) return false;
    state_ = xkb_state_new(keymap_);
    char* text = state_ ? xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    bool sent = false;
    if (text) {
      const size_t size = std::strlen(text) + 1;
      const int fd = memfd_create("keymap", MFD_CLOEXEC);
      if (fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size)) {
        wl_proxy_marshal(keyboard_, kKeymapRequest, static_cast<uint32_t>(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1), fd,
                         static_cast<uint32_t>(size));
        sent = wl_display_roundtrip(display_) >= 0;
      }
      if (fd >= 0) close(fd);
      free(text);
    }
    return sent;
  }

  wl_display* display_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_proxy* manager_ = nullptr;
  wl_proxy* keyboard_ = nullptr;
  wl_proxy* pointerManager_ = nullptr;
  wl_proxy* pointer_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  bool ok_ = false;
};

// Each early return leaves ready_ false with why_ set to the reason; the destructor then removes
// only what was actually made, such as the folder, the sway process or the keyboard.
WaylandSession::WaylandSession(int width, int height) : width_(width), height_(height) {
  if (!Installed("sway") || !Installed("swaymsg")) {
    why_ = "sway is not installed";
    return;
  }
  // mkdtemp replaces the trailing XXXXXX in place, so folder holds the real name afterwards; the
  // folder is made under /tmp directly and not under the test home.
  char folder[] = "/tmp/tavirune-wayland-XXXXXX";
  if (!mkdtemp(folder)) {
    why_ = "no folder for the compositor";
    return;
  }
  folder_ = folder;
  // sway runs as root's programs may not: as nobody, in a folder of its own.
  const bool root = geteuid() == 0;
  // The uid and gid 65534 given here match the setpriv arguments below, so the compositor started
  // as nobody owns the folder it writes its sockets into.
  if (root && chown(folder, 65534, 65534) != 0) {
    why_ = "cannot give the compositor's folder to nobody";
    return;
  }
  chmod(folder, 0700);
  const fs::path config = folder_ / "config";
  // The config turns off Xwayland, sets every output to the requested size, gives windows a normal
  // border, and floats every window whose title matches any text, so each window keeps the size it
  // asks for.
  std::ofstream(config) << "xwayland disable\n"
                        << "output * resolution " << width << "x" << height << "\n"
                        << "default_border normal\n"
                        << "for_window [title=\".*\"] floating enable\n";
  const fs::path log = folder_ / "sway.log";
  std::vector<std::string> argv = {"sway", "-c", config.string()};
  // Under root the command becomes setpriv with the same uid and gid as the folder's owner, with
  // the supplementary groups dropped, followed by sway and its arguments.
  if (root) argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  // The environment is the listed entries alone: a headless back end with one output, the pixman
  // renderer, no libinput devices, and HOME and XDG_RUNTIME_DIR both set to the private folder,
  // which is where sway then creates its sockets.
  sway_ = Spawn(argv,
                {"PATH=/usr/bin:/bin", "HOME=" + folder_.string(), "XDG_RUNTIME_DIR=" + folder_.string(),
                 "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "WLR_HEADLESS_OUTPUTS=1"},
                log);
  if (sway_ < 0) {
    why_ = "sway could not be started";
    return;
  }
  // It is up once both its sockets are there.
  const auto end = Clock::now() + std::chrono::seconds(20);
  // Polls every 50 ms for at most 20 s until both the Wayland socket and the IPC socket are found;
  // socket_ and ipc_ keep full paths.
  while (Clock::now() < end && (socket_.empty() || ipc_.empty())) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
      const std::string name = entry.path().filename().string();
      // Accepts a name such as wayland-1 but not one with a dot, such as wayland-1.lock, and only
      // when the entry is a socket.
      if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos && entry.is_socket(ec))
        socket_ = entry.path().string();
      if (name.rfind("sway-ipc.", 0) == 0 && entry.is_socket(ec)) ipc_ = entry.path().string();
    }
    // If sway has already exited, it is reaped here and sway_ is set to -1 so the destructor does
    // not try to stop it again; the log it left then becomes part of why_.
    if (waitpid(sway_, nullptr, WNOHANG) == sway_) {
      sway_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (socket_.empty() || ipc_.empty()) {
    std::ifstream in(log);
    why_ = "sway did not start: " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return;
  }
  // The keyboard is connected before any program starts, so the compositor already knows of it
  // when it focuses the program's first window.
  keyboard_ = std::make_unique<Keyboard>(socket_);
  if (!keyboard_->Ok()) {
    why_ = "sway gave no virtual keyboard";
    return;
  }
  ready_ = true;
}

// Tears down in dependency order: the program is killed and reaped, then the keyboard's connection
// is closed, then sway is stopped, and the folder holding the sockets and log is removed last.
WaylandSession::~WaylandSession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  keyboard_.reset();
  Stop(sway_);
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

// The program's standard error goes to program-errors.txt in the sandbox's settings folder, which
// ProgramErrors reads back; DISPLAY is set empty so the toolkit has only this compositor's socket
// to use.
bool WaylandSession::StartProgram(const std::string& exe, const ProgramSandbox& sandbox,
                                  const std::vector<std::string>& args) {
  errorLog_ = sandbox.Settings() / "program-errors.txt";
  pid_ = sandbox.Spawn(exe, args, {"WAYLAND_DISPLAY=" + socket_, "GDK_BACKEND=wayland", "DISPLAY=", "NO_AT_BRIDGE=1"},
                       {.out = {}, .err = errorLog_});
  return pid_ > 0;
}

// The returned process is not kept in pid_, so the destructor, WaitExit and Signal do not act on
// it; its errors go to second-errors.txt.
pid_t WaylandSession::StartAnother(const std::string& exe, const ProgramSandbox& sandbox,
                                   const std::vector<std::string>& args) {
  return sandbox.Spawn(exe, args, {"WAYLAND_DISPLAY=" + socket_, "GDK_BACKEND=wayland", "DISPLAY=", "NO_AT_BRIDGE=1"},
                       {.out = {}, .err = sandbox.Settings() / "second-errors.txt"});
}

std::string WaylandSession::ProgramErrors() const { return FileText(errorLog_); }

int WaylandSession::WaitExit(int ms) { return WaitChild(pid_, ms); }

// Returns -1 without sending anything when no program was started; otherwise it waits like
// WaitExit.
int WaylandSession::Signal(int sig, int ms) {
  if (pid_ <= 0) return -1;
  kill(pid_, sig);
  return WaitExit(ms);
}

// Each call runs swaymsg for the whole tree and scans the JSON as text. Every "name" value is a
// candidate. Only nodes of type con or floating_con that have an app_id or a window id count,
// which leaves out outputs and workspaces.
std::vector<WaylandSession::Shown> WaylandSession::Windows() {
  std::vector<Shown> shown;
  const auto tree = RunForOutput({"swaymsg", "-s", ipc_, "-r", "-t", "get_tree"});
  if (!tree) return shown;
  const std::string& json = *tree;
  // A window is a node with an app_id or a window id; its name is its
  // title, and its geometry (written before the name) the size it drew.
  for (size_t at = json.find("\"name\": \""); at != std::string::npos; at = json.find("\"name\": \"", at + 1)) {
    // 9 is the length of the searched text including its opening quote, so start is the title's
    // first character and the title ends at the next quote.
    const size_t start = at + 9;
    const size_t close = json.find('"', start);
    if (close == std::string::npos) break;
    // The node's own fields are taken to lie between the nearest "id" before the name and the next
    // "id" after it; type, app_id, window and focused are looked for only inside that span.
    const size_t node = json.rfind("\"id\":", at);
    const size_t next = json.find("\"id\":", at);
    const std::string body = json.substr(node, (next == std::string::npos ? json.size() : next) - node);
    if (body.find("\"type\": \"floating_con\"") == std::string::npos &&
        body.find("\"type\": \"con\"") == std::string::npos)
      continue;
    if (body.find("\"app_id\": null") != std::string::npos && body.find("\"window\": null") != std::string::npos)
      continue;
    Shown w;
    w.title = json.substr(start, close - start);
    const size_t geometry = json.rfind("\"geometry\":", at);
    const size_t rect = json.rfind("\"rect\":", at), windowRect = json.rfind("\"window_rect\":", at);
    // The position is the container's rect plus the window_rect offset inside it: rect x 100 and
    // window_rect x 2 give x 102. A key that is not found counts as 0.
    w.x = NumberAfter(json, "x", rect) + NumberAfter(json, "x", windowRect);
    w.y = NumberAfter(json, "y", rect) + NumberAfter(json, "y", windowRect);
    w.width = NumberAfter(json, "width", geometry);
    w.height = NumberAfter(json, "height", geometry);
    w.focused = body.find("\"focused\": true") != std::string::npos;
    shown.push_back(w);
  }
  return shown;
}

// The title is matched as a prefix, and a window counts only once its geometry width is above
// zero, meaning it has drawn. Because of do-while, one look always happens even when ms is 0.
std::optional<WaylandSession::Shown> WaylandSession::WaitForWindow(const std::string& title, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    for (const Shown& w : Windows())
      if (w.title.rfind(title, 0) == 0 && w.width > 0) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (Clock::now() < end);
  return std::nullopt;
}

std::optional<WaylandSession::Shown> WaylandSession::WaitForFocus(const std::string& title, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    for (const Shown& w : Windows())
      if (w.title.rfind(title, 0) == 0 && w.width > 0 && w.focused) {
        // The toolkit learns of the focus just after the compositor gives it.
        Pause(200);
        return w;
      }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (Clock::now() < end);
  return std::nullopt;
}

bool WaylandSession::WaitWindowGone(const std::string& title, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    bool present = false;
    // Any window whose title has this prefix counts as present, whether or not it has drawn yet.
    for (const Shown& w : Windows()) present = present || w.title.rfind(title, 0) == 0;
    if (!present) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (Clock::now() < end);
  return false;
}

// For {KEY_LEFTALT, KEY_O}: Alt down, 40 ms, O down, 40 ms, O up, 20 ms, Alt up, 20 ms, then 150
// ms. This needs a ready session, because keyboard_ is used without a check.
void WaylandSession::Keys(const std::vector<int>& codes) {
  // Held for a moment, as a hand holds them: a menu item pressed and let go
  // at once is not taken.
  for (int code : codes) {
    keyboard_->Key(code, true);
    Pause(40);
  }
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
    keyboard_->Key(*it, false);
    Pause(20);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

// Coordinates are output pixels, and width_ and height_ serve as the absolute-motion extents. The
// whole gesture takes about 1.8 s of pauses.
bool WaylandSession::Drag(int fromX, int fromY, int toX, int toY) {
  if (!keyboard_->HasPointer()) return false;
  keyboard_->PointerTo(fromX, fromY, width_, height_);
  Pause(200);
  keyboard_->LeftButton(true);
  Pause(200);
  // In small steps, as a hand moves: the toolkit starts a drag once the
  // pointer has gone a few pixels with the button down.
  constexpr int kSteps = 20;
  for (int i = 1; i <= kSteps; ++i) {
    // Integer steps of one twentieth: a move from (100,100) to (300,100) goes 110, 120 and so on
    // up to 300, so the last step lands exactly on the target.
    keyboard_->PointerTo(fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps, width_, height_);
    Pause(40);
  }
  Pause(300);
  keyboard_->LeftButton(false);
  Pause(300);
  return true;
}

void WaylandSession::Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// grim is run through env so that it sees the private XDG_RUNTIME_DIR and the socket; success is
// taken to be RunForOutput returning a value.
bool WaylandSession::Screenshot(const fs::path& png) {
  if (!Installed("grim")) return false;
  const std::string env = "XDG_RUNTIME_DIR=" + folder_.string();
  return RunForOutput({"env", env, "WAYLAND_DISPLAY=" + socket_, "grim", png.string()}).has_value();
}

}  // namespace testenv
