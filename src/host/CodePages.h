// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MultiByteToWideChar / WideCharToMultiByte / GetACP for the code pages the
// program reads: 437, 932 (CP932: 0x5C stays a backslash), 949, 1252,
// 65000 (UTF-7), 65001 (UTF-8), 1200/1201 (UTF-16 LE/BE); other numbers are
// tried as "CP<n>". 0 means the ANSI code page.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// 65001 on a UTF-8 locale, else 1252.
std::uint32_t AnsiCodePage();
bool IsCodePageSupported(std::uint32_t codePage);

// Decodes bytes; input the code page does not allow becomes U+FFFD and the
// decoding goes on. nullopt only for an unsupported code page.
std::optional<std::u16string> MultiByteToUtf16(std::uint32_t codePage, std::string_view bytes);
// Encodes text; characters the code page lacks become "?". nullopt only for an
// unsupported code page.
std::optional<std::string> Utf16ToMultiByte(std::uint32_t codePage, std::u16string_view text);

}  // namespace host
