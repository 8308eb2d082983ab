// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New names edited as text, one line per row: splitting the text into lines
// and what refuses a line. Used by the preview's text editor and by the
// command line's edit command.
#include <cstdint>
#include <functional>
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
// "." or "..". Empty when it can. The reserved and control characters that
// `oldName` (the entry's name, written the same way) holds already are
// accepted as often as it holds them: an edit may keep them, not add them.
std::u16string LineProblem(std::int64_t line, std::u16string_view name, std::u16string_view oldName = {});

// The renames of a batch (old and new names of one directory, new names
// all different) in an order where none needs a name that another rename
// of the batch has yet to give up: a chain (a -> b, b -> c) runs from its
// end, and a cycle (a swap, a rotation) moves one of its entries to a
// temporary name first and from there to its new name last.
struct Step {
  std::u16string oldName, newName;
  std::int64_t rename;  // the index of the rename the step belongs to
};
std::vector<Step> OrderRenames(const std::vector<std::pair<std::u16string, std::u16string>>& renames,
                               const std::function<std::u16string()>& temporaryName);

}  // namespace nameedit
