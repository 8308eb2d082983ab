// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: the command dispatch and the view toggles.
#include <wx/fontdlg.h>
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/MainFrame.h"
#include "app/MainFrameFiles.h"
#include "app/MainFrameRename.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/HelpBook.h"
#include "controls/TextScale.h"
#include "controls/WxText.h"
#include "host/gui/Windowing.h"
#include "peek/PeekController.h"
#include "prefs/CommandTable.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenamePanel.h"

// Routes the main window's commands to their handlers. The command table's id range, the two
// toolbar tools with their own ids, the two buttons, the sort and history menu ranges and window
// close are all bound here. OnMenuCommand sorts each id into a family: file, disk and rename
// commands go to the per-frame helpers, the view items show or hide bars, and the checkable modes
// go through SetDirectoryMode and SetStayOnTop. Those two keep the menu check, the toolbar check
// and the window state in step. RunCommand lets other code fire any of these ids as if it had been
// clicked, and toolbar clicks are re-posted so their work runs after the click returns.
void MainFrame::BindCommands() {
  Bind(wxEVT_MENU, &MainFrame::OnMenuCommand, this, CommandTable::kFirstId,
       CommandTable::kFirstId + CommandTable::kCount - 1);
  // The tools carry ids outside the command table's range, so each needs its own binding to reach
  // OnMenuCommand.
  Bind(wxEVT_MENU, &MainFrame::OnMenuCommand, this, frameids::kStayOnTopTool);
  Bind(wxEVT_MENU, &MainFrame::OnMenuCommand, this, frameids::kDirectoryModeTool);
  Bind(wxEVT_BUTTON, &MainFrame::OnMenuCommand, this, cmd::ClearText);
  Bind(wxEVT_BUTTON, &MainFrame::OnMenuCommand, this, cmd::PreviewResult);
  Bind(wxEVT_MENU, &MainFrame::OnSortItem, this, frameids::kSortByName, frameids::kSortByDate);
  // One range covers both history menus. OnHistoryItem treats ids below kForwardHistoryFirst as
  // back entries, and forward entries run up to kForwardHistoryFirst + 99.
  Bind(wxEVT_MENU, &MainFrame::OnHistoryItem, this, frameids::kBackHistoryFirst, frameids::kForwardHistoryFirst + 99);
  Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
}

// Builds the same menu event a click would make and sends it through the frame's own handlers, so
// the bound ranges (sort, history, commands) all answer it.
void MainFrame::RunCommand(int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(this);
  // A tool id is looked up as its menu command so that the checkable state comes from the menu
  // item, while the event keeps the tool id. For example, kStayOnTopTool is read as
  // cmd::StayOnTop; if that item is checked, the event's int becomes 0 and the handler turns the
  // mode off.
  const int command = id == frameids::kStayOnTopTool    ? cmd::StayOnTop
                      : id == frameids::kDirectoryModeTool ? cmd::DirectoryMode
                                                            : id;
  // Ids with no menu item, or with a non-checkable one, leave the event's int at its default of 0.
  if (const wxMenuItem* item = GetMenuBar()->FindItem(command); item && item->IsCheckable())
    event.SetInt(item->IsChecked() ? 0 : 1);  // as a click: the new state is the opposite
  ProcessWindowEvent(event);
}

