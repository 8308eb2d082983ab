// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: the file commands and disk operations over the window's parts.
#include "app/MainFrameFiles.h"

#include <map>
#include <memory>

#include <wx/menu.h>

#include "app/MainFrame.h"
#include "browse/ui/DiskOperations.h"
#include "browse/ui/FileCommandHost.h"
#include "browse/ui/FileCommands.h"
#include "browse/ui/VrnFileListView.h"

namespace {

// This is the settings section passed to GetText when reading the stored copy destination under
// the key "cpto".
constexpr int kGeneralSection = 2;

// Gives FileCommands and DiskOperations their view of the frame. Status text goes through
// ReportStatus, and commands go back through the frame's RunCommand.
class FrameFileHost : public FileCommandHost {
public:
  explicit FrameFileHost(MainFrame& frame) : frame_(frame) {}

  wxWindow* Window() override { return &frame_; }
  VrnFileListViewABC* Candidates() override { return frame_.FileList(); }
  VrnDirList* Directories() override { return frame_.DirList(); }
  void SetStatus(int field, const wxString& text) override { frame_.ReportStatus(text, field); }
  OptionBits& Bits() override { return frame_.Bits(); }
  OptionInts& Ints() override { return frame_.Ints(); }
  // Returns an empty label when there is no menu bar or when the id has no menu item.
  wxString CommandLabel(int id) override {
    const wxMenuBar* bar = frame_.GetMenuBar();
    const wxMenuItem* item = bar ? bar->FindItem(id) : nullptr;
    return item ? item->GetItemLabel() : wxString();
  }
  void RunCommand(int id) override { frame_.RunCommand(id); }
  std::u16string StoredCopyDestination() override {
    SettingsStore& store = frame_.Store();
    // The store is loaded and released only when it was closed on entry, so a store that some
    // caller already has open stays open.
    const bool wasOpen = store.IsOpen();
    if (!wasOpen) store.Load();
    std::u16string text;
    store.GetText(kGeneralSection, u"cpto", text);
    if (!wasOpen) store.Release();
    return text;
  }

private:
  MainFrame& frame_;
};

struct FrameFiles {
  std::unique_ptr<FrameFileHost> host;
  std::unique_ptr<FileCommands> commands;
  std::unique_ptr<DiskOperations> disk;
};

// One per main window, dropped when the window is destroyed.
std::map<MainFrame*, FrameFiles>& Registry() {
  static std::map<MainFrame*, FrameFiles> registry;
  return registry;
}

// Creates the entry on first use. The host is made first because the commands and disk objects
// take a reference to it. Because the entry holds unique_ptrs, moving it into the map does not
// move the host, so those references stay valid.
FrameFiles& EntryOf(MainFrame& frame) {
  auto& registry = Registry();
  auto it = registry.find(&frame);
  if (it != registry.end()) return it->second;
  FrameFiles entry;
  entry.host = std::make_unique<FrameFileHost>(frame);
  entry.commands = std::make_unique<FileCommands>(*entry.host);
  entry.disk = std::make_unique<DiskOperations>(*entry.host);
  frame.Bind(wxEVT_DESTROY, [&frame](wxWindowDestroyEvent& event) {
    // Only the frame's own destruction drops the entry; Skip lets the frame's other destroy
    // handling run.
    if (event.GetEventObject() == &frame) Registry().erase(&frame);
    event.Skip();
  });
  return registry.emplace(&frame, std::move(entry)).first->second;
}

}  // namespace

FileCommandHost& FrameFileCommandHost(MainFrame& frame) { return *EntryOf(frame).host; }
FileCommands& FrameFileCommands(MainFrame& frame) { return *EntryOf(frame).commands; }
DiskOperations& FrameDiskOperations(MainFrame& frame) { return *EntryOf(frame).disk; }

void RunFrameFileCommand(MainFrame& frame, int id) {
  FrameFiles& entry = EntryOf(frame);
  // A file command that reports the id as not its own hands it on to the disk operations.
  if (!entry.commands->Run(id)) entry.disk->Run(id);
}
