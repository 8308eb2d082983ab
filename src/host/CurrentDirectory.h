// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process's current directory with Windows semantics: every drive keeps
// its own current directory, "D:" makes drive D's last directory current, and
// the host's working directory (chdir) is kept in step. The path the user went
// to is kept as given (made full), not resolved through symbolic links.
#include <string>
#include <string_view>

#include "host/HostTypes.h"

namespace host {

// SetCurrentDirectoryW: chdir to the path (an internal path, relative ones
// taken against the current directory; "D:" alone selects drive D's own
// current directory, or its root when it has none yet).
Error SetCurrentDirectory(std::u16string_view internalPath);
// GetCurrentDirectoryW: the full internal path of the current directory.
std::u16string GetCurrentDirectory();
// The own current directory of a drive (its root when it never had one).
std::u16string DriveCurrentDirectory(char16_t letter);

}  // namespace host
