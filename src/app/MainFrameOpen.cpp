// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: opening a path given on the command line or handed over by a
// later start of the program.
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/StepProgress.h"
#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "foundation/PathText.h"
#include "host/Directory.h"
#include "host/Paths.h"

bool MainFrame::OpenPath(const std::u16string& internalPath, bool addToHistory) {
  if (!dirList_ || !fileList_) return false;
  if (host::IsDirectory(internalPath)) return dirList_->SetDirectoryW(internalPath, addToHistory);
  std::u16string folder;
  if (!host::Exists(internalPath) || !ParentPath(internalPath, folder) || folder.empty()) {
    const std::u16string shown = host::ShownPath(internalPath);
    ShowMessage(MessageGradient(), wxOK | wxICON_WARNING, this,
                "The folder or file to open was not found:\n\n[" + ToWx(shown) + "]", MessageTitle("Open"));
    return false;
  }
  if (!dirList_->SetDirectoryW(folder, addToHistory)) return false;
  const std::u16string name = internalPath.substr(internalPath.find_last_of(u'\\') + 1);
  for (std::int64_t i = 0; i < fileList_->Count(); ++i) {
    if (fileList_->GetNameAt(i) != name) continue;
    const long row = static_cast<long>(i);
    fileList_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    fileList_->EnsureVisible(row);
    break;
  }
  return true;
}

void MainFrame::OpenHandedPath(const std::u16string& internalPath, const std::string& startupId) {
  if (StepProgress::Busy()) {
    handedPath_ = internalPath;
    handedStartupId_ = startupId;
    if (!handedWait_) {
      handedWait_ = std::make_unique<wxTimer>();
      handedWait_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (StepProgress::Busy()) return;
        handedWait_->Stop();
        const std::u16string path = std::move(handedPath_);
        const std::string id = std::move(handedStartupId_);
        handedPath_.clear();
        handedStartupId_.clear();
        OpenHandedPath(path, id);
      });
    }
    if (!handedWait_->IsRunning()) handedWait_->Start(100);
    return;
  }
  // With a dialog open the folder stays as it is (a preview or a copy works
  // on it); the window still comes forward, showing that dialog. So it does
  // while a long step (a rename, a listing) works in slices.
  bool dialogOpen = StepProgress::Busy();
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) dialogOpen = true;
  if (IsIconized()) Iconize(false);
  if (!IsShown()) Show(true);
  if (!startupId.empty()) gtk_window_set_startup_id(GTK_WINDOW(GetHandle()), startupId.c_str());
  gtk_window_present(GTK_WINDOW(GetHandle()));
  Raise();
  if (!dialogOpen) OpenPath(internalPath, true);
}
