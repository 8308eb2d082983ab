// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's own dialog for choosing an application for a file that has
// none (GTK's application chooser for the file's content type). It runs on
// its own: the chosen application gets the file, and nobody waits for it.
#include <string_view>

class wxWindow;

// False when the dialog could not be shown (the file is gone, no display).
bool ShowAppChooser(wxWindow* parent, std::u16string_view internalPath);
