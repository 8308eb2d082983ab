// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts for file sizes and version numbers.
#include <cstdint>
#include <string>
#include <string_view>

// The Size column's text: "0 Byte", "1 Byte", "1023 Bytes", "1.5 KB",
// "2.25 MB", "1.00 TB". A unit word beginning with "B" becomes "Byte" or
// "Bytes" by the size; size 0 keeps the word as given. Returns the number of
// characters written to destination (which is replaced).
std::int64_t FormatSizeText(std::int64_t size, std::u16string_view unitWord, std::u16string& destination);

// The compact size text of the text peek: "512 B", "1.5 KB", "10 KB",
// "1 MB", "2.25 GB", "0 KB". Trailing zeros of the fraction are dropped.
std::int64_t FormatSizeShort(double size, std::u16string& destination);

// "major.minor", then ".c.d" when d is not 0, else ".c" when c is not 0,
// from the two 32-bit product-version words (high and low halves).
std::u16string VersionTextOfWords(std::uint32_t mostSignificant, std::uint32_t leastSignificant);

// The product version of a file. Files on this host carry no version
// resource; the program's own executable answers with its built-in version.
// False (destination untouched) when the file has none.
bool VersionText(std::u16string_view path, std::u16string& destination);
// The program's own version, e.g. "0.3.49".
bool OwnVersionText(std::u16string& destination);
