// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/VrnDirList.h"

#include <algorithm>

#include <wx/renderer.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/wupdlock.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "browse/ui/BrowseArt.h"
#include "browse/ui/VrnDriveCombo.h"
#include "browse/ui/VrnFileListViewABC.h"
#include "browse/ui/vrnNotifyEvent.h"
#include "controls/ItemPainters.h"
#include "controls/StepProgress.h"
#include "controls/TextColours.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "host/CurrentDirectory.h"
#include "host/Directory.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "host/gui/Accessibility.h"

namespace {

// Only ASCII lowercase letters change: 'c' becomes 'C' by subtracting 32, and every other
// character passes through. It is used for drive letters.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// Both slash forms count as separators.
bool IsSep(char16_t c) { return c == u'\\' || c == u'/'; }

// Paths in messages are the host's own.
std::u16string Bracketed(std::u16string_view before, std::u16string_view path, std::u16string_view after) {
  std::u16string t(before);
  t += host::ShownPath(path);
  t += after;
  return t;
}

constexpr int kWarn = msg::kOk | msg::kIconExclamation;

}  // namespace

// The history compares entries with host::SamePath, so two spellings of one directory count as the
// same entry.
VrnDirList::VrnDirList() : history_([](std::u16string_view a, std::u16string_view b) { return host::SamePath(a, b); }) {}

VrnDirList::~VrnDirList() = default;

bool VrnDirList::Create(wxWindow* parent, char16_t initialDrive, unsigned char messageFlag, std::u16string special1,
                        std::u16string special2, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  // wxWANTS_CHARS lets the list receive the Enter and arrow keys that OnKey handles.
  if (!wxVListBox::Create(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS, "wxVListBox")) return false;
  host::a11y::Describe(this, host::a11y::Role::List, "Directories");
  // Accessibility reads the rows through callbacks, so it always sees rows_ as it stands at that
  // moment.
  host::a11y::SetRows(this, {.count = [this] { return static_cast<int>(RowCount()); },
                             .name = [this](int row) { return ToWx(RowLabel(static_cast<std::size_t>(row))); },
                             .selected = [this](int row) { return GetSelection() == row; },
                             .place = [this](int row) { return GetItemRect(static_cast<size_t>(row)); }});
  Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
    e.Skip();
    host::a11y::NotifyCurrentRow(this, e.GetSelection());
  });
  // The focus mark comes and goes with the focus.
  for (auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
    Bind(type, [this](wxFocusEvent& e) {
      e.Skip();
      // Only the selected row is redrawn, because OnDrawBackground draws the focus rectangle on
      // that row alone.
      if (GetSelection() != wxNOT_FOUND) RefreshRow(static_cast<size_t>(GetSelection()));
    });
  messageFlag_ = messageFlag;
  special_ = {std::move(special1), std::move(special2)};
  // creationDrive_ holds the upper-case letter, or 0 when the argument is not a letter. With 0 the
  // list starts in the process's current directory instead of the drive's.
  creationDrive_ = IsLetter(initialDrive) ? Upper(initialDrive) : 0;
  notifyTarget_ = wxGetTopLevelParent(parent);

  // The folders at the screen's scale: 16 x 16 drawn from its device pixels.
  const double scale = GetDPIScaleFactor();
  pathFolder_ = browseart::PathFolder(scale);
  openFolder_ = browseart::OpenFolder(scale);
  folder_ = browseart::Folder(scale);
  hiddenLight_ = browseart::HiddenFolder(false, scale);
  hiddenDark_ = browseart::HiddenFolder(true, scale);
  markPath_ = browseart::MarkedFolder(true, scale);
  markSub_ = browseart::MarkedFolder(false, scale);

  textColour_ = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
  backColour_ = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
  wxVListBox::SetBackgroundColour(backColour_);
  brightness_ = browseart::BrightnessClass(backColour_);
  // Setting the current font again computes itemHeight_ before any row is measured.
  SetFont(GetFont());

  Bind(wxEVT_KEY_DOWN, &VrnDirList::OnKey, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    // After the list has taken its new size and scroll range.
    if (scrollPending_) CallAfter([this] {
        if (scrollPending_) ShowCurrentWithAncestors();
      });
  });
  Bind(wxEVT_LISTBOX_DCLICK, &VrnDirList::OnActivate, this);

  if (!creationDrive_) {
    SetDirectoryW(host::GetCurrentDirectory(), true);
  } else {
    // The drive's own current directory is tried first; if it cannot be entered, the process's
    // current directory is used. This path fills the list directly and records no history.
    current_ = host::DriveCurrentDirectory(creationDrive_);
    if (host::SetCurrentDirectory(current_) != host::Error::None) current_ = host::GetCurrentDirectory();
    FillList();
    if (fileList_) fileList_->SetDirCW(current_, true, true, !fillCancelled_);
    UpdateLabelAndField();
  }
  return true;
}

