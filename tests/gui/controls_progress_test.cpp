// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window of long steps: it comes up only for work that lasts,
// keeps the other windows out of reach while it is up, and Cancel (a click,
// Escape) stops the innermost step only.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "controls/StepProgress.h"

namespace {

using Clock = std::chrono::steady_clock;

class ProgressTest : public testing::Test {
protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "steps", wxPoint(40, 40), wxSize(500, 400));
    frame_->Show();
    for (int i = 0; i < 20; ++i) wxYield();
  }
  void TearDown() override { frame_->Destroy(); }

  // Works through entries, a millisecond each, until the step is cancelled
  // or while(...) says stop; returns the count done.
  template <class While>
  int Work(StepProgress& step, While more) {
    int i = 0;
    for (; more(i); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!step.Update(i, u"entry")) break;
    }
    return i;
  }

  wxFrame* frame_ = nullptr;
};

TEST_F(ProgressTest, AQuickStepShowsNothingALongOneShowsCountsAndEscapeCancelsIt) {
  {
    StepProgress quick(frame_, "Renaming");
    quick.Phase("Renaming", 20);
    Work(quick, [](int i) { return i < 20; });
    EXPECT_EQ(quick.Window(), nullptr);
    EXPECT_TRUE(frame_->IsEnabled());
  }

  StepProgress step(frame_, "Renaming");
  step.Phase("Renaming the entries", 100000);
  const auto started = Clock::now();
  Work(step, [&](int) { return !step.Window() && Clock::now() - started < std::chrono::seconds(5); });
  ASSERT_NE(step.Window(), nullptr);
  EXPECT_EQ(step.Window()->GetTitle(), "Tavirune - Renaming...");
  EXPECT_EQ(step.PhaseText()->GetLabel(), "Renaming the entries");
  // The main window takes no clicks or keys meanwhile.
  EXPECT_FALSE(frame_->IsEnabled());

  // The user waits a moment, then presses Escape in the window.
  Work(step, [&](int) { return Clock::now() - started < std::chrono::milliseconds(600); });
  EXPECT_TRUE(step.CountText()->GetLabel().Contains(" of 100")) << step.CountText()->GetLabel();
  EXPECT_FALSE(step.Cancelled());
  step.Window()->Raise();
  step.CancelButton()->SetFocus();
  Work(step, [&](int i) { return i < 100; });
  wxUIActionSimulator keys;
  keys.Char(WXK_ESCAPE);
  const int done = Work(step, [&](int) { return Clock::now() - started < std::chrono::seconds(10); });
  EXPECT_TRUE(step.Cancelled());
  EXPECT_LT(done, 100000);
  EXPECT_EQ(step.CountText()->GetLabel(), "Cancelling...");
  EXPECT_FALSE(step.CancelButton()->IsEnabled());
}

TEST_F(ProgressTest, ANestedStepSharesTheWindowAndCancelStopsItAlone) {
  StepProgress outer(frame_, "Renaming");
  outer.Phase("Renaming the entries", 10);
  outer.ShowNow();
  wxDialog* window = outer.Window();
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 20; ++i) outer.Yield();
  {
    StepProgress inner(frame_, "Listing");
    EXPECT_EQ(inner.Window(), window);
    inner.Phase("Reading the folder", -1);
    EXPECT_EQ(outer.PhaseText()->GetLabel(), "Reading the folder");
    // A real click on Cancel.
    wxButton* cancel = inner.CancelButton();
    wxUIActionSimulator mouse;
    mouse.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
    mouse.MouseClick();
    const auto started = Clock::now();
    Work(inner, [&](int) { return Clock::now() - started < std::chrono::seconds(10); });
    EXPECT_TRUE(inner.Cancelled());
    EXPECT_FALSE(outer.Cancelled());
  }
  // The outer step goes on with its own texts and a Cancel of its own.
  EXPECT_EQ(outer.Window(), window);
  EXPECT_EQ(outer.PhaseText()->GetLabel(), "Renaming the entries");
  EXPECT_TRUE(outer.CancelButton()->IsEnabled());
  EXPECT_TRUE(outer.Update(1));
}

TEST_F(ProgressTest, TheOtherWindowsComeBackWhenTheStepEnds) {
  {
    StepProgress step(frame_, "Listing");
    step.ShowNow();
    EXPECT_FALSE(frame_->IsEnabled());
    EXPECT_TRUE(StepProgress::Busy());
  }
  EXPECT_FALSE(StepProgress::Busy());
  EXPECT_TRUE(frame_->IsEnabled());
  for (int i = 0; i < 20; ++i) wxYield();
  for (wxWindow* top : wxTopLevelWindows) EXPECT_FALSE(dynamic_cast<wxDialog*>(top) && top->IsShown());
}

}  // namespace
