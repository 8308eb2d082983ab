// SPDX-License-Identifier: GPL-3.0-or-later
// The message dialog as it is shown: every word of a long text on screen,
// no empty band under the text, placed over its window and on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "controls/DlgVrnMsg.h"
#include "controls/VrnMessage.h"
#include "controls/wxXiButton.h"
#include "support/UiDriver.h"

namespace {

using testenv::RunUntil;
using testenv::WhenShown;

wxRect WorkArea() { return wxDisplay(0u).GetClientArea(); }

// The text the label shows, its line breaks taken out.
wxString Unwrapped(const wxString& shown) {
  wxString out = shown;
  out.Replace("\n", "");
  return out;
}

TEST(MessageLayout, LongTextsAreShownWholeWithinTheScreen) {
  const int screen = WorkArea().width;
  wxString longPath = "/home/user";
  while (static_cast<int>(longPath.length()) * 6 < screen * 2) longPath += "/a_rather_long_folder_name";
  wxString manyWords = "Cannot open";
  while (static_cast<int>(manyWords.length()) * 6 < screen * 2) manyWords += " word";
  wxString manyLines;
  for (int i = 0; i < 200; ++i) manyLines += wxString::Format("line %d of a long list\n", i);
  const struct {
    const char* what;
    wxString text;
    bool spacesMayBreak;
    bool scrolls;
  } cases[] = {
      {"a path without blanks, alone", longPath, false, false},
      {"a path after a first line", "The folder does not exist:\n" + longPath, false, false},
      {"a line of words", manyWords, true, false},
      {"more lines than the screen holds", manyLines, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DlgVrnMsg dialog(nullptr, "t", wxOK | wxICON_ERROR, c.text, true, nullptr);
    dialog.Show();
    testenv::Settle(100);
    auto* label = dynamic_cast<wxStaticText*>(dialog.TextControl());
    ASSERT_NE(label, nullptr);
    // Every character is there; only line breaks (and the blanks they replace) were added.
    wxString expected = c.text, shown = Unwrapped(label->GetLabel());
    if (c.spacesMayBreak) {
      expected.Replace(" ", "");
      shown.Replace(" ", "");
    } else {
      expected.Replace("\n", "");
    }
    EXPECT_EQ(shown, expected);
    // The label is as large as its text, and the dialog as large as the label.
    const wxSize need = label->GetBestSize();
    EXPECT_GE(label->GetSize().x, need.x);
    if (!c.scrolls) {
      EXPECT_GE(label->GetSize().y, need.y);
      const wxRect inDialog(dialog.ScreenToClient(label->GetScreenPosition()), label->GetSize());
      EXPECT_LE(inDialog.GetRight(), dialog.GetClientSize().x);
      EXPECT_LE(inDialog.GetBottom(), dialog.GetClientSize().y);
    }
    // ... and the dialog no larger than the screen.
    EXPECT_LE(dialog.GetSize().x, WorkArea().width);
    EXPECT_LE(dialog.GetSize().y, WorkArea().height);
    dialog.Hide();
  }
}

TEST(MessageLayout, NoEmptyBandUnderTheText) {
  // The Undo Multiple question of twelve pairs, as the core writes it (CR LF, tabs).
  wxString undo = "12 names will be returned to their original ones as shown below :\r\n\r\n";
  for (int i = 0; i < 9; ++i) undo += wxString::Format("holiday_%02d.jpg\t->\tIMG_40%02d.JPG\r\n", i, i);
  undo += "...\r\n...\r\n...\r\n\r\nProceed?";
  const wxString texts[] = {"One line.", "First line\n\nThird line, a little longer.",
                            "Line 1\nLine 2\nLine 3\nLine 4\nLine 5\nLine 6\nLine 7\nLine 8", undo};
  for (const wxString& text : texts) {
    SCOPED_TRACE(text.ToStdString());
    DlgVrnMsg dialog(nullptr, "t", wxOK | wxICON_INFORMATION, text, true, nullptr);
    // The dialog is exactly as high as its rows need.
    EXPECT_EQ(dialog.GetClientSize().y, dialog.GetSizer()->GetMinSize().y);
    wxXiButton* ok = dialog.Buttons().front();
    const int textBottom = dialog.TextControl()->GetRect().GetBottom();
    // Between the text's last line and the button: the strip and the borders only.
    EXPECT_LT(ok->GetRect().y - textBottom, 60);
    // Shown, the label is no taller than the toolkit draws its lines: no empty line under the last.
    dialog.Show();
    testenv::Settle(50);
    const int drawn = dialog.TextControl()->GetBestSize().y;
    EXPECT_LT(dialog.TextControl()->GetSize().y - drawn, dialog.GetCharHeight()) << drawn;
    dialog.Hide();
  }
}

TEST(MessageLayout, TheCaptionIsReadInFullUpToTheScreensWidth) {
  const wxString titles[] = {"Tavirune - t",
                             "Tavirune - Copy To Directory - the folder you chose could not be reached at all",
                             wxString('W', 600)};
  for (const wxString& title : titles) {
    SCOPED_TRACE(title.Left(40).ToStdString());
    DlgVrnMsg dialog(nullptr, title, wxOK | wxICON_INFORMATION, "Done.", true, nullptr);
    wxFont bold = dialog.GetFont().Bold();
    int width = 0, height = 0;
    dialog.GetTextExtent(title, &width, &height, nullptr, nullptr, &bold);
    // The caption, and room for the window's icon and close box beside it.
    EXPECT_GE(dialog.GetSize().x, std::min(width + 2 * height, WorkArea().width));
    EXPECT_LE(dialog.GetSize().x, WorkArea().width);
  }
}

TEST(MessageLayout, TabVisitsTheButtonsOnlyNotThePictures) {
  DlgVrnMsg dialog(nullptr, "t", wxYES_NO | wxCANCEL | wxICON_QUESTION, "Proceed?", true, nullptr);
  dialog.Show();
  testenv::Settle(100);
  wxUIActionSimulator sim;
  sim.MouseMove(dialog.GetScreenRect().GetTopLeft() + wxPoint(dialog.GetSize().x / 2, 10));
  dialog.Buttons().front()->SetFocus();
  ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == dialog.Buttons().front(); }));
  std::set<wxWindow*> visited;
  for (int i = 0; i < 8; ++i) {
    sim.Char(WXK_TAB);
    testenv::Settle(10);
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(dynamic_cast<wxXiButton*>(focus), nullptr) << focus->GetClassInfo()->GetClassName();
    visited.insert(focus);
  }
  EXPECT_EQ(visited.size(), 3u);  // Yes, No and Cancel, round and round
  dialog.Hide();
}

