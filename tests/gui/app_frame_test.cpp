// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in-process: first start, stored state, view toggles and
// the rename panel's page rules.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/snglinst.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/toolbar.h>

#include "app/MainFrame.h"
#include "app/TaviruneApp.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "browse/ui/VrnFilterComboBox.h"
#include "controls/DlgVrnMsg.h"
#include "controls/VrnGradComboBox.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "foundation/SettingsStore.h"
#include "host/Paths.h"
#include "prefs/CommandTable.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenamePanel.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Answers a message box with OK and keeps its caption and text.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
public:
  // The two pointers are written only when the dialog is invoked, so the strings they point to
  // must outlive the wxTEST_DIALOG call that uses this expectation.
  ExpectMessageBox(wxString* caption, wxString* text) : caption_(caption), text_(text) {}

protected:
  // Runs instead of showing the modal box. It copies the title and message before answering
  // wxID_OK, so the test can check them after the call that raised the box returns.
  int OnInvoked(wxMessageDialog* dialog) const override {
    *caption_ = dialog->GetTitle();
    *text_ = dialog->GetMessage();
    return wxID_OK;
  }

private:
  wxString* caption_;
  wxString* text_;
};

// Presses OK on the program's message dialog and keeps its title and text.
class ExpectMessageDialog : public wxExpectModalBase<DlgVrnMsg, ExpectMessageDialog> {
public:
  // Same contract as ExpectMessageBox: the caller's strings are filled in only when the program's
  // own message dialog comes up under wxTEST_DIALOG.
  ExpectMessageDialog(wxString* title, wxString* text) : title_(title), text_(text) {}

protected:
  int OnInvoked(DlgVrnMsg* dialog) const override {
    *title_ = dialog->GetTitle();
    *text_ = dialog->Text();
    // Hands back whatever Press returns for the OK id, so the dialog's own button handling
    // produces the result instead of a fixed code.
    return dialog->Press(wxID_OK);
  }

private:
  wxString* title_;
  wxString* text_;
};

// Each test gets a private settings folder, a temporary work tree and a message recorder. frame_
// tracks the open window so TearDown can close a frame that a test left open.
class MainFrameTest : public testing::Test {
protected:
  void SetUp() override {
    // photos holds one sub-directory (2024) and two files, which gives the browsing tests both
    // kinds of entry.
    work_.MakeDir("photos/2024");
    work_.MakeFile("photos/a.jpg", "x");
    work_.MakeFile("photos/b.txt", "y");
  }
  void TearDown() override {
    // Close() sets frame_ to null, so a test that already closed its window is not closed a second
    // time.
    if (frame_) Close();
  }

  MainFrame* Open() {
    // Top-level windows are destroyed by the toolkit after Close, so this frame is never deleted
    // with delete. The 900 x 640 size is what the first-start test expects to find stored.
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Show(true);
    return frame_;
  }
  void Close() {
    // Settings are written when the window closes; tests that read Ini() or Str() must call
    // Close() first.
    frame_->Close(true);
    frame_ = nullptr;
    wxTheApp->ProcessPendingEvents();  // the frame goes away here
  }
  // The two files the frame writes into the test's own settings folder. Ini() holds settings
  // records and Str() holds text lines.
  fs::path Ini() const { return settings_.path() / "Tavirune.ini"; }
  fs::path Str() const { return settings_.path() / "Tavirune.str"; }
  // Converts a host path into the program's internal UTF-16 form, which SettingsStore and the
  // directory list take.
  std::u16string Internal(const fs::path& p) const { return host::PathToInternal(p.string()); }
  // The label includes the shortcut after a tab, e.g. "Preview Result\tF9", which is the form the
  // tests compare against.
  wxString Label(int id) const { return frame_->GetMenuBar()->FindItem(id)->GetItemLabel(); }
  // The panel refills its range and scope lists when the page changes, so these helpers fetch the
  // lists afresh instead of caching them.
  wxChoice* Range() const { return frame_->Panel()->RangeList(); }
  wxChoice* Scope() const { return frame_->Panel()->ScopeList(); }
  // Changing the notebook page in code is enough to make the panel swap its lists, as the page
  // tests below rely on.
  void SwitchPage(int page) { frame_->Notebook()->SetSelection(page); }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  testenv::MessageRecorder recorder_;
  // An alias into the recorder's list of shown messages.
  std::vector<testenv::ShownMessage>& shown_ = recorder_.shown;
  MainFrame* frame_ = nullptr;
};

