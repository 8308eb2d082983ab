#pragma once
// New names edited as text, one line per row: splitting the text into lines
// and what refuses a line. Used by the preview's text editor and by the
// command line's edit command.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nameedit {

// The lines of the text, split at line feeds. A line feed at the very end
// ends the last line instead of starting an empty one, as editors write it.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

// Why the text cannot be taken when it has `lines` lines for `rows` names,
// naming the first missing or extra line; empty when the counts agree.
std::u16string CountProblem(std::int64_t lines, std::int64_t rows);

// Why `name`, typed on line `line` (counted from 1), cannot be a new name:
// it is empty, holds one of \ / : * ? " < > | or a control character, or is
// "." or "..". Empty when it can.
std::u16string LineProblem(std::int64_t line, std::u16string_view name);

}  // namespace nameedit
