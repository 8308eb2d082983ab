// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences dialog over the real main window: shortcuts, colours and
// the dialog's stored place survive a restart; Cancel leaves everything alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/DlgVrnMsg.h"
#include "controls/wxXiButton.h"
#include "foundation/SettingsStore.h"
#include "host/Paths.h"
#include "prefs/DlgPref.h"
#include "prefs/PageLooks.h"
#include "prefs/PageSequential.h"
#include "prefs/PageShortcut.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenamePanel.h"
#include "rename/ui/PreviewRow.h"
#include "support/MessageRecorder.h"
#include "support/PreviewExpect.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Each round drains pending events, yields, then sleeps 5 ms, so layout, painting and posted
// events have landed before the next check; callers pass more rounds (20 after opening the frame,
// 40 after the dialog) where more has to settle.
void Settle(int rounds = 8) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxMilliSleep(5);
  }
}

// Update and Settle come first so the screen rectangle read is the painted, final one; the pointer
// then goes to its centre, e.g. a rect at (100, 200) of 80x24 is clicked at (140, 212), and the
// last Settle lets the click's handler run before the caller checks anything.
void Click(wxWindow* window) {
  window->Update();
  Settle();
  wxUIActionSimulator sim;
  const wxRect r = window->GetScreenRect();
  sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
  Settle();
  sim.MouseClick();
  Settle();
}

// Answers the program's message dialog with a button.
class Answer : public wxExpectModalBase<DlgVrnMsg, Answer> {
public:
  explicit Answer(wxWindowID button) : button_(button) {}

protected:
  // Presses the stored button on the message dialog and returns what Press gives, which becomes
  // the modal result wxTEST_DIALOG hands back to the code that opened it.
  int OnInvoked(DlgVrnMsg* dialog) const override { return dialog->Press(button_); }

private:
  wxWindowID button_;
};

// Each test gets its own settings folder for its whole run, so a second Open reads what the first
// frame stored; that is how these tests check what survives a restart.
class PrefFrameTest : public testing::Test {
protected:
  void SetUp() override {
    work_.MakeFile("a.txt", "x");
    work_.MakeDir("sub");
  }
  // The dialog goes before the frame it was built over; the pointers are null once Close or
  // ClosePrefs ran, so a test that stops early still has only what is left open torn down.
  void TearDown() override {
    if (dialog_) dialog_->Destroy();
    if (frame_) Close();
  }

  MainFrame* Open() {
    // A new frame each time, reading the settings the previous one wrote when it closed.
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Show(true);
    frame_->DirList()->SetDirectoryW(host::PathToInternal(work_.path().string()), false);
    Settle(20);
    return frame_;
  }
  void Close() {
    frame_->Close(true);
    frame_ = nullptr;
    Settle();
  }
  DlgPref* OpenPrefs(int page) {
    // Shown modelessly so the test can drive its controls; `page` picks the page it opens on.
    dialog_ = new DlgPref(frame_, *frame_, wxPoint(30, 30), page);
    dialog_->Show();
    Settle(40);
    return dialog_;
  }
  void ClosePrefs() {
    dialog_->Destroy();
    dialog_ = nullptr;
    Settle();
  }
  // A shortcut follows a tab in the label, as in "Undo Multiple...\tCtrl+K", so finding no tab
  // means the command has no shortcut.
  wxString Label(int id) const { return frame_->GetMenuBar()->FindItem(id)->GetItemLabel(); }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  testenv::MessageRecorder recorder_;
  MainFrame* frame_ = nullptr;
  DlgPref* dialog_ = nullptr;
};

// OK only hides the dialog; ClosePrefs destroys it afterwards, and the checks after the second
// Open show the emptied table was stored, not just painted.
TEST_F(PrefFrameTest, ClearAllThenOkEmptiesEveryMenuLabelAndTheNextStartKeepsItEmpty) {
  Open();
  OpenPrefs(DlgPref::kShortcut);
  auto* page = static_cast<PageShortcut*>(dialog_->PageAt(DlgPref::kShortcut));
  wxTEST_DIALOG(Click(page->ClearButton()), Answer(wxID_YES));
  Click(dialog_->ButtonOf(wxID_OK));
  EXPECT_FALSE(dialog_->IsShown());
  for (int i = 0; i < CommandTable::kCount; ++i)
    EXPECT_EQ(Label(CommandTable::IdOf(i)).Find('\t'), wxNOT_FOUND) << Label(CommandTable::IdOf(i));
  ClosePrefs();
  Close();

  Open();
  for (int i = 0; i < CommandTable::kCount; ++i) {
    EXPECT_EQ(Label(CommandTable::IdOf(i)).Find('\t'), wxNOT_FOUND) << Label(CommandTable::IdOf(i));
    EXPECT_EQ(frame_->Shortcuts()[i].keyCode, 0);
  }
  EXPECT_EQ(Label(cmd::PreviewResult), "Preview Result");
}