// ---------------------------------------------------------------- reading

std::u16string VrnDirList::GetDirNoSep() const {
  // Examples: "C:\" gives "C:", and "C:\a\" gives "C:\a". A lone "\" is kept, since the trailing
  // separator is only dropped when the size exceeds 1.
  if (current_.size() == 3 && current_[1] == u':' && IsSep(current_[2])) return current_.substr(0, 2);
  std::u16string d = current_;
  if (d.size() > 1 && IsSep(d.back())) d.pop_back();
  return d;
}

std::u16string VrnDirList::GetPathAt(std::size_t row) const { return PathOfRow(rows_, current_, row); }

// ---------------------------------------------------------------- filling

void VrnDirList::FillList() {
  host::a11y::NotifyRowsChanged(this);
  // No row of the old folder is asked for while the new one is read.
  SetItemCount(0);
  rows_.clear();
  currentItem_ = -1;
  fillCancelled_ = false;
  // With no current directory the list stays empty.
  if (current_.empty()) {
    SetItemCount(0);
    Refresh();
    return;
  }
  wxWindowUpdateLocker freeze(this);
  // A drive row is only made when the drive box has an entry for the current drive letter.
  const bool driveHasRow = driveCombo_ && current_.size() >= 2 && current_[1] == u':' && driveCombo_->HasRowFor(current_[0]);
  rows_ = BuildPathRows(current_, driveHasRow, special_);
  // currentItem_ is the last of the path rows, which is the current directory itself; the
  // subfolders are appended after it.
  currentItem_ = static_cast<int>(rows_.size()) - 1;
  // A folder with a hundred thousand subfolders takes a while: the window
  // stays painted and the reading may be cancelled (the subfolders read by
  // then are listed). A cancelled reading cancels the listing of the
  // candidates that follows it as well.
  StepProgress step(wxGetTopLevelParent(this), "Opening Folder");
  step.Phase("Reading the subfolders", -1);
  CandidateSteps steps;
  steps.reading = [&step](std::int64_t read, std::u16string_view name) { return step.Update(read, name); };
  steps.sorting = [&step](std::int64_t done, std::int64_t total) {
    if (done == 0) step.Phase("Sorting the subfolders", total);
    return step.Update(done);
  };
  auto subs = ListSubDirectoryRows(current_, exclusions_, special_, &steps);
  // A cancel keeps the subfolders read so far. fillCancelled_ remembers it, and the callers pass
  // it on to SetDirCW.
  fillCancelled_ = steps.stopped;
  rows_.insert(rows_.end(), std::make_move_iterator(subs.begin()), std::make_move_iterator(subs.end()));
  // The drive's bitmap is only taken when the list holds a single row.
  if (rows_.size() == 1 && driveCombo_) driveBitmap_ = driveCombo_->SelectedDriveBitmap();
  SetItemCount(rows_.size());
  SetSelection(currentItem_);
  ShowCurrentWithAncestors();
  Refresh();
}

void VrnDirList::ShowCurrentWithAncestors() {
  const int height = GetClientSize().GetHeight();
  // A list not laid out yet has no rows to show: done at its first real size.
  scrollPending_ = currentItem_ >= 0 && height < itemHeight_;
  if (currentItem_ < 0 || scrollPending_) return;
  const int rowsShown = std::max(1, height / itemHeight_);
  ScrollToRow(currentItem_ < rowsShown ? 0 : static_cast<size_t>(currentItem_ - rowsShown + 1));
}

void VrnDirList::RefillAndFollow(bool makeCandidatesFollow) {
  FillList();
  if (makeCandidatesFollow && fileList_) fileList_->SetDirCW(current_, true, true, !fillCancelled_);
}

// ---------------------------------------------------------------- changes

