// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion between the host's file names (bytes, usually UTF-8) and the
// program's internal names (UTF-16).
//
// Host to internal: valid UTF-8 becomes UTF-16; each byte that is not part of
// valid UTF-8 becomes the lone surrogate U+DC80 + (byte - 0x80); the eight
// characters \ : * ? " < > | become U+F000 + the character. A host name that
// itself spells one of U+F05C U+F03A U+F02A U+F03F U+F022 U+F03C U+F03E
// U+F07C in UTF-8 is escaped byte by byte like invalid UTF-8, so it cannot be
// mistaken for the mapped character: every host name comes back byte for byte.
//
// Internal to host: the exact inverse. Lone surrogates outside U+DC80..U+DCFF
// (which no host name produces) become U+FFFD.
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

std::u16string NameToInternal(std::string_view hostBytes);
std::string NameToHost(std::u16string_view internal);

// Appending forms for hot loops: they reuse the caller's buffer.
void AppendNameToInternal(std::string_view hostBytes, std::u16string& out);
void AppendNameToHost(std::u16string_view internal, std::string& out);

// The text a user sees for an internal name or path: U+F000 + c shows as c,
// an escaped byte as U+FFFD (GTK refuses lone surrogates).
std::u16string DisplayName(std::u16string_view internal);

// Characters that change how text around them is shown, not characters
// one sees: the C0 controls and DEL, the C1 controls (U+0080-U+009F), and
// the bidirectional controls (U+200E, U+200F, U+202A-U+202E, U+2066-U+2069)
// that can make "bidi\u202Egnp.exe" read as "bidiexe.png".
bool IsControlChar(char16_t c);

// DisplayName for a name shown in a list, a label or a message: a C0
// control or DEL becomes its visible picture (U+2400 + c, U+2421), any other
// control character of IsControlChar its code in angle brackets
// ("<U+202E>"), so a newline, a tab or a direction change in a name can
// neither break a line, nor hide, nor turn the name around.
std::u16string VisibleName(std::u16string_view internal);
// The same on text that is already displayed.
std::u16string VisibleText(std::u16string_view display);

// UTF-8 <-> UTF-16 for ordinary text (not file names): invalid input becomes
// U+FFFD, one per maximal invalid subsequence.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Appends one code point (at most U+10FFFF) as UTF-16: a surrogate pair
// above U+FFFF, else one unit.
void AppendUtf16(std::uint32_t cp, std::u16string& out);

}  // namespace host
