// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's six menus, built from the command table.
#include <wx/bmpbndl.h>

class wxMenuBar;
class wxMenuItem;

// Builds "&File", "&Commands", "&Edit", "&View", "&Options" and "&Help" with
// their items (ids 3000..3029), check items and the "Re&fresh" submenu. The
// labels carry their mnemonic marks and no shortcut yet.
wxMenuBar* BuildMainMenuBar();

// The image of a command, 16 x 16 at 100 % and as many device pixels more as
// the screen's scale asks; an empty bundle for commands without one.
wxBitmapBundle CommandImage(int commandId);
// The image a check tool shows while it is on ("&Directory Mode", "Stay On &Top").
wxBitmapBundle CheckedCommandImage(int commandId);

// The images of the candidates-list tool row.
enum class NavigationArt { Parent, Back, BackHistory, Forward, ForwardHistory };
wxBitmapBundle NavigationImage(NavigationArt which);
