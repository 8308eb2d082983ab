// SPDX-License-Identifier: GPL-3.0-or-later
// The help book from the main window: F1 opens it with every chapter in its
// contents; a missing book asks before looking again and then warns.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <functional>
#include <vector>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "app/MainFrame.h"
#include "controls/HelpBook.h"
#include "controls/WxText.h"
#include "host/Paths.h"
#include "support/ControlsExpect.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"

namespace fs = std::filesystem;

namespace {

// The book the build zipped, beside the program.
fs::path BuiltBook() { return fs::path(TAVIRUNE_EXE_PATH).parent_path() / "tvr_USA.htb"; }

// Lets the toolkit work until done() holds or about two seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
  // 200 rounds of about 10 ms each, roughly two seconds. wxYield processes pending events so the
  // window can react between checks.
  for (int i = 0; i < 200 && !done(); ++i) {
    wxYield();
    wxMilliSleep(10);
  }
  // Checks once more so that the caller learns whether the wait ended by success or by timeout.
  return done();
}

// Collects item texts depth-first, parent before children. The root is skipped only when the tree
// hides it.
void CollectTree(wxTreeCtrl* tree, wxTreeItemId item, wxArrayString& out) {
  if (item != tree->GetRootItem() || !(tree->GetWindowStyle() & wxTR_HIDE_ROOT)) out.Add(tree->GetItemText(item));
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
    CollectTree(tree, child, out);
}

// Depth-first search that checks each child before that child's descendants and returns the first
// match in child order.
template <class T>
T* FindChild(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
    if (T* deeper = FindChild<T>(child)) return deeper;
  }
  return nullptr;
}

class HelpBookTest : public testing::Test {
protected:
  void SetUp() override {
    // Every test starts with the lookup pointed at the book built beside the program; TearDown
    // resets it to empty.
    SetHelpBookPathForTesting(host::PathToInternal(BuiltBook().string()));
  }
  void TearDown() override {
    // Closes any help window the test opened, so the next test starts without one.
    if (wxHtmlHelpController* viewer = HelpBookViewer(); viewer && viewer->GetFrame()) viewer->GetFrame()->Close(true);
    if (frame_) frame_->Close(true);
    wxTheApp->ProcessPendingEvents();
    SetHelpBookPathForTesting({});
  }

  // The main window, shown and holding the keyboard focus.
  void Open() {
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Show(true);
    frame_->Raise();
    // Waits until the frame is really on screen. It then moves the pointer over the frame and
    // gives it focus, because simulated keys go to the focused window.
    WaitFor([this] { return frame_->IsShownOnScreen(); });
    wxUIActionSimulator sim;
    sim.MouseMove(frame_->GetScreenRect().GetTopLeft() + wxPoint(200, 120));
    frame_->SetFocus();
    WaitFor([] { return wxWindow::FindFocus() != nullptr; });
  }
  void PressF1() {
    wxUIActionSimulator sim;
    sim.Char(WXK_F1);
  }

  testenv::OwnSettingsFolder settings_;
  MainFrame* frame_ = nullptr;
};

