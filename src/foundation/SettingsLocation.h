// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the settings file and the text state file live.
//
// Beside the executable when it runs from anywhere but the install prefix
// (a build tree, a copied folder); in $XDG_CONFIG_HOME/tavirune (else
// ~/.config/tavirune) when it is installed under the prefix, where the
// executable's folder is not the user's to write. The environment variable
// TAVIRUNE_SETTINGS_DIR, when set and not empty, overrides both: tests and
// portable setups point it at a folder of their own.
#include <string>
#include <string_view>

// The settings folder, internal form, without a trailing separator. The
// configuration folder is created when it is chosen and missing.
std::u16string SettingsDirectory();

// The choice itself, apart from the process: executableDir and installPrefix
// are internal paths; true when the executable lies at or below the prefix.
bool IsUnderInstallPrefix(std::u16string_view executableDir, std::u16string_view installPrefix);

// The install prefix this program was built for, internal form; empty when unknown.
std::u16string InstallPrefix();

// The settings file's path: folder + '\' + "Tavirune.ini".
std::u16string SettingsFilePath();
// The text state file's path: the settings path with its extension replaced
// by "str" (only an extension of at least three characters is replaced).
std::u16string StateFilePath(std::u16string_view settingsPath);
