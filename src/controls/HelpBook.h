// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help book "tvr_USA.htb": an HTML book (a zip of HTML pages with a
// contents and an index file) shown by the toolkit's help viewer.
#include <string>

#include <wx/string.h>

class wxHtmlHelpController;
class wxWindow;

// The book's file name, "tvr_USA.htb".
extern const char16_t kHelpBookName[];

// Where the book is, as an internal path. Looked for beside the executable
// (a build tree), then in the data folder that sits beside the executable's
// folder (an installed tree, wherever it was unpacked), then in the data
// folder of the install prefix. When none holds it, the path where this
// program expects it: the prefix's data folder for an installed program,
// beside the executable otherwise.
std::u16string HelpBookPath();

// Help Topics: opens the book with its contents shown, at topic when one is
// given (a page such as "prefs.html", or a chapter's title). A missing book
// asks whether to look again and warns when it is still missing. Called from
// a modal dialog, the book opens in a modal window of that dialog, the only
// kind the user can reach from there; otherwise in a frame of its own that
// stays open beside the main window.
void ShowHelpBook(wxWindow* parent, const wxString& topic = {});

// The viewer of the free-standing help frame, nullptr before the first one.
wxHtmlHelpController* HelpBookViewer();

// Tests point the lookup at a book of their choice; an empty path restores it.
void SetHelpBookPathForTesting(const std::u16string& path);
