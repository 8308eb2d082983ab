// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DlgVrnMsg.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/tokenzr.h>

#include "controls/EmbeddedImage.h"
#include "controls/ScreenArea.h"
#include "controls/TextColours.h"
#include "controls/VrnImgPanel.h"
#include "controls/VrnStaticText.h"
#include "controls/wxXiButton.h"
#include "host/gui/Accessibility.h"

namespace {

constexpr int kBorder = 5;  // outer border and gap between rows
constexpr int kIconSize = 32;
// Room a message needs besides its text: title bar, strips, buttons.
constexpr int kChromeHeight = 160;

// The width of the widest line.
int LongestLineWidth(const wxString& text, wxDC& dc) {
  int widest = 0;
  wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  while (lines.HasMoreTokens()) {
    const wxString line = lines.GetNextToken();
    if (!line.empty()) widest = std::max(widest, dc.GetTextExtent(line).x);
  }
  return widest;
}

// Breaks every line of text into lines no wider than maxWidth: between words
// where it can; a word wider than a line (a long path) after its last path
// separator that fits, else after the last character that fits. Nothing is
// left out.
wxString WrapToWidth(const wxString& text, wxDC& dc, int maxWidth) {
  maxWidth = std::max(maxWidth, 40);
  wxString out;
  wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  bool firstLine = true;
  while (lines.HasMoreTokens()) {
    wxString rest = lines.GetNextToken();
    if (!firstLine) out += '\n';
    firstLine = false;
    while (!rest.empty()) {
      wxArrayInt widths;
      dc.GetPartialTextExtents(rest, widths);
      size_t fit = 0;  // characters that fit
      while (fit < rest.length() && fit < widths.size() && widths[fit] <= maxWidth) ++fit;
      if (fit >= rest.length()) {
        out += rest;
        break;
      }
      if (fit == 0) fit = 1;
      size_t cut = fit;
      // Prefer the last blank, then the last separator, within what fits.
      size_t blank = rest.find_last_of(' ', fit);
      if (blank != wxString::npos && blank > 0 && blank <= fit) {
        out += rest.Left(blank);
        out += '\n';
        rest = rest.Mid(blank + 1);
        continue;
      }
      // A path breaks after a folder name where it can, else after other punctuation.
      size_t sep = rest.find_last_of("/\\", fit - 1);
      if (sep == wxString::npos || sep < fit / 2) sep = rest.find_last_of("/\\-_.,;", fit - 1);
      if (sep != wxString::npos && sep > 0) cut = sep + 1;
      out += rest.Left(cut);
      out += '\n';
      rest = rest.Mid(cut);
    }
  }
  return out;
}

// The first icon flag present, in this order, picks the icon. The theme's
// freedesktop names first; the toolkit's own pictures where a theme has none.
wxBitmapBundle IconFor(long style) {
  const struct {
    long flag;
    const char* themeName;
    wxArtID fallback;
  } icons[] = {
      {wxICON_ERROR, "dialog-error", wxART_ERROR},
      {wxICON_EXCLAMATION, "dialog-warning", wxART_WARNING},
      {wxICON_INFORMATION, "dialog-information", wxART_INFORMATION},
      {wxICON_QUESTION, "dialog-question", wxART_QUESTION},
  };
  for (const auto& icon : icons) {
    if (!(style & icon.flag)) continue;
    // A bundle: at 200 % the theme gives its 64 pixel icon, not 32 blown up.
    const wxSize size(kIconSize, kIconSize);
    wxBitmapBundle bundle = wxArtProvider::GetBitmapBundle(icon.themeName, wxART_MESSAGE_BOX, size);
    if (!bundle.IsOk()) bundle = wxArtProvider::GetBitmapBundle(icon.fallback, wxART_MESSAGE_BOX, size);
    return bundle;
  }
  return wxBitmapBundle();
}

// A thin decorative strip: the picture, then white to the right edge.
wxSizer* StripRow(wxWindow* parent, const char* picture) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* image = new VrnImgPanel(parent);
  // A picture: Tab goes past it (the toolkit's own Tab order asks the widget),
  // and so does a screen reader.
  image->DisableFocusFromKeyboard();
  image->SetCanFocus(false);
  host::a11y::Conceal(image);
  image->SetBackgroundColour(*wxWHITE);
  if (image->SetPicture(LoadEmbeddedBundle(picture))) image->SetMinSize(image->GetSize());
  row->Add(image, 0, wxALIGN_CENTER_VERTICAL);
  auto* filler = new wxStaticText(parent, wxID_ANY, wxEmptyString);
  filler->SetBackgroundColour(*wxWHITE);
  host::a11y::Conceal(filler);
  row->Add(filler, 1, wxALIGN_CENTER_VERTICAL);
  return row;
}

