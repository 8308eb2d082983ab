#include "host/EditorProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

int RunAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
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

TempFile::~TempFile() {
  if (!path_.empty()) unlink(path_.c_str());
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
