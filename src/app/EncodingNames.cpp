// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EncodingNames.h"

#include <array>
#include <utility>

namespace {

// The offered order up to its last three entries: 41 numbers, starting with -1 and then ascending.
constexpr std::array<int, 41> kTried = {-1, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14,
                                        15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30,
                                        31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 42, 43, 44};

// Looked up by number, first match first. A number with no entry here gets an empty name, even one
// in the offered order.
constexpr std::pair<int, const char*> kNames[] = {
    {-1, "<System Default>"},
    {1, "West European (Latin1)"},
    {2, "Central/East European (Latin2)"},
    {3, "Esperanto (Latin3)"},
    {4, "Baltic (old) (Latin4)"},
    {5, "Cyrillic (8859-5)"},
    {6, "Arabic (8859-6)"},
    {7, "Greek (8859-7)"},
    {8, "Hebrew (8859-8)"},
    {9, "Turkish (Latin5)"},
    {10, "Latin4 (Latin6) Variation"},
    {11, "Thai (8859-11)"},
    {13, "Baltic (Latin7)"},
    {14, "Latin8 (8859-14)"},
    {15, "Latin9 (Latin0case + Euro)"},
    {17, "KOI8 Russian"},
    {18, "KOI8 Ukrainian"},
    {21, "MS-DOS (Original)"},
    {24, "Cyrillic (855)"},
    {25, "Cyrillic (866)"},
    {27, "Japanese (Shift-JIS)"},
    {28, "Chinese Simplified (GB)"},
    {29, "Korean (Hangul)"},
    {30, "Chinese Traditional (Big5)"},
    {31, "Latin2 (1250)"},
    {32, "Cyrillic (1251)"},
    {33, "Latin1 (1252)"},
    {34, "Greek (8859-7)"},
    {35, "Turkish (1254)"},
    {36, "Hebrew (1255)"},
    {37, "Arabic (1256)"},
    {39, "Vietnamese (1258)"},
    {40, "Korean (Johab)"},
    {42, "Unicode UTF-7"},
    {43, "Unicode UTF-8"},
    {45, "Unicode UTF-16 Big Endian"},
    {46, "Unicode UTF-16 Little Endian"},
    {89, "ISO-2022-JP JIS"},
};

// The full order: the list above, then 45, 46 and 89.
constexpr auto kOffered = [] {
  // Sized 41 + 3 = 44. The array is filled at compile time: kTried's entries at 0 to 40, the three
  // extra numbers at 41 to 43.
  std::array<int, kTried.size() + 3> all{};
  for (std::size_t i = 0; i < kTried.size(); ++i) all[i] = kTried[i];
  all[kTried.size()] = 45;
  all[kTried.size() + 1] = 46;
  all[kTried.size() + 2] = 89;
  return all;
}();

}  // namespace

// A view of a namespace-scope constant, so it stays valid for the whole run.
std::span<const int> OfferedFontEncodings() { return kOffered; }

wxString FontEncodingDisplayName(int encoding) {
  // Linear scan of the table: 43 gives "Unicode UTF-8", while 12, which has no entry, falls
  // through to the empty string.
  for (const auto& [number, name] : kNames)
    if (number == encoding) return name;
  return {};
}