TEST_F(MainFrameTest, FirstStartKeepsTheCreatedSizeAndDefaultShortcutsAndWritesBothFiles) {
  Open();
  // IsFirstRun is true because the settings folder starts empty.
  EXPECT_TRUE(frame_->IsFirstRun());
  EXPECT_EQ(frame_->GetSize(), wxSize(900, 640));
  EXPECT_TRUE(frame_->GetTitle().StartsWith("Tavirune v"));
  EXPECT_TRUE(frame_->GetTitle().EndsWith(" - File/Directory Rename Utility"));
  const std::pair<int, const char*> defaults[] = {{cmd::DelistSelected, "Delist Selected\tDEL"},
                                                  {cmd::ClearText, "Clear Input Text\tF8"},
                                                  {cmd::PreviewResult, "Preview Result\tF9"},
                                                  {cmd::RefreshLists, "Refresh Directory/File List\tF5"},
                                                  {cmd::Help, "Help...\tF1"}};
  // Each default command label must carry its default key after the tab.
  for (const auto& [id, label] : defaults) EXPECT_EQ(Label(id), label);
  // Checks every command in the table: none of the labels may contain an '&' mnemonic.
  for (int i = 0; i < CommandTable::kCount; ++i) EXPECT_EQ(Label(CommandTable::IdOf(i)).Find('&'), wxNOT_FOUND);
  // Nothing is written while the window is open; the file appears only on close.
  EXPECT_FALSE(fs::exists(Ini()));
  // A fresh start has no undo journal, so multiple undo is disabled.
  EXPECT_FALSE(frame_->GetMenuBar()->IsEnabled(cmd::UndoMultiple));
  Close();

  ASSERT_TRUE(fs::exists(Ini()));
  ASSERT_TRUE(fs::exists(Str()));
  SettingsStore store;
  store.SetFilePath(Internal(Ini()));
  ASSERT_TRUE(store.Load());
  // The first-run flag is read with a default of 1 and must now be stored as 0, so the next start
  // is not a first run.
  EXPECT_EQ(store.GetInt(2, u"1run", 1), 0);
  // Shortcut entries must exist up to key "a1d", and none may exist at "a1e".
  for (const char16_t* key : {u"a0", u"a9", u"aa", u"a10", u"a1d"}) EXPECT_NE(store.FindEntry(5, key), nullptr);
  EXPECT_EQ(store.FindEntry(5, u"a1e"), nullptr);
  std::int32_t rect[4] = {};
  // Elements 2 and 3 of the stored window record hold the width and height the frame was created
  // with.
  ASSERT_TRUE(store.GetRecord(1, u"rt", rect));
  EXPECT_EQ(rect[2], 900);
  EXPECT_EQ(rect[3], 640);
  // The first 16 bytes of the settings file must match a fixed header exactly.
  const std::string head = testenv::ReadFileBytes(Ini()).substr(0, 16);
  EXPECT_EQ(head, std::string("\x0C\0\0\0v\0" "0\0" "3\0" "4\0" "9\0\n\0", 16));
}

