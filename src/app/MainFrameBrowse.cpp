// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: the directory panel on the left and the browsing controls in it.
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "browse/ui/FileCommands.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnDriveCombo.h"
#include "browse/ui/VrnFileDropTarget.h"
#include "browse/ui/VrnFileListView.h"
#include "browse/ui/VrnFilterComboBox.h"
#include "browse/ui/vrnNotifyEvent.h"
#include "controls/WxText.h"
#include "foundation/Characters.h"
#include "host/CurrentDirectory.h"
#include "peek/PeekController.h"
#include "rename/ui/RenamePanel.h"

namespace {

// Builds the directory panel on the left and connects the browsing controls inside it.
// BuildDirectoryPanel creates a hidden path field, the drive combo, a one-line path label, a
// splitter holding the directory tree and the candidate pane, and the filter box. StartBrowsing
// must come after it and before ListStartCandidates. It creates the candidate list, applies saved
// exclusions, histories, column widths, sort columns and sash position, links the controls both
// ways and binds their events. Notifications from the controls reach OnNotify, which dispatches on
// the sender's id. Accessors fall back to saved values while the controls are missing. The saved
// sash position is used when positive, otherwise 192.
constexpr int kDefaultSash = 192;
// The same flag value is passed to all three Create calls.
constexpr unsigned char kShowMessages = 1;

// The drive of an internal path ("C:\x" gives 'C'), 'C' when it has none.
char16_t DriveOf(const std::u16string& path) {
  // For example, \\server\share gives 'C', since its second character is not a colon.
  return path.size() >= 2 && path[1] == u':' ? path[0] : u'C';
}

}  // namespace