TEST_F(HelpBookTest, F1OpensTheBookWithEveryChapterInItsContents) {
  ASSERT_TRUE(fs::exists(BuiltBook())) << BuiltBook();
  Open();
  PressF1();
  // F1 is delivered through the event loop, so the help window is awaited.
  ASSERT_TRUE(WaitFor([] { return HelpBookViewer() && HelpBookViewer()->GetFrame() && HelpBookViewer()->GetFrame()->IsShown(); }));
  wxHtmlHelpFrame* help = HelpBookViewer()->GetFrame();
  // The title carries the name of the page shown first.
  EXPECT_EQ(help->GetTitle(), "Tavirune Help - Getting started");
  auto* tree = FindChild<wxTreeCtrl>(help);
  ASSERT_NE(tree, nullptr);
  wxArrayString chapters;
  CollectTree(tree, tree->GetRootItem(), chapters);
  for (const char* chapter :
       {"Getting started", "Common mode: replacing text", "Sequential mode: running numbers",
        "Conditional 1 mode: cutting and inserting", "The preview and undo", "The browser, file commands and peek",
        "Preferences, colours and shortcuts", "The command line", "Where settings and the undo journal live"})
    EXPECT_NE(chapters.Index(chapter), wxNOT_FOUND) << chapter << " missing from " << wxJoin(chapters, '|');
  // The first page shown is the book's opening chapter.
  auto* page = FindChild<wxHtmlWindow>(help->GetHelpWindow());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetOpenedPageTitle(), "Getting started");

  // F1 again brings the same window forward instead of opening a second one.
  frame_->Raise();
  frame_->SetFocus();
  WaitFor([this] { return frame_->HasFocus() || frame_->IsDescendant(wxWindow::FindFocus()); });
  PressF1();
  // A wait that never succeeds, used to give a second window the full two seconds to appear.
  WaitFor([] { return false; });
  EXPECT_EQ(HelpBookViewer()->GetFrame(), help);
}

TEST_F(HelpBookTest, ATopicOpensItsPage) {
  ShowHelpBook(nullptr, "prefs.html");
  ASSERT_TRUE(WaitFor([] { return HelpBookViewer() && HelpBookViewer()->GetFrame(); }));
  auto* page = FindChild<wxHtmlWindow>(HelpBookViewer()->GetFrame()->GetHelpWindow());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetOpenedPageTitle(), "Preferences, colours and shortcuts");
  // A page's part, as the Preferences dialog asks for its pages.
  ShowHelpBook(nullptr, "conditional.html");
  WaitFor([page] { return page->GetOpenedPageTitle() != "Preferences, colours and shortcuts"; });
  ShowHelpBook(nullptr, "prefs.html#peek");
  EXPECT_TRUE(WaitFor([page] { return page->GetOpenedPageTitle() == "Preferences, colours and shortcuts"; }));
  EXPECT_TRUE(page->GetOpenedAnchor() == "peek" || page->GetOpenedPage().EndsWith("#peek")) << page->GetOpenedPage();
}

TEST_F(HelpBookTest, FromAModalDialogTheBookOpensModallyAtTheTopicOfAPage) {
  wxDialog dialog(nullptr, wxID_ANY, "Preferences");
  wxString title, pageTitle;
  bool helpModal = false, returned = false;
  wxTimer open, answer;
  // Polls every 50 ms for a modal help dialog, records its title and page, then ends it.
  answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* help = dynamic_cast<wxHtmlHelpDialog*>(w); help && help->IsModal()) {
        answer.Stop();
        helpModal = true;
        title = help->GetTitle();
        if (auto* page = FindChild<wxHtmlWindow>(help)) pageTitle = page->GetOpenedPageTitle();
        help->EndModal(wxID_OK);
        return;
      }
  });
  // Fires inside the Preferences dialog's modal loop. ShowHelpBook blocks until the answer timer
  // ends the help dialog; only then is returned set and the outer dialog closed.
  open.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    answer.Start(50);
    // The topic "Peek page" must lead to the preferences chapter.
    ShowHelpBook(&dialog, "Peek page");
    returned = true;
    answer.Stop();
    dialog.EndModal(wxID_OK);
  });
  open.StartOnce(100);
  dialog.ShowModal();
  EXPECT_TRUE(helpModal);
  EXPECT_TRUE(returned);
  EXPECT_EQ(title, "Tavirune Help");
  EXPECT_EQ(pageTitle, "Preferences, colours and shortcuts");
}

