// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text state file (Tavirune.str): the current directory, the From and To
// texts and histories, the directory histories, the interposer lists and the
// extension filters, kept between runs.
//
// UTF-16LE without byte-order mark, every line ended by CR LF, eleven groups
// of lines each closed by a line holding only "|".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TextState {
  std::u16string directory;                  // group 1; empty: none
  std::vector<std::u16string> fromHistory;   // group 2, list order
  std::vector<std::u16string> toHistory;     // group 3
  std::u16string fromText;                   // group 4
  std::u16string toText;                     // group 5
  std::u16string extraLine;                  // group 6, kept and written back unchanged
  std::vector<std::u16string> backwardHistory;  // group 7, newest first
  std::vector<std::u16string> forwardHistory;   // group 8, newest first
  std::vector<std::u16string> generalInterposers;     // group 9
  std::vector<std::u16string> sequentialInterposers;  // group 10
  std::vector<std::u16string> filters;                // group 11
};

inline constexpr int kTextStateGroups = 11;

// The file's bytes. The directory loses a trailing backslash (C:\ is written
// C:); the directory histories are written oldest first, so that inserting
// each line at the front on loading rebuilds their order.
std::string EncodeTextState(const TextState& state);

// The extension filter list has no maximum of the user's; a file holding
// more than this many filters was not written by the program's own editing,
// and only the first ones are taken (and written back).
inline constexpr std::size_t kMaxFilterItems = 1000;

// How many entries the histories keep (their maxima, applied while reading).
struct TextStateLimits {
  std::size_t directoryHistory = SIZE_MAX;  // groups 7 and 8, the newest kept
  std::size_t comboHistory = SIZE_MAX;      // groups 2, 3, 9 and 10, the first kept
  std::size_t filters = kMaxFilterItems;    // group 11, the first kept
};

// Reads the file's bytes, in time linear in their length. Lines after the eleventh "|" are ignored; the "|"
// comparison ignores case; a leading byte-order mark is skipped. Empty lines
// add nothing to a list, and a directory history never holds a path twice.
TextState DecodeTextState(std::string_view bytes, const TextStateLimits& limits = {});