struct ButtonKind {
  long flag;
  wxWindowID id;
  int result;
  const char* icon;
};

constexpr ButtonKind kButtons[] = {
    {wxOK, wxID_OK, wxOK, "btn/ok.png"},
    {wxYES, wxID_YES, wxYES, "btn/yes.png"},
    {wxNO, wxID_NO, wxNO, "btn/no.png"},
    {wxCANCEL, wxID_CANCEL, wxCANCEL, "btn/cancel.png"},
};

}  // namespace

DlgVrnMsg::DlgVrnMsg(wxWindow* parent, const wxString& title, long style, const wxString& text, bool gradient,
                     unsigned char* checkCell)
    : wxDialog(parent, kId, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog"),
      text_(text),
      checkCell_(checkCell) {
  // The texts are white; so is the dialog, or they would stand out as boxes.
  SetBackgroundColour(*wxWHITE);
  auto* root = new wxBoxSizer(wxVERTICAL);
  root->Add(StripRow(this, "msg/strip_top.png"), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);

  // The message row: icon, spacer, text.
  messageRow_ = new wxBoxSizer(wxHORIZONTAL);
  iconPanel_ = new VrnImgPanel(this);
  iconPanel_->DisableFocusFromKeyboard();
  iconPanel_->SetCanFocus(false);
  iconPanel_->SetBackgroundColour(*wxWHITE);
  if (iconPanel_->SetPicture(IconFor(style)))
    iconPanel_->SetMinSize(iconPanel_->GetSize());
  else
    iconPanel_->SetMinSize(wxSize(0, 0));
  messageRow_->Add(iconPanel_, 0, wxALIGN_CENTER_VERTICAL);
  auto* spacer = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(10, -1));
  spacer->SetBackgroundColour(*wxWHITE);
  // The icon says nothing the dialog's role does not: a question, or an alert.
  host::a11y::Conceal(iconPanel_);
  host::a11y::Conceal(spacer);
  messageRow_->Add(spacer, 0, wxALIGN_CENTER_VERTICAL);

  // The text: one short line in a label that draws itself; anything else
  // in a plain label, a line wider than most of the screen wrapped to two
  // thirds of it, and a text taller than the screen in a scrolled pane.
  const wxRect area = WorkAreaFor(parent);
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int oneLineWidth = text.Find('\n') == wxNOT_FOUND ? dc.GetTextExtent(text.empty() ? wxString(" ") : text).x : 0;
  const bool multiLine = text.Find('\n') != wxNOT_FOUND || oneLineWidth > area.width / 5 * 4;
  int textWidth = 0, longestLine = 0;
  wxWindow* textRowItem = nullptr;
  if (multiLine) {
    longestLine = LongestLineWidth(text, dc);
    wxString shown = text;
    if (longestLine > area.width / 5 * 4) {
      wrapped_ = true;
      const int iconRoom = iconPanel_->GetMinSize().x + 10 + 10 * 3;
      shown = WrapToWidth(text, dc, area.width / 6 * 4 - iconRoom);
    }
    const wxSize measured = dc.GetMultiLineTextExtent(shown);
    textWidth = measured.x + 10;
    // Never taller than the screen leaves room for: the rest scrolls.
    const int lineHeight = dc.GetCharHeight();
    const int maxHeight = std::max(lineHeight * 3, area.height - kChromeHeight);
    wxWindow* holder = this;
    if (measured.y > maxHeight) {
      auto* pane = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
      pane->SetBackgroundColour(*wxWHITE);
      pane->SetScrollRate(0, lineHeight);
      holder = pane;
      textRowItem = pane;
    }
    auto* label = new wxStaticText(holder, wxID_ANY, wxControl::EscapeMnemonics(shown));
    label->SetMinSize(wxSize(textWidth, measured.y));
    textControl_ = label;
    if (textRowItem) {
      auto* paneSizer = new wxBoxSizer(wxVERTICAL);
      paneSizer->Add(label, 0);
      textRowItem->SetSizer(paneSizer);
      const int scrollbar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
      textRowItem->SetMinSize(wxSize(textWidth + std::max(scrollbar, 16), maxHeight));
    } else {
      textRowItem = label;
    }
  } else {
    auto* label = new VrnStaticText(this, wxControl::EscapeMnemonics(text));
    wxSize measured = dc.GetTextExtent(text.empty() ? wxString(" ") : text);
    textWidth = measured.x + 10;
    label->SetMinSize(wxSize(textWidth, measured.y));
    textControl_ = label;
    textRowItem = label;
  }
  textControl_->SetBackgroundColour(*wxWHITE);
  // The face stays white on every theme; a dark theme's light text would
  // vanish on it.
  textControl_->SetForegroundColour(ReadableOn(*wxWHITE, ThemeText()));
  textControl_->DisableFocusFromKeyboard();  // Tab goes between the buttons only
  textControl_->SetCanFocus(false);
  messageRow_->Add(textRowItem, 1, wxALIGN_CENTER_VERTICAL);
  root->Add(messageRow_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);

  if (checkCell_) {
    *checkCell_ = 0;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(iconPanel_->GetMinSize().x + 10);
    // Only its label is coloured: GTK would paint the tick in that colour too.
    checkBox_ = new wxCheckBox(this, kCheckBoxId, "Don't show this message again.");
    SetCheckBoxLabelColour(checkBox_, ReadableOn(*wxWHITE, ThemeText()));
    checkBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
      *checkCell_ = event.IsChecked() ? 1 : 0;  // stored at once, whatever button ends the dialog
    });
    row->Add(checkBox_, 0, wxALIGN_CENTER_VERTICAL);
    root->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);
  }

  root->Add(StripRow(this, "msg/strip_bottom.png"), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);

  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  buttonRow->AddStretchSpacer();
  AddButtons(style, gradient);
  for (wxXiButton* button : buttons_) buttonRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
  buttonRow->AddStretchSpacer();
  root->Add(buttonRow, 0, wxEXPAND | wxALL, kBorder);
  SetSizer(root);

  // A question is a dialog, anything else an alert; either way its text is
  // what a screen reader reads as it opens.
  const bool question = (style & wxICON_QUESTION) || (style & wxYES);
  host::a11y::Describe(this, question ? host::a11y::Role::Dialog : host::a11y::Role::Alert, title, text);

  ApplySize(multiLine, textWidth, area);
  PlaceOver(parent, area);

  if (parent) {
    wxWindow* top = wxGetTopLevelParent(parent);
    if (top && top->HasFlag(wxSTAY_ON_TOP)) SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
  }

  // The toolkit and the window manager place a dialog as they see fit while
  // showing it; it belongs where it was put. The place is taken now: on a
  // slow start the window manager may have moved it before it is shown.
  const wxPoint placed = GetPosition();
  HoldPlaceWhenShown(this, [placed] { return placed; });
  Bind(wxEVT_BUTTON, &DlgVrnMsg::OnButton, this);
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    if (event.IsShown()) wasShown_ = true;
    event.Skip();
  });
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    event.Skip();
    if (wxWindow* def = GetDefaultItem()) def->SetFocus();
  });
}

