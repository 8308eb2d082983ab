// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: the rename command over the window's parts.
#include "app/MainFrameRename.h"

#include <map>
#include <memory>

#include <wx/menu.h>
#include <wx/toolbar.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnFileListView.h"
#include "browse/ui/VrnFilterComboBox.h"
#include "prefs/PrefPage.h"
#include "rename/RenameRun.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/PreviewRow.h"
#include "rename/ui/RenameCommand.h"

namespace {

// This is the settings section passed to GetBlob when reading the stored preview placement record.
constexpr int kWindowSection = 1;

// Gives RenameCommand its view of the frame. It holds its own copy of the frame's five preview
// placement values, which StorePlacement copies back once a command has run.
class FrameRenameHost : public RenameHost {
public:
  explicit FrameRenameHost(MainFrame& frame) : frame_(frame) {
    for (int i = 0; i < 5; ++i) placement_.values[i] = frame_.PreviewState()[i];
  }

  wxWindow* Window() override { return &frame_; }
  VrnFileListViewABC* Candidates() override { return frame_.FileList(); }
  VrnDirList* Directories() override { return frame_.DirList(); }
  ModeNotebook* Notebook() override { return frame_.Notebook(); }
  RenamePanel* Panel() override { return frame_.Panel(); }
  bool FilterSelected() override {
    VrnFilterComboBox* box = frame_.FilterBox();
    // With no filter box, this counts as selected.
    return !box || box->GetSelection() != wxNOT_FOUND;
  }
  void SetStatus(int field, const wxString& text) override { frame_.ReportStatus(text, field); }
  void EnableCommand(int id, bool on) override {
    if (wxMenuBar* bar = frame_.GetMenuBar()) bar->Enable(id, on);
    // The tool is only enabled or disabled when the tool bar has been created.
    if (wxToolBar* tools = frame_.ToolBarIfCreated()) tools->EnableTool(id, on);
  }
  OptionBits& Bits() override { return frame_.Bits(); }
  OptionInts& Ints() override { return frame_.Ints(); }
  bool IsFirstRun() override { return frame_.IsFirstRun(); }
  PreviewPlacement& Placement() override {
    // The frame keeps the record that its settings save writes; ours follows it.
    for (int i = 0; i < 5; ++i) placement_.values[i] = frame_.PreviewState()[i];
    // Marks the copy as handed out, so StorePlacement writes any changes back to the frame.
    pending_ = true;
    return placement_;
  }
  bool ReadStoredPlacement(PreviewPlacement& placement) override {
    SettingsStore& store = frame_.Store();
    const bool wasOpen = store.IsOpen();
    if (!wasOpen) store.Load();
    // These defaults stay in place when the record is missing.
    std::int32_t values[5] = {0, -1, -1, -1, -1};
    std::uint32_t size = 0;
    // A record of another length is not ours to read: the defaults apply.
    const bool found = store.GetBlob(kWindowSection, u"_wnd_state_", values, sizeof values, &size) &&
                       size == sizeof values;
    // The store is released only when this call opened it.
    if (!wasOpen) store.Release();
    if (!found) return false;
    for (int i = 0; i < 5; ++i) placement.values[i] = values[i];
    return true;
  }
  std::u16string GeneralInterposer() override {
    const auto& list = frame_.GeneralInterposers();
    // The front entry is used, or an empty string when the history is empty.
    return list.empty() ? std::u16string() : list.front();
  }
  std::u16string SequentialInterposer() override {
    const auto& list = frame_.SequentialInterposers();
    return list.empty() ? std::u16string() : list.front();
  }
  int InterposerPosition() override { return frame_.InterposerPosition(); }
  void ColourPreview(DlgRenPreview& dialog) override {
    const colours::Scheme& scheme = frame_.ColourScheme();
    PreviewCheckList* list = dialog.List();
    if (!list) return;
    list->SetForegroundColour(prefpage::PaneColoursOf(scheme).text);
    list->SetSelectedTextColour(prefpage::SchemeColour(scheme[colours::kSelectedText]));
    list->SetGradientColours(prefpage::SchemeColour(scheme[colours::kGradientInitial]),
                             prefpage::SchemeColour(scheme[colours::kGradientFinal]));
  }

  // Copies the placement back into the frame after a command.
  void StorePlacement() {
    // Does nothing unless Placement was called since the last store, so a command that never asked
    // for the placement leaves the frame's values unchanged.
    if (!pending_) return;
    pending_ = false;
    for (int i = 0; i < 5; ++i) frame_.PreviewState()[i] = placement_.values[i];
  }

private:
  MainFrame& frame_;
  PreviewPlacement placement_;
  bool pending_ = false;
};

struct FrameRename {
  std::unique_ptr<FrameRenameHost> host;
  std::unique_ptr<RenameCommand> command;
};

// One per main window, dropped when the window is destroyed.
std::map<MainFrame*, FrameRename>& Registry() {
  static std::map<MainFrame*, FrameRename> registry;
  return registry;
}

// Same pattern as the file commands' registry: the host is made before the command that references
// it, and the entry is erased when the frame itself is destroyed.
FrameRename& EntryOf(MainFrame& frame) {
  auto& registry = Registry();
  auto it = registry.find(&frame);
  if (it != registry.end()) return it->second;
  FrameRename entry;
  entry.host = std::make_unique<FrameRenameHost>(frame);
  entry.command = std::make_unique<RenameCommand>(*entry.host);
  frame.Bind(wxEVT_DESTROY, [&frame](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == &frame) Registry().erase(&frame);
    event.Skip();
  });
  return registry.emplace(&frame, std::move(entry)).first->second;
}

}  // namespace

RenameCommand& FrameRenameCommand(MainFrame& frame) { return *EntryOf(frame).command; }

bool FrameHasUndo(MainFrame& frame) {
  auto& registry = Registry();
  auto it = registry.find(&frame);
  // Uses find instead of EntryOf, so asking never creates an entry. A frame that has not run a
  // rename command yet has no undo.
  return it != registry.end() && !it->second.command->Run().Undo().IsEmpty();
}

void RunFrameRenameCommand(MainFrame& frame, int id) {
  FrameRename& entry = EntryOf(frame);
  switch (id) {
    case cmd::PreviewResult:
      entry.command->OnRenameCommand();
      // Only the preview command writes the placement back; the undo commands leave it as it is.
      entry.host->StorePlacement();
      break;
    case cmd::UndoMultiple:
      entry.command->OnUndoMultiple();
      break;
    case cmd::UndoSingle:
      entry.command->OnUndoSingle();
      break;
    default:
      break;
  }
}
