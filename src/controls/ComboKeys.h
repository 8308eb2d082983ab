// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys of a drop-down box while its list is open.

class wxComboCtrl;

// Escape with the list open closes the list and nothing else: the dialog or
// window around the box does not see the key (a dialog would be cancelled),
// and the keyboard stays with the box.
void CloseListOnEscape(wxComboCtrl* combo);

class wxOwnerDrawnComboBox;

// A menu key (Alt with a letter, no Ctrl) pressed while the box has the
// keyboard goes to the window's menus: the box does not take the letter to
// look for a row.
void LeaveMenuKeysToTheWindow(wxOwnerDrawnComboBox* combo);
