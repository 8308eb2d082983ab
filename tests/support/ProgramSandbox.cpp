// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProgramSandbox.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>

#include <wx/app.h>

// Starts the real program in a sandbox folder with an environment of its own, and helps a test
// watch and steer it from outside. Environment() builds the child's variables from this process's,
// Spawn() passes them to posix_spawn, and WaitChild() and StopChild() end and reap it, setting the
// caller's pid to -1 once it is gone. RunForOutput() runs xdotool, whose geometry output
// ShownWindow() parses. WaitWithEvents() polls every 20 ms while handling this process's pending
// events, so the test's own windows stay responsive while another program is waited on.
extern char** environ;
namespace fs = std::filesystem;

namespace testenv {

ProgramSandbox::ProgramSandbox() {
  for (const fs::path& dir : {Home(), Runtime(), Settings()}) fs::create_directories(dir);
  // create_directories obeys the umask, so the runtime folder is narrowed to its owner afterwards.
  chmod(Runtime().c_str(), 0700);
}

std::vector<std::string> ProgramSandbox::Environment(const std::vector<std::string>& extra) const {
  std::vector<std::string> env;
  // A variable extra sets is set once, to its value there.
  auto setByExtra = [&extra](std::string_view v) {
    // The name keeps its "=", so "HOMEDIR=x" in extra does not match a variable named "HOME".
    const std::string_view name = v.substr(0, v.find('=') + 1);
    for (const std::string& e : extra)
      if (std::string_view(e).starts_with(name)) return true;
    return false;
  };
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    if (v.starts_with("HOME=") || v.starts_with("XDG_") || v.starts_with("TAVIRUNE_") ||
        v.starts_with("DESKTOP_STARTUP_ID=") || setByExtra(v))
      continue;
    env.emplace_back(v);
  }
  const fs::path home = Home();
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
  env.push_back("XDG_STATE_HOME=" + (home / ".local/state").string());
  env.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
  env.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
  env.push_back("XDG_RUNTIME_DIR=" + Runtime().string());
  env.push_back("TAVIRUNE_SETTINGS_DIR=" + Settings().string());
  // Extra comes last, after the sandbox's own HOME and XDG values.
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

pid_t ProgramSandbox::Spawn(const std::string& exe, const std::vector<std::string>& args,
                            const std::vector<std::string>& extra, const Streams& streams) const {
  // Both argv and envp point into these strings, so store and env must live until posix_spawn
  // returns.
  std::vector<std::string> store = {exe};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = Environment(extra);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!streams.out.empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, streams.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!streams.err.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, streams.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // posix_spawn does no PATH search, so exe must be a path to the file.
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : 0;
}

int WaitChild(pid_t& pid, int ms) {
  if (pid <= 0) return -1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    // With WNOHANG, waitpid returns 0 while the child still runs; the loop polls every 20 ms until
    // ms have passed.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

void StopChild(pid_t& pid, int graceMs) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // WaitChild returns -1 only if the child outlived the grace time; it then gets SIGKILL.
  if (WaitChild(pid, graceMs) != -1) return;
  kill(pid, SIGKILL);
  // Blocks until the killed child is reaped, so no zombie is left behind.
  waitpid(pid, nullptr, 0);
  pid = -1;
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> RunForOutput(std::vector<std::string> args) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, and it closes the read end it does
  // not use.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its copy of the write end, so read returns 0 at end of file once the child
  // exits instead of blocking.
  close(pipeEnds[1]);
  std::string out;
  char buffer[512];
  // Nothing is read when the spawn failed, since no child would ever write.
  for (ssize_t n; spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return out;
}

std::optional<ScreenPlace> ShownWindow(const std::string& titlePattern) {
  const auto out = RunForOutput({"xdotool", "search", "--onlyvisible", "--name", "^" + titlePattern + "$",
                                 "getwindowgeometry", "--shell"});
  if (!out) return std::nullopt;
  auto value = [&](const std::string& key) {
    // The key must follow a newline, so "\nX=" never matches inside "\nWIDTH=". For
    // "...\nX=120\nY=45\n...", at points at the newline, key.size()+2 skips "\nX=", and stoi reads
    // 120, stopping at the next newline.
    const auto at = out->find("\n" + key + "=");
    return at == std::string::npos ? -1 : std::stoi(out->substr(at + key.size() + 2));
  };
  ScreenPlace p;
  p.x = value("X");
  p.y = value("Y");
  p.width = value("WIDTH");
  p.height = value("HEIGHT");
  // A window that was not found, or one with no area, counts as not shown.
  if (p.width <= 0 || p.height <= 0) return std::nullopt;
  return p;
}

bool WaitWithEvents(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::optional<ScreenPlace> WaitForShownWindow(const std::string& titlePattern, int ms) {
  std::optional<ScreenPlace> place;
  // The predicate stores each attempt in place, so the last result is returned even after a
  // timeout.
  WaitWithEvents([&] { return (place = ShownWindow(titlePattern)).has_value(); }, ms);
  return place;
}

void ScreenKeys::PointAt(const ScreenPlace& window) {
  sim_.MouseMove(window.CentreX(), window.CentreY());
  // A predicate that never holds makes this a 200 ms pause that still handles pending events.
  WaitWithEvents([] { return false; }, 200);
}

void ScreenKeys::Press(int key, int modifiers) {
  sim_.Char(key, modifiers);
  // Like PointAt, this waits the full time, here 100 ms.
  WaitWithEvents([] { return false; }, 100);
}

}  // namespace testenv
