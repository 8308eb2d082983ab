// SPDX-License-Identifier: GPL-3.0-or-later
// The windows at a larger text size: the main window with each mode page,
// the rename panel in both modes, the preview, every preferences page, the
// messages and the input dialog show every label, box and button whole,
// nothing drawn over anything else, at the size they open with and at their
// smallest; on a 1366 x 768 screen the main window and the preview stay on it.
//
// One run per text size: CTest starts this program with GDK_DPI_SCALE set
// (tests/CMakeLists.txt), as a user's desktop does before GTK starts.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/treebook.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/DlgInputQuery.h"
#include "controls/DlgVrnMsg.h"
#include "foundation/TextState.h"
#include "host/FileIo.h"
#include "host/Paths.h"
#include "prefs/CommandTable.h"
#include "prefs/DlgPref.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/PreviewRow.h"
#include "rename/ui/RenamePanel.h"
#include "support/LayoutFaults.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"
#include "support/WmSession.h"

namespace fs = std::filesystem;
using testenv::RunUntil;
using testenv::Settle;

namespace {

double TextScale() {
  const char* scale = std::getenv("GDK_DPI_SCALE");
  return scale ? std::atof(scale) : 1.0;
}

std::string ScaleName() {
  std::ostringstream name;
  name << "text size " << TextScale();
  return name.str();
}

void ExpectLaidOut(wxWindow* window, const std::string& what) {
  window->Update();
  Settle(100);
  for (const std::string& fault : testenv::LayoutFaults(window)) ADD_FAILURE() << what << ": " << fault;
}

void ClickAt(const wxPoint& onScreen) {
  wxUIActionSimulator sim;
  sim.MouseMove(onScreen);
  Settle(60);
  sim.MouseClick();
  Settle(100);
}

// The middle of a notebook tab on the screen, as GTK placed it.
wxPoint TabCentre(wxNotebook* book, int page) {
  GtkWidget* tab = gtk_notebook_get_tab_label(GTK_NOTEBOOK(book->GetHandle()), book->GetPage(page)->GetHandle());
  GtkAllocation a, whole;
  gtk_widget_get_allocation(tab, &a);
  gtk_widget_get_allocation(book->GetHandle(), &whole);
  return book->GetScreenPosition() + wxPoint(a.x - whole.x + a.width / 2, a.y - whole.y + a.height / 2);
}

// The item of a tree that reads text.
wxTreeItemId TreeItem(wxTreeCtrl* tree, const wxString& text) {
  std::vector<wxTreeItemId> todo{tree->GetRootItem()};
  while (!todo.empty()) {
    const wxTreeItemId item = todo.back();
    todo.pop_back();
    if (!item.IsOk()) continue;
    if (tree->GetItemText(item) == text) return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
      todo.push_back(c);
  }
  return wxTreeItemId();
}

// Sizes a top-level window to its least size and lets it lay out there.
void ToLeastSize(wxWindow* top) {
  top->SetSize(top->GetMinSize());
  Settle(200);
  top->Layout();
  Settle(100);
}

class TextSize : public testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"photo_1.jpg", "photo_2.jpg", "a_rather_long_holiday_photo_name_3.jpg", "notes.txt"})
      work_.MakeFile(name, "x");
    work_.MakeDir("sub");
  }
  void TearDown() override {
    if (frame_) {
      frame_->Close(true);
      frame_ = nullptr;
      wxTheApp->ProcessPendingEvents();
    }
  }

  // The main window with every part it can show turned on.
  MainFrame* Open() {
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Show(true);
    frame_->DirList()->SetDirectoryW(host::PathToInternal(work_.path().string()), false);
    Settle(300);
    for (int id : {cmd::ViewDirInput, cmd::ViewToolBar, cmd::ViewStatusBar, cmd::ViewCandidatesToolbar})
      if (!frame_->GetMenuBar()->IsChecked(id)) frame_->RunCommand(id);
    Settle(300);
    return frame_;
  }

  // Clicks each tab of the mode notebook and looks at the window.
  void EveryPage(const std::string& when) {
    ModeNotebook* book = frame_->Notebook();
    for (int page = 0; page < static_cast<int>(book->GetPageCount()); ++page) {
      const std::string what = ScaleName() + ", " + when + ", page " + std::string(book->GetPageText(page).utf8_str());
      ClickAt(TabCentre(book, page));
      if (!RunUntil([&] { return book->GetSelection() == page; }, 1500)) {
        ADD_FAILURE() << what << ": a click on its tab did not show the page";
        book->SetSelection(page);
      }
      ExpectLaidOut(frame_, what);
      ExpectUsablePeek(what);
    }
  }

  // The peek area beside the pages shows a few lines of a text at the text
  // size in use, however tall the parts above and below it have grown.
  void ExpectUsablePeek(const std::string& what) {
    constexpr int kLines = 5;
    const wxSize peek = frame_->PeekPanel()->GetClientSize();
    EXPECT_GE(peek.y, kLines * frame_->GetCharHeight())
        << what << ": the peek area is " << peek.x << "x" << peek.y << ", less than " << kLines << " lines of text";
  }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  testenv::MessageRecorder recorder_;
  MainFrame* frame_ = nullptr;
};

