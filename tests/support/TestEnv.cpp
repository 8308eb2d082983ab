// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestEnv.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>
#include <stdexcept>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testenv {
namespace {

fs::path MakeTempDirectory(const char* stem) {
  std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

fs::path& HomeSlot() {
  static fs::path home;
  return home;
}

// Starts a server that writes a line on descriptor 3 once it serves (its
// address, its display number) and ends when this process ends, however
// that ends. Returns the line; empty when the server did not start, which
// is then said on standard error.
std::string StartServer(std::initializer_list<const char*> args, bool quiet) {
  std::vector<const char*> argv(args);
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    close(out[0]);  // first: it may be descriptor 3
    if (out[1] != 3) {
      dup2(out[1], 3);
      close(out[1]);
    }
    if (const int null = quiet ? open("/dev/null", O_WRONLY) : -1; null >= 0) dup2(null, STDERR_FILENO);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  if (line.empty()) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::fprintf(stderr, "cannot start %s (status %d)\n", argv[0], status);
  }
  return line;
}

}  // namespace

void IsolateUserFolders() {
  fs::path home = MakeTempDirectory("tavirune-home-");
  HomeSlot() = home;
  const std::pair<const char*, const char*> folders[] = {
      {"XDG_CONFIG_HOME", ".config"}, {"XDG_STATE_HOME", ".local/state"},
      {"XDG_DATA_HOME", ".local/share"}, {"XDG_CACHE_HOME", ".cache"},
      {"XDG_RUNTIME_DIR", "runtime"}};
  setenv("HOME", home.c_str(), 1);
  for (const auto& [var, sub] : folders) {
    fs::create_directories(home / sub);
    setenv(var, (home / sub).c_str(), 1);
  }
  chmod((home / "runtime").c_str(), 0700);
  // From a build tree the program keeps its settings beside the executable;
  // tests keep them in the temporary home instead.
  fs::create_directories(home / ".config/tavirune");
  setenv("TAVIRUNE_SETTINGS_DIR", (home / ".config/tavirune").c_str(), 1);
}

bool StartPrivateSessionBus(const char* configFile) {
  const std::string config = std::string("--config-file=") + configFile;
  const std::string address = StartServer(
      {"dbus-daemon", config.c_str(), "--nofork", "--nopidfile", "--print-address=3"}, false);
  if (address.empty()) return false;
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  // No stopping it at exit: the process's own connection to it would take
  // the bus's end for its own (GLib ends the process then). It goes when
  // the process has gone.
  return true;
}

bool StartPrivateDisplay() {
  // Xvfb picks a free display number and writes it once it listens. Its own
  // messages (fonts, extensions) are of no interest to a test.
  // A test may ask for another screen (TAVIRUNE_TEST_SCREEN=2732x1536x24).
  const char* asked = std::getenv("TAVIRUNE_TEST_SCREEN");
  const std::string screen = asked && *asked ? asked : "1280x1024x24";
  const std::string number =
      StartServer({"Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp"}, true);
  if (number.empty()) {
    std::fprintf(stderr, "the tests use DISPLAY=%s\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  // The server needs no cookie; one for another display would only confuse.
  unsetenv("XAUTHORITY");
  return true;
}

const fs::path& TestHome() { return HomeSlot(); }

TempDir::TempDir() : path_(MakeTempDirectory("tavirune-test-")) {}

TempDir::~TempDir() {
  std::error_code ec;
  // Entries made read-only by a test must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

OwnSettingsFolder::OwnSettingsFolder() { setenv("TAVIRUNE_SETTINGS_DIR", path().c_str(), 1); }

OwnSettingsFolder::~OwnSettingsFolder() {
  setenv("TAVIRUNE_SETTINGS_DIR", (TestHome() / ".config/tavirune").c_str(), 1);
}

fs::path TempDir::MakeFile(const std::string& relative, const std::string& contents) const {
  fs::path p = path_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << contents;
  return p;
}

fs::path TempDir::MakeDir(const std::string& relative) const {
  fs::path p = path_ / relative;
  fs::create_directories(p);
  return p;
}

std::string ReadFileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testenv
