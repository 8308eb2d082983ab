// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Process-level facts: the executable's path, environment, special folders.
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The executable's full path (from /proc/self/exe), internal form.
std::u16string ExecutablePath();
// An environment variable as text (UTF-8 decoded), nullopt when unset.
std::optional<std::u16string> GetEnv(std::string_view name);
// An environment variable holding an absolute host path, in internal form;
// nullopt when unset, empty or relative (the XDG rules ignore relative ones).
std::optional<std::u16string> GetEnvPath(std::string_view name);
// $TMPDIR or /tmp, internal form, without a trailing separator.
std::u16string TempDirectory();
// $HOME, internal form.
std::u16string HomeDirectory();
// $XDG_CONFIG_HOME, else ~/.config, internal form.
std::u16string UserConfigDirectory();
// $XDG_STATE_HOME, else ~/.local/state, internal form.
std::u16string UserStateDirectory();

// Whether the process's standard output is a terminal.
bool StandardOutputIsTerminal();

}  // namespace host