bool VrnDirList::SetDirectoryW(std::u16string_view pathIn, bool addToHistory) {
  if (pathIn.empty()) return false;
  std::u16string path(pathIn);
  // "[C:\x]" is taken as "C:\x".
  if (path.size() >= 2 && path.front() == u'[' && path.back() == u']') path = path.substr(1, path.size() - 2);
  // The current directory is checked twice, before and after FullPath, so any spelling of it
  // returns false without a refill.
  if (!current_.empty() && host::SamePath(path, current_)) return false;

  std::u16string full = host::FullPath(path);
  if (full.empty() || DrivePartOf(full).empty()) {
    ShowCoreMessage(kWarn, Bracketed(u"Cannot process directory path [", path, u"] !\n\nInvalid drive or path."),
                    u"Pass Processing (VrnDirList::::SetDirectoryW)");
    return false;
  }
  // A last part that is a pattern or names a file leads to its directory.
  const auto sep = full.find_last_of(u"\\/");
  // Examples: "C:\dir\*.txt" leads to "C:\dir". An existing file "C:\x.txt" leads to "C:", which
  // is then made "C:\" so that it names the root.
  if (sep != std::u16string::npos && sep + 1 < full.size()) {
    const std::u16string_view last = std::u16string_view(full).substr(sep + 1);
    const bool wildcard = last.find_first_of(u"*?") != std::u16string_view::npos;
    if (wildcard || (host::Exists(full) && !host::IsDirectory(full))) {
      full.resize(sep);
      if (full.size() == 2 && full[1] == u':') full += u'\\';
    }
  }
  if (!current_.empty() && host::SamePath(full, current_)) return false;

  const std::u16string_view newDrive = DrivePartOf(full);
  const std::u16string_view oldDrive = DrivePartOf(current_);
  // A different drive letter is entered first, through the drive box when there is one, so that
  // its selection follows.
  if (newDrive.size() == 2 && (oldDrive.size() != 2 || Upper(newDrive[0]) != Upper(oldDrive[0]))) {
    const std::u16string before = current_;
    if (driveCombo_) {
      driveCombo_->SelectDrive(newDrive[0]);
    } else {
      ChangeDriveImpl(newDrive[0], true);
    }
    // When the drive change moved current_, previous_ already holds the old directory. The flag
    // stops SetDirW from overwriting it with the drive's directory.
    if (current_ != before) previousRecorded_ = true;
  }
  return SetDirW(full, addToHistory);
}

bool VrnDirList::SetDirW(std::u16string_view dir, bool addToHistory) {
  const host::Error err = host::SetCurrentDirectory(dir);
  if (err != host::Error::None) {
    // The flag is cleared on failure too, so a leftover value never affects the next change.
    previousRecorded_ = false;
    if (err == host::Error::AccessDenied) {
      ShowCoreMessage(kWarn,
                      u"Error!\n\nAccess denied.\n\nPlease make sure the current user has high-enough privilege to "
                      u"open the file or directory.",
                      u"VrnDirList::SetDirW");
    } else {
      ShowCoreMessage(kWarn, Bracketed(u"Cannot change the current directory to [", dir, u"] !"),
                      u"Directory Change (VrnDirList::SetDirW)");
    }
    return false;
  }
  // current_ is read back from the host after the change, not taken from dir, so it has the host's
  // own spelling.
  std::u16string now = host::GetCurrentDirectory();
  if (!previousRecorded_) previous_ = current_;
  previousRecorded_ = false;
  current_ = std::move(now);
  UpdateLabelAndField();
  // Never record the directory we are in (SetDirW may be called with it).
  if (addToHistory && !previous_.empty() && !host::SamePath(previous_, current_)) history_.PushBackward(previous_);
  // Reading the subfolders and listing the candidates are one step to the
  // user: one progress window for both.
  StepProgress step(wxGetTopLevelParent(this), "Opening Folder");
  FillList();
  FollowAndNotify();
  return true;
}

void VrnDirList::FollowAndNotify() {
  // The candidate list follows with the fill's cancelled state. Then the top-level window gets
  // NotifyDirListChanged with the new directory.
  if (fileList_) fileList_->SetDirCW(current_, true, true, !fillCancelled_);
  SendVrnNotify(notifyTarget_, GetId(), vrn::NotifyDirListChanged, -1, current_);
}

void VrnDirList::ChangeDrive(char16_t letter) { ChangeDriveImpl(letter, false); }