void DlgVrnMsg::AddButtons(long style, bool gradient) {
  for (const ButtonKind& kind : kButtons) {
    if (!(style & kind.flag)) continue;
    auto* button = new wxXiButton(this, kind.id, wxGetStockLabel(kind.id), wxSize(-1, 22), gradient,
                                  wxBORDER_NONE | wxBU_EXACTFIT);
    SetButtonIcon(button, kind.icon);
    buttons_.push_back(button);
  }
  // Escape ends a message as a refusal: a question without Cancel is
  // answered No (with Cancel, the toolkit presses Cancel).
  if ((style & wxYES) && (style & wxNO) && !(style & wxCANCEL)) SetEscapeId(wxID_NO);
  for (wxWindowID preferred : {wxID_OK, wxID_YES, wxID_NO}) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](wxXiButton* b) { return b->GetId() == preferred; });
    if (it != buttons_.end()) {
      (*it)->SetDefault();
      break;
    }
  }
}

void DlgVrnMsg::ApplySize(bool multiLine, int textWidth, const wxRect& area) {
  GetSizer()->SetSizeHints(this);
  const wxSize needed = GetClientSize();  // what the rows need, the text's last line included
  if (multiLine) {
    const int iconWidth = iconPanel_->GetMinSize().x;
    const int items = static_cast<int>(messageRow_->GetItemCount());
    int width = wrapped_ ? area.width / 6 * 4 : iconWidth + 10 + textWidth + 10 * items;
    // The height is what the rows need: a rule of thumb would only leave an
    // empty band under the text.
    SetClientSize(std::max(width, needed.x), needed.y);
  }
  // The caption is read in full: the window manager draws it in a bold font,
  // beside the window's icon and its close box.
  wxFont titleFont = GetFont().Bold();
  titleFont.SetFractionalPointSize(titleFont.GetFractionalPointSize() * 1.1);
  int titleWidth = 0, titleHeight = 0;
  GetTextExtent(GetTitle(), &titleWidth, &titleHeight, nullptr, nullptr, &titleFont);
  const int captionWidth = titleWidth + 4 * titleHeight + 48;
  const int frameWidth = GetSize().x - GetClientSize().x;
  if (GetSize().x < captionWidth) SetClientSize(std::min(captionWidth, area.width) - frameWidth, GetClientSize().y);
  SetMinSize(GetSize());
}

