#include "controls/DlgVrnMsg.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/tokenzr.h>

#include "controls/EmbeddedImage.h"
#include "controls/VrnImgPanel.h"
#include "controls/VrnStaticText.h"
#include "controls/wxXiButton.h"

namespace {

constexpr int kBorder = 5;  // outer border and gap between rows
constexpr int kIconSize = 32;

// The first icon flag present, in this order, picks the icon. The theme's
// freedesktop names first; the toolkit's own pictures where a theme has none.
wxImage IconFor(long style) {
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
    wxBitmap bitmap = wxArtProvider::GetBitmap(icon.themeName, wxART_MESSAGE_BOX, wxSize(kIconSize, kIconSize));
    if (!bitmap.IsOk()) bitmap = wxArtProvider::GetBitmap(icon.fallback, wxART_MESSAGE_BOX, wxSize(kIconSize, kIconSize));
    if (!bitmap.IsOk()) return wxImage();
    wxImage image = bitmap.ConvertToImage();
    if (image.GetWidth() != kIconSize || image.GetHeight() != kIconSize)
      image.Rescale(kIconSize, kIconSize, wxIMAGE_QUALITY_HIGH);
    return image;
  }
  return wxImage();
}

// A thin decorative strip: the picture, then white to the right edge.
wxSizer* StripRow(wxWindow* parent, const char* picture) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* image = new VrnImgPanel(parent);
  image->SetBackgroundColour(*wxWHITE);
  if (image->SetImage(LoadEmbeddedImage(picture))) image->SetMinSize(image->GetSize());
  row->Add(image, 0, wxALIGN_CENTER_VERTICAL);
  auto* filler = new wxStaticText(parent, wxID_ANY, wxEmptyString);
  filler->SetBackgroundColour(*wxWHITE);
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
  iconPanel_->SetBackgroundColour(*wxWHITE);
  if (iconPanel_->SetImage(IconFor(style)))
    iconPanel_->SetMinSize(iconPanel_->GetSize());
  else
    iconPanel_->SetMinSize(wxSize(0, 0));
  messageRow_->Add(iconPanel_, 0, wxALIGN_CENTER_VERTICAL);
  auto* spacer = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(10, -1));
  spacer->SetBackgroundColour(*wxWHITE);
  messageRow_->Add(spacer, 0, wxALIGN_CENTER_VERTICAL);

  const bool multiLine = text.Find('\n') != wxNOT_FOUND;
  int textWidth = 0, longestLine = 0, lineHeight = 0;
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  if (multiLine) {
    wxSize measured = dc.GetMultiLineTextExtent(text);
    textWidth = measured.x + 10;
    auto* label = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(text));
    label->SetMinSize(wxSize(textWidth, measured.y));
    textControl_ = label;
    // The line with the most characters, the first of equal ones.
    wxString longest;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
      wxString line = lines.GetNextToken();
      if (line.length() > longest.length()) longest = line;
    }
    wxSize longestSize = dc.GetTextExtent(longest.empty() ? wxString(" ") : longest);
    longestLine = longestSize.x;
    lineHeight = longestSize.y;
  } else {
    auto* label = new VrnStaticText(this, wxControl::EscapeMnemonics(text));
    wxSize measured = dc.GetTextExtent(text.empty() ? wxString(" ") : text);
    textWidth = measured.x + 10;
    label->SetMinSize(wxSize(textWidth, measured.y));
    textControl_ = label;
  }
  textControl_->SetBackgroundColour(*wxWHITE);
  messageRow_->Add(textControl_, 1, wxALIGN_CENTER_VERTICAL);
  root->Add(messageRow_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);

  if (checkCell_) {
    *checkCell_ = 0;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(iconPanel_->GetMinSize().x + 10);
    checkBox_ = new wxCheckBox(this, kCheckBoxId, "Don't show this message again.");
    checkBox_->SetBackgroundColour(*wxWHITE);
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

  ApplySize(multiLine, textWidth, longestLine, lineHeight);
  CentreOnParent(wxHORIZONTAL);

  if (parent) {
    wxWindow* top = wxGetTopLevelParent(parent);
    if (top && top->HasFlag(wxSTAY_ON_TOP)) SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
  }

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
  for (wxWindowID preferred : {wxID_OK, wxID_YES, wxID_NO}) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](wxXiButton* b) { return b->GetId() == preferred; });
    if (it != buttons_.end()) {
      (*it)->SetDefault();
      break;
    }
  }
}

void DlgVrnMsg::ApplySize(bool multiLine, int textWidth, int longestLine, int lineHeight) {
  GetSizer()->SetSizeHints(this);
  const wxSize needed = GetClientSize();  // what the rows need
  if (multiLine) {
    const int iconWidth = iconPanel_->GetMinSize().x;
    const int items = static_cast<int>(messageRow_->GetItemCount());
    int buttonHeight = 0;
    for (wxXiButton* button : buttons_) buttonHeight = std::max(buttonHeight, button->GetSize().y);
    int width = iconWidth + 10 + textWidth + 10 * items;
    int height = buttonHeight + 20 + textControl_->GetMinSize().y;

    const int screenWidth = wxGetDisplaySize().x;
    if (longestLine > screenWidth / 5 * 4) {
      // A very long line: two thirds of the screen, the text wrapped into it.
      width = screenWidth / 6 * 4;
      height += (longestLine / std::max(1, textControl_->GetMinSize().x)) * (lineHeight + 2);
      auto* label = static_cast<wxStaticText*>(textControl_);
      label->Wrap(width - (iconWidth + 10 + 10 * items) - 2 * kBorder);
      label->SetMinSize(label->GetBestSize());
      SetMinSize(wxDefaultSize);
      // Never lower than the wrapped text needs.
      height = std::max(height, GetSizer()->GetMinSize().y);
      SetClientSize(width, height);
    } else {
      // The rule's size, but never less than the rows need (the strips and
      // the check box row are not counted by the rule).
      SetClientSize(std::max(width, needed.x), std::max(height, needed.y));
    }
  }
  SetMinSize(GetSize());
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
