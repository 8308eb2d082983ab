// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message dialog every message and question of the program is shown in:
// an icon chosen by the style, the text, an optional "Don't show this message
// again." box and gradient buttons for OK, Yes, No and Cancel. ShowMessage
// (VrnMessage.h) builds and runs it.
#include <vector>

#include <wx/checkbox.h>
#include <wx/dialog.h>

class VrnImgPanel;
class wxXiButton;

class DlgVrnMsg : public wxDialog {
public:
  static constexpr wxWindowID kId = 11027;
  static constexpr wxWindowID kCheckBoxId = 11386;

  // style: wxOK, wxYES, wxNO, wxCANCEL and one of the wxICON_* flags.
  // checkCell, when given, is set to 0 and then follows the check box.
  DlgVrnMsg(wxWindow* parent, const wxString& title, long style, const wxString& text, bool gradient,
            unsigned char* checkCell);

  const wxString& Text() const { return text_; }
  // 4 OK, 2 Yes, 8 No, 16 Cancel once a button was pressed; 0 before.
  int ResultCode() const { return result_; }
  const std::vector<wxXiButton*>& Buttons() const { return buttons_; }
  wxXiButton* WidestButton() const;
  wxCheckBox* CheckBox() const { return checkBox_; }
  VrnImgPanel* IconPanel() const { return iconPanel_; }
  wxWindow* TextControl() const { return textControl_; }
  bool WasShown() const { return wasShown_; }

  // Presses the button with this id as a click would, and returns what
  // ShowModal returns for it (wxID_CANCEL when there is no such button, as
  // for the close box). Test hooks answer the dialog through it.
  int Press(wxWindowID buttonId);
  // Clicks the check box as the user would.
  void ClickCheckBox();
  // Moves the mouse pointer to the centre of the widest button (once shown).
  void PointAtWidestButton();
  // Whether a line too wide for the screen was wrapped.
  bool Wrapped() const { return wrapped_; }

  // The work area of the screen the window is on (the first screen without one).
  static wxRect WorkAreaFor(const wxWindow* window);
  // r moved as little as possible to lie within area (its top-left corner
  // wins when r is larger).
  static wxRect KeepOnArea(wxRect r, const wxRect& area);

private:
  void AddButtons(long style, bool gradient);
  void ApplySize(bool multiLine, int textWidth, const wxRect& area);
  // Centres the dialog on the parent's window (on the screen without one),
  // wholly within the work area.
  void PlaceOver(wxWindow* parent, const wxRect& area);
  void OnButton(wxCommandEvent& event);

  wxString text_;
  int result_ = 0;
  unsigned char* checkCell_ = nullptr;
  std::vector<wxXiButton*> buttons_;
  VrnImgPanel* iconPanel_ = nullptr;
  wxWindow* textControl_ = nullptr;
  wxCheckBox* checkBox_ = nullptr;
  wxSizer* messageRow_ = nullptr;
  bool wasShown_ = false;
  bool wrapped_ = false;
};
