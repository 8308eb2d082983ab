// The rename flow in the real main window: "&Preview Result" on the rename
// panel, the preview dialog, Rename Now, the status bar, the Undo commands in
// the menu, and the preview dialog's placement kept across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/testing.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "foundation/Message.h"
#include "foundation/SettingsStore.h"
#include "host/Paths.h"
#include "prefs/CommandTable.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/PreviewRow.h"
#include "rename/ui/RenamePanel.h"
#include "support/PreviewExpect.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

struct Shown {
  int style;
  std::u16string text;
};

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FlowProgram : public testing::Test {
protected:
  void SetUp() override { setenv("TAVIRUNE_SETTINGS_DIR", settings_.path().c_str(), 1); }
  void TearDown() override {
    if (frame_) Close();
    unsetenv("TAVIRUNE_SETTINGS_DIR");
  }
  MainFrame* Open() {
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Show(true);
    return frame_;
  }
  void Close() {
    frame_->Close(true);
    frame_ = nullptr;
    wxTheApp->ProcessPendingEvents();
  }
  void GoTo(const fs::path& dir) {
    const std::u16string target = host::PathToInternal(dir.string());
    // False also when the window is there already.
    if (!frame_->DirList()->SetDirectoryW(target, true)) {
      ASSERT_TRUE(host::SamePath(frame_->DirList()->GetCurrentDirW(), target));
    }
    ASSERT_TRUE(host::SamePath(frame_->FileList()->GetCurrentDirW(), target));
  }
  // Presses "&Preview Result" on the rename panel.
  void PressPreview() {
    wxButton* button = frame_->Panel()->PreviewButton();
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
  }
  bool MenuEnabled(int id) const { return frame_->GetMenuBar()->IsEnabled(id); }
  wxString Status(int field) const {
    wxStatusBar* bar = frame_->GetStatusBar();
    return bar ? bar->GetStatusText(field) : wxString("(no status bar)");
  }

  testenv::TempDir settings_;
  testenv::TempDir work_;
  std::vector<Shown> shown_;
  ScopedMessageFunction recorder_{[this](int style, std::u16string_view text, std::u16string_view, unsigned char*) {
    shown_.push_back({style, std::u16string(text)});
    return (style & msg::kYes) ? msg::kYes : msg::kOk;
  }};
  MainFrame* frame_ = nullptr;
};

TEST_F(FlowProgram, PreviewUncheckRenameNowThenUndoMultiple) {
  std::vector<std::string> before;
  for (int i = 1; i <= 12; ++i) {
    before.push_back("shot" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png");
    work_.MakeFile(before.back(), "x");
  }
  std::sort(before.begin(), before.end());
  Open();
  GoTo(work_.path());
  ASSERT_EQ(frame_->FileList()->Count(), 12);
  frame_->Notebook()->SetTexts("shot", "img");

  bool shown = false;
  wxTEST_DIALOG(PressPreview(), wxExpectModal<DlgRenPreview>([&](DlgRenPreview* dlg) {
                  shown = true;
                  EXPECT_EQ(dlg->GetParent(), frame_);
                  EXPECT_EQ(dlg->RowCount(), 12);
                  dlg->List()->Check(0, false);
                  dlg->List()->Check(11, false);
                  EXPECT_EQ(dlg->StatusLabel()->GetLabel(), "10 item(s) will be renamed.");
                  return DlgRenPreview::kRenameNow;
                }));
  ASSERT_TRUE(shown);
  std::vector<std::string> expected = {"shot01.png", "shot12.png"};
  for (int i = 2; i <= 11; ++i) expected.push_back("img" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(work_.path()), expected);
  EXPECT_TRUE(MenuEnabled(cmd::UndoMultiple));
  if (frame_->GetStatusBar()) {
    EXPECT_EQ(Status(1), "Rename performed.");
    EXPECT_EQ(Status(2), "Renamed 10 item(s).");
  }
  EXPECT_GE(frame_->FileList()->FindByName(u"img05.png"), 0);
  EXPECT_EQ(frame_->Notebook()->History(true).at(0), u"shot");

  shown_.clear();
  frame_->RunCommand(cmd::UndoMultiple);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].text, u"Undo successfully done for 10 of 10 name(s).");
  EXPECT_EQ(Entries(work_.path()), before);
  EXPECT_FALSE(MenuEnabled(cmd::UndoMultiple));

  frame_->RunCommand(cmd::UndoSingle);
  EXPECT_FALSE(MenuEnabled(cmd::UndoSingle));
}

TEST_F(FlowProgram, PreviewPlacementIsKeptAndReadBackInTheNextRun) {
  work_.MakeFile("aa.txt", "x");
  Open();
  GoTo(work_.path());
  frame_->Notebook()->SetTexts("a", "b");
  wxSize firstSize;
  wxTEST_DIALOG(PressPreview(), wxExpectModal<DlgRenPreview>([&](DlgRenPreview* dlg) {
                  firstSize = dlg->GetSize();
                  dlg->SetSize(wxSize(firstSize.x + 40, 300));
                  return DlgRenPreview::kCancel;
                }));
  EXPECT_EQ(Entries(work_.path()), (std::vector<std::string>{"aa.txt"}));
  if (frame_->GetStatusBar()) {
    EXPECT_EQ(Status(2), "Rename operation canceled.");
  }
  // Closed without entering the modal loop, the dialog leaves the size it had.
  const std::int32_t* state = frame_->PreviewState();
  EXPECT_EQ(state[0] & 0xFF, 0);
  EXPECT_EQ(state[3], firstSize.x + 40);
  EXPECT_EQ(state[4], 300);
  Close();

  SettingsStore store;
  store.SetFilePath(host::PathToInternal((settings_.path() / "Tavirune.ini").string()));
  ASSERT_TRUE(store.Load());
  std::int32_t record[5] = {};
  ASSERT_TRUE(store.GetBlob(1, u"_wnd_state_", record, sizeof record));
  EXPECT_EQ(record[3], firstSize.x + 40);
  EXPECT_EQ(record[4], 300);

  // The next run is not a first run: the stored record places the dialog.
  Open();
  ASSERT_FALSE(frame_->IsFirstRun());
  GoTo(work_.path());
  frame_->Notebook()->SetTexts("a", "b");
  wxSize secondSize;
  wxTEST_DIALOG(PressPreview(), wxExpectModal<DlgRenPreview>([&](DlgRenPreview* dlg) {
                  secondSize = dlg->GetSize();
                  return DlgRenPreview::kCancel;
                }));
  EXPECT_EQ(secondSize, wxSize(firstSize.x + 40, 300));
}

}  // namespace
