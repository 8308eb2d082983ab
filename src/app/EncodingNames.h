// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font encodings the candidates-list tool row offers, with their names.
#include <span>
#include <wx/string.h>

// The toolkit encoding numbers tried, in order.
std::span<const int> OfferedFontEncodings();
// The display name of an encoding; empty for one that is not offered.
wxString FontEncodingDisplayName(int encoding);