wxWindow* MainFrame::BuildDirectoryPanel(wxWindow* parent) {
  dirPanel_ = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  dirPanelSizer_ = new wxBoxSizer(wxVERTICAL);
  dirInput_ = new wxTextCtrl(dirPanel_, frameids::kDirInput, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxTE_PROCESS_ENTER);
  dirPanelSizer_->Add(dirInput_, 0, wxEXPAND | wxBOTTOM, 2);
  // The field is created hidden and later linked to the directory list.
  dirInput_->Hide();

  // Control heights follow the font: the drive combo gets the line height plus 6, the filter box
  // plus 4.
  const int lineHeight = dirPanel_->GetCharHeight();
  driveCombo_ = new VrnDriveCombo;
  driveCombo_->Create(dirPanel_, u'C', kShowMessages, vrn::kDriveComboId, wxDefaultPosition,
                      wxSize(-1, lineHeight + 6));
  dirPanelSizer_->Add(driveCombo_, 0, wxEXPAND | wxBOTTOM, 2);

  // One line above the directory list; the list shortens the path to fit it.
  pathLabel_ = new wxStaticText(dirPanel_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxST_NO_AUTORESIZE);
  // A minimum width of 1 lets the sizer shrink the label to any width. wxST_NO_AUTORESIZE keeps it
  // from growing with its text.
  pathLabel_->SetMinSize(wxSize(1, pathLabel_->GetCharHeight()));
  dirPanelSizer_->Add(pathLabel_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);

  splitter_ = new wxSplitterWindow(dirPanel_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxSP_LIVE_UPDATE | wxSP_3DSASH);
  splitter_->SetMinimumPaneSize(10);
  dirList_ = new VrnDirList;
  // Both panes are children of the splitter but are not split until StartBrowsing.
  dirList_->Create(splitter_, u'C', kShowMessages, u"", u"", vrn::kDirListId);
  candidatePane_ = new wxPanel(splitter_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  candidatePaneSizer_ = new wxBoxSizer(wxVERTICAL);
  candidatePane_->SetSizer(candidatePaneSizer_);
  dirPanelSizer_->Add(splitter_, 1, wxEXPAND);

  filterBox_ = new VrnFilterComboBox;
  filterBox_->Create(dirPanel_, kShowMessages, nullptr, wxID_ANY, wxDefaultPosition, wxSize(-1, lineHeight + 4));
  dirPanelSizer_->Add(filterBox_, 0, wxEXPAND | wxTOP, 2);
  dirPanel_->SetSizer(dirPanelSizer_);
  return dirPanel_;
}

void MainFrame::StartBrowsing() {
  const auto& w = bits_.words;
  DirExclusions& dirEx = dirList_->Exclusions();
  // Option bits 23 to 27 of word 1 set the directory list's exclusions.
  dirEx.readOnly = w[1] & 0x00800000;
  dirEx.hidden = w[1] & 0x01000000;
  dirEx.system = w[1] & 0x02000000;
  dirEx.compressed = w[1] & 0x04000000;
  dirEx.encrypted = w[1] & 0x08000000;
  // Set before the saved entries are added.
  dirList_->SetHistoryMax(ints_[optint::kMaxDirHistory]);
  // The histories come back oldest first, each inserted at the front.
  for (auto it = backwardHistory_.rbegin(); it != backwardHistory_.rend(); ++it)
    dirList_->AddHistoryEntry(HistoryDir::Backward, *it);
  for (auto it = forwardHistory_.rbegin(); it != forwardHistory_.rend(); ++it)
    dirList_->AddHistoryEntry(HistoryDir::Forward, *it);

  // With no start directory, the process's current directory is used.
  const std::u16string start = startDirectory_.empty() ? host::GetCurrentDirectory() : startDirectory_;
  fileList_ = new VrnFileListView;
  // The file exclusions come from bits 28 to 31 of word 1 and bit 0 of word 2, and are set before
  // the list is created.
  fileList_->ExcludeReadOnly = w[1] & 0x10000000;
  fileList_->ExcludeHidden = w[1] & 0x20000000;
  fileList_->ExcludeSystem = w[1] & 0x40000000;
  fileList_->ExcludeCompressed = w[1] & 0x80000000;
  fileList_->ExcludeEncrypted = w[2] & 0x00000001;
  fileList_->Create(candidatePane_, DriveOf(start), kShowMessages, vrn::kFileListId);
  candidatePaneSizer_->Add(fileList_, 1, wxEXPAND);
  fileList_->SetCountLabel(renamePanel_->CountLabel());

  // Each link is made in both directions where both sides offer one.
  dirList_->LinkDriveCombo(driveCombo_);
  driveCombo_->LinkDirList(dirList_);
  dirList_->LinkFileList(fileList_);
  fileList_->LinkDirList(dirList_);
  dirList_->LinkEditField(dirInput_);
  dirList_->LinkPathLabel(pathLabel_);
  filterBox_->LinkFileList(fileList_);

  // Saved widths of zero or less leave the list's own width. colwFile_[4] and colwDir_[2] hold the
  // sort columns, as RememberListColumns writes them.
  for (int i = 0; i < 4; ++i)
    if (colwFile_[i] > 0) fileList_->SetColumnWidthMemory(false, i, colwFile_[i]);
  for (int i = 0; i < 2; ++i)
    if (colwDir_[i] > 0) fileList_->SetColumnWidthMemory(true, i, colwDir_[i]);
  if (colwFile_[4] >= 0 && colwFile_[4] < 4) fileList_->SetSortColumn(false, colwFile_[4]);
  if (colwDir_[2] >= 0 && colwDir_[2] < 2) fileList_->SetSortColumn(true, colwDir_[2]);
  fileList_->ApplyColumnWidths();

  // Nothing is listed until the filter is known.
  fileList_->SetSuspended(true);
  if (filters_.empty())
    filterBox_->FillFilters(VrnFilterComboBox::DefaultFilters());
  else
    filterBox_->FillFilters(filters_);
  // The first filter is selected. Listing waits for ListStartCandidates.
  filterBox_->SetSelection(0);
  dirList_->SetDirectoryW(start, false);
  // The directory list may already stand there, and then it does not tell the candidate list.
  fileList_->SetDirCW(dirList_->GetCurrentDirW(), false, false);

  const int sash = ints_[optint::kSashPosition] > 0 ? ints_[optint::kSashPosition] : kDefaultSash;
  // Directory tree on top, candidate pane below.
  splitter_->SplitHorizontally(dirList_, candidatePane_, sash);

  // Bound on the frame. OnNotify sorts the events by the sending control's id.
  Bind(vrnEVT_NOTIFY, &MainFrame::OnNotify, this);
  fileList_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &MainFrame::OnCandidateActivated, this);
  fileList_->Bind(wxEVT_LIST_ITEM_SELECTED, &MainFrame::OnCandidateSelected, this);
  fileList_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) {
    // Skip lets other handlers of the deselection still run.
    e.Skip();
    // With the selection gone there is no name to measure.
    if (!closing_ && fileList_->GetSelectedItemCount() == 0) renamePanel_->SetNameLength("-");
  });
  fileList_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) { ShowCandidatePopup(PopupPoint(e)); });
  dirList_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) { ShowDirectoryPopup(PopupPoint(e)); });
  SetDropTarget(new VrnFileDropTarget(this));
}

void MainFrame::ListStartCandidates() {
  // Lifts the suspension set in StartBrowsing.
  fileList_->SetSuspended(false);
  // Directory mode reloads the folders directly. In file mode, applying the selected filter fills
  // the list.
  if (directoryMode_)
    fileList_->ReloadList();
  else
    filterBox_->ApplyFilter(filterBox_->GetSelection(), true);
  // The first entry is selected and focused, so the name length and peek have a subject.
  if (fileList_->Count() > 0) {
    fileList_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    fileList_->EnsureVisible(0);
  }
}

wxPoint MainFrame::PopupPoint(const wxContextMenuEvent& event) const {
  // The keyboard's menu key gives no position: the pointer's is used.
  return event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
}

