// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: the preferences dialog and how its changes take effect.
#include <algorithm>

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/toolbar.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "browse/ui/VrnFilterComboBox.h"
#include "peek/PeekController.h"
#include "controls/VrnMessage.h"
#include "controls/wxXiButton.h"
#include "host/gui/Windowing.h"
#include "prefs/DlgPref.h"
#include "prefs/PrefPage.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenamePanel.h"

namespace {

// Bit i of imageExtensionBits_ selects the name at index i, so this order must not change.
constexpr const char* kImageExtensionNames[] = {"png", "jpg", "jpeg", "gif", "bmp", "ico", "cur",
                                                "tif", "tiff", "ani", "pcx", "pnm", "tga", "xpm"};

// Walks the whole window tree, including the children of buttons, so nested buttons are reached
// too.
void ForEachButton(wxWindow* root, bool gradient) {
  for (wxWindow* child : root->GetChildren()) {
    if (auto* button = dynamic_cast<wxXiButton*>(child)) {
      button->SetGradient(gradient);
      button->Refresh();
    }
    ForEachButton(child, gradient);
  }
}

}  // namespace

void MainFrame::OnPreferences() {
  // The placement is read from the settings only when neither coordinate has been set or no page
  // is known.
  if ((prefPos_[0] < 0 && prefPos_[1] < 0) || prefPage_[0] < 0) LoadPrefPlacement();
  // Where the compositor places windows the stored place is neither used
  // nor replaced by the place read back (which is no place there).
  const bool placed = host::CanPlaceWindows();
  // One non-negative coordinate is enough to use the stored place: (-1, 40) opens the dialog at x
  // = -1, y = 40.
  const wxPoint pos =
      placed && (prefPos_[0] >= 0 || prefPos_[1] >= 0) ? wxPoint(prefPos_[0], prefPos_[1]) : wxDefaultPosition;
  DlgPref dialog(this, *this, pos, prefPage_[0]);
  const int result = dialog.ShowModal();
  // Only OK or Apply repaint the panes; other results leave them as they are.
  if (result == DlgPref::kOk || result == DlgPref::kApplied) RefreshPanes();
  if (placed) {
    const wxPoint at = dialog.GetPosition();
    prefPos_[0] = at.x;
    prefPos_[1] = at.y;
  }
  // The last page shown is remembered whatever the dialog's result, and is reopened next time.
  prefPage_[0] = dialog.CurrentPage();
}

// With no candidate list, the answer is true.
bool MainFrame::ConfirmInPlaceEdit() const { return fileList_ ? fileList_->ConfirmInPlaceEdit() : true; }

void MainFrame::SetConfirmInPlaceEdit(bool on) {
  if (fileList_) fileList_->SetConfirmInPlaceEdit(on);
}

void MainFrame::ApplyDoubleClickCommand(int) {
  // The command is in OptionInts already; the candidate list's activation reads it there.
}

void MainFrame::ApplyDirHistoryMax(int count) {
  if (dirList_) dirList_->SetHistoryMax(count);
}

void MainFrame::ApplyComboHistoryMax(int count) {
  notebook_->SetHistoryCapacity(count);
  // Otherwise both interposer histories keep their first count entries: with count 3, a list of 5
  // keeps entries 0 to 2.
  if (count < 1) return;  // no limit: nothing is removed
  for (auto* list : {&generalInterposers_, &sequentialInterposers_})
    if (list->size() > static_cast<std::size_t>(count)) list->resize(static_cast<std::size_t>(count));
}

std::vector<std::u16string>& MainFrame::InterposerHistory(bool general) {
  return general ? generalInterposers_ : sequentialInterposers_;
}

int MainFrame::FilterSelection() const { return filterBox_ ? filterBox_->GetSelection() : -1; }

void MainFrame::ApplyFilterList(const std::vector<std::u16string>& filters, int selection) {
  // An empty list leaves the box unchanged, which also keeps the clamp below from getting a
  // negative upper bound.
  if (!filterBox_ || filters.empty()) return;
  filterBox_->FillFilters(filters);
  // For example, a selection of 7 with 3 filters becomes 2, and -1 becomes 0.
  selection = std::clamp(selection, 0, static_cast<int>(filters.size()) - 1);
  filterBox_->SetSelection(selection);
  // In directory mode the selection is only shown, not applied to the list.
  if (!directoryMode_) filterBox_->ApplyFilter(selection, false);
}

void MainFrame::ApplyAlwaysCustomDigits(bool on) { notebook_->SetAlwaysCustomDigits(on); }

void MainFrame::ApplyShortcuts(const ShortcutTable& table) {
  ApplyShortcutTable(shortcuts_, table, candidatePopup_.get());
  RelabelToolBar();
}