TEST(MessageLayout, OpensCentredOverItsWindowAndOnTheScreen) {
  const wxRect area = WorkArea();
  const struct {
    const char* what;
    wxRect frame;
  } cases[] = {
      {"a window in the middle", wxRect(area.x + 200, area.y + 150, 600, 500)},
      {"a window at the bottom right edge", wxRect(area.GetRight() - 250, area.GetBottom() - 120, 300, 140)},
      {"a window at the top left edge", wxRect(area.x, area.y, 200, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "parent", c.frame.GetPosition(), c.frame.GetSize());
    frame->Show();
    testenv::Settle(100);
    auto* dialog = new DlgVrnMsg(frame, "t", wxOK | wxICON_INFORMATION, "Centred over the window.\nSecond line.",
                                 true, nullptr);
    dialog->Show();
    testenv::Settle(150);
    const wxRect shown = dialog->GetScreenRect();
    dialog->Destroy();
    const wxRect f = frame->GetScreenRect();
    EXPECT_TRUE(area.Contains(shown)) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    if (area.Contains(wxRect(f.x + (f.width - shown.width) / 2, f.y + (f.height - shown.height) / 2, shown.width,
                             shown.height))) {
      EXPECT_NEAR(shown.x + shown.width / 2, f.x + f.width / 2, 2);
      EXPECT_NEAR(shown.y + shown.height / 2, f.y + f.height / 2, 2);
    }
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
  // Later messages open where the last one was left, but never off the screen.
  const wxPoint lefts[] = {{area.x + 40, area.y + 30}, {area.GetRight() - 20, area.GetBottom() - 10}, {-500, -400}};
  for (const wxPoint& left : lefts) {
    WhenShown<DlgVrnMsg>([&](DlgVrnMsg& dialog) {
      dialog.Move(left);
      dialog.Press(wxID_OK);
    });
    ShowMessage(true, wxOK, nullptr, "first", "t");
    wxRect shown;
    WhenShown<DlgVrnMsg>([&](DlgVrnMsg& dialog) {
      testenv::Settle(100);
      shown = dialog.GetScreenRect();
      dialog.Press(wxID_OK);
    });
    ShowMessage(true, wxYES_NO, nullptr, "second", "t");
    EXPECT_TRUE(area.Contains(shown)) << left.x << "," << left.y;
  }
}

}  // namespace