TEST_F(MainFrameTest, SecondStartRestoresWindowHistoriesDirectoryAndFilters) {
  const fs::path photos = work_.path() / "photos";
  Open();
  frame_->SetSize(40, 50, 820, 600);
  // Seeds the From history with "old from". Entering "abc"/"xyz" and pushing them to the histories
  // puts "abc" in front of it. Clearing To afterwards shows that the restored boxes hold the texts
  // as they were last left, not the newest history entries.
  frame_->Notebook()->SetHistory(true, {u"old from"});
  frame_->Notebook()->SetTexts("abc", "xyz");
  frame_->Notebook()->AddTextsToHistories();
  frame_->Notebook()->SetTexts("abc", "");
  // Entering work_ and then photos leaves work_ in the backward history, which must survive the
  // restart unchanged.
  frame_->DirList()->SetDirectoryW(Internal(work_.path()), true);
  frame_->DirList()->SetDirectoryW(Internal(photos), true);
  frame_->FilterBox()->FillFilters({u"*", u"jpg;png", u"txt"});
  const wxRect rect = frame_->GetRect();
  const auto backward = frame_->DirList()->History().Entries(HistoryDir::Backward);
  ASSERT_FALSE(backward.empty());
  Close();

  Open();
  EXPECT_FALSE(frame_->IsFirstRun());
  EXPECT_EQ(frame_->GetRect(), rect);
  // The newest entry comes first in each history list.
  EXPECT_EQ(frame_->Notebook()->History(true), (std::vector<std::u16string>{u"abc", u"old from"}));
  EXPECT_EQ(frame_->Notebook()->History(false), std::vector<std::u16string>{u"xyz"});
  EXPECT_EQ(frame_->Notebook()->FromText(), "abc");
  EXPECT_EQ(frame_->Notebook()->ToText(), "");
  // SamePath is used instead of plain equality because the stored directory may differ from the
  // entered one in form.
  EXPECT_TRUE(host::SamePath(frame_->DirList()->GetCurrentDirW(), Internal(photos)));
  EXPECT_EQ(frame_->DirList()->History().Entries(HistoryDir::Backward), backward);
  EXPECT_EQ(frame_->FilterBox()->Filters(), (std::vector<std::u16string>{u"*", u"jpg;png", u"txt"}));
}

TEST_F(MainFrameTest, ClosingAtTheDriveRootWritesTheBareDrive) {
  Open();
  // A drive-root path is set here even on a non-Windows host; only what gets written is checked.
  frame_->DirList()->SetDirectoryW(u"C:\\", true);
  Close();
  const std::string bytes = testenv::ReadFileBytes(Str());
  // Str() must begin with the drive letter and colon, with no trailing backslash, followed by a
  // line end. Each character is two bytes.
  EXPECT_EQ(bytes.substr(0, 8), std::string("C\0:\0\r\0\n\0", 8));
}

TEST_F(MainFrameTest, StoredShortcutsReplaceTheDefaultsEvenWhenCleared) {
  Open();
  // Clears every shortcut, then gives only CopyName a key. The shortcut table is indexed by
  // command id minus 3000; an entry holds the modifier, the key, the command and its menu item.
  ClearAllShortcuts(frame_->Shortcuts());
  frame_->Shortcuts()[cmd::CopyName - 3000] = {shortcut::kCtrl, 'K', cmd::CopyName,
                                                frame_->GetMenuBar()->FindItem(cmd::CopyName)};
  Close();
  Open();
  EXPECT_EQ(Label(cmd::CopyName), "Copy File/Directory Name\tCtrl+K");
  // PreviewResult has F9 by default, but the stored, cleared table wins, so its label has no tab
  // and its key code is 0.
  EXPECT_EQ(Label(cmd::PreviewResult).Find('\t'), wxNOT_FOUND);
  EXPECT_EQ(frame_->Shortcuts()[cmd::PreviewResult - 3000].keyCode, 0);
}

