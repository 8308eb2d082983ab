// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys of a drop-down box while its list is open, and its drop button.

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

// Makes the drop button of a drawn box as wide as the toolkit's own boxes
// have theirs: a line of the box's text and some room, in its logical
// (device-independent) pixels, so it doubles on a screen at 200 % and grows
// with the text. Call again after the font changes.
void SizeDropButton(wxComboCtrl* combo);