void VrnDirList::ChangeDriveImpl(char16_t letter, bool fromSetDirectory) {
  // A zero letter, or the current drive's letter compared without case, does nothing.
  if (!letter || (!current_.empty() && Upper(current_[0]) == Upper(letter))) return;
  std::u16string drive;
  drive += Upper(letter);
  drive += u':';
  // "D:" enters the host's current directory on drive D. On failure the drive box goes back to its
  // previous drive and nothing else changes.
  if (host::SetCurrentDirectory(drive) != host::Error::None) {
    if (driveCombo_) driveCombo_->RevertToPrevious();
    ShowCoreMessage(kWarn, u"Drive [" + host::ShownPath(drive + u"\\") + u"] is not yet ready !", u"Drive Change");
    return;
  }
  previous_ = current_;
  current_ = host::GetCurrentDirectory();
  UpdateLabelAndField();
  // When called from SetDirectoryW, the refill is left to the SetDirW that follows.
  if (!fromSetDirectory) {
    FillList();
    FollowAndNotify();
  }
}

// ---------------------------------------------------------------- label and edit field

void VrnDirList::LinkPathLabel(wxStaticText* label) {
  pathLabel_ = label;
  // The label is shortened again each time it is resized.
  if (label) label->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    UpdateLabelAndField();
    e.Skip();
  });
  UpdateLabelAndField();
}

void VrnDirList::UpdateLabelAndField() {
  const std::u16string shown = host::ShownPath(current_);
  if (pathLabel_) {
    wxClientDC dc(pathLabel_);
    dc.SetFont(pathLabel_->GetFont());
    const int width = pathLabel_->GetClientSize().GetWidth();
    // The path is shortened to the label's width, measured with the label's font, keeping the root
    // part given by ShownRootLength. Before layout the width is 0 and the whole path is used.
    const std::u16string text =
        width > 0 ? ShortenShownPathLabel(shown, host::ShownRootLength(current_), width,
                                          [&](const std::u16string& t) { return dc.GetTextExtent(ToWx(t)).GetWidth(); })
                  : shown;
    // A static text reads "&" as a mnemonic mark.
    wxString label = ToWx(text);
    label.Replace("&", "&&");
    if (pathLabel_->GetLabel() != label) pathLabel_->SetLabel(label);
  }
  // ChangeValue sends no text event.
  if (editField_) editField_->ChangeValue(ToWx(shown));
}

void VrnDirList::LinkEditField(wxTextCtrl* field) {
  editField_ = field;
  if (!field) return;
  // The field's own colours are saved so that gaining the focus can restore them.
  editFg_ = field->GetForegroundColour();
  editBg_ = field->GetBackgroundColour();
  field->Bind(wxEVT_TEXT_ENTER, &VrnDirList::OnEditEnter, this);
  field->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
    editField_->SetForegroundColour(editFg_);
    editField_->SetBackgroundColour(editBg_);
    editField_->Refresh();
    e.Skip();
  });
  field->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    // Greyed, yet still legible.
    const wxColour grey(234, 234, 234);
    // The text colour is adjusted by ReadableOn so it stays legible on the grey.
    editField_->SetForegroundColour(ReadableOn(grey, wxColour(160, 160, 160)));
    editField_->SetBackgroundColour(grey);
    editField_->Refresh();
    e.Skip();
  });
  UpdateLabelAndField();
}

void VrnDirList::OnEditEnter(wxCommandEvent&) {
  // The field still shows the current directory: there is nowhere to go. Its
  // text cannot always be taken back as a path (a byte that is no UTF-8 shows
  // as U+FFFD), so it is not tried.
  if (!current_.empty() && editField_->GetValue() == ToWx(host::ShownPath(current_))) return;
  const std::u16string typed = FromWx(editField_->GetValue());
  const std::u16string target = EditFieldTarget(typed);
  // A nonempty target is navigated to; a failed change puts the current directory back into the
  // field.
  if (!target.empty()) {
    if (!SetDirectoryW(target, true)) UpdateLabelAndField();
    return;
  }
  // Whatever was typed (a host path, "~/x", a relative name, an internal
  // path) is named in the message as the host path it stands for.
  std::u16string internal = host::AcceptTypedPath(typed);
  // A result without a drive colon at index 1 is relative, so it is made absolute before it is
  // shown.
  if (!internal.empty() && !(internal.size() >= 2 && internal[1] == u':')) internal = host::FullPath(internal);
  const auto hostPath = host::PathToHost(internal);
  const std::u16string shown = hostPath ? host::ShownPath(internal) : typed;
  ShowCoreMessage(kWarn,
                  u"The drive and/or directory specified in the edit field\n\n[" + shown +
                      u"]\n\ndoes not exist !\n\nThe current directory won't change.",
                  u"Set Directory");
  // After the message the field shows the current directory again.
  UpdateLabelAndField();
}