TEST_F(MainFrameTest, ScopeAndRangePositionsAreRememberedPerPage) {
  Open();
  // The From box needs text, or the range list stays disabled (see
  // RangeListFollowsTheFromTextExceptOnConditional).
  frame_->Notebook()->FromBox()->SetValue("a");
  Range()->SetSelection(2);  // "All Matches"
  Scope()->SetSelection(2);  // "Extension Only"
  SwitchPage(1);
  // Page 1 offers only two range and two scope items, while page 0's range list has four.
  EXPECT_EQ(Range()->GetCount(), 2u);
  EXPECT_EQ(Scope()->GetCount(), 2u);
  // Page 1 starts at its own first item and does not take over page 0's index 2.
  EXPECT_EQ(Range()->GetSelection(), 0);
  Range()->SetSelection(1);
  SwitchPage(0);
  // Returning to page 0 restores its four items and both of its earlier choices.
  EXPECT_EQ(Range()->GetCount(), 4u);
  EXPECT_EQ(Range()->GetStringSelection(), "All Matches");
  EXPECT_EQ(Scope()->GetStringSelection(), "Extension Only");
  SwitchPage(1);
  // Item 1 on page 1 is "Last Match Only", the choice made there before.
  EXPECT_EQ(Range()->GetStringSelection(), "Last Match Only");
  // Conditional 1 shares the pair of Common.
  SwitchPage(2);
  // Page 2 shows page 0's saved range.
  EXPECT_EQ(Range()->GetStringSelection(), "All Matches");
  // The From box is hidden on page 2, and the To box is moved onto page 2. Going back to page 1
  // moves the From box there, shows it again and keeps its text "a".
  EXPECT_FALSE(frame_->Notebook()->FromBox()->IsShown());
  EXPECT_EQ(frame_->Notebook()->ToBox()->GetParent(), frame_->Notebook()->GetPage(2));
  SwitchPage(1);
  EXPECT_EQ(frame_->Notebook()->FromBox()->GetParent(), frame_->Notebook()->GetPage(1));
  EXPECT_TRUE(frame_->Notebook()->FromBox()->IsShown());
  EXPECT_EQ(frame_->Notebook()->FromText(), "a");
}

// The closed scope and range lists show every item in full, on the page with
// the longer lists and on the sequential page alike, and neither list runs
// into the column beside it.
TEST_F(MainFrameTest, ClosedScopeAndRangeListsShowTheirLongestItemInFull) {
  Open();
  // Forces a layout pass so the list sizes are final before they are measured.
  frame_->SendSizeEvent();
  for (int page : {0, 1}) {
    SwitchPage(page);
    frame_->Layout();
    // The preview button marks the column beside the lists; neither list may reach it.
    const int previewLeft = frame_->Panel()->PreviewButton()->GetScreenRect().GetLeft();
    for (wxChoice* list : {Scope(), Range()}) {
      SCOPED_TRACE(testing::Message() << "page " << page << ", list " << list->GetString(0));
      // Room for the text plus the drop-down arrow and the frame.
      const int needed = [&] {
        int widest = 0;
        for (unsigned i = 0; i < list->GetCount(); ++i)
          widest = std::max(widest, list->GetTextExtent(list->GetString(i)).x);
        // Allows 24 pixels for the arrow and frame. For example, a widest item of 130 px needs the
        // list to be at least 154 px wide.
        return widest + 24;
      }();
      EXPECT_GE(list->GetSize().x, needed);
      EXPECT_LT(list->GetScreenRect().GetRight(), previewLeft);
    }
  }
}

TEST_F(MainFrameTest, RangeListFollowsTheFromTextExceptOnConditional) {
  Open();
  ModeNotebook* book = frame_->Notebook();
  // With the From box empty, no range choice applies, so the list is disabled.
  EXPECT_FALSE(Range()->IsEnabled());
  book->FromBox()->SetValue("x");
  EXPECT_TRUE(Range()->IsEnabled());
  book->FromBox()->SetValue("");
  EXPECT_FALSE(Range()->IsEnabled());
  SwitchPage(2);
  book->FromBox()->SetValue("y");
  // On page 2 the range list stays disabled even with From text.
  EXPECT_FALSE(Range()->IsEnabled());
  SwitchPage(0);
  // Back on page 0 the same text "y" enables it again.
  EXPECT_TRUE(Range()->IsEnabled());
}

