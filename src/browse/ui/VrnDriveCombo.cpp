// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/VrnDriveCombo.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "browse/ui/BrowseArt.h"
#include "browse/ui/VrnDirList.h"
#include "controls/ComboKeys.h"
#include "controls/ItemPainters.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "host/CurrentDirectory.h"
#include "host/Drives.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "host/gui/Accessibility.h"

namespace {
// Indexes into bitmaps_. The first five follow the drive types; kCurrent is no drive type and only
// supplies the picture handed to the row painter in OnDrawItem.
enum Kind { kRemovable, kFixed, kRemote, kCdRom, kRamDisk, kCurrent };

// Returns -1 for any drive type not listed here, and FillDrives leaves such drives out of the
// rows.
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

// Only ASCII lowercase letters change: u'd' (100) minus 32 gives u'D' (68); every other character
// is returned as is.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
}  // namespace

namespace {
// The one selector the mount watcher reports to (the last one created).
VrnDriveCombo* watching = nullptr;
}  // namespace

// The order matters: bitmaps_ must be filled before FillDrives, because each row keeps a pointer
// into bitmaps_, and FillDrives must run before SelectRowOnly, which looks the letter up in rows_.
bool VrnDriveCombo::Create(wxWindow* parent, char16_t initialLetter, unsigned char messageFlag, wxWindowID id,
                           const wxPoint& pos, const wxSize& size) {
  if (!wxOwnerDrawnComboBox::Create(parent, id, wxEmptyString, pos, size, 0, nullptr, wxCB_READONLY))
    return false;
  LeaveMenuKeysToTheWindow(this);
  host::a11y::Describe(this, host::a11y::Role::ComboBox, "Drive");
  host::a11y::SetAction(this, "press", [this] {
    if (IsEnabled()) Popup();
  });
  messageFlag_ = messageFlag;
  using namespace browseart;
  const double scale = GetDPIScaleFactor();
  bitmaps_[kRemovable] = ThemeIcon({"drive-removable-media", "media-removable", "drive-harddisk"}, scale);
  bitmaps_[kFixed] = ThemeIcon({"drive-harddisk", "harddrive"}, scale);
  bitmaps_[kRemote] = ThemeIcon({"folder-remote", "network-server", "drive-harddisk"}, scale);
  bitmaps_[kCdRom] = ThemeIcon({"media-optical", "drive-optical", "drive-harddisk"}, scale);
  bitmaps_[kRamDisk] = ThemeIcon({"media-flash", "drive-harddisk"}, scale);
  bitmaps_[kCurrent] = ThemeIcon({"drive-harddisk-system", "computer", "drive-harddisk"}, scale);
  // A theme that has none of the names gives a bitmap that is not ok; the folder picture stands
  // in, so every slot can be drawn.
  for (auto& b : bitmaps_)
    if (!b.IsOk()) b = Folder(scale);
  // Re-applying the current font runs this class's SetFont, which sets itemHeight_ and sizes the
  // drop button.
  SetFont(GetFont());
  FillDrives();
  // A non-letter falls back to the current directory's drive: "d:\work" gives u'D'. A directory
  // without "X:" leaves no drive selected and current_ at 0.
  char16_t letter = IsLetter(initialLetter) ? Upper(initialLetter) : 0;
  if (!letter) {
    const std::u16string cwd = host::GetCurrentDirectory();
    if (cwd.size() >= 2 && cwd[1] == u':') letter = Upper(cwd[0]);
  }
  if (letter) SelectRowOnly(letter);
  Bind(wxEVT_COMBOBOX, &VrnDriveCombo::OnPicked, this);
  CloseListOnEscape(this);
  // Volumes come and go while the program runs: the rows follow them.
  watching = this;
  // Each new selector replaces the callback of any earlier one.
  host::WatchMounts([this] { MountsChanged(); });
  return true;
}

// Only the selector that is still registered clears the watcher, so destroying an older one leaves
// the newer one's callback in place.
VrnDriveCombo::~VrnDriveCombo() {
  if (watching != this) return;
  watching = nullptr;
  host::WatchMounts({});
}

