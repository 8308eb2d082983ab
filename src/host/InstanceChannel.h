// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a later start of the program hands a path to the instance that is
// already running: a Unix socket in the user's instance folder (see
// InstanceFolder), served on the GUI thread's main loop. Each side checks
// the other's user id (SO_PEERCRED) and refuses a stranger; the listener
// serves at most a few connections at a time and drops one that has not
// sent its message within two seconds.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The process's arguments as the bytes it was given (from /proc/self/cmdline),
// without the program name.
std::vector<std::string> ProcessArguments();

// A path or file:// URI from the command line as an absolute host path
// (relative paths against the current directory); nullopt for URIs that name
// no local file.
std::optional<std::string> CommandLineArgumentToHostPath(std::string_view argument);

// What a later start sends: the path, and the startup notification id of
// its launch (empty when there is none), so that the running window may come
// to the front.
struct HandedPath {
  std::string hostPath;
  std::string startupId;
};

// The folder for the single-instance lock and the hand-over socket:
// $XDG_RUNTIME_DIR when it is a folder of this user that nobody else may
// write to; else a private folder of the program's own (mode 0700, in the
// user's cache folder), made when missing. Empty when neither can be had.
std::string InstanceFolder();

class InstanceListener {
public:
  // name: the single-instance name. The handler runs on the main loop.
  InstanceListener(const std::string& name, std::function<void(const HandedPath&)> handler);
  ~InstanceListener();
  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

  bool Listening() const;

  struct State;

private:
  std::unique_ptr<State> state_;
};

// Sends the path to the running instance; false when none listens (within
// about two seconds, for an instance still starting).
bool HandOverToRunningInstance(const std::string& name, const HandedPath& path);

}  // namespace host
