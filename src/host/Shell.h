// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's shell services on internal paths: open with the associated
// application, open a folder, show an entry in the file manager or its
// properties, the application registered for a file type, the recycle bin,
// and starting programs. Nothing here runs a shell: file names reach child
// processes as single arguments, and a file is never executed itself, only
// opened by the application associated with its type.
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostTypes.h"

namespace host {

enum class LaunchResult {
  Ok,
  NotFound,       // the entry does not exist
  AccessDenied,
  NoAssociation,  // no application is registered for the type
  Failed,
  FolderOpened,   // no file manager answered: the entry's folder was opened instead
};
// The ShellExecute-style number of a result: 42 for Ok and FolderOpened (above 32 is success),
// 2, 5, 31, and 1 (no particular reason) for Failed.
int ShellExecuteCode(LaunchResult r);

// The display name of the application that opens files with this extension
// (text after the last dot, without the dot); nullopt when none is registered.
std::optional<std::u16string> DefaultApplicationName(std::u16string_view extension);

// "open": a file with its associated application, a directory in the file manager.
LaunchResult OpenWithDefaultApplication(std::u16string_view internalPath);
// "explore": a directory (or drive root) in the file manager.
LaunchResult OpenFolder(std::u16string_view internalDir);
// The file manager showing the directory, asked over D-Bus (3 s at most);
// when none answers, the directory is opened with its default application.
LaunchResult ShowFolder(std::u16string_view internalDir);
// A web link or other URI in the user's preferred application.
LaunchResult OpenUri(std::string_view uri);
// The file manager with the entry selected; when no file manager answers over
// D-Bus (3 s at most), its folder is opened instead (FolderOpened).
LaunchResult ShowInFileManager(std::u16string_view internalPath);
// The file manager's properties window of the entry; when none answers, the
// entry is shown in its folder instead (FolderOpened).
LaunchResult ShowProperties(std::u16string_view internalPath);

// The plain-text editor: the default application for text/plain when it needs
// no terminal, else another such application, else a terminal running
// $VISUAL, $EDITOR or sensible-editor.
LaunchResult OpenInTextEditor(std::u16string_view internalPath);

// Starts a program with these arguments (argv[0] looked up on PATH) and lets
// it run on its own: it is detached, so no zombie is left behind. False when
// it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// Moves an entry to the desktop's trash (freedesktop trash). NotSupported
// where the file system has no trash; nothing is deleted then.
Error MoveToTrash(std::u16string_view internalPath);

// Removes an entry for good, a directory with everything below it; symbolic
// links are removed, never followed. For volumes without a trash, after the
// user agreed. What cannot be removed stays, and the rest still goes; the
// result is the first failure. count, when given, adds how many entries
// went and how many stayed, and keeps the first that stayed.
struct DeleteCount {
  std::int64_t removed = 0;
  std::int64_t stayed = 0;
  std::u16string firstStayed;  // internal path
};
Error DeletePermanently(std::u16string_view internalPath, DeleteCount* count = nullptr);

}  // namespace host
