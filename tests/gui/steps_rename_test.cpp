// SPDX-License-Identifier: GPL-3.0-or-later
// The long steps of the rename command on a folder of 20,000 files, each
// entry slowed down (TAVIRUNE_SLOW_STEPS) so that the folder behaves as a
// huge one: the progress window comes up for the preview, Rename Now and
// Undo Multiple with the count done of the count in all; a real click on its
// Cancel button or the real Escape key stops each; the disk, the undo record
// and the journal agree afterwards, and undo returns every name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/StepProgress.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "host/Paths.h"
#include "rename/RenameJournal.h"
#include "rename/RenameRun.h"
#include "rename/UndoRecord.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenameCommand.h"
#include "rename/ui/RenamePanel.h"
#include "support/MessageRecorder.h"
#include "support/PreviewExpect.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 20000;

// The parts the rename command works with, in a window of their own.
class Harness : public RenameHost {
public:
  Harness() {
    ints_.ApplyDefaults();
    frame_ = new wxFrame(nullptr, wxID_ANY, "rename", wxPoint(20, 20), wxSize(900, 640));
    auto* menu = new wxMenu;
    menu->Append(renamecmd::kUndoMultiple, "Undo &Multiple...");
    auto* bar = new wxMenuBar;
    bar->Append(menu, "&Commands");
    frame_->SetMenuBar(bar);
    frame_->CreateStatusBar(4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    dirs_ = new VrnDirList;
    dirs_->Create(frame_, 0, 0, u"", u"");
    files_ = new VrnFileListView;
    files_->Create(frame_, 0, 0);
    dirs_->LinkFileList(files_);
    files_->LinkDirList(dirs_);
    left->Add(dirs_, 1, wxEXPAND);
    left->Add(files_, 2, wxEXPAND);
    row->Add(left, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    book_ = new ModeNotebook(frame_, ints_, false);
    book_->SetMinSize(wxSize(400, 126));
    right->Add(book_, 0, wxEXPAND);
    panel_ = new RenamePanel(frame_, false);
    right->Add(panel_, 0, wxEXPAND);
    row->Add(right, 0, wxEXPAND);
    frame_->SetSizer(row);
    book_->Start(panel_, false);
    frame_->Show();
    frame_->Layout();
    command_ = std::make_unique<RenameCommand>(*this);
  }
  ~Harness() override {
    command_.reset();
    book_->Stop();
    frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }

  wxWindow* Window() override { return frame_; }
  VrnFileListViewABC* Candidates() override { return files_; }
  VrnDirList* Directories() override { return dirs_; }
  ModeNotebook* Notebook() override { return book_; }
  RenamePanel* Panel() override { return panel_; }
  bool FilterSelected() override { return true; }
  void SetStatus(int field, const wxString& text) override { frame_->SetStatusText(text, field); }
  void EnableCommand(int, bool) override {}
  OptionBits& Bits() override { return bits_; }
  OptionInts& Ints() override { return ints_; }
  bool IsFirstRun() override { return false; }
  PreviewPlacement& Placement() override { return placement_; }

  void GoTo(const fs::path& dir) { ASSERT_TRUE(dirs_->SetDirectoryW(host::PathToInternal(dir.string()), true)); }
  wxString Status(int field) const { return frame_->GetStatusBar()->GetStatusText(field); }
  RenameCommand& Command() { return *command_; }
  const UndoRecord& Undo() { return command_->Run().Undo(); }
  ModeNotebook* Book() { return book_; }

private:
  OptionBits bits_;
  OptionInts ints_;
  PreviewPlacement placement_;
  wxFrame* frame_ = nullptr;
  VrnDirList* dirs_ = nullptr;
  VrnFileListView* files_ = nullptr;
  ModeNotebook* book_ = nullptr;
  RenamePanel* panel_ = nullptr;
  std::unique_ptr<RenameCommand> command_;
};

// "12,345 of 20,000" (separators as the locale has them): the two numbers.
std::pair<long, long> ParseCount(const wxString& text) {
  long numbers[2] = {-1, -1};
  int at = -1;
  bool inNumber = false;
  for (wxUniChar c : text) {
    if (c >= '0' && c <= '9') {
      if (!inNumber && ++at > 1) break;
      inNumber = true;
      numbers[at] = (numbers[at] < 0 ? 0 : numbers[at]) * 10 + (c.GetValue() - '0');
    } else if (c != ',' && c != '.' && c != ' ' && c != 0xA0 && c != 0x202F) {
      inNumber = false;
    }
  }
  return {numbers[0], numbers[1]};
}

// Looks at the progress window while a step runs (the step lets timers run
// between its slices), as a user watching it: what it shows, and once the
// phase `phase` has done `after` entries, acts on it as the user would.
class StepWatcher : public wxTimer {
public:
  StepWatcher(wxString phase, long after, std::function<void(StepProgress&)> act)
      : phase_(std::move(phase)), after_(after), act_(std::move(act)) {
    Start(10);
  }
  void Notify() override {
    StepProgress* step = StepProgress::Current();
    if (!step || !step->Window() || !step->Window()->IsShownOnScreen()) return;
    const wxString phase = step->PhaseText()->GetLabel();
    phases.insert(phase);
    const auto [done, total] = ParseCount(step->CountText()->GetLabel());
    if (phase == phase_ && total > 0) {
      largestTotal = std::max(largestTotal, total);
      if (done >= 0) counts.push_back(done);
    }
    if (acted || phase != phase_ || done < after_) return;
    acted = true;
    actedAt = done;
    act_(*step);
  }

  std::set<wxString> phases;
  std::vector<long> counts;  // the counts done shown in the phase watched, in order
  long largestTotal = -1;
  bool acted = false;
  long actedAt = -1;

private:
  wxString phase_;
  long after_;
  std::function<void(StepProgress&)> act_;
};

// A real click on the progress window's Cancel button.
void ClickCancel(StepProgress& step) {
  wxUIActionSimulator sim;
  const wxRect button = step.CancelButton()->GetScreenRect();
  sim.MouseMove(button.x + button.width / 2, button.y + button.height / 2);
  sim.MouseClick();
}

// The real Escape key, with the pointer over the progress window.
void PressEscape(StepProgress& step) {
  wxUIActionSimulator sim;
  const wxRect window = step.Window()->GetScreenRect();
  sim.MouseMove(window.x + window.width / 2, window.y + window.height / 4);
  sim.Char(WXK_ESCAPE);
}

std::string Name(const char* stem, int i) {
  std::string digits = std::to_string(i);
  return stem + std::string(5 - digits.size(), '0') + digits + ".txt";
}

class StepsRename : public testing::Test {
protected:
  void SetUp() override {
    // Yielding needs an active loop; the tests run outside the main loop.
    wxEventLoopBase::SetActive(&loop_);
    for (int i = 1; i <= kFiles; ++i) {
      const fs::path path = dir_.path() / Name("f", i);
      FILE* file = std::fopen(path.c_str(), "w");
      ASSERT_NE(file, nullptr);
      std::fclose(file);
    }
    h_ = std::make_unique<Harness>();
    h_->GoTo(dir_.path());
    h_->Book()->SetTexts("f", "g");
    // The listing above at its own speed; the steps of the tests slowed.
    setenv("TAVIRUNE_SLOW_STEPS", "60", 1);
  }
  void TearDown() override {
    h_.reset();
    unsetenv("TAVIRUNE_SLOW_STEPS");
    wxEventLoopBase::SetActive(nullptr);
  }

  // How many files have the new stem "g".
  long Renamed() const {
    long n = 0;
    for (const auto& e : fs::directory_iterator(dir_.path())) n += e.path().filename().string()[0] == 'g';
    return n;
  }
  // The journal as another process reads it: the number of entries still to
  // undo, and that they are exactly those of the program's undo record.
  void ExpectJournalAgrees(long expected) {
    UndoRecord journalled;
    RenameJournal(RenameJournal::DefaultFolder()).LoadUndo(journalled);
    const UndoRecord& record = h_->Undo();
    EXPECT_EQ(journalled.Count(), expected);
    ASSERT_EQ(record.Count(), journalled.Count());
    for (std::int64_t i = 0; i < record.Count(); ++i) {
      ASSERT_EQ(record.OldName(i), journalled.OldName(i)) << i;
      ASSERT_EQ(record.NewName(i), journalled.NewName(i)) << i;
      // Each entry still to undo carries its new name on the disk.
      ASSERT_TRUE(fs::exists(dir_.path() / ToUtf8(record.NewName(i)))) << ToUtf8(record.NewName(i));
    }
  }

  wxGUIEventLoop loop_;
  testenv::TempDir dir_;
  testenv::MessageRecorder messages_{msg::kYes};
  std::unique_ptr<Harness> h_;
};

TEST_F(StepsRename, CancelInThePreviewShowsNoPreview) {
  StepWatcher watcher("Computing the new names", kFiles / 4, ClickCancel);
  wxTEST_DIALOG(h_->Command().OnRenameCommand(), wxExpectModal<DlgRenPreview>([](DlgRenPreview*) {
                                                   ADD_FAILURE() << "a cancelled preview was shown";
                                                   return DlgRenPreview::kCancel;
                                                 }).Optional());
  watcher.Stop();
  ASSERT_TRUE(watcher.acted) << "the progress window of the preview never showed";
  EXPECT_EQ(watcher.largestTotal, kFiles);
  ASSERT_GE(watcher.counts.size(), 2u);
  EXPECT_TRUE(std::is_sorted(watcher.counts.begin(), watcher.counts.end()));
  EXPECT_LT(watcher.counts.front(), watcher.counts.back()) << "the count stood still";
  EXPECT_EQ(h_->Status(2), "Rename operation canceled.");
  EXPECT_EQ(h_->Status(1), "Rename not performed.");
  EXPECT_EQ(Renamed(), 0);
  EXPECT_EQ(StepProgress::Current(), nullptr);
}

TEST_F(StepsRename, CancelledRenameAndUndoLeaveTheRestUndoable) {
  // Rename Now, stopped with Escape after a quarter of the entries.
  StepWatcher renaming("Renaming", kFiles / 4, PressEscape);
  wxTEST_DIALOG(h_->Command().OnRenameCommand(),
                wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }));
  renaming.Stop();
  ASSERT_TRUE(renaming.acted) << "the progress window of Rename Now never showed";
  EXPECT_TRUE(renaming.phases.count("Computing the new names")) << "the preview showed no progress";
  EXPECT_EQ(renaming.largestTotal, kFiles);
  const long renamed = Renamed();
  EXPECT_GE(renamed, renaming.actedAt);
  EXPECT_LT(renamed, kFiles) << "Escape did not stop the renaming";
  EXPECT_EQ(h_->Undo().Count(), renamed);
  ExpectJournalAgrees(renamed);
  EXPECT_EQ(h_->Status(2), wxString::Format("Cancelled after renaming %ld item(s).", renamed));
  // Also told where the status bar is hidden (as it is by default).
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text, u"Renaming cancelled after " + FromUtf8(std::to_string(renamed)) + u" of " +
                                             FromUtf8(std::to_string(kFiles)) +
                                             u" item(s); Undo Multiple returns them to their old names.");

  // Undo Multiple, stopped with a click on Cancel half way.
  messages_.shown.clear();
  StepWatcher undoing("Returning the names", renamed / 2, ClickCancel);
  h_->Command().OnUndoMultiple();
  undoing.Stop();
  ASSERT_TRUE(undoing.acted) << "the progress window of Undo Multiple never showed";
  EXPECT_EQ(undoing.largestTotal, renamed);
  const long left = Renamed();
  EXPECT_GT(left, 0) << "Cancel did not stop the undo";
  EXPECT_LE(left, renamed - undoing.actedAt);
  ExpectJournalAgrees(left);
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text, u"Undo cancelled after " + FromUtf8(std::to_string(renamed - left)) +
                                             u" of " + FromUtf8(std::to_string(renamed)) +
                                             u" name(s); Undo Multiple returns the other " +
                                             FromUtf8(std::to_string(left)) + u" later.");

  // A second Undo Multiple returns the rest.
  h_->Command().OnUndoMultiple();
  EXPECT_EQ(Renamed(), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), kFiles);
  EXPECT_TRUE(h_->Undo().IsEmpty());
  ExpectJournalAgrees(0);
}

}  // namespace