void MainFrame::OnNotify(vrnNotifyEvent& event) {
  // Notifications arriving while the frame closes are ignored.
  if (closing_) return;
  switch (event.GetId()) {
    case vrn::kFileListId:
      // For a sort notification, the value is the column now sorted.
      if (event.GetCode() == vrn::NotifyListSorted) CheckSortItem(static_cast<int>(event.GetValue()));
      if (event.GetCode() == vrn::NotifyListLoaded && peek_) peek_->ListContentsChanged();
      if (event.GetCode() == vrn::NotifyListLoaded) ShowListingState();
      if (event.GetCode() == vrn::NotifyDirChanged) PeekSelectedCandidate();
      break;
    case vrn::kDirListId:
      // A directory change with nothing selected clears the name length and the peek panes.
      if (fileList_ && fileList_->GetSelectedItemCount() == 0) {
        renamePanel_->SetNameLength("-");
        if (peek_) peek_->ClearPanes();
      }
      break;
    case vrn::kDropTargetId:
      // The drop target sends the dropped path, and an empty one is ignored.
      if (dirList_ && !event.GetText().empty()) dirList_->SetDirectoryW(event.GetText(), true);
      break;
    default:
      break;
  }
}

void MainFrame::OnCandidateSelected(wxListEvent& event) {
  event.Skip();
  // A negative index is ignored.
  if (!fileList_ || event.GetIndex() < 0) return;
  const std::u16string name = fileList_->GetNameAt(event.GetIndex());
  // Characters as the rename counts them: an emoji is one.
  renamePanel_->SetNameLength(wxString::Format("%zu", CharacterCount(name)));
  if (peek_) peek_->SelectionMoved(event.GetIndex());
}

void MainFrame::OnCandidateActivated(wxListEvent& event) {
  // In file mode, activation runs the configured double-click action.
  if (!directoryMode_) {
    OnFileCommand(filecmd::kDoubleClickAction);
    return;
  }
  const long item = event.GetIndex();
  if (item < 0) return;
  std::u16string target = fileList_->GetCurrentDirW();
  if (!target.empty() && target.back() != u'\\') target += u'\\';
  target += fileList_->GetNameAt(item);
  dirList_->SetDirectoryW(target, true);
  // The first entry of the new listing is selected.
  if (fileList_->Count() > 0)
    fileList_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  // Focus moves only to a list that is shown and enabled.
  if (fileList_->IsShownOnScreen() && fileList_->IsEnabled()) fileList_->SetFocus();
}

void MainFrame::SetDirectoryModeOfLists(bool on) {
  // The filter box applies only to files, so it is disabled in directory mode.
  filterBox_->Enable(!on);
  if (fileList_) fileList_->SetDirectoryMode(on);
  // The peek follows: no file of the other mode stays shown nor named in the status bar.
  if (fileList_ && Peek()) Peek()->PeekSelected(fileList_->NextSelected(-1));
}

void MainFrame::RememberListColumns() {
  if (!fileList_) return;
  fileList_->RememberColumnWidths();
  // This is the layout StartBrowsing reads: file widths in entries 0 to 3 with the sort column in
  // 4, and directory widths in 0 to 1 with the sort column in 2.
  for (int i = 0; i < 4; ++i) colwFile_[i] = fileList_->ColumnWidth(false, i);
  colwFile_[4] = fileList_->SortColumn(false);
  for (int i = 0; i < 2; ++i) colwDir_[i] = fileList_->ColumnWidth(true, i);
  colwDir_[2] = fileList_->SortColumn(true);
}

wxWindow* MainFrame::CandidateListWindow() const { return fileList_; }
wxWindow* MainFrame::DirListWindow() const { return dirList_; }

// Column 0 while there is no list.
int MainFrame::CurrentSortColumn() const { return fileList_ ? fileList_->SortColumn(directoryMode_) : 0; }

std::vector<std::u16string> MainFrame::HistoryEntries(bool backward) const {
  // Before the list exists, the saved histories are returned.
  if (!dirList_) return backward ? backwardHistory_ : forwardHistory_;
  return dirList_->History().Entries(backward ? HistoryDir::Backward : HistoryDir::Forward);
}

std::u16string MainFrame::CurrentDirectoryForState() const {
  // The directory list's path without its trailing separator, or startDirectory_ while the list
  // has no directory.
  return dirList_ && !dirList_->GetCurrentDirW().empty() ? dirList_->GetDirNoSep() : startDirectory_;
}

std::vector<std::u16string> MainFrame::FilterItems() const { return filterBox_ ? filterBox_->Filters() : filters_; }

void MainFrame::ShowListingState() {
  static const wxString kCancelled = "Listing cancelled: ";
  wxStatusBar* bar = GetStatusBar();
  if (!fileList_ || !bar) return;
  // For an incomplete listing of 500 entries, pane 1 reads: Listing cancelled: only 500 entries
  // shown. F5 lists all.
  if (!fileList_->ListingComplete()) {
    ReportStatus(kCancelled + wxString::Format("only %lld entries shown. F5 lists all.",
                                               static_cast<long long>(fileList_->Count())),
                 1);
  } else if (bar->GetStatusText(1).StartsWith(kCancelled)) {
    SetStatusText("Ready!", 1);
  }
}
