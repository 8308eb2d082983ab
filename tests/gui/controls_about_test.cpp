// SPDX-License-Identifier: GPL-3.0-or-later
// The About box and Credits, opened from the main window's Help menu and
// driven with real pointer and key events while the box runs modally.
#include <cstdlib>
#include <gtest/gtest.h>
#include <functional>
#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/generic/stattextg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/MainFrame.h"
#include "controls/DlgAbout.h"
#include "controls/VrnURLPanel.h"
#include "prefs/CommandTable.h"
#include "support/ControlsExpect.h"
#include "support/TestEnv.h"

namespace {

// Polls done() about every 10 ms for up to ms/10 rounds, yielding each time so paints, timers and
// input run meanwhile. The default of 2000 gives 200 rounds. The final call to done() lets a
// condition met during the last sleep still count. Callers pass a condition that is always false
// to get a pause that keeps the event loop running.
bool WaitFor(const std::function<bool()>& done, int ms = 2000) {
  for (int i = 0; i < ms / 10 && !done(); ++i) {
    wxYield();
    wxMilliSleep(10);
  }
  return done();
}

// Works in screen coordinates with integer halves, so a window at x = 100 that is 75 wide gives x
// = 137.
wxPoint CentreOf(wxWindow* w) {
  const wxRect r = w->GetScreenRect();
  return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// Returns the first shown DlgAbout among the top-level windows. It returns nullptr until the box
// appears, which the timer in WithAboutBox relies on when it polls.
DlgAbout* FindAboutBox() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* box = dynamic_cast<DlgAbout*>(w); box && box->IsShown()) return box;
  return nullptr;
}

class AboutBoxTest : public testing::Test {
protected:
  // The frame must be on screen before tests send pointer events at it. The replaced opener
  // records each address a link would open into opened_, so tests can count them.
  void SetUp() override {
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Show(true);
    WaitFor([this] { return frame_->IsShownOnScreen(); });
    VrnURLPanel::SetOpener([this](const wxString& address) { opened_.Add(address); });
  }
  void TearDown() override {
    // The opener lambda captures this fixture, so it is cleared before the fixture goes away. The
    // pending events are processed so that the frame's close is handled before the next test
    // builds a new frame.
    VrnURLPanel::SetOpener({});
    frame_->Close(true);
    wxTheApp->ProcessPendingEvents();
  }

  // Dispatches the menu command straight to the frame, with the frame as the event object, as
  // choosing the menu item would.
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame_);
    frame_->ProcessWindowEvent(event);
  }

  // Opens the About box from the Help menu and runs script inside its modal
  // loop once the box is on screen. Returns false when the script left the
  // box open, which is then closed so that the test goes on.
  bool WithAboutBox(const std::function<void(DlgAbout&)>& script) {
    // Command(cmd::About) does not return while the box runs modally. So the script runs from this
    // timer, whose ticks fire inside the box's own modal loop every 30 ms.
    wxTimer timer;
    bool leftOpen = false;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      DlgAbout* box = FindAboutBox();
      // The box may not exist or be mapped yet; this tick does nothing and the next tick looks
      // again.
      if (!box || !box->IsShownOnScreen()) return;
      // The timer is stopped before the script runs, because the script's WaitFor calls pump
      // events and further ticks would run the script again.
      timer.Stop();
      // Let the box settle where it goes and the pointer reach its centre.
      WaitFor([] { return false; }, 300);
      script(*box);
      WaitFor([box] { return !box->IsModal(); }, 1000);
      if (box->IsModal()) {
        leftOpen = true;
        // Ending the modal loop here lets Command return, so a script that failed to close the box
        // still lets the test finish and report it.
        box->EndModal(-1);
      }
    });
    timer.Start(30);
    Command(cmd::About);
    // The timer also stops here in case Command returned before any tick found the box.
    timer.Stop();
    return !leftOpen;
  }

  testenv::OwnSettingsFolder settings_;
  MainFrame* frame_ = nullptr;
  wxArrayString opened_;
  wxUIActionSimulator sim_;
};