// ---------------------------------------------------------------- keys and mouse

void VrnDirList::SelectRow(int row) {
  // Out-of-range rows, such as -1 from FindSubDirRow, are ignored.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  SetSelection(row);
}

// Example: with rows "Foo" then "foo", the name "foo" returns the second, because an exact match
// wins. The name "FOO" returns the first caseless match, "Foo". No match gives -1.
int VrnDirList::FindSubDirRow(std::u16string_view name) const {
  int caseless = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].name == name) return static_cast<int>(i);
    if (caseless < 0 && EqualNoCase(rows_[i].name, name)) caseless = static_cast<int>(i);
  }
  return caseless;
}

void VrnDirList::OnActivate(wxCommandEvent&) {
  const int sel = GetSelection();
  if (sel >= 0) SetDirectoryW(GetPathAt(static_cast<std::size_t>(sel)), true);
}

void VrnDirList::OnKey(wxKeyEvent& event) {
  const int sel = GetSelection();
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    if (sel >= 0) SetDirectoryW(GetPathAt(static_cast<std::size_t>(sel)), true);
    return;
  }
  if ((key != WXK_LEFT && key != WXK_RIGHT) || sel < 0 || sel >= static_cast<int>(rows_.size())) {
    event.Skip();
    return;
  }
  // A copy, because SetDirectoryW below refills rows_, and a reference would then dangle.
  const DirRow row = rows_[sel];
  if (key == WXK_LEFT) {
    // Left on a subfolder returns the selection to the current directory's row. On a path row it
    // moves to the parent and selects the folder it came from. On the top drive row it hands the
    // focus to the drive box.
    if (row.IsSubDirectory()) {
      SelectRow(currentItem_);
    } else if (sel > 0) {
      if (SetDirectoryW(GetPathAt(static_cast<std::size_t>(sel - 1)), true)) SelectRow(FindSubDirRow(row.name));
    } else if ((row.flags & dirrow::DriveRow) && !(row.flags & dirrow::PathRow) && driveCombo_ &&
               driveCombo_->IsShownOnScreen() && driveCombo_->IsEnabled()) {
      driveCombo_->SetFocus();
    }
    return;
  }
  // Right on a subfolder enters it; on a path row it moves the selection one row down.
  if (row.IsSubDirectory()) {
    SelectRow(sel);
    SetDirectoryW(GetPathAt(static_cast<std::size_t>(sel)), true);
  } else {
    SelectRow(sel + 1);
  }
}

// ---------------------------------------------------------------- look

void VrnDirList::SetColours(const wxColour& selectedText, const wxColour& from, const wxColour& to) {
  selText_ = selectedText;
  selFrom_ = from;
  selTo_ = to;
  // Setting the background again also recomputes brightness_.
  SetBackgroundColour(backColour_);
  Refresh();
}

bool VrnDirList::SetFont(const wxFont& font) {
  const bool changed = wxVListBox::SetFont(font);
  int pixel = font.IsOk() ? font.GetPixelSize().GetHeight() : 0;
  // When the font has no pixel height, the character height is used instead.
  if (pixel <= 0) pixel = GetCharHeight();
  // The row fits the taller of text and icon plus 4 pixels. Example: a 24-pixel font with smaller
  // icons gives rows 28 high.
  itemHeight_ = std::max(pixel, browseart::kIconSize) + 4;
  if (GetItemCount()) RefreshAll();
  return changed;
}

bool VrnDirList::SetForegroundColour(const wxColour& colour) {
  textColour_ = colour;
  Refresh();
  return true;
}

bool VrnDirList::SetBackgroundColour(const wxColour& colour) {
  backColour_ = colour;
  brightness_ = browseart::BrightnessClass(colour);
  wxVListBox::SetBackgroundColour(colour);
  Refresh();
  return true;
}

wxCoord VrnDirList::OnMeasureItem(size_t) const { return itemHeight_; }

