// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a user meets it while browsing: status texts of the
// history buttons, the path label and the path box, the directory list's
// scroll position, Name Length after a rename, a refused filter, the undo
// confirmation's names and the menu labels after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/combo.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "browse/ui/VrnFilterComboBox.h"
#include "controls/StepProgress.h"
#include "controls/WxText.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "prefs/CommandTable.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenamePanel.h"
#include "support/MessageRecorder.h"
#include "support/PreviewExpect.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"

namespace fs = std::filesystem;

namespace {

std::u16string Internal(const fs::path& p) { return host::PathToInternal(p.string()); }

class BrowsingTest : public testing::Test {
protected:
  void SetUp() override {
    wxEventLoopBase::SetActive(&loop_);
  }
  void TearDown() override {
    if (frame_) Close();
    wxEventLoopBase::SetActive(nullptr);
  }

  // Starts the program's window in dir, with the candidates tool row shown.
  MainFrame* Open(const fs::path& dir, bool toolRow = false) {
    WriteStartDirectory(dir);
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Move(0, 0);
    frame_->Show(true);
    if (toolRow) frame_->RunCommand(cmd::ViewCandidatesToolbar);
    if (!frame_->GetStatusBar()) frame_->RunCommand(cmd::ViewStatusBar);
    Pump();
    return frame_;
  }
  void Close() {
    frame_->Close(true);
    frame_ = nullptr;
    wxTheApp->ProcessPendingEvents();
  }
  // The first line of the text state file is the start directory.
  void WriteStartDirectory(const fs::path& dir) const {
    if (fs::exists(settings_.path() / "Tavirune.str")) {
      // Keep the rest of a file an earlier run wrote: replace its first group only.
      std::string bytes = testenv::ReadFileBytes(settings_.path() / "Tavirune.str");
      const std::string bar("|\0\r\0\n\0", 6);
      bytes = bytes.substr(bytes.find(bar));
      std::string line;
      for (char16_t c : Internal(dir) + u"\r\n") {
        line += static_cast<char>(c & 0xFF);
        line += static_cast<char>(c >> 8);
      }
      settings_.MakeFile("Tavirune.str", line + bytes);
      return;
    }
    std::string bytes;
    for (char16_t c : Internal(dir) + u"\r\n") {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
    settings_.MakeFile("Tavirune.str", bytes);
  }
  // Lets the toolkit deliver what the simulated user did.
  void Pump(int ms = 150) {
    wxStopWatch watch;
    do {
      wxYield();
      wxMilliSleep(5);
    } while (watch.Time() < ms);
  }
  void Click(wxWindow* w) {
    ASSERT_TRUE(w && w->IsShownOnScreen());
    wxUIActionSimulator sim;
    sim.MouseMove(w->GetScreenRect().GetPosition() + w->GetSize() / 2);
    Pump(50);
    sim.MouseClick();
    Pump();
  }
  void PressKey(wxWindow* w, int key, int modifiers = wxMOD_NONE) {
    w->SetFocus();
    Pump(50);
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    Pump();
  }
  wxString Status() const { return frame_->GetStatusBar()->GetStatusText(1); }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  wxGUIEventLoop loop_;
  MainFrame* frame_ = nullptr;
};

// ---- The drive selector leaves the menu keys to the menus ----

TEST_F(BrowsingTest, AfterTheDriveListIsClosedWithEscapeTheMenuKeysOpenTheirMenus) {
  Open(work_.MakeDir("start"));
  auto* drives = dynamic_cast<wxComboCtrl*>(wxWindow::FindWindowById(11331, frame_));
  ASSERT_NE(drives, nullptr);
  wxMenuBar* bar = frame_->GetMenuBar();
  wxMenu* opened = nullptr;
  frame_->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
    if (!opened) opened = event.GetMenu();
    event.Skip();
  });
  const struct {
    char key;
    const char* menu;
  } rows[] = {{'F', "File"}, {'V', "View"}, {'H', "Help"}};
  wxUIActionSimulator sim;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.menu);
    const int index = bar->FindMenu(row.menu);
    ASSERT_NE(index, wxNOT_FOUND);
    const wxString drive = drives->GetValue();
    Click(drives);
    ASSERT_TRUE(testenv::RunUntil([&] { return drives->IsPopupShown(); }, 3000));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(testenv::RunUntil([&] { return !drives->IsPopupShown(); }, 3000));
    Pump();
    opened = nullptr;
    sim.Char(row.key, wxMOD_ALT);
    EXPECT_TRUE(testenv::RunUntil([&] { return opened != nullptr; }, 3000));
    EXPECT_EQ(opened, bar->GetMenu(index));
    // The menu closes again; the letter picked no drive.
    sim.Char(WXK_ESCAPE);
    Pump();
    EXPECT_EQ(drives->GetValue(), drive);
  }
}

