// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows wildcard matching of file names, as a directory search matches them:
// "*" any run of characters, "?" one character (a run of "?" also matches
// fewer characters before a "." or the end), a "." before "*" or "?" or at
// the end of the pattern also matches the end of a name, "*" before a "."
// stops at the name's last dot. So "*.*" matches every name (also "README"),
// "*." matches names without a dot, "[" is an ordinary character. Letters
// compare without regard to case.
#include <string_view>

namespace host {

bool WildcardMatch(std::u16string_view pattern, std::u16string_view name);
// True for patterns that match every name ("*", "*.*", "**" ...).
bool PatternMatchesAll(std::u16string_view pattern);
bool HasWildcard(std::u16string_view text);

}  // namespace host
