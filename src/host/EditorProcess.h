// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text editor run on a file in this terminal, and the temporary file it
// edits. Nothing here runs a shell: the file reaches the editor as one
// argument.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The command that edits hostFile: $VISUAL, else $EDITOR, else
// sensible-editor. A variable that names an existing file is the program
// itself; otherwise it is split at blanks into the program and its
// arguments ("code --wait"). The file comes last, as one argument.
std::vector<std::string> TerminalEditorCommand(const std::string& hostFile);

// Runs a program (argv[0] looked up on PATH) on this process's terminal and
// waits for it: its exit status, 128 + the signal that ended it, or -1 when
// it could not be started. The program runs in a process group of its own,
// which has the terminal meanwhile. When this process is asked to end
// meanwhile (SIGINT, SIGHUP, SIGTERM), the program's group is ended too
// (SIGTERM, then SIGKILL when it does not go within a few seconds), and
// *interruptedBy is set to the signal: the caller cleans up and then ends
// by that signal (see EndBySignal).
int RunAndWait(const std::vector<std::string>& argv, int* interruptedBy = nullptr);

// Ends this process by sig, as if it had not been caught.
[[noreturn]] void EndBySignal(int sig);

// A new file only this user can read, in $TMPDIR or /tmp, holding bytes; it
// is removed again when the object goes. Its name starts with prefix and
// ends with suffix.
class TempFile {
public:
  TempFile(std::string_view prefix, std::string_view suffix, std::string_view bytes);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool ok() const { return !path_.empty(); }
  // Removes the file now.
  void Remove();
  const std::string& HostPath() const { return path_; }
  // The whole file as it is now, read as carefully as a state file: it must
  // be a regular file (not a link, not a FIFO), is opened without blocking,
  // and is not read beyond cap bytes.
  enum class ReadResult { Ok, Unreadable, TooLarge };
  ReadResult Read(std::uint64_t cap, std::string& out) const;

private:
  std::string path_;
};

}  // namespace host