// ---- Back, Forward, the two history menus and Parent tell the status bar ----

TEST_F(BrowsingTest, HistoryButtonsAndParentPutTheirTextsInStatusField1) {
  const fs::path dir = work_.MakeDir("start");
  struct Row {
    int button;
    const char* status;
    bool atRoot;  // Parent needs the drive row selected
  };
  const Row rows[] = {
      {frameids::kBackButton, "No more backward directory history!", false},
      {frameids::kForwardButton, "No more forward directory history!", false},
      {frameids::kBackMenuButton, "No more backward directory history!", false},
      {frameids::kForwardMenuButton, "No more forward directory history!", false},
      {frameids::kParentButton, "Reached the root [/].", true},
  };
  Open(dir, true);
  for (const Row& row : rows) {
    testenv::MessageRecorder recorder;
    frame_->SetStatusText("Ready!", 1);
    if (row.atRoot) frame_->DirList()->SetSelection(0);
    Click(frame_->FindWindow(row.button));
    EXPECT_EQ(Status(), row.status) << row.button;
    if (row.atRoot) {
      ASSERT_EQ(recorder.shown.size(), 1u);
      EXPECT_EQ(recorder.shown[0].text, u"Reached the root [/].");
      EXPECT_EQ(recorder.shown[0].caption, u"Parent Directory");
    } else {
      EXPECT_TRUE(recorder.shown.empty()) << row.button;
    }
  }
  // With somewhere to go, Back goes there and says nothing of an end.
  testenv::MessageRecorder recorder;
  frame_->DirList()->SetDirectoryW(Internal(work_.path()), true);
  frame_->SetStatusText("Ready!", 1);
  Click(frame_->FindWindow(frameids::kBackButton));
  EXPECT_TRUE(host::SamePath(frame_->DirList()->GetCurrentDirW(), Internal(dir)));
  EXPECT_EQ(Status(), "Ready!");
}

// ---- The loading window of a large folder ----

// Watches paint events while a large folder is listed.
class PaintWatch : public wxEventFilter {
public:
  explicit PaintWatch(MainFrame* frame) : frame_(frame) { wxEvtHandler::AddFilter(this); }
  ~PaintWatch() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_PAINT) return Event_Skip;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    const StepProgress* step = StepProgress::Current();
    if (window && step && step->Window() && wxGetTopLevelParent(window) == step->Window()) {
      if (loadingPaints++ == 0) {
        rowsAtFirstLoadingPaint = frame_->FileList()->Count();
        loadingRect = window->GetScreenRect();
        // Something in the main window needs drawing while the folder is read.
        frame_->Panel()->Refresh();
      }
    } else if (loadingPaints > 0 && window && wxGetTopLevelParent(window) == frame_) {
      ++framePaintsMeanwhile;
    }
    return Event_Skip;
  }
  int loadingPaints = 0;
  std::int64_t rowsAtFirstLoadingPaint = -1;
  int framePaintsMeanwhile = 0;
  wxRect loadingRect;

private:
  MainFrame* frame_;
};