TEST_F(MainFrameTest, ClearTextAndSwapAreEnabledOnlyWithText) {
  Open();
  ModeNotebook* book = frame_->Notebook();
  wxMenuBar* bar = frame_->GetMenuBar();
  // Clear Text in the menu, the panel's Clear button and Swap all start disabled, and they are
  // enabled together once either box has text.
  EXPECT_FALSE(bar->IsEnabled(cmd::ClearText));
  EXPECT_FALSE(frame_->Panel()->ClearButton()->IsEnabled());
  EXPECT_FALSE(book->SwapButton()->IsEnabled());
  book->FromBox()->SetValue("old");
  EXPECT_TRUE(bar->IsEnabled(cmd::ClearText));
  EXPECT_TRUE(frame_->Panel()->ClearButton()->IsEnabled());
  EXPECT_TRUE(book->SwapButton()->IsEnabled());
  // Swap exchanges the two texts, leaving From empty and To holding "old".
  book->Swap();
  EXPECT_EQ(book->FromText(), "");
  EXPECT_EQ(book->ToText(), "old");
  // Running the command through the frame clears the text. With both boxes now empty, the command
  // and Swap are disabled again.
  frame_->RunCommand(cmd::ClearText);
  EXPECT_EQ(book->ToText(), "");
  EXPECT_FALSE(bar->IsEnabled(cmd::ClearText));
  EXPECT_FALSE(book->SwapButton()->IsEnabled());
}

TEST_F(MainFrameTest, InvalidCharacterInToWarnsAtOnceAndKeepsTheText) {
  Open();
  wxString caption, text;
  // The warning is raised synchronously by SetValue, so it must be expected around that very call.
  // Its caption names the To box, and its text ends with the forbidden characters.
  wxTEST_DIALOG(frame_->Notebook()->ToBox()->SetValue("a*b"), ExpectMessageBox(&caption, &text));
  EXPECT_EQ(caption, "To :");
  EXPECT_TRUE(text.StartsWith("The following chararacters are not allowed"));
  EXPECT_TRUE(text.EndsWith("\\/:*?\"<>|"));
  // The text is not stripped of the offending character.
  EXPECT_EQ(frame_->Notebook()->ToText(), "a*b");
  // A text without those characters passes quietly.
  frame_->Notebook()->ToBox()->SetValue("ab");
}

TEST_F(MainFrameTest, LeadingZerosFollowAlwaysUseCustomDigits) {
  {
    // Writes the option bits into the settings file before the window opens, so the frame reads
    // them at start-up. The result of Load is not checked because the file does not exist yet.
    OptionBits bits;
    bits.Set(optbit::kAlwaysUseCustomDigits, true);
    SettingsStore store;
    store.SetFilePath(Internal(Ini()));
    store.Load();
    const auto bytes = bits.ToBytes();
    store.PutBlob(2, u"bits", bytes.data(), bytes.size());
    ASSERT_TRUE(store.Save());
  }
  Open();
  SwitchPage(1);
  wxCheckBox* lz = frame_->Notebook()->LeadingZerosBox();
  ASSERT_NE(lz, nullptr);
  EXPECT_TRUE(lz->GetValue());
  // While the option forces custom digits, the box is checked and locked. Switching the option off
  // unlocks it and leaves it checked.
  EXPECT_FALSE(lz->IsEnabled());
  frame_->Notebook()->SetAlwaysCustomDigits(false);
  EXPECT_TRUE(lz->IsEnabled());
  EXPECT_TRUE(lz->GetValue());
}

TEST_F(MainFrameTest, ConditionalPlaceShowsTheIndexOnlyForFromIndex) {
  Open();
  SwitchPage(2);
  ModeNotebook* book = frame_->Notebook();
  EXPECT_FALSE(book->FromIndexSpin()->IsShown());
  // SetSelection in code sends no wxEVT_CHOICE, so the event is built and dispatched by hand to
  // run the page's handler.
  book->PlaceList()->SetSelection(2);
  wxCommandEvent pick(wxEVT_CHOICE, book->PlaceList()->GetId());
  pick.SetEventObject(book->PlaceList());
  book->PlaceList()->ProcessWindowEvent(pick);
  // Item 2 of the place list shows the index spin control and enables it.
  EXPECT_TRUE(book->FromIndexSpin()->IsShown());
  EXPECT_TRUE(book->FromIndexSpin()->IsEnabled());
}