// Sets each tool's tooltip to its command text, stripped of menu codes, followed by the shortcut
// when one is set. The two tools with their own ids are matched through their menu commands, and
// commands without a tool are skipped.
void MainFrame::RelabelToolBar() {
  if (!toolBar_) return;
  for (int i = 0; i < CommandTable::kCount; ++i) {
    const int id = CommandTable::IdOf(i);
    const int toolId = id == cmd::DirectoryMode ? frameids::kDirectoryModeTool
                       : id == cmd::StayOnTop   ? frameids::kStayOnTopTool
                                                : id;
    if (!toolBar_->FindById(toolId)) continue;
    wxString help = wxStripMenuCodes(CommandTable::Text(i));
    if (shortcuts_[i].keyCode != 0) help += " (" + ShortcutText(shortcuts_[i]) + ")";
    // Where windows cannot be placed, the stay-on-top tool also explains why, in both its short
    // help and its long help.
    if (id == cmd::StayOnTop && !host::CanPlaceWindows()) {
      help += "\n" + wxString(host::WhyWindowsCannotBePlaced());
      toolBar_->SetToolLongHelp(toolId, host::WhyWindowsCannotBePlaced());
    }
    toolBar_->SetToolShortHelp(toolId, help);
  }
}

void MainFrame::RebuildImageExtensions() {
  imageExtensions_.clear();
  // The 14 here is the length of kImageExtensionNames.
  for (int i = 0; i < 14; ++i)
    if (imageExtensionBits_ & (1u << i)) {
      const char* name = kImageExtensionNames[i];
      // Each ASCII character of the name is widened on its own into a char16_t.
      imageExtensions_.emplace_back(name, name + std::char_traits<char>::length(name));
    }
  // With no bit set, the list still holds one extension.
  if (imageExtensions_.empty()) imageExtensions_.push_back(u"png");
}

void MainFrame::ApplyPeekEnabled(bool text, bool on) {
  if (!peek_) return;
  if (text)
    peek_->TextPeekSwitched(on);
  else
    peek_->ImagePeekSwitched(on);
}

void MainFrame::ApplyColourScheme() {
  // Both lists take the scheme's pane text and background colours.
  const auto [fg, bg] = prefpage::PaneColoursOf(colours_);
  for (wxWindow* pane : std::initializer_list<wxWindow*>{dirList_, fileList_}) {
    if (!pane) continue;
    pane->SetForegroundColour(fg);
    pane->SetBackgroundColour(bg);
    pane->Refresh();
  }
  // The directory list's selected-text and gradient colours are set only when scheme entries 2 to
  // 4 differ from those of the last applied scheme.
  if (dirList_ && !std::equal(colours_.begin() + 2, colours_.begin() + 5, appliedColours_.begin() + 2))
    dirList_->SetColours(prefpage::SchemeColour(colours_[colours::kSelectedText]),
                         prefpage::SchemeColour(colours_[colours::kGradientInitial]),
                         prefpage::SchemeColour(colours_[colours::kGradientFinal]));
  // The rename option panels: the mode pages and the panel below them.
  for (std::size_t page = 0; page < notebook_->GetPageCount(); ++page) {
    wxWindow* w = notebook_->GetPage(page);
    w->SetForegroundColour(fg);
    w->SetBackgroundColour(bg);
    prefpage::ColourTexts(w, fg, bg);
    w->Refresh();
  }
  renamePanel_->SetForegroundColour(fg);
  renamePanel_->SetBackgroundColour(bg);
  prefpage::ColourTexts(renamePanel_, fg, bg);
  renamePanel_->ColourMarks();
  renamePanel_->Refresh();
  peekPanel_->SetForegroundColour(fg);
  peekPanel_->SetBackgroundColour(bg);
  peekPanel_->Refresh();
  ApplyPeekColours();
  // Storing the scheme now is what the next call compares against.
  appliedColours_ = colours_;
}

void MainFrame::ApplyGradientButtons(bool on) {
  SetMessageGradient(on);
  ForEachButton(this, on);
}

// The five flags are read in the order hidden, system, read-only, compressed, encrypted. The
// chosen list is refilled so the new exclusions take effect at once.
void MainFrame::ApplyExclusions(bool dirList, const std::array<bool, 5>& exclude) {
  if (dirList) {
    if (!dirList_) return;
    DirExclusions& ex = dirList_->Exclusions();
    ex.hidden = exclude[0];
    ex.system = exclude[1];
    ex.readOnly = exclude[2];
    ex.compressed = exclude[3];
    ex.encrypted = exclude[4];
    dirList_->FillList();
    return;
  }
  if (!fileList_) return;
  fileList_->ExcludeHidden = exclude[0];
  fileList_->ExcludeSystem = exclude[1];
  fileList_->ExcludeReadOnly = exclude[2];
  fileList_->ExcludeCompressed = exclude[3];
  fileList_->ExcludeEncrypted = exclude[4];
  fileList_->ReloadList();
}

void MainFrame::RefreshPanes() {
  Refresh();
  Update();
}