TEST_F(BrowsingTest, LoadingWindowShowsWhileALargeFolderIsReadAndTheMainWindowStaysPainted) {
  const fs::path big = work_.MakeDir("big");
  for (int i = 0; i < 3000; ++i) work_.MakeFile("big/entry " + std::to_string(i) + ".txt");
  Open(work_.path());
  // A window smaller than three fifths of the screen, away from its centre.
  frame_->SetSize(wxRect(30, 40, 640, 560));
  testenv::RunUntil([this] { return frame_->GetScreenRect() == wxRect(30, 40, 640, 560); }, 2000);
  PaintWatch watch(frame_);
  // Each entry takes a while: the folder reads as a large one would.
  setenv("TAVIRUNE_SLOW_STEPS", "300", 1);
  const bool opened = frame_->DirList()->SetDirectoryW(Internal(big), true);
  unsetenv("TAVIRUNE_SLOW_STEPS");
  ASSERT_TRUE(opened);
  EXPECT_EQ(frame_->FileList()->Count(), 3000);
  EXPECT_TRUE(frame_->FileList()->LastReloadShowedProgress());
  ASSERT_GT(watch.loadingPaints, 0) << "the loading window never showed";
  // It is up while the folder is still being read, before any row is listed.
  EXPECT_EQ(watch.rowsAtFirstLoadingPaint, 0);
  EXPECT_GT(watch.framePaintsMeanwhile, 0) << "the main window was not drawn while the folder was read";
  // Within the main window, across its middle.
  const wxRect f = frame_->GetScreenRect(), l = watch.loadingRect;
  EXPECT_TRUE(f.Contains(l)) << l.x << "," << l.y << " " << l.width << "x" << l.height;
  EXPECT_NEAR(l.x + l.width / 2, f.x + f.width / 2, 2);
}

// ---- The path label ----

TEST_F(BrowsingTest, PathLabelShowsTheDirectoryOnOneLineAndShortensIt) {
  const fs::path deep = work_.MakeDir("first level/second level/third level/fourth level/fifth");
  Open(work_.path());
  wxStaticText* label = frame_->PathLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->IsShownOnScreen());
  // Above the directory list, as wide as the panel.
  EXPECT_LT(label->GetScreenRect().GetBottom(), frame_->DirList()->GetScreenRect().GetTop());
  // The host path, as this desktop writes it.
  EXPECT_EQ(label->GetLabel(), wxString::FromUTF8(work_.path().string()));

  frame_->DirList()->SetDirectoryW(Internal(deep), true);
  const wxString deepLabel = label->GetLabel();
  EXPECT_TRUE(deepLabel == wxString::FromUTF8(deep.string()) ||
              (deepLabel.StartsWith("/.../") && deepLabel.EndsWith("/fourth level/fifth")))
      << deepLabel;
  // A narrow window keeps the root, the marker and the last components.
  frame_->SetSize(640, 480);
  frame_->SendSizeEvent();
  Pump();
  const wxString narrow = label->GetLabel();
  EXPECT_TRUE(narrow.StartsWith("/.../")) << narrow;
  EXPECT_TRUE(narrow.EndsWith("/fifth")) << narrow;
  EXPECT_LE(label->GetTextExtent(narrow).GetWidth(), label->GetClientSize().GetWidth());
  EXPECT_EQ(label->GetSize().GetHeight(), label->GetBestSize().GetHeight());  // one line, however long the path
}

// ---- The directory list opens with the current row and its ancestors in view ----

TEST_F(BrowsingTest, DirectoryListOpensWithTheCurrentRowAndTheRowsAboveItVisible) {
  fs::path deep = work_.path();
  for (int i = 0; i < 4; ++i) deep /= "level" + std::to_string(i);
  fs::create_directories(deep);
  for (int i = 0; i < 60; ++i) fs::create_directory(deep / ("sub" + std::to_string(100 + i)));
  Open(deep);
  VrnDirList* list = frame_->DirList();
  const int current = list->CurrentItem();
  ASSERT_GT(current, 3);
  Pump();
  EXPECT_EQ(list->GetVisibleRowsBegin(), 0u);
  EXPECT_TRUE(list->IsRowVisible(static_cast<size_t>(current)));
  EXPECT_EQ(list->GetSelection(), current);
}

// ---- Name Length after a rename ----

TEST_F(BrowsingTest, NameLengthFollowsTheSelectionAfterARenameRelistsTheCandidates) {
  work_.MakeFile("ab.txt", "x");
  work_.MakeFile("zz.txt", "x");
  Open(work_.path());
  VrnFileListView* list = frame_->FileList();
  ASSERT_EQ(list->GetNameAt(0), u"ab.txt");
  list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  Pump();
  EXPECT_EQ(frame_->Panel()->NameLengthText(), "6");

  testenv::MessageRecorder recorder;
  frame_->Notebook()->SetTexts("ab", "abcdef");
  wxTEST_DIALOG(frame_->RunCommand(cmd::PreviewResult),
                wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }));
  Pump();
  ASSERT_TRUE(fs::exists(work_.path() / "abcdef.txt"));
  // The renamed entry is still the selected one, and its length is shown.
  const long selected = list->NextSelected(-1);
  ASSERT_GE(selected, 0);
  EXPECT_EQ(list->GetNameAt(selected), u"abcdef.txt");
  EXPECT_EQ(frame_->Panel()->NameLengthText(), "10");
}