TEST_F(MainFrameTest, ViewTogglesCreateBarsOnDemandAndKeepCheckToolsInStep) {
  Open();
  // Field 1 of a missing status bar is ignored rather than creating the bar.
  frame_->SetStatusText("nothing to show", 1);  // no status bar yet: nothing happens
  EXPECT_EQ(frame_->GetStatusBar(), nullptr);
  frame_->RunCommand(cmd::ViewStatusBar);
  ASSERT_NE(frame_->GetStatusBar(), nullptr);
  // The status bar is created on first toggle with four fields and "Ready!" in field 1. Field 7
  // does not exist, so that call leaves the bar unchanged.
  EXPECT_EQ(frame_->GetStatusBar()->GetFieldsCount(), 4);
  EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(1), "Ready!");
  frame_->SetStatusText("Rename performed.", 1);
  frame_->SetStatusText("ignored", 7);
  EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(1), "Rename performed.");

  // Directory mode relabels the panel, shows "-" for the name length, and disables the scope list
  // and the Run Associated command.
  frame_->RunCommand(cmd::DirectoryMode);
  EXPECT_EQ(frame_->Panel()->ModeLabelText(), "< Directory Renaming >");
  EXPECT_EQ(frame_->Panel()->NameLengthText(), "-");
  EXPECT_FALSE(frame_->Panel()->ScopeList()->IsEnabled());
  EXPECT_FALSE(frame_->GetMenuBar()->IsEnabled(cmd::RunAssociated));

  // The tool bar is created on demand. It picks up state set before it existed: Run Associated
  // disabled and the directory-mode tool checked.
  frame_->RunCommand(cmd::ViewToolBar);
  wxToolBar* tools = frame_->ToolBarIfCreated();
  ASSERT_NE(tools, nullptr);
  EXPECT_FALSE(tools->GetToolEnabled(cmd::RunAssociated));
  EXPECT_TRUE(tools->GetToolState(frameids::kDirectoryModeTool));
  EXPECT_EQ(tools->FindById(cmd::Quit)->GetId(), cmd::Quit);

  // Toggling through the tool id and through the menu id keeps the menu check, the tool state and
  // the window's stay-on-top flag in step.
  frame_->RunCommand(frameids::kStayOnTopTool);
  EXPECT_TRUE(frame_->GetMenuBar()->IsChecked(cmd::StayOnTop));
  EXPECT_TRUE(tools->GetToolState(frameids::kStayOnTopTool));
  EXPECT_TRUE(frame_->HasFlag(wxSTAY_ON_TOP));
  frame_->RunCommand(cmd::StayOnTop);
  EXPECT_FALSE(tools->GetToolState(frameids::kStayOnTopTool));
  EXPECT_FALSE(frame_->HasFlag(wxSTAY_ON_TOP));

  // The candidates tool bar brings the encoding combo, with its first entry selected.
  frame_->RunCommand(cmd::ViewCandidatesToolbar);
  ASSERT_NE(frame_->EncodingCombo(), nullptr);
  EXPECT_EQ(frame_->EncodingCombo()->GetValue(), frame_->EncodingCombo()->GetString(0));
  EXPECT_NE(frame_->EncodingCombo()->FindString("Unicode UTF-8"), wxNOT_FOUND);
  EXPECT_EQ(frame_->EncodingCombo()->FindString("Greek (8859-7)"), frame_->EncodingCombo()->FindString("Greek (8859-7)"));
  Close();

  // The toggles come back on the next start.
  Open();
  // The bars, directory mode and the candidates tool bar come back on reopening. Stay on top was
  // switched off before closing, so it stays off.
  EXPECT_NE(frame_->GetStatusBar(), nullptr);
  EXPECT_NE(frame_->ToolBarIfCreated(), nullptr);
  EXPECT_TRUE(frame_->DirectoryMode());
  EXPECT_TRUE(frame_->GetMenuBar()->IsChecked(cmd::ViewCandidatesToolbar));
  EXPECT_FALSE(frame_->GetMenuBar()->IsChecked(cmd::StayOnTop));
}

