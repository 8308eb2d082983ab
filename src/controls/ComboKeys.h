#pragma once
// Keys of a drop-down box while its list is open.

class wxComboCtrl;

// Escape with the list open closes the list and nothing else: the dialog or
// window around the box does not see the key (a dialog would be cancelled),
// and the keyboard stays with the box.
void CloseListOnEscape(wxComboCtrl* combo);