// Each value is captured inside the script and checked only after Command returns, when the box is
// already closed.
TEST_F(AboutBoxTest, ABoxOfItsOwnLooksAndSizeWithThePointerAtItsCentre) {
  wxPoint pointer, centre;
  wxString title;
  wxSize size;
  long style = 0;
  int id = 0;
  EXPECT_TRUE(WithAboutBox([&](DlgAbout& box) {
    pointer = wxGetMousePosition();
    centre = CentreOf(&box);
    title = box.GetTitle();
    size = box.GetSize();
    style = box.GetWindowStyle();
    id = box.GetId();
    // The three rings, from the outside in.
    wxScreenDC screen;
    // Samples the first three columns of the client area at half its height; column n must be ring
    // n, with ring 0 outermost.
    const wxPoint at = box.ClientToScreen(wxPoint(0, 0));
    for (int ring = 0; ring < 3; ++ring) {
      wxColour seen;
      screen.GetPixel(at.x + ring, at.y + box.GetClientSize().y / 2, &seen);
      EXPECT_EQ(seen, DlgAbout::RingColour(ring)) << ring;
    }
    sim_.Char(WXK_ESCAPE);
  }));
  EXPECT_EQ(title, "About Tavirune Nova");
  EXPECT_EQ(id, 4101);
  EXPECT_EQ(size, wxSize(400, 460));
  EXPECT_FALSE(style & wxCAPTION);
  // A tolerance of one pixel allows for the integer halving in CentreOf and in however the box
  // centres itself on the pointer.
  EXPECT_LE(std::abs(pointer.x - centre.x), 1);
  EXPECT_LE(std::abs(pointer.y - centre.y), 1);
  EXPECT_EQ(DlgAbout::RingColour(0), wxColour(186, 186, 186));
  EXPECT_EQ(DlgAbout::RingColour(1), wxColour(212, 212, 212));
  EXPECT_EQ(DlgAbout::RingColour(2), wxColour(238, 238, 238));
}

TEST_F(AboutBoxTest, TheLicenceLineNamesTheGplAndFitsTheBox) {
  wxString licence;
  wxRect box;
  int textWidth = 0, left = 0, right = 0;
  EXPECT_TRUE(WithAboutBox([&](DlgAbout& about) {
    wxGenericStaticText* line = about.LicenceText();
    licence = line->GetLabel();
    // The text as drawn in the line's font, centred where the line is.
    textWidth = line->GetTextExtent(licence).x;
    const wxRect at = line->GetScreenRect();
    left = at.x + at.width / 2 - textWidth / 2;
    right = left + textWidth;
    box = about.GetScreenRect();
    sim_.Char(WXK_ESCAPE);
  }));
  EXPECT_EQ(licence, "Free software under the GNU GPL, version 3 or later.");
  // Whole on one line, inside the rings.
  EXPECT_GT(textWidth, 0);
  // The 3-pixel margin on each side keeps the text off the three ring columns.
  EXPECT_GE(left, box.x + 3);
  EXPECT_LE(right, box.GetRight() - 3);
}

// WithAboutBox returning true shows that the release closed the box. An empty opened_ shows that
// the click opened no link.
TEST_F(AboutBoxTest, ReleasingTheButtonOverTheVersionRowClosesTheBox) {
  EXPECT_TRUE(WithAboutBox([&](DlgAbout& box) {
    EXPECT_EQ(box.VersionText()->GetLabel(), "0.3.4.9 - Nova");
    sim_.MouseMove(CentreOf(box.VersionText()));
    WaitFor([] { return false; }, 100);
    sim_.MouseClick();
  }));
  EXPECT_TRUE(opened_.empty());
}

TEST_F(AboutBoxTest, EscapeClosesTheBox) {
  EXPECT_TRUE(WithAboutBox([&](DlgAbout&) { sim_.Char(WXK_ESCAPE); }));
}

TEST_F(AboutBoxTest, ReleasingOverTheLinkOpensTheBrowserAndKeepsTheBoxOpen) {
  bool stillOpen = false;
  EXPECT_TRUE(WithAboutBox([&](DlgAbout& box) {
    sim_.MouseMove(CentreOf(box.LinkPanel()->LinkText()));
    WaitFor([] { return false; }, 100);
    sim_.MouseClick();
    // After the link reports its address, the 200 ms pause gives a close, if one followed the
    // click, time to happen before stillOpen is read.
    WaitFor([this] { return !opened_.empty(); });
    WaitFor([] { return false; }, 200);
    stillOpen = box.IsModal() && box.IsShown();
    sim_.Char(WXK_ESCAPE);
  }));
  ASSERT_EQ(opened_.size(), 1u);
  // rfind with start position 0 only matches at the front, so this is a starts-with check.
  EXPECT_EQ(opened_[0].rfind("https://", 0), 0u) << opened_[0];
  EXPECT_TRUE(stillOpen);
}