void MainFrame::OnMenuCommand(wxCommandEvent& event) {
  // A tool's command runs once the toolkit's click has returned: a modal
  // dialog opened inside the click would hold up whatever pressed the tool
  // (a screen reader's press waits for its answer, and the program answers
  // nothing more until the dialog ends).
  if (toolBar_ && event.GetEventObject() == toolBar_) {
    // The copy keeps the id and the checked state. Setting the frame as the event object stops the
    // re-run from matching toolBar_ and being posted again.
    wxCommandEvent later(event);
    later.SetEventObject(this);
    CallAfter([this, later]() mutable { OnMenuCommand(later); });
    return;
  }
  const int id = event.GetId();
  switch (id) {
    case cmd::NewDirectory:
    case cmd::CopyTo:
    case cmd::MoveTo:
    case cmd::DeleteFromDisk:
      OnDiskOperation(id);
      break;
    case cmd::Quit:
      Close();
      break;
    case cmd::UndoMultiple:
    case cmd::UndoSingle:
    case cmd::PreviewResult:
      OnRenameCommand(id);
      break;
    case cmd::DelistSelected:
    case cmd::CopyName:
    case cmd::RunAssociated:
    case cmd::OpenWithNotepad:
    case cmd::ExploreHere:
    case cmd::Properties:
      OnFileCommand(id);
      break;
    case cmd::ClearText:
      notebook_->ClearTexts();
      break;
    case cmd::RefreshLists:
      OnFileCommand(id);
      break;
    case cmd::RefreshBackwardHistory:
    case cmd::RefreshForwardHistory:
      OnRefresh(id);
      break;
    case cmd::ViewDirInput:
    case cmd::ViewToolBar:
    case cmd::ViewStatusBar:
    case cmd::ViewCandidatesToolbar:
      // The menu check is set from the event, so a command coming from RunCommand or a tool also
      // leaves the menu item in step.
      GetMenuBar()->Check(id, event.IsChecked());
      ToggleView(id, event.IsChecked());
      break;
    case cmd::DirectoryMode:
    // Tool clicks arrive with the tool's own id, so it is accepted here beside the menu id.
    case frameids::kDirectoryModeTool:
      SetDirectoryMode(event.IsChecked());
      break;
    case cmd::StayOnTop:
    case frameids::kStayOnTopTool:
      SetStayOnTop(event.IsChecked());
      break;
    case cmd::Preferences:
      OnPreferences();
      break;
    case cmd::SetListFont:
      SetListFont();
      break;
    case cmd::Help:
      OnHelp();
      break;
    case cmd::Credits:
    case cmd::About:
      OnAbout(id);
      break;
    case cmd::AboutWx:
      wxInfoMessageBox(this);
      break;
    default:
      // Ids not handled here go on to any other handler bound for them.
      event.Skip();
      break;
  }
}

// The tool bar, status bar and candidates tool row are created only the first time they are shown.
// Hiding one only hides it, and hiding one that was never created does nothing.
void MainFrame::ToggleView(int id, bool on) {
  switch (id) {
    case cmd::ViewDirInput:
      dirInput_->Show(on);
      if (on) KeepThemeHeight(dirInput_);
      dirPanel_->Layout();
      break;
    case cmd::ViewToolBar:
      if (on) {
        CreateToolBarOnce();
        // A tool bar made just now gets its check tools set to the menu's current states.
        SyncCheckTools();
      }
      if (toolBar_) {
        toolBar_->Show(on);
        // The size event makes the frame lay out its client area again around the bar that
        // appeared or went away.
        SendSizeEvent();
        FitLeastSizeToContent();
      }
      break;
    case cmd::ViewStatusBar:
      if (on) CreateStatusBarOnce();
      if (GetStatusBar()) {
        GetStatusBar()->Show(on);
        SendSizeEvent();
        FitLeastSizeToContent();
      }
      break;
    case cmd::ViewCandidatesToolbar:
      if (on) CreateCandidatesToolRowOnce();
      if (candidatesToolRow_) {
        candidatesToolRow_->Show(on);
        candidatePane_->Layout();
      }
      break;
    default:
      break;
  }
}

// Directory mode disables RunAssociated in both the menu bar and the candidate popup. The sort
// items are refreshed only after the lists and the rename panel have switched mode.
void MainFrame::SetDirectoryMode(bool on) {
  GetMenuBar()->Check(cmd::DirectoryMode, on);
  directoryMode_ = on;
  SyncCheckTools();
  GetMenuBar()->Enable(cmd::RunAssociated, !on);
  if (candidatePopup_) candidatePopup_->Enable(cmd::RunAssociated, !on);
  SetDirectoryModeOfLists(on);
  renamePanel_->SetDirectoryMode(on);
  UpdateSortItemsEnabled();
  CheckSortItem(CurrentSortColumn());
}