void DlgVrnMsg::PlaceOver(wxWindow* parent, const wxRect& area) {
  wxRect r = GetRect();
  wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
  if (top && top->IsShown()) {
    // Centred on the parent window both ways.
    const wxRect p = top->GetScreenRect();
    r.x = p.x + (p.width - r.width) / 2;
    r.y = p.y + (p.height - r.height) / 2;
  } else {
    r.x = area.x + (area.width - r.width) / 2;
    r.y = area.y + (area.height - r.height) / 2;
  }
  SetPosition(KeepOnArea(r, area).GetPosition());
}

wxRect DlgVrnMsg::KeepOnArea(wxRect r, const wxRect& area) {
  if (r.GetRight() > area.GetRight()) r.x = area.GetRight() - r.width + 1;
  if (r.GetBottom() > area.GetBottom()) r.y = area.GetBottom() - r.height + 1;
  if (r.x < area.x) r.x = area.x;
  if (r.y < area.y) r.y = area.y;
  return r;
}

wxRect DlgVrnMsg::WorkAreaFor(const wxWindow* window) {
  int index = window ? wxDisplay::GetFromWindow(wxGetTopLevelParent(const_cast<wxWindow*>(window))) : wxNOT_FOUND;
  if (index == wxNOT_FOUND) index = 0;
  const wxRect area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
  return area.IsEmpty() ? wxRect(wxPoint(0, 0), wxGetDisplaySize()) : area;
}

wxXiButton* DlgVrnMsg::WidestButton() const {
  wxXiButton* widest = nullptr;
  for (wxXiButton* button : buttons_)
    if (!widest || button->GetSize().x > widest->GetSize().x) widest = button;
  return widest;
}

void DlgVrnMsg::PointAtWidestButton() {
  wxXiButton* widest = WidestButton();
  if (!widest || !IsShown()) return;
  const wxRect r = widest->GetRect();
  WarpPointer(r.x + r.width / 2, r.y + r.height / 2);
}

void DlgVrnMsg::OnButton(wxCommandEvent& event) {
  const auto* kind = std::find_if(std::begin(kButtons), std::end(kButtons),
                                  [&](const ButtonKind& k) { return k.id == event.GetId(); });
  if (kind == std::end(kButtons)) {
    event.Skip();
    return;
  }
  result_ = kind->result;
  if (IsModal())
    EndModal(result_);
  else
    SetReturnCode(result_);
}

int DlgVrnMsg::Press(wxWindowID buttonId) {
  auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](wxXiButton* b) { return b->GetId() == buttonId; });
  if (it == buttons_.end()) return wxID_CANCEL;
  wxCommandEvent click(wxEVT_BUTTON, buttonId);
  click.SetEventObject(*it);
  (*it)->HandleWindowEvent(click);
  return result_;
}

void DlgVrnMsg::ClickCheckBox() {
  if (!checkBox_) return;
  checkBox_->SetValue(!checkBox_->GetValue());
  wxCommandEvent click(wxEVT_CHECKBOX, checkBox_->GetId());
  click.SetEventObject(checkBox_);
  click.SetInt(checkBox_->GetValue() ? 1 : 0);
  checkBox_->HandleWindowEvent(click);
}
