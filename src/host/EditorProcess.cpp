// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/EditorProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

extern char** environ;

namespace host {

std::vector<std::string> TerminalEditorCommand(const std::string& hostFile) {
  std::string editor = "sensible-editor";
  for (const char* var : {"VISUAL", "EDITOR"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      editor = v;
      break;
    }
  }
  std::vector<std::string> argv;
  struct stat st {};
  if (stat(editor.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    argv.push_back(editor);
  } else {
    std::size_t i = 0;
    while (i < editor.size()) {
      while (i < editor.size() && (editor[i] == ' ' || editor[i] == '\t')) ++i;
      std::size_t j = i;
      while (j < editor.size() && editor[j] != ' ' && editor[j] != '\t') ++j;
      if (j > i) argv.push_back(editor.substr(i, j - i));
      i = j;
    }
    if (argv.empty()) argv.push_back("sensible-editor");
  }
  argv.push_back(hostFile);
  return argv;
}

int RunAndWait(const std::vector<std::string>& argv, int* interruptedBy) {
  if (interruptedBy) *interruptedBy = 0;
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The signals that end this process, and the child's end, are taken by
  // sigwaitinfo below instead of being delivered; SIGTTOU is held too, so
  // the terminal can be taken back from the editor's group.
  sigset_t waited, previous;
  sigemptyset(&waited);
  for (int sig : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGCHLD, SIGTTOU}) sigaddset(&waited, sig);
  sigprocmask(SIG_BLOCK, &waited, &previous);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGCHLD, SIGTTOU, SIGPIPE}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (spawned != 0) {
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return -1;
  }
  // A terminal this process has in the foreground goes to the editor's group
  // (an editor that already tried to read it stopped: it goes on).
  const bool terminal = isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
  if (terminal) {
    tcsetpgrp(STDIN_FILENO, pid);
    kill(-pid, SIGCONT);
  }

  int status = 0;
  int result = -1;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status)) result = WEXITSTATUS(status);
      else if (WIFSIGNALED(status)) result = 128 + WTERMSIG(status);
      break;
    }
    if (done < 0 && errno != EINTR) break;
    siginfo_t info {};
    const int sig = sigwaitinfo(&waited, &info);
    if (sig < 0 || sig == SIGCHLD || sig == SIGTTOU) continue;
    // Asked to end: the editor's whole group ends first.
    if (interruptedBy) *interruptedBy = sig;
    kill(-pid, SIGTERM);
    kill(-pid, SIGCONT);
    const timespec grace {3, 0};
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    for (int tries = 0; waitpid(pid, &status, WNOHANG) == 0; ++tries) {
      if (tries == 1) kill(-pid, SIGKILL);
      sigtimedwait(&child, nullptr, &grace);
    }
    // Whatever else the group started goes too.
    kill(-pid, SIGKILL);
    result = 128 + sig;
    break;
  }
  if (terminal) tcsetpgrp(STDIN_FILENO, getpgrp());
  // Signals that came meanwhile are dropped with the editor's end; the
  // interruption is told to the caller instead.
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

void EndBySignal(int sig) {
  std::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  _exit(128 + sig);
}

TempFile::TempFile(std::string_view prefix, std::string_view suffix, std::string_view bytes) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (tmp && *tmp == '/') ? tmp : "/tmp";
  if (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
  pattern += '/';
  pattern += prefix;
  pattern += "XXXXXX";
  pattern += suffix;
  const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return;
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) ok = false;
  if (!ok) {
    unlink(pattern.c_str());
    return;
  }
  path_ = std::move(pattern);
}

TempFile::~TempFile() { Remove(); }

void TempFile::Remove() {
  if (!path_.empty()) unlink(path_.c_str());
  path_.clear();
}

TempFile::ReadResult TempFile::Read(std::uint64_t cap, std::string& out) const {
  out.clear();
  if (path_.empty()) return ReadResult::Unreadable;
  // Editors often save by writing a new file and renaming it over the old
  // one: the file is opened again by name, but never through a link, and a
  // FIFO put there cannot make the open wait.
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return ReadResult::Unreadable;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return ReadResult::Unreadable;
  }
  if (static_cast<std::uint64_t>(st.st_size) > cap) {
    close(fd);
    return ReadResult::TooLarge;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      out.clear();
      return ReadResult::Unreadable;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > cap) {  // it grew while being read
      close(fd);
      out.clear();
      return ReadResult::TooLarge;
    }
  }
  close(fd);
  return ReadResult::Ok;
}

}  // namespace host