// rows_ and the combo items are rebuilt in the same order, so combo row i always matches rows_[i].
void VrnDriveCombo::FillDrives() {
  Clear();
  rows_.clear();
  for (const auto& d : host::Drives()) {
    const int kind = KindOf(d.type);
    if (kind < 0) continue;
    // As the desktop names a volume: its label, and where it is mounted. The
    // letter stays inside the program.
    const std::u16string root = host::ShownPath(std::u16string(1, Upper(d.letter)) + u":\\");
    std::u16string text = host::VisibleName(d.label);
    if (text.empty()) text = root;
    else text += u" (" + root + u")";
    // The letter is kept upper-case, which RowOf relies on.
    rows_.push_back({Upper(d.letter), kind});
    // The row's picture rides along as client data, as the row painter expects.
    Append(ToWx(text), static_cast<void*>(&bitmaps_[kind]));
  }
  // If the current drive is gone, RowOf gives wxNOT_FOUND and the selection is cleared, while
  // current_ keeps the letter for MountsChanged to check.
  if (current_) SelectRowOnly(current_);
}

void VrnDriveCombo::MountsChanged() {
  const char16_t was = current_;
  // The row text is taken before the refill, because the refill may remove that row.
  const wxString wasRow = RowTextFor(was);
  FillDrives();
  // Nothing is reported when there was no drive, for drive C, or when the drive is still listed
  // and its volume present.
  if (!was || Upper(was) == u'C' || (RowOf(was) != wxNOT_FOUND && host::VolumePresent(was))) return;
  std::u16string text = u"The volume of the drive [";
  text += FromWx(wasRow);
  text += u"] has been unmounted or taken out.\n\nThe root folder is shown instead.";
  ShowCoreMessage(msg::kOk | msg::kIconExclamation, text, u"Select Drive");
  // The directory list is sent to C:\, which then changes the drive through the list.
  if (dirList_) dirList_->SetDirectoryW(u"C:\\", true);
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
  // The selection can point past rows_ if items and rows ever differ; an empty bitmap is returned
  // then.
  if (sel == wxNOT_FOUND || sel >= static_cast<int>(rows_.size())) return wxBitmap();
  return bitmaps_[rows_[sel].kind];
}

// Changes only the shown row and current_: it neither records previous_ nor tells the directory
// list.
void VrnDriveCombo::SelectRowOnly(char16_t letter) {
  const int row = letter ? RowOf(letter) : wxNOT_FOUND;
  SetSelection(row);
  current_ = letter ? Upper(letter) : 0;
}

void VrnDriveCombo::SelectDrive(char16_t letter) {
  // Picking the drive that is already current does nothing; a cleared selection still goes on, so
  // the same letter can be reselected.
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
  // A negative row, as when nothing is selected, is ignored.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const char16_t letter = rows_[row].letter;
  if (host::DriveReady(letter)) {
    // The row is selected already; let SelectDrive see the old drive as current.
    SelectDrive(letter);
    return;
  }
  std::u16string text = u"The drive [";
  text += FromWx(GetString(row));
  text += u"] is empty or unavailable for now.\n\nThe drive won't change.";
  ShowCoreMessage(msg::kOk | msg::kIconExclamation, text, u"Select Drive");
  // The combo has already moved to the picked row, so the current drive's row is selected again.
  SelectRowOnly(current_);
}

bool VrnDriveCombo::SetFont(const wxFont& font) {
  const bool changed = wxOwnerDrawnComboBox::SetFont(font);
  const int pixel = font.IsOk() ? font.GetPixelSize().GetHeight() : 0;
  // Twelve pixels of padding: a 14-pixel font gives rows 26 pixels high. A font without a pixel
  // height uses the character height.
  itemHeight_ = (pixel > 0 ? pixel : GetCharHeight()) + 12;
  SizeDropButton(this);
  return changed;
}

// Every row has the same height, set by SetFont.
wxCoord VrnDriveCombo::OnMeasureItem(size_t) const { return itemHeight_; }

void VrnDriveCombo::OnDrawBackground(wxDC&, const wxRect&, int, int) const {
  // The row painter fills the background itself.
}

void VrnDriveCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  auto* self = const_cast<VrnDriveCombo*>(this);
  // The painter receives a non-const pointer, the kCurrent picture and the current drive's row,
  // which is wxNOT_FOUND when that drive is not listed.
  DrawComboItem(self, &bitmaps_[kCurrent], dc, rect, item, flags, RowOf(current_), true);
}
