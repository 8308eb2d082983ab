// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one crossing between the program's UTF-16 text and wxString.
//
// wxString on GTK holds 32-bit code points, so the conversion goes code point
// by code point. GTK refuses lone surrogates in its texts, so they become
// U+FFFD on the way out.
#include <string>
#include <string_view>

#include <wx/string.h>

wxString ToWx(std::u16string_view text);
std::u16string FromWx(const wxString& text);