TEST_F(HelpBookTest, AMissingBookAsksThenWarnsWithItsHostPath) {
  testenv::TempDir where;
  const fs::path missing = where.path() / "tvr_USA.htb";
  SetHelpBookPathForTesting(host::PathToInternal(missing.string()));
  const wxString path = wxString::FromUTF8(missing.string());

  // No: nothing more.
  wxString asked;
  // Answering No to the first question shows nothing further and opens no viewer.
  wxTEST_DIALOG(ShowHelpBook(nullptr),
                wxExpectModal<DlgVrnMsg>(wxID_NO, [&](DlgVrnMsg& d) {
                  asked = d.Text();
                  EXPECT_EQ(d.GetTitle(), "Tavirune - Help Topics");
                }));
  EXPECT_EQ(asked, "The application help file in the current user interface language was not found:\n\n[" + path +
                       "]\n\nNow try loading English help, instead?");
  EXPECT_TRUE(!HelpBookViewer() || !HelpBookViewer()->GetFrame());

  // Yes, still missing: the warning.
  wxString warned;
  // Answering Yes looks again; the book is still missing, so a warning with the same path follows.
  wxTEST_DIALOG(ShowHelpBook(nullptr), wxExpectModal<DlgVrnMsg>(wxID_YES),
                wxExpectModal<DlgVrnMsg>(wxID_OK, [&](DlgVrnMsg& d) {
                  warned = d.Text();
                  EXPECT_EQ(d.GetTitle(), "Tavirune - Help Topics");
                }));
  EXPECT_EQ(warned, "The application help file was not found:\n\n[" + path + "]");

  // Yes after the book has been put in place: it opens.
  wxTEST_DIALOG(ShowHelpBook(nullptr), wxExpectModal<DlgVrnMsg>(wxID_YES, [&](DlgVrnMsg&) {
                  fs::copy_file(BuiltBook(), missing);
                }));
  EXPECT_TRUE(WaitFor([] { return HelpBookViewer() && HelpBookViewer()->GetFrame(); }));
}

// A FIFO (nobody writes to it) or a device where the book should be: F1
// does not hang on it; it is refused as a book that cannot be read.
TEST_F(HelpBookTest, AFifoOrADeviceInPlaceOfTheBookIsRefusedWithoutWaiting) {
  testenv::TempDir where;
  const fs::path fifo = where.path() / "tvr_USA.htb";
  // A FIFO that nobody writes to would block a plain open-and-read.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Open();
  for (const fs::path& special : {fifo, fs::path("/dev/zero")}) {
    SCOPED_TRACE(special.string());
    SetHelpBookPathForTesting(host::PathToInternal(special.string()));
    std::vector<wxString> texts;
    frame_->SetFocus();
    // F1 is handled asynchronously, so the call waits until both dialogs have been answered. A Yes
    // question comes first, then the warning.
    wxTEST_DIALOG([&] {
      PressF1();
      WaitFor([&] { return texts.size() == 2; });
    }(),
                  wxExpectModal<DlgVrnMsg>(wxID_YES, [&](DlgVrnMsg& d) { texts.push_back(d.Text()); }),
                  wxExpectModal<DlgVrnMsg>(wxID_OK, [&](DlgVrnMsg& d) { texts.push_back(d.Text()); }));
    const wxString path = wxString::FromUTF8(special.string());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "The application help file was not found:\n\n[" + path + "]");
    EXPECT_TRUE(!HelpBookViewer() || !HelpBookViewer()->GetFrame());
  }
}