// ---- Enter in the path box ----

TEST_F(BrowsingTest, EnterOnTheUnchangedPathOfAnUndecodableNameDoesNothing) {
  const fs::path odd = work_.path() / "bad\xFF name";
  fs::create_directory(odd);
  Open(odd);
  frame_->RunCommand(cmd::ViewDirInput);
  wxTextCtrl* box = frame_->DirInput();
  ASSERT_TRUE(box->IsShownOnScreen());
  EXPECT_NE(box->GetValue().Find(wxUniChar(0xFFFD)), wxNOT_FOUND);  // the byte shows as a replacement mark
  testenv::MessageRecorder recorder;
  PressKey(box, WXK_RETURN);
  EXPECT_TRUE(recorder.shown.empty()) << (recorder.shown.empty() ? "" : host::Utf16ToUtf8(recorder.shown[0].text));
  EXPECT_TRUE(host::SamePath(frame_->DirList()->GetCurrentDirW(), Internal(odd)));

  // A typed path still goes where it says.
  box->SetValue(ToWx(Internal(work_.path())));
  PressKey(box, WXK_RETURN);
  EXPECT_TRUE(recorder.shown.empty());
  EXPECT_TRUE(host::SamePath(frame_->DirList()->GetCurrentDirW(), Internal(work_.path())));
}

// ---- A filter refused for its length ----

TEST_F(BrowsingTest, AFilterRefusedForItsLengthLeavesTheBoxShowingTheFilterInForce) {
  work_.MakeFile("a.txt", "x");
  work_.MakeFile("b.png", "x");
  Open(work_.path());
  VrnFilterComboBox* box = frame_->FilterBox();
  std::u16string tooLong(2049, u'x');
  box->FillFilters({u"*", u"txt", tooLong});
  box->SetSelection(1);
  box->ApplyFilter(1, true);
  ASSERT_EQ(frame_->FileList()->Count(), 1);

  testenv::MessageRecorder recorder;
  // The user steps down to the next filter with the keyboard.
  PressKey(box, WXK_DOWN);
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].text, u"Error applying filters: Too many extensions!");
  EXPECT_EQ(recorder.shown[0].caption, u"Change Filter");
  EXPECT_EQ(box->GetSelection(), 1);
  EXPECT_EQ(box->GetValue(), "txt");
  EXPECT_EQ(frame_->FileList()->Count(), 1);
  EXPECT_EQ(frame_->FileList()->PatternList(), u"*.txt");
}

// ---- Undo Multiple names the entries as the host shows them ----

TEST_F(BrowsingTest, UndoConfirmationShowsNamesAsTheHostShowsThem) {
  work_.MakeFile("a:b.txt", "x");
  Open(work_.path());
  testenv::MessageRecorder recorder(msg::kNo);
  frame_->Notebook()->SetTexts("b", "q");
  wxTEST_DIALOG(frame_->RunCommand(cmd::PreviewResult),
                wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }));
  ASSERT_TRUE(fs::exists(work_.path() / "a:q.txt"));
  frame_->RunCommand(cmd::UndoMultiple);
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].text,
            u"1 names will be returned to their original ones as shown below :\r\n\r\na:q.txt\t->\ta:b.txt\r\n\r\n"
            u"Proceed?");
}

// ---- Menu labels after a restart ----

TEST_F(BrowsingTest, MenuLabelsAfterARestartAreThoseOfTheFirstStart) {
  Open(work_.path());
  std::vector<wxString> first;
  for (int i = 0; i < CommandTable::kCount; ++i)
    first.push_back(frame_->GetMenuBar()->FindItem(CommandTable::IdOf(i))->GetItemLabel());
  Close();
  for (int run = 2; run <= 3; ++run) {
    Open(work_.path());
    for (int i = 0; i < CommandTable::kCount; ++i)
      EXPECT_EQ(frame_->GetMenuBar()->FindItem(CommandTable::IdOf(i))->GetItemLabel(), first[i])
          << "run " << run << ", command " << CommandTable::IdOf(i);
    Close();
  }
}

}  // namespace
