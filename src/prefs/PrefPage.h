// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One page of the preferences dialog. The page window exists from the start;
// its controls are built the first time it is shown, then filled from the
// main window's values, and applied on OK or Apply once filled. A page that
// needs more room than the dialog gives it scrolls.
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "prefs/ColourFile.h"

class DlgPref;
class PrefHost;

class PrefPage : public wxScrolled<wxPanel> {
public:
  PrefPage(wxWindow* parent, DlgPref& dialog);

  virtual void Build() = 0;
  virtual void Fill() = 0;
  // Writes the page's values to the host. A refusal calls
  // DlgPref::RefuseClose() and leaves the values it refused unapplied.
  virtual void Apply() = 0;
  // Gives the page's owner-drawn lists the selection colours of the scheme.
  virtual void ColourLists(const colours::Scheme&) {}

protected:
  DlgPref& Dialog() { return dialog_; }
  PrefHost& Host();
  bool Gradient() const;
  // Colours the page again after controls were enabled or disabled.
  void Recolour();

private:
  DlgPref& dialog_;
};

class VrnGradComboBox;
class wxString;

namespace prefpage {

// A scheme colour (0x00BBGGRR) as the toolkit's colour.
wxColour SchemeColour(std::int32_t colour);

// The text and background colours of the panes. The scheme's own, except
// that the default pair (dark text on white) stands for the desktop's look:
// on a theme whose views are dark it gives way to the theme's view colours,
// so the panes do not glare white inside dark windows. A pair the user
// chose is used on every theme.
struct PaneColours {
  wxColour text, back;
};
PaneColours PaneColoursOf(const colours::Scheme& scheme);

// Gives the static texts, check boxes, radio buttons, group boxes and panels
// below root the panes' text and background colours.
void ColourTexts(wxWindow* root, const wxColour& fg, const wxColour& bg);

// A message of the preferences in the program's message dialog, captioned
// "Tavirune - caption"; returns the button pressed (4 OK, 2 Yes, 8 No, 16 Cancel).
int Ask(wxWindow* parent, bool gradient, long style, const wxString& text, const wxString& caption);

// The toolkit's own warning that an interposer holds a character no file
// name may hold; false (after the warning) when the text holds one.
bool CheckInterposerChars(wxWindow* parent, const wxString& text, const wxString& caption);

// The label names the field for a screen reader, and the two are linked;
// an editable combo box's text field is named with it.
void LinkLabel(wxWindow* label, wxWindow* field);

// Caption of the immediate interposer check: the stock "Preferences".
wxString PreferencesCaption();

// Applies an interposer combo box: the text goes to the top of its history,
// whose items then replace history. On a refused text the page is selected,
// the user told, the combo focused and the dialog kept open; false then.
bool ApplyInterposer(DlgPref& dialog, int page, VrnGradComboBox* combo, std::vector<std::u16string>& history,
                     const wxString& notUpdated, const wxString& notUpdatedCaption);

}  // namespace prefpage
