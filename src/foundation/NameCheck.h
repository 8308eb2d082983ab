// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The characters a typed file or directory name may not hold.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kInvalidPathChars = u"\\/:*?\"<>|";

bool HasInvalidPathChar(std::u16string_view text);

// Tells the user which characters are refused (OK button, warning icon).
void ShowInvalidCharsMessage(std::u16string_view caption);

// Removes the refused characters and turns spaces and tabs into "_";
// returns the new length.
std::int64_t MakeFileNameSafe(std::u16string& text);