TEST_F(PrefFrameTest, ResetShortcutsThenCancelChangesNothing) {
  Open();
  // Entry 7 loses its key and entry 2 gets Ctrl+K, so Reset has something to undo in both
  // directions: 7 back to F9 and 2 back to none.
  ShortcutTable custom = frame_->Shortcuts();
  custom[7].keyCode = 0;
  custom[2] = {shortcut::kCtrl, 'K', cmd::UndoMultiple, custom[2].item};
  frame_->ApplyShortcuts(custom);
  ASSERT_EQ(Label(cmd::UndoMultiple), "Undo Multiple...\tCtrl+K");

  OpenPrefs(DlgPref::kShortcut);
  auto* page = static_cast<PageShortcut*>(dialog_->PageAt(DlgPref::kShortcut));
  wxTEST_DIALOG(Click(page->ResetButton()), Answer(wxID_YES));
  // Reset changes only the page's working copy; Cancel must then leave the frame's table and menu
  // labels as they were applied.
  EXPECT_EQ(page->Working()[7].keyCode, WXK_F9);
  EXPECT_EQ(page->Working()[2].keyCode, 0);
  Click(dialog_->ButtonOf(wxID_CANCEL));
  EXPECT_EQ(dialog_->GetReturnCode(), DlgPref::kCancel);
  EXPECT_EQ(Label(cmd::UndoMultiple), "Undo Multiple...\tCtrl+K");
  EXPECT_EQ(Label(cmd::PreviewResult), "Preview Result");
  EXPECT_EQ(frame_->Shortcuts()[2].keyCode, 'K');
}

TEST_F(PrefFrameTest, ADarkSchemeReachesEveryPaneAndIsThereAfterARestart) {
  Open();
  // The defaults are painted from the first start on.
  EXPECT_EQ(frame_->FileList()->GetBackgroundColour(), wxColour(255, 255, 255));
  EXPECT_EQ(frame_->FileList()->GetForegroundColour(), wxColour(15, 0, 0));

  const wxColour text(230, 230, 210), back(30, 32, 40);
  OpenPrefs(DlgPref::kLooks);
  auto* looks = static_cast<PageLooks*>(dialog_->PageAt(DlgPref::kLooks));
  // Foreground and background are set the wrong way round on purpose; the swap exchanges them,
  // leaving `text` in front and `back` behind.
  looks->Picker(colours::kForeground)->SetColour(back);
  looks->Picker(colours::kBackground)->SetColour(text);
  Click(looks->SwapPanes());  // the swap puts them the right way round
  looks->Picker(colours::kGradientInitial)->SetColour(wxColour(60, 70, 120));
  // Apply keeps the dialog open and already repaints it, as the next checks show.
  Click(dialog_->ButtonOf(wxID_APPLY));
  EXPECT_TRUE(dialog_->IsShown());
  // The page itself now shows the scheme.
  EXPECT_EQ(looks->GetBackgroundColour(), back);
  Click(dialog_->ButtonOf(wxID_OK));
  ClosePrefs();

  // Run once right after OK and again after a restart, so the same checks cover both painting and
  // storage.
  auto check = [&] {
    for (wxWindow* pane : {static_cast<wxWindow*>(frame_->FileList()), frame_->Notebook()->GetPage(0),
                           static_cast<wxWindow*>(frame_->Panel()), static_cast<wxWindow*>(frame_->PeekPanel())}) {
      EXPECT_EQ(pane->GetBackgroundColour(), back) << pane->GetName();
      EXPECT_EQ(pane->GetForegroundColour(), text) << pane->GetName();
    }
    // The directory list keeps the colours it paints with to itself; its background is reported.
    EXPECT_EQ(frame_->DirList()->GetBackgroundColour(), back);
  };
  check();
  EXPECT_EQ(frame_->ColourScheme()[colours::kGradientInitial], colours::Rgb(60, 70, 120));

  // The rename preview's list takes the scheme too.
  frame_->Notebook()->SetTexts("a", "b");
  wxColour listBack, listText;
  wxTEST_DIALOG(frame_->RunCommand(cmd::PreviewResult), wxExpectModal<DlgRenPreview>([&](DlgRenPreview* d) {
                  listBack = d->List()->GetBackgroundColour();
                  listText = d->List()->GetForegroundColour();
                  return DlgRenPreview::kCancel;
                }));
  // The preview list's background comes from the gradient's initial colour, not from the plain
  // background.
  EXPECT_EQ(listBack, wxColour(60, 70, 120));
  EXPECT_EQ(listText, text);
  Close();
  Open();
  check();
  EXPECT_EQ(frame_->ColourScheme()[colours::kGradientInitial], colours::Rgb(60, 70, 120));
}

