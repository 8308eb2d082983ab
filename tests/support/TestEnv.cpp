// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestEnv.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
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
  int out[2];
  if (pipe(out) != 0) return false;
  const std::string config = std::string("--config-file=") + configFile;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The bus goes when the test process goes, however it ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    close(out[0]);  // first: it may be descriptor 3
    if (out[1] != 3) {
      dup2(out[1], 3);
      close(out[1]);
    }
    execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--nofork", "--nopidfile", "--print-address=3",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // The daemon prints its address once it listens.
  std::string address;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') address += c;
  close(out[0]);
  if (address.empty()) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::fprintf(stderr, "cannot start dbus-daemon %s (status %d)\n", config.c_str(), status);
    return false;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  // No stopping it at exit: the process's own connection to it would take
  // the bus's end for its own (GLib ends the process then). It goes when
  // the process has gone (PR_SET_PDEATHSIG above).
  return true;
}

bool StartPrivateDisplay() {
  int out[2];
  if (pipe(out) != 0) return false;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The server goes when the test process goes, however it ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    close(out[0]);
    if (out[1] != 3) {
      dup2(out[1], 3);
      close(out[1]);
    }
    // Its own messages (fonts, extensions) are of no interest to a test.
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // Xvfb picks a free display number and writes it once it listens.
  std::string number;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') number += c;
  close(out[0]);
  if (number.empty()) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::fprintf(stderr, "cannot start Xvfb (status %d); the tests use DISPLAY=%s\n", status,
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  // The server needs no cookie; one for another display would only confuse.
  unsetenv("XAUTHORITY");
  return true;
}

const fs::path& TestHome() { return HomeSlot(); }

TempDir::TempDir() : path_(MakeTempDirectory("tavirune-test-")) {}

OwnSettingsFolder::OwnSettingsFolder() { setenv("TAVIRUNE_SETTINGS_DIR", path().c_str(), 1); }

OwnSettingsFolder::~OwnSettingsFolder() {
  setenv("TAVIRUNE_SETTINGS_DIR", (TestHome() / ".config/tavirune").c_str(), 1);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Entries made read-only by a test must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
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
