// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's six menus, built from the command table.
#include <wx/bitmap.h>

class wxMenuBar;
class wxMenuItem;

// Builds "&File", "&Commands", "&Edit", "&View", "&Options" and "&Help" with
// their items (ids 3000..3029), check items and the "Re&fresh" submenu. The
// labels carry their mnemonic marks and no shortcut yet.
wxMenuBar* BuildMainMenuBar();

// The 16 x 16 image of a command, or an invalid bitmap for commands without one.
wxBitmap CommandImage(int commandId);
// The image a check tool shows while it is on ("&Directory Mode", "Stay On &Top").
wxBitmap CheckedCommandImage(int commandId);

// The images of the candidates-list tool row.
enum class NavigationArt { Parent, Back, BackHistory, Forward, ForwardHistory };
wxBitmap NavigationImage(NavigationArt which);