TEST_F(HelpBookTest, OpensAtItsSizeCentredOverTheMainWindowWithReadableContents) {
  Open();
  frame_->SetSize(wxRect(60, 40, 1000, 760));
  // The main window is placed at 1000 x 760. The help window must open at 900 x 640 in the first
  // round, and at the size it was left in during the second.
  WaitFor([this] { return frame_->GetScreenRect() == wxRect(60, 40, 1000, 760); });
  wxSize expected(900, 640);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "as asked" : "as it was left");
    ShowHelpBook(frame_);  // as Help... does
    ASSERT_TRUE(WaitFor([] {
      return HelpBookViewer() && HelpBookViewer()->GetFrame() && HelpBookViewer()->GetFrame()->IsShownOnScreen();
    }));
    wxHtmlHelpFrame* help = HelpBookViewer()->GetFrame();
    WaitFor([help, expected] { return help->GetSize() == expected; });
    EXPECT_EQ(help->GetSize(), expected);
    const wxRect h = help->GetScreenRect(), f = frame_->GetScreenRect();
    // Centres must agree within 4 px. For example, the frame centre x is 60 + 500 = 560, so the
    // help window's left edge should be about 560 - 450 = 110.
    EXPECT_NEAR(h.x + h.width / 2, f.x + f.width / 2, 4) << h.x << "," << h.y;
    EXPECT_NEAR(h.y + h.height / 2, f.y + f.height / 2, 4) << h.x << "," << h.y;
    // Every title of the contents lies within the tree's width.
    auto* tree = FindChild<wxTreeCtrl>(help);
    ASSERT_NE(tree, nullptr);
    wxArrayString seen;
    // Walks every visible item and requires its text to end inside the tree's client width.
    std::function<void(wxTreeItemId)> check = [&](wxTreeItemId item) {
      if (item != tree->GetRootItem() || !(tree->GetWindowStyle() & wxTR_HIDE_ROOT)) {
        wxRect text;
        if (tree->GetBoundingRect(item, text, true)) {
          seen.Add(tree->GetItemText(item));
          EXPECT_LE(text.GetRight(), tree->GetClientSize().x) << tree->GetItemText(item);
        }
      }
      wxTreeItemIdValue cookie;
      for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie)) check(c);
    };
    // The pane is laid out once the window has its size.
    WaitFor([&] {
      wxRect last;
      wxTreeItemIdValue cookie;
      wxTreeItemId book = tree->GetFirstChild(tree->GetRootItem(), cookie);
      return book.IsOk() && tree->GetBoundingRect(tree->GetLastChild(book), last, true) &&
             tree->GetClientSize().x > last.GetRight();
    });
    check(tree->GetRootItem());
    EXPECT_NE(seen.Index("Where settings and the undo journal live"), wxNOT_FOUND) << wxJoin(seen, '|');
    // Left at another size, it opens at that size the next time.
    expected = wxSize(840, 600);
    // Leaves the window at 840 x 600, closes it and waits until it is gone, so that the next round
    // reopens it.
    help->SetSize(expected);
    WaitFor([help, expected] { return help->GetSize() == expected; });
    help->Close(true);
    WaitFor([] { return !HelpBookViewer()->GetFrame(); });
  }
}

TEST_F(HelpBookTest, TheBookSaysWhatTheProgramDoes) {
  // What a page must say, and what it must no longer say.
  const struct {
    const char* page;
    std::vector<const char*> says;
    std::vector<const char*> never;
  } cases[] = {
      {"prefs.html",
       {"A key already given to another command is refused", "Tab, Enter, Escape, Space and the arrow keys",
        "needs Ctrl or Alt", "in every mode"},
       {"is taken from it", "in the Common and Conditional 1 modes"}},
      {"browser.html", {"Reload As (Encoding)"}, {"encoding box", ".. row"}},
      {"sequential.html", {"1 - Interposer between whole replacing string & remainders applies here too"}, {}},
  };
  // Each case names a page, phrases it must contain and phrases it must not contain.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    ShowHelpBook(nullptr, c.page);
    ASSERT_TRUE(WaitFor([] { return HelpBookViewer() && HelpBookViewer()->GetFrame(); }));
    auto* page = FindChild<wxHtmlWindow>(HelpBookViewer()->GetFrame()->GetHelpWindow());
    ASSERT_NE(page, nullptr);
    // Waits until the viewer has actually moved to the requested page before reading it.
    WaitFor([&] { return page->GetOpenedPage().Contains(c.page); });
    wxString text = page->ToText();
    // Joins lines and collapses runs of spaces, so that a phrase wrapped across lines still
    // matches.
    text.Replace("\n", " ");
    while (text.Replace("  ", " ")) {
    }
    for (const char* phrase : c.says) EXPECT_TRUE(text.Contains(phrase)) << phrase;
    for (const char* phrase : c.never) EXPECT_FALSE(text.Contains(phrase)) << phrase;
  }
}

}  // namespace
