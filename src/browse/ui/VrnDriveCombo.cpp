#include "browse/ui/VrnDriveCombo.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "browse/ui/BrowseArt.h"
#include "browse/ui/VrnDirList.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "host/CurrentDirectory.h"
#include "host/Drives.h"

namespace {
enum Kind { kRemovable, kFixed, kRemote, kCdRom, kRamDisk, kCurrent };

int KindOf(host::DriveType t) {
  switch (t) {
    case host::DriveType::Removable: return kRemovable;
    case host::DriveType::Fixed: return kFixed;
    case host::DriveType::Remote: return kRemote;
    case host::DriveType::CdRom: return kCdRom;
    case host::DriveType::RamDisk: return kRamDisk;
    default: return -1;
  }
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
}  // namespace

bool VrnDriveCombo::Create(wxWindow* parent, char16_t initialLetter, unsigned char messageFlag, wxWindowID id,
                           const wxPoint& pos, const wxSize& size) {
  if (!wxOwnerDrawnComboBox::Create(parent, id, wxEmptyString, pos, size, 0, nullptr, wxCB_READONLY))
    return false;
  messageFlag_ = messageFlag;
  using namespace browseart;
  bitmaps_[kRemovable] = ThemeIcon({"drive-removable-media", "media-removable", "drive-harddisk"});
  bitmaps_[kFixed] = ThemeIcon({"drive-harddisk", "harddrive"});
  bitmaps_[kRemote] = ThemeIcon({"folder-remote", "network-server", "drive-harddisk"});
  bitmaps_[kCdRom] = ThemeIcon({"media-optical", "drive-optical", "drive-harddisk"});
  bitmaps_[kRamDisk] = ThemeIcon({"media-flash", "drive-harddisk"});
  bitmaps_[kCurrent] = ThemeIcon({"drive-harddisk-system", "computer", "drive-harddisk"});
  for (auto& b : bitmaps_)
    if (!b.IsOk()) b = Folder();
  SetFont(GetFont());
  FillDrives();
  char16_t letter = IsLetter(initialLetter) ? Upper(initialLetter) : 0;
  if (!letter) {
    const std::u16string cwd = host::GetCurrentDirectory();
    if (cwd.size() >= 2 && cwd[1] == u':') letter = Upper(cwd[0]);
  }
  if (letter) SelectRowOnly(letter);
  Bind(wxEVT_COMBOBOX, &VrnDriveCombo::OnPicked, this);
  return true;
}

void VrnDriveCombo::FillDrives() {
  Clear();
  rows_.clear();
  for (const auto& d : host::Drives()) {
    const int kind = KindOf(d.type);
    if (kind < 0) continue;
    std::u16string text;
    text += Upper(d.letter);
    text += u": [";
    text += d.label;
    text += u"]";
    for (auto& c : text)
      if (c == u'\\') c = u'/';
    rows_.push_back({Upper(d.letter), kind});
    Append(ToWx(text));
  }
  if (current_) SelectRowOnly(current_);
}

int VrnDriveCombo::RowOf(char16_t letter) const {
  letter = Upper(letter);
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].letter == letter) return static_cast<int>(i);
  return wxNOT_FOUND;
}

wxString VrnDriveCombo::RowTextFor(char16_t letter) const {
  const int row = RowOf(letter);
  return row == wxNOT_FOUND ? wxString() : GetString(row);
}

wxBitmap VrnDriveCombo::SelectedDriveBitmap() const {
  const int sel = GetSelection();
  if (sel == wxNOT_FOUND || sel >= static_cast<int>(rows_.size())) return wxBitmap();
  return bitmaps_[rows_[sel].kind];
}

void VrnDriveCombo::SelectRowOnly(char16_t letter) {
  const int row = letter ? RowOf(letter) : wxNOT_FOUND;
  SetSelection(row);
  current_ = letter ? Upper(letter) : 0;
}

void VrnDriveCombo::SelectDrive(char16_t letter) {
  if (GetSelection() != wxNOT_FOUND && letter && Upper(letter) == current_) return;
  previous_ = current_;
  SelectRowOnly(letter);
  if (dirList_ && letter) dirList_->ChangeDrive(letter);
}

void VrnDriveCombo::RevertToPrevious() {
  SelectRowOnly(previous_);
}

void VrnDriveCombo::OnPicked(wxCommandEvent& event) {
  const int row = event.GetSelection();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const char16_t letter = rows_[row].letter;
  if (host::DriveReady(letter)) {
    // The row is selected already; let SelectDrive see the old drive as current.
    SelectDrive(letter);
    return;
  }
  std::u16string text = u"The drive [";
  text += letter;
  text += u":] is empty or unavailable for now.\n\nThe drive won't change.";
  ShowCoreMessage(msg::kOk | msg::kIconExclamation, text, u"Select Drive");
  SelectRowOnly(current_);
}

bool VrnDriveCombo::SetFont(const wxFont& font) {
  const bool changed = wxOwnerDrawnComboBox::SetFont(font);
  const int pixel = font.IsOk() ? font.GetPixelSize().GetHeight() : 0;
  itemHeight_ = (pixel > 0 ? pixel : GetCharHeight()) + 12;
  return changed;
}

wxCoord VrnDriveCombo::OnMeasureItem(size_t) const { return itemHeight_; }

void VrnDriveCombo::OnDrawBackground(wxDC& dc, const wxRect& rect, int, int flags) const {
  const bool selected = (flags & wxODCB_PAINTING_SELECTED) && !(flags & wxODCB_PAINTING_CONTROL);
  if (!IsEnabled()) {
    dc.SetBrush(wxColour(224, 224, 224));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
  } else if (selected) {
    browseart::FillSelection(dc, rect, wxColour(210, 210, 250), wxColour(100, 100, 140));
  } else {
    browseart::FillSelection(dc, rect, wxColour(250, 250, 250), wxColour(225, 225, 225));
  }
}

void VrnDriveCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  if (item < 0 || item >= static_cast<int>(rows_.size())) return;
  const bool selected = (flags & wxODCB_PAINTING_SELECTED) && !(flags & wxODCB_PAINTING_CONTROL);
  const Row& row = rows_[item];
  const wxBitmap& bmp = bitmaps_[row.letter == current_ ? kCurrent : row.kind];
  int x = rect.x + 3;
  if (bmp.IsOk()) {
    dc.DrawBitmap(bmp, x, rect.y + (rect.height - bmp.GetHeight()) / 2, true);
    x += bmp.GetWidth() + 6;
  }
  dc.SetTextForeground(selected ? *wxWHITE : (IsEnabled() ? GetForegroundColour() : wxColour(128, 128, 128)));
  const wxString text = GetString(item);
  const wxSize ext = dc.GetTextExtent(text);
  dc.DrawText(text, x, rect.y + (rect.height - ext.GetHeight()) / 2);
}