void VrnDirList::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const {
  // Selected rows get the gradient from selFrom_ to selTo_; all others get a plain rectangle in
  // the background colour.
  if (IsSelected(n)) {
    DrawItemGradient(textColour_, dc, rect, true, false, selText_, selFrom_, selTo_);
  } else {
    dc.SetBrush(backColour_);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
  }
  // The row the keys act on, while the list has the focus.
  if (HasFocus() && static_cast<int>(n) == GetSelection())
    wxRendererNative::Get().DrawFocusRect(const_cast<VrnDirList*>(this), dc, wxRect(rect).Deflate(1));
}

void VrnDirList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  if (n >= rows_.size()) return;
  const DirRow& row = rows_[n];
  const bool selected = IsSelected(n);
  const bool isCurrent = static_cast<int>(n) == currentItem_;
  const bool sub = row.IsSubDirectory();
  int backslashes = 0;
  // The depth is counted from the backslashes of current_. Example: "C:\a\b" has 2, so path row n
  // is indented n*kIndent+2 and subfolders (2+1)*kIndent+2. For "C:\" the trailing separator is
  // not counted, so the depth is 0.
  for (char16_t c : current_) backslashes += c == u'\\';
  if (!current_.empty() && IsSep(current_.back())) --backslashes;  // a drive root has no component
  const int indent = sub ? (backslashes + 1) * kIndent + 2 : static_cast<int>(n) * kIndent + 2;

  const wxBitmap* icon = nullptr;
  // The first matching flag picks the icon. Hidden subfolders get the dark icon when the
  // background's brightness class is below 2.
  if (row.flags & dirrow::PathRow) icon = &pathFolder_;
  else if (row.flags & dirrow::RootNoLabel) icon = &openFolder_;
  else if (row.flags & dirrow::DriveRow) icon = driveBitmap_.IsOk() ? &driveBitmap_ : &pathFolder_;
  else if (row.flags & dirrow::SubDir) icon = &folder_;
  else if (row.flags & dirrow::HiddenSubDir) icon = brightness_ < 2 ? &hiddenDark_ : &hiddenLight_;
  const bool onCreationDrive = creationDrive_ && !current_.empty() && Upper(current_[0]) == creationDrive_;
  // Special rows get the marked icons only while the current directory is on the creation drive.
  // The current row then gets the open folder, overriding every other choice.
  if ((row.flags & (dirrow::Special1 | dirrow::Special2)) && onCreationDrive)
    icon = (row.flags & (dirrow::PathRow | dirrow::DriveRow)) ? &markPath_ : &markSub_;
  if (isCurrent) icon = &openFolder_;

  int x = rect.x + indent;
  if (icon && icon->IsOk()) {
    dc.DrawBitmap(*icon, x, rect.y + (rect.height - browseart::LogicalHeight(*icon)) / 2, true);
    x += browseart::LogicalWidth(*icon) + 3;
  }
  // Read-only shows a red R. System shows an S, in blue, or in magenta when it stands beside an R.
  if (row.flags & dirrow::AttrMark) {
    wxFont small(wxFontInfo(6).FaceName("Arial"));
    dc.SetFont(small);
    const bool ro = row.flags & dirrow::ReadOnly;
    if (ro) {
      dc.SetTextForeground(*wxRED);
      dc.DrawText("R", x, rect.y + 1);
      x += dc.GetTextExtent("R").GetWidth();
    }
    if (row.flags & dirrow::System) {
      dc.SetTextForeground(ro ? wxColour(255, 0, 255) : *wxBLUE);
      dc.DrawText("S", x, rect.y + 1);
      x += dc.GetTextExtent("S").GetWidth();
    }
    x += 2;
  }

  wxFont font = GetFont();
  if (isCurrent) font.MakeBold();
  dc.SetFont(font);
  wxColour fg = selected ? selText_ : textColour_;
  if (row.flags & dirrow::HiddenSubDir) fg = selected ? wxColour(160, 160, 160) : wxColour(128, 128, 128);
  dc.SetTextForeground(fg);
  const wxString text = ToWx(RowLabel(static_cast<std::size_t>(n)));
  const wxSize ext = dc.GetTextExtent(text);
  // Hidden names are dimmed, and a long name runs into the pale end of the
  // selection: the text still reads on what is behind it.
  const int ty = rect.y + (rect.height - ext.GetHeight()) / 2;
  if (selected) {
    DrawRowText(dc, text, x + 1, ty, rect, true, false, selFrom_, selTo_);
  } else {
    // The unselected text colour is adjusted against the background.
    dc.SetTextForeground(ReadableOn(backColour_, fg));
    dc.DrawText(text, x + 1, ty);
  }
  // The box around the current row's name uses whichever colour the text was drawn in.
  fg = dc.GetTextForeground();
  if (isCurrent) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(fg));
    dc.DrawRectangle(x - 1, rect.y + 1, ext.GetWidth() + 4, rect.height - 2);
  }
}