TEST_F(PrefFrameTest, TheLzBoxIsDrawnDisabledAsSoonAsAlwaysUseCustomDigitsLocksIt) {
  Open();
  frame_->Notebook()->SetSelection(1);  // Sequential
  Settle();
  wxCheckBox* lz = frame_->Notebook()->LeadingZerosBox();
  ASSERT_NE(lz, nullptr);
  wxWindow* page = lz->GetParent();
  const wxColour fg = page->GetForegroundColour(), bg = page->GetBackgroundColour();
  // The midpoint of the page's colours channel by channel, e.g. fg (15, 0, 0) and bg (255, 255,
  // 255) give (135, 127, 127) with integer division; the assert makes sure greyed and normal text
  // can be told apart.
  const wxColour greyed((fg.Red() + bg.Red()) / 2, (fg.Green() + bg.Green()) / 2, (fg.Blue() + bg.Blue()) / 2);
  ASSERT_NE(fg, greyed);
  for (bool lock : {true, false}) {
    SCOPED_TRACE(lock ? "locked" : "unlocked");
    OpenPrefs(DlgPref::kSequential);
    auto* sequential = static_cast<PageSequential*>(dialog_->PageAt(DlgPref::kSequential));
    // A fresh settings folder starts with the box clear, so the first round ticks it (lock) and
    // the second clears it again (unlock).
    ASSERT_EQ(sequential->DigitsBox()->GetValue(), !lock);
    Click(sequential->DigitsBox());
    Click(dialog_->ButtonOf(wxID_OK));
    ClosePrefs();
    EXPECT_EQ(lz->IsEnabled(), !lock);
    // Without a restart and without a colour change.
    EXPECT_EQ(lz->GetForegroundColour(), lock ? greyed : fg);
  }
}

// Looks at the dialog the Preferences command opens, moves to another page and cancels.
class ExpectPrefs : public wxExpectModalBase<DlgPref, ExpectPrefs> {
public:
  ExpectPrefs(int* shownPage, int goTo) : shownPage_(shownPage), goTo_(goTo) {}

protected:
  // The page shown is recorded before switching; the frame is expected to remember the switched
  // page even though the dialog is cancelled.
  int OnInvoked(DlgPref* dialog) const override {
    *shownPage_ = dialog->CurrentPage();
    dialog->SelectPage(goTo_);
    return DlgPref::kCancel;
  }

private:
  int* shownPage_;
  int goTo_;
};

TEST_F(PrefFrameTest, ThePreferencesCommandOpensTheStoredPageAndRemembersTheLastOne) {
  Open();
  int shown = -1;
  wxTEST_DIALOG(frame_->RunCommand(cmd::Preferences), ExpectPrefs(&shown, DlgPref::kPeek));
  // A fresh settings folder opens on the General page; each later run opens on the page the
  // previous one left, including across the restart below.
  EXPECT_EQ(shown, DlgPref::kGeneral);
  wxTEST_DIALOG(frame_->RunCommand(cmd::Preferences), ExpectPrefs(&shown, DlgPref::kList));
  EXPECT_EQ(shown, DlgPref::kPeek);
  Close();

  Open();
  wxTEST_DIALOG(frame_->RunCommand(cmd::Preferences), ExpectPrefs(&shown, DlgPref::kGeneral));
  EXPECT_EQ(shown, DlgPref::kList);
}

}  // namespace
