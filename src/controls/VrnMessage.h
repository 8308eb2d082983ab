// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message functions. Every message and question goes through
// ShowMessage; the core's ShowCoreMessage reaches it once the application has
// called InstallGuiMessageFunction().
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// "Tavirune - caption"; "Tavirune" alone for an empty caption.
wxString MessageTitle(const wxString& caption);

// Shows a message dialog (style: wxOK/wxYES/wxNO/wxCANCEL with a wxICON_*
// flag) and returns the button pressed: wxOK 4, wxYES 2, wxNO 8, wxCANCEL 16;
// another code when the dialog was closed without a button (callers treat it
// as a refusal). A request equal in text and title to the message on screen
// shows nothing and returns that message's result so far (0 until pressed).
// The dialog opens where the user left the previous one, and the pointer
// visits its widest button while it is shown.
int ShowMessage(bool gradient, long style, wxWindow* parent, const wxString& text, const wxString& title,
                unsigned char* checkCell = nullptr);

// Where the last message dialog was when it closed; (-1, -1) before any.
wxPoint LastMessagePosition();

// Connects the core's message function to ShowMessage (caption through
// MessageTitle, the application's top window as parent).
void InstallGuiMessageFunction();
// The "Use Gradient Buttons" choice for messages coming from the core.
void SetMessageGradient(bool on);
bool MessageGradient();

// The toolkit's own message box, for the few places that ask for it rather
// than the program's dialog. It runs a wxMessageDialog, so a GUI test answers
// it with wxTEST_DIALOG(..., wxExpectModal<wxMessageDialog>(wxYES)).
int ShowNativeMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);