TEST(TextSizeScale, TheTextIsDrawnAtTheScaleAsked) {
  // Else every other test here would look at the usual size.
  EXPECT_NEAR(gdk_screen_get_resolution(gdk_screen_get_default()), 96.0 * TextScale(), 1.0) << ScaleName();
}

TEST_F(TextSize, TheMainWindowShowsEveryPageWholeAtItsSizeAndItsLeast) {
  Open();
  EveryPage("opened");
  frame_->RunCommand(cmd::DirectoryMode);
  ASSERT_TRUE(frame_->DirectoryMode());
  ExpectLaidOut(frame_, ScaleName() + ", opened, directory renaming");
  frame_->RunCommand(cmd::DirectoryMode);

  // Its least size fits the screen and still shows everything.
  const wxRect area = wxDisplay(0u).GetClientArea();
  EXPECT_LE(frame_->GetMinSize().x, area.width);
  EXPECT_LE(frame_->GetMinSize().y, area.height);
  ToLeastSize(frame_);
  EveryPage("at its least size " + std::to_string(frame_->GetSize().x) + "x" + std::to_string(frame_->GetSize().y));
  frame_->RunCommand(cmd::DirectoryMode);
  ExpectLaidOut(frame_, ScaleName() + ", least size, directory renaming");
}

TEST_F(TextSize, ThePreviewShowsItsLabelsAndButtonsWhole) {
  Open();
  frame_->Notebook()->SetTexts("photo", "picture");
  bool shown = false;
  testenv::WhenShown<DlgRenPreview>([&](DlgRenPreview& dialog) {
    shown = true;
    ExpectLaidOut(&dialog, ScaleName() + ", preview as opened");
    // A row selected: its old name under the list.
    PreviewCheckList* list = dialog.List();
    ClickAt(list->GetScreenPosition() + wxPoint(list->GetClientSize().x / 2, 6));
    ExpectLaidOut(&dialog, ScaleName() + ", preview with a row selected");
    ToLeastSize(&dialog);
    ExpectLaidOut(&dialog, ScaleName() + ", preview at its least size");
    testenv::FocusOn(list);
    testenv::Press(WXK_ESCAPE);
  });
  ASSERT_TRUE(testenv::FocusOn(frame_->FileList()));
  testenv::Press(WXK_F9);
  RunUntil([] { return wxWindow::FindWindowById(DlgRenPreview::kId) == nullptr; });
  EXPECT_TRUE(shown);
}

TEST_F(TextSize, EveryPreferencesPageShowsItsControlsWhole) {
  Open();
  bool shown = false;
  testenv::WhenShown<DlgPref>([&](DlgPref& dialog) {
    shown = true;
    wxTreeCtrl* tree = dialog.Book()->GetTreeCtrl();
    auto everyPage = [&](const std::string& when) {
      for (int page = 0; page < DlgPref::kPageCount; ++page) {
        const std::string what = ScaleName() + ", preferences " + when + ", page " +
                                 std::string(dialog.Book()->GetPageText(page).utf8_str());
        wxRect item;
        ASSERT_TRUE(tree->GetBoundingRect(TreeItem(tree, dialog.Book()->GetPageText(page)), item, true)) << what;
        ClickAt(tree->ClientToScreen(item.GetPosition() + wxPoint(item.width / 2, item.height / 2)));
        if (!RunUntil([&] { return dialog.CurrentPage() == page; }, 1500)) {
          ADD_FAILURE() << what << ": a click on its name did not show the page";
          dialog.SelectPage(page);
        }
        ExpectLaidOut(&dialog, what);
      }
    };
    everyPage("as opened");
    // The least size is the one every page shown so far needs.
    ToLeastSize(&dialog);
    everyPage("at its least size");
    ClickAt(dialog.ButtonOf(wxID_CANCEL)->GetScreenRect().GetPosition() +
            wxPoint(dialog.ButtonOf(wxID_CANCEL)->GetSize().x / 2, dialog.ButtonOf(wxID_CANCEL)->GetSize().y / 2));
  });
  frame_->RunCommand(cmd::Preferences);
  EXPECT_TRUE(shown);
}

