// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/VrnFilterComboBox.h"

#include <algorithm>

#include "browse/FilterPatterns.h"
#include "browse/ui/BrowseArt.h"
#include "browse/ui/VrnFileListViewABC.h"
#include "controls/ComboKeys.h"
#include "controls/ItemPainters.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "host/FileTypes.h"
#include "host/gui/Accessibility.h"

// A read-only owner-drawn combo box whose rows are filter texts; picking a row turns its text into
// a pattern list through filter::BuildPatternList and hands it to the linked candidate list's
// SetFilter. Each row's icon bitmap is owned by icons_ and pointed to by the row's client data, so
// FillFilters and SetRowIcons rebuild rows and icons together. Row height comes from the font, set
// here and again in SetFont. Create must run before the other methods, and it starts the box with
// the single "*" row.
bool VrnFilterComboBox::Create(wxWindow* parent, unsigned char messageFlag, VrnFileListViewABC* candidateList,
                               wxWindowID id, const wxPoint& pos, const wxSize& size) {
  if (!wxOwnerDrawnComboBox::Create(parent, id, wxEmptyString, pos, size, 0, nullptr, wxCB_READONLY,
                                    wxDefaultValidator, "comboBox"))
    return false;
  host::a11y::Describe(this, host::a11y::Role::ComboBox, "Filter");
  host::a11y::SetAction(this, "press", [this] {
    if (IsEnabled()) Popup();
  });
  messageFlag_ = messageFlag;
  list_ = candidateList;
  const wxFont font = GetFont();
  int pixel = font.GetPixelSize().GetHeight();
  if (pixel <= 0) pixel = GetCharHeight();
  // Font height plus padding, floored at 16 + 4: 13 px gives max(17, 16) + 4 = 21, and 10 px gives
  // 20; SetFont later uses pixel + 8 with no floor, so 10 px gives 18 there.
  rowHeight_ = std::max(pixel + 4, 16) + 4;
  FillFilters({u"*"});
  // The event's selection is the picked row; not forced, so re-picking a filter equal to the
  // active one leaves the list as it is.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { ApplyFilter(e.GetSelection(), false); });
  CloseListOnEscape(this);
  SizeDropButton(this);
  return true;
}

std::vector<std::u16string> VrnFilterComboBox::DefaultFilters() {
  std::u16string images = u"png|jpg|jpeg|gif|bmp|ico|cur|tif|tiff|ani|pcx|pnm|tga|xpm";
  // The image extensions are written with '|' and stored with ';', the separator every
  // multi-extension row uses (e.g. "htm;html").
  std::replace(images.begin(), images.end(), u'|', u';');
  return {u"*", u"txt", u"exe", u"htm;html", u"xml", u"cpp", u"css", images};
}

void VrnFilterComboBox::ApplyFilter(int row, bool force) {
  // A missing list, an empty box or an out-of-range row changes nothing, not even the remembered
  // texts.
  if (!list_ || row < 0 || GetCount() == 0 || row >= static_cast<int>(GetCount())) return;
  applying_ = FromWx(GetString(row));
  const auto built = filter::BuildPatternList(applying_);
  if (!built) {
    ShowCoreMessage(msg::kOk | msg::kIconExclamation, filter::kTooManyExtensions, filter::kChangeFilterCaption);
    // The list keeps its filter, and so does the box.
    for (unsigned i = 0; i < GetCount(); ++i)
      if (!inForce_.empty() && FromWx(GetString(i)) == inForce_) {
        // When no filter has been applied yet, inForce_ is empty, nothing matches and the rejected
        // row stays selected.
        SetSelection(static_cast<int>(i));
        break;
      }
    return;
  }
  inForce_ = applying_;
  patterns_ = *built;
  // The whole pattern list's length is passed, so SetFilter takes all of it rather than a prefix.
  list_->SetFilter(static_cast<std::int64_t>(patterns_.size()), patterns_, force);
}

void VrnFilterComboBox::FillFilters(const std::vector<std::u16string>& filters) {
  Clear();
  // Rows are cleared before their bitmaps are freed, so no row is left pointing at a freed bitmap.
  icons_.clear();
  for (const auto& f : filters) Append(ToWx(f));
  SetRowIcons();
}

std::vector<std::u16string> VrnFilterComboBox::Filters() const {
  std::vector<std::u16string> out;
  for (unsigned i = 0; i < GetCount(); ++i) out.push_back(FromWx(GetString(i)));
  return out;
}

void VrnFilterComboBox::ResetFilters() {
  FillFilters(DefaultFilters());
  SetSelection(0);
  ApplyFilter(0, false);
}

void VrnFilterComboBox::SetRowIcons() {
  icons_.clear();
  for (unsigned i = 0; i < GetCount(); ++i) {
    // The icon of a file named "." and the row's first extension ("*" stays "*").
    const std::u16string text = FromWx(GetString(i));
    std::u16string name = u".";
    // "." plus the text up to the first ';' after its first character: "htm;html" gives ".htm",
    // "*" gives ".*"; with no ';' the whole text is used.
    if (!text.empty()) name += text.substr(0, text.find(u';', 1));
    const double scale = GetDPIScaleFactor();
    auto bmp = std::make_unique<wxBitmap>(browseart::ThemeIcon(host::IconNamesOfName(name), scale));
    // A theme with no icon for the name falls back to the generic file picture.
    if (!bmp->IsOk()) *bmp = browseart::File(scale);
    // The row keeps only a raw pointer; the unique_ptr moved into icons_ owns the bitmap, and
    // moving it keeps the address.
    SetClientData(i, bmp.get());
    icons_.push_back(std::move(bmp));
  }
  Refresh();
}

bool VrnFilterComboBox::SetFont(const wxFont& font) {
  const bool changed = wxOwnerDrawnComboBox::SetFont(font);
  int pixel = font.IsOk() ? font.GetPixelSize().GetHeight() : 0;
  if (pixel <= 0) pixel = GetCharHeight();
  rowHeight_ = pixel + 8;
  SizeDropButton(this);
  return changed;
}

wxCoord VrnFilterComboBox::OnMeasureItem(size_t) const { return rowHeight_; }

void VrnFilterComboBox::OnDrawBackground(wxDC&, const wxRect&, int, int) const {
  // The row painter fills the background itself.
}

void VrnFilterComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  // The shared painter takes a non-const box, hence the cast; it also fills the background that
  // OnDrawBackground leaves alone.
  DrawComboItem(const_cast<VrnFilterComboBox*>(this), nullptr, dc, rect, item, flags, -1, true);
}