TEST_F(AboutBoxTest, TheUnderlineGoesWhenThePointerLeavesTheLinkForAnotherText) {
  bool hovered = false, underlined = false, afterHover = true, afterUnderline = true;
  EXPECT_TRUE(WithAboutBox([&](DlgAbout& box) {
    VrnURLPanel* link = box.LinkPanel();
    sim_.MouseMove(CentreOf(link->LinkText()));
    hovered = WaitFor([link] { return link->Hover(); });
    // The font and colour are read inside the script, while the box and its link still exist.
    underlined = link->LinkText()->GetFont().GetUnderlined() && link->LinkText()->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
    EXPECT_EQ(link->LinkText()->GetForegroundColour(), wxColour(0, 0, 255));
    sim_.MouseMove(CentreOf(box.LicenceText()));
    WaitFor([link] { return !link->Hover(); });
    afterHover = link->Hover();
    afterUnderline = link->LinkText()->GetFont().GetUnderlined();
    EXPECT_EQ(link->LinkText()->GetForegroundColour(), *wxBLACK);
    sim_.Char(WXK_ESCAPE);
  }));
  EXPECT_TRUE(hovered);
  EXPECT_TRUE(underlined);
  EXPECT_FALSE(afterHover);
  EXPECT_FALSE(afterUnderline);
}

TEST_F(AboutBoxTest, DraggingATextMovesTheBoxAndTheNextBoxOpensThere) {
  wxPoint before, after;
  bool openAfterDrag = false;
  EXPECT_TRUE(WithAboutBox([&](DlgAbout& box) {
    before = box.GetScreenPosition();
    const wxPoint from = CentreOf(box.LicenceText());
    sim_.MouseMove(from);
    WaitFor([] { return false; }, 100);
    sim_.MouseDown();
    for (int step = 1; step <= 8; ++step) {
      // Eight steps of (-12, -6) move the pointer 96 left and 48 up in total. The later checks ask
      // only for more than 40 and 20, which leaves slack for how far the box follows.
      sim_.MouseMove(from + wxPoint(-12 * step, -6 * step));
      WaitFor([] { return false; }, 40);
    }
    sim_.MouseUp();
    WaitFor([&] { return box.GetScreenPosition() != before; });
    WaitFor([] { return false; }, 200);
    after = box.GetScreenPosition();
    openAfterDrag = box.IsModal();
    sim_.MouseMove(CentreOf(&box));
    sim_.Char(WXK_ESCAPE);
  }));
  EXPECT_TRUE(openAfterDrag);
  EXPECT_LT(after.x, before.x - 40);
  EXPECT_LT(after.y, before.y - 20);

  wxPoint reopened;
  // The second opening runs in the same fixture, and therefore with the same settings folder, as
  // the drag. It waits for the box to reach the recorded place in case the box is moved there
  // after it first shows.
  EXPECT_TRUE(WithAboutBox([&](DlgAbout& box) {
    WaitFor([&] { return box.GetScreenPosition() == after; });
    reopened = box.GetScreenPosition();
    sim_.Char(WXK_ESCAPE);
  }));
  EXPECT_EQ(reopened, after);
}

TEST_F(AboutBoxTest, CreditsThankTheToolkitAuthorsAndTheTranslators) {
  wxString title, text;
  // wxTEST_DIALOG runs the command with its next modal dialog intercepted. That dialog must be a
  // DlgVrnMsg; the lambda reads it and it is answered with wxID_OK.
  wxTEST_DIALOG(Command(cmd::Credits), wxExpectModal<DlgVrnMsg>(wxID_OK, [&](DlgVrnMsg& d) {
                  title = d.GetTitle();
                  text = d.Text();
                }));
  EXPECT_EQ(title, "Tavirune - Credits");
  EXPECT_NE(text.Find("wxWidgets"), wxNOT_FOUND);
  EXPECT_NE(text.Find("translators"), wxNOT_FOUND);
}

}  // namespace