TEST_F(TextSize, MessagesShowTheirTextButtonsAndCheckBoxWhole) {
  Open();
  unsigned char dontShow = 0;
  const struct {
    const char* what;
    long style;
    wxString text;
    bool checkBox;
  } cases[] = {
      {"one line", wxOK | wxICON_INFORMATION, "Rename performed.", false},
      {"a question", wxYES_NO | wxCANCEL | wxICON_QUESTION,
       "3 names will be returned to their original ones as shown below :\n\nphoto_1.jpg\t->\tpicture_1.jpg\n\nProceed?",
       false},
      {"a warning with its check box", wxOK | wxICON_WARNING, "The name is longer than the file system allows.", true},
      {"an error", wxOK | wxICON_ERROR, "Cannot rename:\n" + wxString('x', 120), false},
  };
  for (const auto& c : cases) {
    DlgVrnMsg dialog(frame_, "Tavirune - t", c.style, c.text, true, c.checkBox ? &dontShow : nullptr);
    dialog.Show();
    Settle(200);
    ExpectLaidOut(&dialog, ScaleName() + ", message: " + c.what);
    dialog.Hide();
  }
}

TEST_F(TextSize, TheInputDialogShowsItsPromptAndButtonsWhole) {
  Open();
  // The prompts the program asks with, the longest first.
  const char* prompts[] = {
      "New filter extension(s) in format as -> txt or in case of multiple ones -> txt;htm;html :",
      "Change the chosen extension(s) in format as --> txt;ext;etc",
      "New directory name under current directory :",
  };
  for (const char* prompt : prompts) {
    DlgInputQuery dialog("Tavirune - New Directory");
    dialog.SetPrompt(prompt);
    dialog.SetValue("holiday photos");
    dialog.Show();
    Settle(200);
    ExpectLaidOut(&dialog, ScaleName() + ", input dialog: " + prompt);
    EXPECT_LE(dialog.GetSize().x, wxDisplay(0u).GetClientArea().width) << prompt;
    dialog.Hide();
  }
}

// ---------------------------------------------------------------- on a small screen

TEST(TextSizeOnScreen, TheMainWindowAndThePreviewStayOnA1366x768Screen) {
  testenv::WmSession wm(1366, 768);
  if (!wm.Ready()) GTEST_SKIP() << wm.Why();
  const testenv::XRect area = wm.WorkArea();
  testenv::ProgramSandbox sandbox;
  testenv::TempDir files;
  files.MakeFile("photo_1.jpg", "1");
  files.MakeFile("photo_2.jpg", "2");
  TextState state;
  state.directory = host::PathToInternal(files.path().string());
  state.fromText = u"photo";
  state.toText = u"pic";
  host::WriteFileBytes(host::PathToInternal((sandbox.Settings() / "Tavirune.str").string()), EncodeTextState(state));
  // The program takes this process's GDK_DPI_SCALE with it.
  ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, sandbox));
  const Window main = wm.FindWindow("Tavirune v");
  ASSERT_NE(main, 0u);
  const testenv::XRect frame = wm.SettledFrame(main);
  EXPECT_TRUE(frame.Within(area)) << ScaleName() << ": " << frame.x << "," << frame.y << " " << frame.width << "x"
                                  << frame.height;
  ASSERT_TRUE(wm.Activate(main));
  wm.Key("F9");
  const Window preview = wm.FindWindow("Preview Rename Results");
  ASSERT_NE(preview, 0u);
  const testenv::XRect p = wm.SettledFrame(preview);
  EXPECT_TRUE(p.Within(area)) << ScaleName() << ": " << p.x << "," << p.y << " " << p.width << "x" << p.height;
  wm.Key("Escape");
  EXPECT_TRUE(wm.WindowGone(preview));
  const int status = wm.Signal(SIGTERM);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(wm.ProgramErrors().find("Gtk-CRITICAL"), std::string::npos) << wm.ProgramErrors();
}

}  // namespace