std::u16string VrnDirList::RowLabel(std::size_t index) const {
  const DirRow& row = rows_.at(index);
  // Drive and root rows are shown as host paths with slashes turned into backslashes; all other
  // rows go through host::VisibleName.
  if (!(row.flags & (dirrow::DriveRow | dirrow::RootNoLabel))) return host::VisibleName(row.name);
  std::u16string root = row.name;
  std::replace(root.begin(), root.end(), u'/', u'\\');
  return host::ShownPath(root);
}

// ---------------------------------------------------------------- history

bool VrnDirList::StepHistory(HistoryDir direction) {
  // Stepping passes false so the directory change adds no history entry; the history object moves
  // the entries itself.
  return history_.StepHistory(direction, current_,
                              [this](std::u16string_view d) { return SetDirectoryW(d, false); });
}

std::u16string VrnDirList::GoParent(const std::function<void(std::u16string_view)>& showStatus) {
  const int sel = GetSelection();
  if (sel < 0) return {};
  // With the top row selected, the root is reported in the status bar and in a message, and that
  // text is returned; for example "C:\a" gives "C:\". Otherwise the list moves to the parent and
  // the result is empty.
  if (sel == 0) {
    std::u16string root(DrivePartOf(current_));
    root += u'\\';
    const std::u16string text = Bracketed(u"Reached the root [", root, u"].");
    if (showStatus) showStatus(text);
    ShowCoreMessage(msg::kOk | msg::kIconInformation, text, u"Parent Directory");
    return text;
  }
  if (current_.empty()) {
    ShowCoreMessage(msg::kOk | msg::kIconInformation, u"Error!\n\nEmpty Directory!", u"Parent Directory");
    return {};
  }
  if (auto parent = ParentOfDirectory(current_)) SetDirectoryW(*parent, true);
  return {};
}

std::unique_ptr<wxMenu> VrnDirList::BuildHistoryMenu(HistoryDir which, int firstId) const {
  const auto& entries = history_.Entries(which);
  if (entries.empty()) return nullptr;
  auto menu = std::make_unique<wxMenu>();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    wxString label = ToWx(host::ShownPath(entries[i]));
    label.Replace("&", "&&");
    menu->Append(firstId + static_cast<int>(i), label);
  }
  return menu;
}

bool VrnDirList::ShowHistoryMenu(HistoryDir which, wxWindow* window, const wxPoint& pos) {
  // The backward and forward menus use separate id ranges, and entry i gets firstId + i.
  const int firstId = which == HistoryDir::Backward ? 11123 : 11223;
  auto menu = BuildHistoryMenu(which, firstId);
  if (!menu) return false;
  const int chosen = window->GetPopupMenuSelectionFromUser(*menu, pos);
  // wxID_NONE means the menu was dismissed. The method returns true whenever there was a menu to
  // show.
  if (chosen != wxID_NONE && chosen >= firstId) ChooseHistoryEntry(which, static_cast<std::size_t>(chosen - firstId));
  return true;
}

DirHistory::MenuResult VrnDirList::ChooseHistoryEntry(HistoryDir which, std::size_t index) {
  // Choosing an entry from the menu adds the change to the history, unlike StepHistory.
  return history_.ChooseMenuEntry(which, index, current_,
                                  [this](std::u16string_view d) { return SetDirectoryW(d, true); });
}

std::int64_t VrnDirList::PurgeHistory(HistoryDir which, bool& noResult) {
  // Entries that no longer exist as directories or drives are removed. ReportHistoryPurge tells
  // the user, with noResult passed through.
  const auto removed = history_.Purge(which, [](std::u16string_view d) { return IsExistingDirOrDrive(d); });
  ReportHistoryPurge(which, removed, noResult);
  return removed;
}
