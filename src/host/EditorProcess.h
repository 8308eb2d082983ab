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
// it could not be started.
int RunAndWait(const std::vector<std::string>& argv);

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
