// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: the peek beside the candidate list, reached through PeekHost.
#include <wx/listctrl.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnFileListView.h"
#include "peek/PeekController.h"
#include "peek/PeekHost.h"
#include "peek/core/TextPeekReader.h"
#include "prefs/ColourFile.h"
#include "prefs/PrefPage.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/RenamePanel.h"

namespace {

// Answers the PeekController's questions from the frame's candidate list, status bar and panels.
// Each list call first checks List() for null and then gives -1, 0, an empty string or false
// instead.
class FramePeekHost : public PeekHost {
public:
  explicit FramePeekHost(MainFrame& frame) : frame_(frame) {}

  // NextSelected(-1) yields the first selected row, or -1 when no row is selected.
  std::int64_t SelectedCandidate() override { return List() ? List()->NextSelected(-1) : -1; }
  // True only when exactly one row is selected and that row is position.
  bool OnlySelected(std::int64_t position) override {
    return List() && List()->GetSelectedItemCount() == 1 &&
           List()->GetItemState(static_cast<long>(position), wxLIST_STATE_SELECTED) != 0;
  }
  std::int64_t CandidateCount() override { return List() ? List()->Count() : 0; }
  // Every other selected row is deselected first, so the list ends with position as its only
  // selected and focused row.
  void SelectCandidate(std::int64_t position) override {
    if (!List()) return;
    for (long sel = List()->NextSelected(-1); sel != -1; sel = List()->NextSelected(sel))
      if (sel != position) List()->SetItemState(sel, 0, wxLIST_STATE_SELECTED);
    List()->SetItemState(static_cast<long>(position), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  }
  std::u16string CandidateName(std::int64_t position) override {
    return List() ? List()->GetNameAt(position) : std::u16string();
  }
  std::int64_t CandidateSize(std::int64_t position) override {
    const CandidateRecord* record = List() ? List()->GetRecordAt(position) : nullptr;
    return record ? static_cast<std::int64_t>(record->size) : 0;
  }
  // With no list, the candidates are treated as directories.
  bool CandidatesAreDirectories() override { return !List() || List()->IsDirectoryMode(); }
  std::u16string CandidateDirectory() override {
    std::u16string dir = List() ? List()->GetCurrentDirW() : std::u16string();
    // A trailing backslash is added so that a name can be appended directly: "C:\a" becomes
    // "C:\a\". An empty directory stays empty.
    if (!dir.empty() && dir.back() != u'\\') dir += u'\\';
    return dir;
  }
  void FocusCandidates() override {
    VrnFileListView* list = List();
    // Focus moves only when the list is visible, enabled and not already focused, so a call that
    // changes nothing triggers no focus events.
    if (list && list->IsShownOnScreen() && list->IsEnabled() && wxWindow::FindFocus() != list) list->SetFocus();
  }
  bool PreviewOpen() override {
    const wxWindow* preview = wxWindow::FindWindowById(DlgRenPreview::kId);
    return preview && preview->IsShown();
  }
  OptionBits& Bits() override { return frame_.Bits(); }
  const OptionInts& Ints() override { return frame_.Ints(); }
  std::int32_t DefaultCodePage() override { return frame_.PeekCodePage(); }
  std::u16string TextPeekExtensions() override { return frame_.TextPeekExtensions(); }
  void SetStatus(int field, const wxString& text) override { frame_.SetStatusText(text, field); }
  wxString StatusText(int field) override {
    const wxStatusBar* bar = frame_.GetStatusBar();
    // A field index at or past the bar's field count gives an empty string, as does a frame with
    // no status bar.
    return bar && field < bar->GetFieldsCount() ? bar->GetStatusText(field) : wxString();
  }
  wxWindow* PeekArea() override { return frame_.PeekPanel(); }
  VrnCaptionPanel* SizeCaption() override { return frame_.Panel() ? frame_.Panel()->RepeekCaption() : nullptr; }

private:
  VrnFileListView* List() { return frame_.FileList(); }
  MainFrame& frame_;
};

}  // namespace

// The host is made before the controller because the controller keeps a reference to it. An empty
// extension list falls back to the peek defaults.
void MainFrame::StartPeek() {
  if (textPeekExtensions_.empty()) textPeekExtensions_ = peek::kDefaultTextPeekExtensions;
  peekHost_ = std::make_unique<FramePeekHost>(*this);
  peek_ = std::make_unique<PeekController>(*peekHost_);
  ApplyPeekColours();
}

void MainFrame::ApplyPeekColours() {
  // This is called before StartPeek has made the controller as well, and does nothing then.
  if (!peek_) return;
  const prefpage::PaneColours panes = prefpage::PaneColoursOf(colours_);
  peek_->SetTextColours(panes.text, panes.back);
  // "Transparent" (-1): the peek area shows around the picture.
  const std::int32_t image = colours_[colours::kImageBackground];
  peek_->SetImageBackground(image < 0 ? wxTransparentColour : prefpage::SchemeColour(image));
}

void MainFrame::PeekSelectedCandidate() {
  if (peek_ && fileList_) peek_->PeekSelected(fileList_->NextSelected(-1));
}
