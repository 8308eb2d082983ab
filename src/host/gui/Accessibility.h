// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader learns about the program's windows: a name, a role,
// the labels that name a field, the action that presses a button we draw
// ourselves, and what is only decoration.
//
// wxWidgets has no accessibility of its own under GTK (wxAccessible is a
// Windows thing); GTK gives every widget an ATK object, which the desktop's
// bridge (at-spi2-atk) shows over AT-SPI to Orca and to tests. A native
// widget (an entry, a check box, a label) already has the right role and
// states; what is missing is set here. A window we draw ourselves is a bare
// GTK container to ATK: it gets its role, name and action here, through an
// ATK type of ours that GTK makes for every such window.
//
// This is the toolkit's side of the host layer: it is built with the GUI,
// not with the core.
#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

namespace host::a11y {

enum class Role {
  PushButton,
  CheckBox,
  ComboBox,
  List,
  ListItem,
  Table,
  Text,
  Label,
  StatusBar,
  Dialog,
  Alert,
  Panel,
  Image,
};

// The role, name and (optionally) description a screen reader reads.
void Describe(wxWindow* window, Role role, const wxString& name, const wxString& description = {});
void SetName(wxWindow* window, const wxString& name);
void SetDescription(wxWindow* window, const wxString& description);

// The label names the field: LABEL_FOR / LABELLED_BY both ways, and the
// field's name is the label's text without its mnemonic and trailing colon.
void LinkLabel(wxWindow* label, wxWindow* field);

// The one action of a window we draw ourselves ("click" for a button,
// "toggle" for a check box). It runs once the screen reader's request has
// been answered: a button that opens a modal dialog must not keep the
// caller waiting until the dialog ends.
void SetAction(wxWindow* window, const char* actionName, std::function<void()> act);

// Only decoration: the window is left out of its parent's accessible
// children and never takes the focus.
void Conceal(wxWindow* window);

// A check box we draw ourselves tells its state.
void SetChecked(wxWindow* window, bool checked);

// Reads the text out now: a result the user has to hear (a rename done or
// failed) as a notification inside the window: Orca speaks a notification
// as it shows, wherever the focus is.
void Announce(wxWindow* window, const wxString& text);

// The rows of a list we draw ourselves, as the list's accessible children.
// A row's object is made only when a screen reader asks for that row, and
// only the last few hundred are kept: a list of a million rows never has a
// million objects.
struct Rows {
  std::function<int()> count = {};
  std::function<wxString(int)> name = {};
  std::function<bool(int)> selected = {};  // may be empty
  std::function<bool(int)> checked = {};   // empty: the rows have no check mark
  std::function<void(int)> toggle = {};    // the action of a row with a check mark
  std::function<wxRect(int)> place = {};   // where the row is in the list's window (client coordinates)
};
void SetRows(wxWindow* list, Rows rows);
// The selection moved to row (the keys or the pointer): a screen reader
// reads it.
void NotifyCurrentRow(wxWindow* list, int row);
// A row's check mark changed.
void NotifyRowChecked(wxWindow* list, int row, bool checked);
// The rows were filled anew: the objects of the old rows are let go.
void NotifyRowsChanged(wxWindow* list);

// The text of a mnemonic label as a name: "&From :" gives "From", and
// ": Max Directory History" (a label after its field) "Max Directory History".
wxString NameFromLabel(const wxString& label);

}  // namespace host::a11y
