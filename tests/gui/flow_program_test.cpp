// SPDX-License-Identifier: GPL-3.0-or-later
// The rename flow in the real main window: "&Preview Result" on the rename
// panel, the preview dialog, Rename Now, the status bar, the Undo commands in
// the menu, and the preview dialog's placement kept across runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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
#include "rename/PreviewRow.h"
#include "rename/RenameCommand.h"
#include "rename/RenameJournal.h"
#include "rename/RenameUi.h"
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
  void TearDown() override {
    if (frame_) Close();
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

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  std::vector<Shown> shown_;
  ScopedMessageFunction recorder_{[this](int style, std::u16string_view text, std::u16string_view, unsigned char*) {
    shown_.push_back({style, std::u16string(text)});
    return (style & msg::kYes) ? answer_ : msg::kOk;
  }};
  int answer_ = msg::kYes;  // to every question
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

// A text state file of 20,000 directory history lines: the window keeps the
// history's maximum and writes back no more than that. A FIFO planted as the
// text state file and a link to /dev/zero as the settings file are taken as
// no file: the window opens with its defaults instead of waiting forever.
TEST_F(FlowProgram, StateFilesCannotHangOrSwellTheStart) {
  const fs::path str = settings_.path() / "Tavirune.str";
  {
    std::u16string text = u"|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n";
    for (int i = 0; i < 20000; ++i) {
      const std::string n = std::to_string(i);
      text += u"C:\\gone\\d" + std::u16string(n.begin(), n.end()) + u"\r\n";
    }
    text += u"|\r\n|\r\n|\r\n|\r\n|\r\n";
    std::string bytes;
    for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    work_.MakeFile("state", bytes);
    fs::copy_file(work_.path() / "state", str);
  }
  Open();
  EXPECT_EQ(frame_->DirList()->History().Entries(HistoryDir::Backward).size(), 16u);
  Close();
  const std::string written = testenv::ReadFileBytes(str);
  std::size_t lines = 0;
  const std::string gone("\\\0g\0o\0n\0e\0", 10);  // "\gone" in UTF-16LE
  for (std::size_t at = 0; (at = written.find(gone, at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 16u);

  // Planted files. Should the start wait on the FIFO after all, a writer
  // opens it after a while so the test ends, and says so.
  fs::remove(str);
  ASSERT_EQ(mkfifo(str.c_str(), 0600), 0);
  const fs::path ini = settings_.path() / "Tavirune.ini";
  fs::remove(ini);
  fs::create_symlink("/dev/zero", ini);
  std::atomic<bool> opened{false}, rescued{false};
  std::thread rescuer([&] {
    for (int i = 0; i < 100 && !opened; ++i) usleep(50000);
    if (opened) return;
    rescued = true;
    const int fd = open(str.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  });
  Open();
  opened = true;
  rescuer.join();
  EXPECT_FALSE(rescued) << "the start waited on the FIFO";
  EXPECT_TRUE(frame_->DirList()->History().Entries(HistoryDir::Backward).empty());
  fs::remove(str);
  fs::remove(ini);
}

// A user of the core that says nothing, for renaming back outside the window.
struct QuietUi : RenameUi {
  int Message(MessageKind, int, std::u16string_view, std::u16string_view) override { return msg::kOk; }
  void SetStatus(int, std::u16string_view) override {}
  RenameControlValues ReadControls() override { return {}; }
};

// A batch run in the program goes into the journal the command line reads:
// undone from there (as tavirune-cli undo does), the window's own Undo
// Multiple then knows it is gone and renames nothing.
TEST_F(FlowProgram, ProgramBatchIsJournalled) {
  work_.MakeFile("a1.txt", "1");
  work_.MakeFile("a2.txt", "2");
  Open();
  GoTo(work_.path());
  frame_->Notebook()->SetTexts("a", "b");
  wxTEST_DIALOG(PressPreview(),
                wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }));
  ASSERT_EQ(Entries(work_.path()), (std::vector<std::string>{"b1.txt", "b2.txt"}));

  RenameJournal journal(RenameJournal::DefaultFolder());
  ASSERT_EQ(journal.Lock(false), RenameJournal::LockResult::Taken);
  UndoRecord record;
  ASSERT_EQ(journal.LoadUndo(record), RenameJournal::Source::Last);
  ASSERT_EQ(record.Count(), 2);
  QuietUi quiet;
  EXPECT_EQ(RenameBack(record, quiet, &journal), 2);
  journal.Unlock();
  EXPECT_EQ(Entries(work_.path()), (std::vector<std::string>{"a1.txt", "a2.txt"}));

  shown_.clear();
  frame_->RunCommand(cmd::UndoMultiple);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_NE(shown_[1].text.find(u"nothing has been renamed back"), std::u16string::npos);
  EXPECT_EQ(Entries(work_.path()), (std::vector<std::string>{"a1.txt", "a2.txt"}));
  EXPECT_FALSE(MenuEnabled(cmd::UndoMultiple));
}

// A batch cut off in an earlier run (the program or the machine stopped):
// the next start says how much of it was renamed and, answered yes, returns
// those entries to their old names; answered no, Undo Multiple still can.
TEST_F(FlowProgram, CutOffBatchIsOfferedAtStartUp) {
  for (int answer : {msg::kYes, msg::kNo}) {
    SCOPED_TRACE(answer);
    for (const char* n : {"a1.txt", "a2.txt", "a3.txt"}) work_.MakeFile(n, n);
    {
      RenameJournal journal(RenameJournal::DefaultFolder());
      PreviewRows rows;
      for (const char16_t* n : {u"a1.txt", u"a2.txt", u"a3.txt"}) {
        auto row = std::make_unique<PreviewRow>();
        row->oldName.Assign(n);
        std::u16string renamed(n);
        renamed[0] = u'b';
        row->newName.Assign(renamed);
        rows.AppendRow(std::move(row));
      }
      ASSERT_TRUE(journal.BeginBatch(host::PathToInternal(work_.path().string()), false, rows));
      fs::rename(work_.path() / "a1.txt", work_.path() / "b1.txt");
      fs::rename(work_.path() / "a2.txt", work_.path() / "b2.txt");
      // The process ends here.
    }
    answer_ = answer;
    shown_.clear();
    Open();
    wxTheApp->ProcessPendingEvents();
    ASSERT_GE(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find(u"2 of 3 entries were renamed"), std::u16string::npos);
    if (answer == msg::kYes) {
      ASSERT_EQ(shown_.size(), 2u);
      EXPECT_EQ(shown_[1].text, u"Undo successfully done for 2 of 2 name(s).");
      EXPECT_EQ(Entries(work_.path()), (std::vector<std::string>{"a1.txt", "a2.txt", "a3.txt"}));
      EXPECT_FALSE(MenuEnabled(cmd::UndoMultiple));
    } else {
      EXPECT_EQ(Entries(work_.path()), (std::vector<std::string>{"a3.txt", "b1.txt", "b2.txt"}));
      ASSERT_TRUE(MenuEnabled(cmd::UndoMultiple));
      answer_ = msg::kYes;
      frame_->RunCommand(cmd::UndoMultiple);
      EXPECT_EQ(Entries(work_.path()), (std::vector<std::string>{"a1.txt", "a2.txt", "a3.txt"}));
    }
    Close();
    // Settled either way: the next start asks nothing.
    shown_.clear();
    Open();
    wxTheApp->ProcessPendingEvents();
    for (const Shown& m : shown_) EXPECT_EQ(m.text.find(u"entries were renamed"), std::u16string::npos);
    Close();
    for (const auto& e : fs::directory_iterator(work_.path())) fs::remove(e.path());
  }
}

}  // namespace
