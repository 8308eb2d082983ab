// SPDX-License-Identifier: GPL-3.0-or-later
// Long steps of the candidate list on a large folder: the progress window
// with its counts, Cancel by a click and by Escape, what a cancelled listing
// and a cancelled sort leave.
#include <algorithm>
#include <fstream>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "browse/CandidateSource.h"
#include "browse_fixture.h"
#include "controls/StepProgress.h"
#include "controls/WxText.h"
#include "support/UiDriver.h"

namespace browsetest {
namespace {

using Names = std::vector<std::u16string>;

// Watches the running step while the test waits in a call that runs it:
// once the window shows the phase wanted with at least `after` done, the
// user cancels it (a click on Cancel, or Escape).
class CancelWhenShown : public wxEventFilter {
public:
  CancelWhenShown(wxString phase, long after, bool byClick)
      : phase_(std::move(phase)), after_(after), byClick_(byClick) {
    wxEvtHandler::AddFilter(this);
  }
  ~CancelWhenShown() override { wxEvtHandler::RemoveFilter(this); }

  int FilterEvent(wxEvent&) override {
    const StepProgress* step = StepProgress::Current();
    if (!step || !step->Window() || !step->Window()->IsShownOnScreen()) return Event_Skip;
    const wxString phase = step->PhaseText()->GetLabel();
    const wxString count = step->CountText()->GetLabel();
    windowSeen = true;
    if (sent || !phase.StartsWith(phase_)) return Event_Skip;
    title = step->Window()->GetTitle();
    long done = 0;
    if (!count.BeforeFirst(' ').ToLong(&done) || done < after_) return Event_Skip;
    countShown = count;
    sent = true;
    wxUIActionSimulator sim;
    if (byClick_) {
      const wxRect r = step->CancelButton()->GetScreenRect();
      sim.MouseMove(r.GetPosition() + r.GetSize() / 2);
      sim.MouseClick();
    } else {
      sim.Char(WXK_ESCAPE);
    }
    return Event_Skip;
  }

  bool windowSeen = false;
  bool sent = false;
  wxString title;
  wxString countShown;

private:
  wxString phase_;
  long after_;
  bool byClick_;
};

class StepsListTest : public BrowseTest {
protected:
  void SetUp() override {
    BrowseTest::SetUp();
    // More entries than the sort takes in one run, of several sizes.
    for (int i = 0; i < kFiles; ++i) {
      std::ofstream(tmp.path() / ("entry " + std::to_string(i) + ".txt")) << std::string(i % 5, 'x');
    }
  }
  void TearDown() override {
    unsetenv("TAVIRUNE_SLOW_STEPS");
    BrowseTest::TearDown();
  }
  static bool InListOrder(const Names& rows) {
    return std::is_sorted(rows.begin(), rows.end(),
                          [](const std::u16string& a, const std::u16string& b) { return CandidateNameLess(a, b); });
  }
  static constexpr int kFiles = 40000;
};

TEST_F(StepsListTest, CancelledListingShowsWhatWasReadAndSaysSoUntilListedAgain) {
  setenv("TAVIRUNE_SLOW_STEPS", "30", 1);
  {
    CancelWhenShown user("Reading the folder", 500, true);
    ASSERT_TRUE(Go(tmp.path()));
    EXPECT_TRUE(user.windowSeen) << "no progress window";
    EXPECT_NE(user.title.Find("Opening Folder"), wxNOT_FOUND) << user.title;
    ASSERT_TRUE(user.sent) << "the reading never showed 500 entries done";
    long shownDone = 0;
    EXPECT_TRUE(user.countShown.BeforeFirst(' ').ToLong(&shownDone)) << user.countShown;
  }
  EXPECT_FALSE(StepProgress::Busy());
  const Names rows = Rows();
  EXPECT_GE(rows.size(), 500u);
  EXPECT_LT(rows.size(), static_cast<std::size_t>(kFiles)) << "Cancel did not stop the reading";
  EXPECT_TRUE(InListOrder(rows));
  EXPECT_FALSE(frame->files->ListingComplete());
  EXPECT_TRUE(frame->count->GetLabel().StartsWith(wxString::Format("%zu ", rows.size()))) << frame->count->GetLabel();
  EXPECT_NE(frame->count->GetLabel().Find("incomplete"), wxNOT_FOUND) << frame->count->GetLabel();
  // Part of a folder is no guide to the names it holds.
  EXPECT_FALSE(frame->files->Listed().names);

  unsetenv("TAVIRUNE_SLOW_STEPS");
  frame->files->ReloadList();
  EXPECT_EQ(frame->files->Count(), kFiles);
  EXPECT_TRUE(frame->files->ListingComplete());
  EXPECT_EQ(frame->count->GetLabel(), wxString::Format("%d", kFiles));
  ASSERT_TRUE(frame->files->Listed().names);
  EXPECT_EQ(frame->files->Listed().names->Count(), kFiles);
}

TEST_F(StepsListTest, CancelledSortKeepsTheOrderAndTheHeading) {
  ASSERT_TRUE(Go(tmp.path()));
  ASSERT_EQ(frame->files->Count(), kFiles);
  const Names byName = Rows();
  ASSERT_TRUE(InListOrder(byName));
  // A click on the Size heading, the sort slowed down, cancelled by Escape.
  frame->Raise();
  testenv::Settle(100);
  wxListCtrl* list = frame->files;
  const wxPoint sizeHeading =
      list->GetScreenPosition() + wxPoint(list->GetColumnWidth(0) + list->GetColumnWidth(1) / 2, 8);
  setenv("TAVIRUNE_SLOW_STEPS", "200000", 1);
  {
    CancelWhenShown user("Sorting the list by size", 0, false);
    wxUIActionSimulator sim;
    sim.MouseMove(sizeHeading);
    testenv::Settle(50);
    sim.MouseClick();
    ASSERT_TRUE(testenv::RunUntil([&] { return user.sent && !StepProgress::Busy(); }, 20000))
        << "no sort to cancel";
  }
  unsetenv("TAVIRUNE_SLOW_STEPS");
  EXPECT_EQ(Rows(), byName);
  EXPECT_EQ(frame->files->SortColumn(false), 0);
  EXPECT_FALSE(frame->files->SortDescending(false));

  // Not cancelled, the same click sorts by size, names in order within a size.
  wxUIActionSimulator sim;
  sim.MouseMove(sizeHeading);
  testenv::Settle(50);
  sim.MouseClick();
  ASSERT_TRUE(testenv::RunUntil([&] { return frame->files->SortColumn(false) == 1 && !StepProgress::Busy(); }, 20000));
  const Names bySize = Rows();
  ASSERT_EQ(bySize.size(), byName.size());
  auto size = [](const std::u16string& name) {
    return std::stoi(ToUtf8(name.substr(6, name.size() - 10))) % 5;
  };
  for (std::size_t i = 1; i < bySize.size(); ++i) {
    const int a = size(bySize[i - 1]), b = size(bySize[i]);
    ASSERT_TRUE(a < b || (a == b && CandidateNameLess(bySize[i - 1], bySize[i]))) << i;
  }
}

}  // namespace
}  // namespace browsetest