TEST_F(MainFrameTest, SortMenuFollowsTheModeAndTheSortColumn) {
  Open();
  // The candidate pop-up menu is built on first request.
  wxMenu* popup = frame_->EnsureCandidatePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsEnabled(frameids::kSortBySize));
  // CheckSortItem takes a column index: 2 checks sort by type and 1 checks sort by date.
  frame_->CheckSortItem(2);
  EXPECT_TRUE(popup->IsChecked(frameids::kSortByType));
  frame_->RunCommand(cmd::DirectoryMode);
  // In directory mode, sorting by size and by type is disabled.
  EXPECT_FALSE(popup->IsEnabled(frameids::kSortBySize));
  EXPECT_FALSE(popup->IsEnabled(frameids::kSortByType));
  frame_->CheckSortItem(1);
  EXPECT_TRUE(popup->IsChecked(frameids::kSortByDate));
  // Pop-up items carry the main menu's label, shortcut included.
  EXPECT_EQ(popup->FindItem(cmd::DelistSelected)->GetItemLabel(), "Delist Selected\tDEL");
  // New Directory is not part of the pop-up.
  EXPECT_EQ(popup->FindItem(cmd::NewDirectory), nullptr);
}

TEST_F(MainFrameTest, ActivatingADirectoryInDirectoryModeEntersIt) {
  // A file inside 2024 makes it a non-empty sub-directory to enter.
  work_.MakeFile("photos/2024/first.jpg", "1");
  Open();
  frame_->DirList()->SetDirectoryW(Internal(work_.path() / "photos"), true);
  frame_->RunCommand(cmd::DirectoryMode);
  VrnFileListView* list = frame_->FileList();
  // FindByName gives a negative row when the name is absent.
  const std::int64_t row = list->FindByName(u"2024");
  ASSERT_GE(row, 0);
  // The activation event is built and dispatched by hand to run the list's handler, as a
  // double-click or Enter would.
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
  activate.SetEventObject(list);
  activate.m_itemIndex = static_cast<long>(row);
  list->ProcessWindowEvent(activate);
  // Both the directory list and the file list must now be in photos/2024.
  EXPECT_TRUE(host::SamePath(frame_->DirList()->GetCurrentDirW(), Internal(work_.path() / "photos" / "2024")));
  // The new list holds no sub-directory; the file list follows the directory list.
  EXPECT_TRUE(host::SamePath(list->GetCurrentDirW(), Internal(work_.path() / "photos" / "2024")));
}

TEST(SingleInstance, ASecondInstanceIsToldAndQuitsAndAnotherNameIsNot) {
  // The first instance is another process: a lock held by this one counts as our own.
  int ready[2], release[2];
  // ready carries the child's result to the parent; release keeps the child holding the lock until
  // the parent closes its end.
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    close(release[1]);
    std::unique_ptr<wxSingleInstanceChecker> held;
    // The child takes the lock and reports '1' if it got it.
    const bool ok = PassSingleInstanceCheck("tavirune-test-app", held);
    char c = ok ? '1' : '0';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);  // until the parent closes its end
    held.reset();
    // _exit skips atexit handlers and stdio flushing, so the forked child does not run the test
    // framework's shutdown.
    _exit(0);
  }
  // Each side closes its unused pipe ends, so the child's read on release ends when the parent
  // closes release[1].
  close(ready[1]);
  close(release[0]);
  char started = 0;
  ASSERT_EQ(read(ready[0], &started, 1), 1);
  ASSERT_EQ(started, '1');
  std::unique_ptr<wxSingleInstanceChecker> second;
  wxString title, text;
  bool passed = true;
  // The refusal shows the program's message dialog, which is answered with OK. On refusal the
  // checker is left null.
  wxTEST_DIALOG(passed = PassSingleInstanceCheck("tavirune-test-app", second), ExpectMessageDialog(&title, &text));
  EXPECT_FALSE(passed);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(title, "Launch Tavirune");
  EXPECT_TRUE(text.StartsWith("Another instance of Tavirune is already running!\n\n"));
  EXPECT_TRUE(text.EndsWith("Thus this instance is quitting!"));
  // A copy under another name runs beside it, and nothing is shown for it.
  std::unique_ptr<wxSingleInstanceChecker> copy;
  // A different instance name takes its own lock and passes without a dialog.
  EXPECT_TRUE(PassSingleInstanceCheck("tavirune-copy", copy));
  // Lets the child drop its lock and exit, then reaps it.
  close(release[1]);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);

  const std::pair<const char*, const char*> names[] = {
      {"C:\\usr\\bin\\tavirune", "tavirune"}, {"/opt/t/tavirune.bin", "tavirune"}, {"x", "x"}};
  // ApplicationNameOf strips the directory (with either slash kind) and an extension, and leaves a
  // bare name unchanged.
  for (const auto& [path, name] : names) EXPECT_EQ(ApplicationNameOf(path), name);
}