void MainFrame::SetStayOnTop(bool on) {
  // Unavailable where the compositor decides (the stored choice stays).
  if (!host::CanPlaceWindows()) on = false;
  GetMenuBar()->Check(cmd::StayOnTop, on);
  SyncCheckTools();
  const long style = GetWindowStyleFlag();
  // Only the stay-on-top bit changes; all other style flags are kept.
  SetWindowStyleFlag(on ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
}

void MainFrame::OnTextsPresent(bool any) {
  GetMenuBar()->Enable(cmd::ClearText, any);
  // The tool is touched only when the tool bar exists; a tool bar created later has its tools set
  // separately.
  if (toolBar_) toolBar_->EnableTool(cmd::ClearText, any);
}

// The dialog starts from the candidate list's font and colour. Cancelling changes nothing. The
// chosen font goes to both lists and to the text peek, and the encoding menu item is set to match
// the font's encoding.
void MainFrame::SetListFont() {
  wxWindow* list = CandidateListWindow();
  wxFontData data;
  data.SetInitialFont(list->GetFont());
  data.SetColour(list->GetForegroundColour());
  wxFontDialog dialog(this, data);
  if (dialog.ShowModal() != wxID_OK) return;
  const wxFont font = dialog.GetFontData().GetChosenFont();
  const wxColour colour = dialog.GetFontData().GetColour();
  for (wxWindow* w : {DirListWindow(), list}) {
    w->SetFont(font);
    // A dialog that returns no valid colour leaves each list's foreground colour as it was.
    if (colour.IsOk()) w->SetForegroundColour(colour);
    w->Refresh();
  }
  dirPanel_->Refresh();
  if (peek_) peek_->SetTextFont(font);
  SelectEncodingItem(font.GetEncoding());
}

void MainFrame::OnSortItem(wxCommandEvent& event) {
  const int item = event.GetId();
  // Size and type have no column in directory mode, so these items are ignored there.
  if (directoryMode_ && (item == frameids::kSortBySize || item == frameids::kSortByType)) return;
  // The sort ids are consecutive in column order, so the offset from kSortByName is the column. In
  // directory mode the date item is moved to column 1.
  int column = item - frameids::kSortByName;
  if (directoryMode_ && item == frameids::kSortByDate) column = 1;
  if (sortMenu_) sortMenu_->Check(item, true);
  if (fileList_) {
    // The column is made the remembered one first, so sorting by it reverses
    // the direction whether or not the column changed.
    fileList_->SetSortColumn(directoryMode_, column);
    fileList_->SortByColumn(column);
  }
}

void MainFrame::OnHistoryItem(wxCommandEvent& event) {
  // For example, kForwardHistoryFirst + 2 is the forward list's entry at index 2, and
  // kBackHistoryFirst + 0 is the back list's first entry.
  const bool back = event.GetId() < frameids::kForwardHistoryFirst;
  const std::size_t index =
      static_cast<std::size_t>(event.GetId() - (back ? frameids::kBackHistoryFirst : frameids::kForwardHistoryFirst));
  if (dirList_) dirList_->ChooseHistoryEntry(back ? HistoryDir::Backward : HistoryDir::Forward, index);
}

// Every message from these buttons goes to status field 1.
void MainFrame::OnHistoryButton(int id) {
  if (!dirList_) return;
  switch (id) {
    case frameids::kParentButton:
      // At the root the status text is set before the message box opens.
      dirList_->GoParent([this](std::u16string_view status) { SetStatusText(ToWx(status), 1); });
      break;
    case frameids::kBackButton:
    case frameids::kForwardButton: {
      const HistoryDir which = id == frameids::kBackButton ? HistoryDir::Backward : HistoryDir::Forward;
      if (!dirList_->StepHistory(which)) SetStatusText(ToWx(NoMoreHistoryText(which)), 1);
      break;
    }
    case frameids::kBackMenuButton:
    case frameids::kForwardMenuButton: {
      wxWindow* button = FindWindow(id);
      const HistoryDir which = id == frameids::kBackMenuButton ? HistoryDir::Backward : HistoryDir::Forward;
      // The menu opens at (0, button height), the button's lower-left corner, so it drops down
      // below the button. A false result means there is nothing to list.
      if (button && !dirList_->ShowHistoryMenu(which, button, wxPoint(0, button->GetSize().y)))
        SetStatusText(ToWx(NoMoreHistoryText(which)), 1);
      break;
    }
    default:
      break;
  }
}

void MainFrame::OnRefresh(int id) {
  if (!dirList_) return;
  if (id == cmd::RefreshLists) {
    dirList_->RefillAndFollow(true);
    return;
  }
  // The option is read, handed to the purge and written back afterwards, so the option bits keep
  // whatever value the purge leaves in noResult.
  bool noResult = bits_.Test(optbit::kNoHistoryRefreshResult);
  dirList_->PurgeHistory(id == cmd::RefreshBackwardHistory ? HistoryDir::Backward : HistoryDir::Forward, noResult);
  bits_.Set(optbit::kNoHistoryRefreshResult, noResult);
}

// ---- Commands whose work lives in other parts of the program ----
// Each family has one entry point here; until its part is connected the
// command does nothing.
void MainFrame::OnFileCommand(int id) { RunFrameFileCommand(*this, id); }
// Disk operations share the file commands' entry point, which tries FileCommands first and falls
// back to DiskOperations.
void MainFrame::OnDiskOperation(int id) { RunFrameFileCommand(*this, id); }
void MainFrame::OnRenameCommand(int id) { RunFrameRenameCommand(*this, id); }