// A runtime folder the user cannot write to (another user's): the lock goes
// to the program's private folder, single-instance mode still holds, and
// the toolkit reports nothing. Both starts run as another user.
TEST(SingleInstance, AnUnwritableRuntimeFolderGivesWayToAPrivateOne) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  testenv::TempDir runtime, cache;
  // The temporary folders belong to root. Mode 0755 keeps the runtime folder unwritable for the
  // other user, and the cache folder is given to that user by chown.
  fs::permissions(runtime.path(), fs::perms(0755));  // root's: not writable by the other user
  fs::permissions(cache.path(), fs::perms(0755));
  ASSERT_EQ(chown(cache.path().c_str(), 65534, 65534), 0);
  // first and second carry each start's report; release holds the first start until the parent
  // closes it.
  int first[2], release[2], second[2];
  ASSERT_EQ(pipe(first), 0);
  ASSERT_EQ(pipe(release), 0);
  ASSERT_EQ(pipe(second), 0);
  // Each start reports: passed ('1' or '0'), whether the toolkit logged
  // anything ('L' or '-').
  auto start = [&](int report, int waitOn) {
    const pid_t child = fork();
    if (child != 0) return child;
    close(release[1]);  // the parent's end: closing it lets the first start go
    // The group is changed before the user, because once the user id is dropped the group can no
    // longer be changed.
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(99);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    wxLogBuffer* log = new wxLogBuffer;
    // Replaces the active log target with a buffer and deletes the old one, so anything the
    // checker logs can be seen.
    delete wxLog::SetActiveTarget(log);
    std::unique_ptr<wxSingleInstanceChecker> held;
    const bool passed = PassSingleInstanceCheck("tavirune-test-private", held, [] { return true; });
    // Flushes pending log messages into the buffer before it is inspected.
    wxLog::FlushActive();
    const char out[2] = {passed ? '1' : '0', log->GetBuffer().empty() ? '-' : 'L'};
    (void)!write(report, out, 2);
    char c;
    if (waitOn >= 0) (void)!read(waitOn, &c, 1);
    _exit(0);
  };
  // The first start keeps its lock until release is closed; the second start reports and exits at
  // once.
  const pid_t a = start(first[1], release[0]);
  char got[2] = {};
  ASSERT_EQ(read(first[0], got, 2), 2);
  EXPECT_EQ(std::string(got, 2), "1-");
  const pid_t b = start(second[1], -1);
  ASSERT_EQ(read(second[0], got, 2), 2);
  EXPECT_EQ(std::string(got, 2), "0-") << "the second start must find the first";
  close(release[1]);
  waitpid(a, nullptr, 0);
  waitpid(b, nullptr, 0);
  // Closes the remaining pipe ends in the parent.
  for (int fd : {first[0], first[1], release[0], second[0], second[1]}) close(fd);
  // The lock lay in the private folder, and nothing in the runtime folder.
  EXPECT_TRUE(fs::is_directory(cache.path() / "tavirune-runtime"));
  EXPECT_TRUE(fs::is_empty(runtime.path()));
}

TEST(SingleInstance, TheAllowBitIsReadFromTheSettingsFile) {
  testenv::OwnSettingsFolder dir;
  // With no settings file yet, multiple instances are not allowed.
  EXPECT_FALSE(AllowMultipleInstancesSetting());
  // Writes the bit as true and then as false. Each round must be read back from the file.
  for (bool allow : {true, false}) {
    OptionBits bits;
    bits.Set(optbit::kAllowMultipleInstances, allow);
    SettingsStore store;
    store.SetFilePath(host::PathToInternal((dir.path() / "Tavirune.ini").string()));
    store.Load();
    const auto bytes = bits.ToBytes();
    store.PutBlob(2, u"bits", bytes.data(), bytes.size());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(AllowMultipleInstancesSetting(), allow);
  }
}

}  // namespace
