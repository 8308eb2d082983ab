// SPDX-License-Identifier: GPL-3.0-or-later
// Directory history: the backward and forward lists without a window.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "browse/DirHistory.h"
#include "foundation/Message.h"
#include "support/MessageRecorder.h"

namespace {

using List = std::vector<std::u16string>;

// Stands in for the directory list: one current directory, directories that
// cannot be entered, and history recorded the way a directory change records it.
class FakeBrowser {
public:
  // The fake keeps only a reference to the history. The fixture declares history before browser,
  // so the history is built first.
  explicit FakeBrowser(DirHistory& h) : history(h) {}

  // A change to the current directory, or to one in missing, is refused with false and leaves the
  // history untouched. Otherwise the directory left is pushed backward, but only when withHistory
  // is set and the old directory was not empty, since the first visit has no predecessor.
  bool Go(std::u16string_view dir, bool withHistory) {
    if (dir == current || missing.count(std::u16string(dir))) return false;
    const std::u16string old = current;
    current = dir;
    if (withHistory && !old.empty()) history.PushBackward(old);
    ++changes;
    return true;
  }
  // Stepping passes HistoryOff, so StepHistory alone updates both lists. Menu choices pass
  // HistoryOn, so the change also records the old directory backward, as an ordinary change does.
  DirHistory::GoFn HistoryOff() {
    return [this](std::u16string_view d) { return Go(d, false); };
  }
  DirHistory::GoFn HistoryOn() {
    return [this](std::u16string_view d) { return Go(d, true); };
  }
  bool Back() { return history.StepHistory(HistoryDir::Backward, current, HistoryOff()); }
  bool Forward() { return history.StepHistory(HistoryDir::Forward, current, HistoryOff()); }

  DirHistory& history;
  std::u16string current;
  std::set<std::u16string> missing;
  // Counts successful changes. The failing menu choices below expect it to stay 0.
  int changes = 0;
};

class HistoryTest : public testing::Test {
protected:
  List Back() const { return history.Entries(HistoryDir::Backward); }
  List Fwd() const { return history.Entries(HistoryDir::Forward); }

  DirHistory history;
  FakeBrowser browser{history};
  testenv::MessageRecorder recorder;
  // This refers to the recorder's list of shown messages, whose text, caption and style the tests
  // check. It is bound after recorder is built, in declaration order.
  std::vector<testenv::ShownMessage>& shown = recorder.shown;
};

TEST_F(HistoryTest, VisitingThenBackAndForward) {
  // Each Go with history on pushes the directory left, so after A, B, C the backward list is {B,
  // A}, newest first.
  for (auto d : {u"A", u"B", u"C"}) browser.Go(d, true);
  EXPECT_EQ(browser.current, u"C");
  EXPECT_EQ(Back(), (List{u"B", u"A"}));
  EXPECT_TRUE(Fwd().empty());

  // Stepping back puts C, the directory left, at the front of forward and removes B from backward.
  ASSERT_TRUE(browser.Back());
  EXPECT_EQ(browser.current, u"B");
  EXPECT_EQ(Back(), (List{u"A"}));
  EXPECT_EQ(Fwd(), (List{u"C"}));

  ASSERT_TRUE(browser.Forward());
  EXPECT_EQ(browser.current, u"C");
  EXPECT_EQ(Back(), (List{u"B", u"A"}));
  EXPECT_TRUE(Fwd().empty());
  // With forward empty the step fails and the current directory stays C.
  EXPECT_FALSE(browser.Forward());
  EXPECT_EQ(browser.current, u"C");
}

TEST_F(HistoryTest, BackToTheStartThenNoMore) {
  for (auto d : {u"A", u"B", u"C"}) browser.Go(d, true);
  EXPECT_TRUE(browser.Back());
  EXPECT_TRUE(browser.Back());
  EXPECT_EQ(browser.current, u"A");
  EXPECT_EQ(Fwd(), (List{u"B", u"C"}));
  // At A the backward list is empty, so Back fails and nothing changes.
  EXPECT_FALSE(browser.Back());
  EXPECT_EQ(browser.current, u"A");
  EXPECT_EQ(NoMoreHistoryText(HistoryDir::Backward), u"No more backward directory history!");
  EXPECT_EQ(NoMoreHistoryText(HistoryDir::Forward), u"No more forward directory history!");
}

TEST_F(HistoryTest, ForwardIsKeptByAnOrdinaryChange) {
  for (auto d : {u"A", u"B", u"C"}) browser.Go(d, true);
  browser.Back();
  // An ordinary change pushes B backward but leaves the forward list alone, so C can still be
  // reached by Forward.
  browser.Go(u"D", true);
  EXPECT_EQ(Back(), (List{u"B", u"A"}));
  EXPECT_EQ(Fwd(), (List{u"C"}));
}

TEST_F(HistoryTest, PushBackwardTable) {
  struct Case {
    const char* name;
    int max;
    List before;
    std::u16string pushed;
    List after;
  };
  const Case cases[] = {
      {"into empty", 16, {}, u"A", {u"A"}},
      {"newest first", 16, {u"A"}, u"B", {u"B", u"A"}},
      {"already at front: unchanged", 16, {u"B", u"A"}, u"B", {u"B", u"A"}},
      {"further back: moved to front", 16, {u"C", u"B", u"A"}, u"A", {u"A", u"C", u"B"}},
      {"full: oldest dropped", 3, {u"C", u"B", u"A"}, u"D", {u"D", u"C", u"B"}},
      {"full and present: nothing lost", 3, {u"C", u"B", u"A"}, u"A", {u"A", u"C", u"B"}},
      {"full and at front: nothing lost", 3, {u"C", u"B", u"A"}, u"C", {u"C", u"B", u"A"}},
      {"maximum 1 keeps the latest", 1, {u"A"}, u"B", {u"B"}},
      {"empty directory ignored", 16, {u"A"}, u"", {u"A"}},
  };
  for (const auto& c : cases) {
    DirHistory h;
    // before is listed newest first and AddHistoryEntry inserts at the front, so the entries are
    // replayed oldest first.
    for (auto it = c.before.rbegin(); it != c.before.rend(); ++it) h.AddHistoryEntry(HistoryDir::Backward, *it);
    // The maximum is set after filling. No case holds more entries than its maximum, so nothing is
    // trimmed here.
    h.SetHistoryMax(c.max);
    // An entry already present moves to the front without anything being dropped. A new entry in a
    // full list drops the oldest: {C, B, A} plus D with maximum 3 gives {D, C, B}.
    h.PushBackward(c.pushed);
    EXPECT_EQ(h.Entries(HistoryDir::Backward), c.after) << c.name;
    EXPECT_TRUE(h.Entries(HistoryDir::Forward).empty()) << c.name;
  }
}

TEST_F(HistoryTest, RestoredListLongerThanMaximumIsBoundedByThePush) {
  // These five adds give the list A, B, C, D, E, newest first, beyond nothing but the default
  // maximum.
  for (auto d : {u"E", u"D", u"C", u"B", u"A"}) history.AddHistoryEntry(HistoryDir::Backward, d);
  EXPECT_EQ(Back().size(), 5u);  // restoring is not bounded
  history.SetHistoryMax(16);
  DirHistory small;
  for (auto d : {u"E", u"D", u"C", u"B", u"A"}) small.AddHistoryEntry(HistoryDir::Backward, d);
  // The maximum is lowered without trimming by adding after it is set.
  small.SetHistoryMax(3);
  // SetHistoryMax(3) trimmed small to {A, B, C}. These adds are not bounded and give five entries,
  // {Y, Z, A, B, C}.
  for (auto d : {u"Z", u"Y"}) small.AddHistoryEntry(HistoryDir::Backward, d);
  // The push brings the list down to the maximum in one step. X goes to the front, followed by the
  // two newest entries, and A, B and C are dropped.
  small.PushBackward(u"X");
  EXPECT_EQ(small.Entries(HistoryDir::Backward), (List{u"X", u"Y", u"Z"}));
}

TEST_F(HistoryTest, AddHistoryEntryRefusesDuplicates) {
  EXPECT_TRUE(history.AddHistoryEntry(HistoryDir::Forward, u"A"));
  EXPECT_TRUE(history.AddHistoryEntry(HistoryDir::Forward, u"B"));
  // A repeat is refused with false and leaves the order untouched.
  EXPECT_FALSE(history.AddHistoryEntry(HistoryDir::Forward, u"A"));
  EXPECT_EQ(Fwd(), (List{u"B", u"A"}));
  EXPECT_TRUE(Back().empty());
}

TEST_F(HistoryTest, SamePathDecidesDuplicates) {
  // Paths that differ only in letter case are different directories here.
  for (auto d : {u"C:\\x", u"C:\\X"}) history.AddHistoryEntry(HistoryDir::Backward, d);
  EXPECT_EQ(Back().size(), 2u);
  // DirHistory takes an optional equality on paths. This one compares case-folded code units, so
  // C:\x and C:\X count as the same entry.
  DirHistory folding([](std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
  });
  folding.AddHistoryEntry(HistoryDir::Backward, u"C:\\x");
  EXPECT_FALSE(folding.AddHistoryEntry(HistoryDir::Backward, u"C:\\X"));
}

TEST_F(HistoryTest, SetHistoryMaxClampsAndTrimsBothLists) {
  for (auto d : {u"A", u"B", u"C", u"D", u"E"}) browser.Go(d, true);
  browser.Back();
  browser.Back();  // backward: B A, forward: D E
  history.AddHistoryEntry(HistoryDir::Forward, u"F");
  // F goes in front of the forward list {D, E} left by the two steps back.
  ASSERT_EQ(Fwd(), (List{u"F", u"D", u"E"}));
  // Lowering the maximum trims both lists at once, and each keeps its front entry.
  history.SetHistoryMax(1);
  EXPECT_EQ(Back(), (List{u"B"}));
  EXPECT_EQ(Fwd(), (List{u"F"}));
  struct {
    int asked, kept;
  } clamps[] = {{0, 1}, {-5, 1}, {1, 1}, {50, 50}, {100, 100}, {101, 100}, {100000, 100}};
  for (auto c : clamps) {
    history.SetHistoryMax(c.asked);
    EXPECT_EQ(history.HistoryMax(), c.kept) << c.asked;
  }
}

TEST_F(HistoryTest, StepSkipsAnEntryEqualToTheCurrentDirectory) {
  browser.current = u"C";
  for (auto d : {u"A", u"C"}) history.AddHistoryEntry(HistoryDir::Backward, d);  // C A
  // The front entry C equals the current directory, so it is discarded without a change and the
  // step goes on to A. C then lands in forward as the directory left.
  ASSERT_TRUE(browser.Back());
  EXPECT_EQ(browser.current, u"A");
  EXPECT_TRUE(Back().empty());
  EXPECT_EQ(Fwd(), (List{u"C"}));

  DirHistory only;
  only.AddHistoryEntry(HistoryDir::Backward, u"C");
  int calls = 0;
  // When the only entry is the current directory, it is dropped and the go function is never
  // called, so the step reports failure.
  EXPECT_FALSE(only.StepHistory(HistoryDir::Backward, u"C", [&](std::u16string_view) { return ++calls, true; }));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(only.Entries(HistoryDir::Backward).empty());
}

TEST_F(HistoryTest, StepIntoAMissingDirectoryFailsAndKeepsTheLists) {
  for (auto d : {u"A", u"B", u"C"}) browser.Go(d, true);
  browser.missing.insert(u"B");
  // The go function fails for B, so the step returns false and both lists stay as they were, B
  // included.
  EXPECT_FALSE(browser.Back());
  EXPECT_EQ(browser.current, u"C");
  EXPECT_EQ(Back(), (List{u"B", u"A"}));
  EXPECT_TRUE(Fwd().empty());
  // Purging drops it, and the next Back reaches A.
  EXPECT_EQ(history.Purge(HistoryDir::Backward, [&](std::u16string_view d) { return !browser.missing.count(std::u16string(d)); }), 1);
  EXPECT_TRUE(browser.Back());
  EXPECT_EQ(browser.current, u"A");
}

// The other list already holds the directory entered or the one left: both
// lists end free of the current directory, and the one left is at the front.
TEST_F(HistoryTest, StepWhenTheOtherListAlreadyHoldsAnEntry) {
  struct Case {
    const char* name;
    List back, fwd;
    std::u16string current;
    std::u16string after;
    List backAfter, fwdAfter;
  };
  // In each case the step goes back from C to B. The case "other holds both" starts with forward
  // {B, C, X}: B leaves both lists and C moves to the front, giving {C, X}.
  const Case cases[] = {
      {"other holds the entry", {u"B", u"A"}, {u"X", u"B"}, u"C", u"B", {u"A"}, {u"C", u"X"}},
      {"other holds the old directory", {u"B", u"A"}, {u"X", u"C"}, u"C", u"B", {u"A"}, {u"C", u"X"}},
      {"other holds both", {u"B"}, {u"B", u"C", u"X"}, u"C", u"B", {}, {u"C", u"X"}},
  };
  for (const auto& c : cases) {
    DirHistory h;
    for (auto it = c.back.rbegin(); it != c.back.rend(); ++it) h.AddHistoryEntry(HistoryDir::Backward, *it);
    for (auto it = c.fwd.rbegin(); it != c.fwd.rend(); ++it) h.AddHistoryEntry(HistoryDir::Forward, *it);
    std::u16string cur = c.current;
    // The go function simply adopts the directory and returns true, so only the list handling is
    // under test.
    EXPECT_TRUE(h.StepHistory(HistoryDir::Backward, cur, [&](std::u16string_view d) { return cur = d, true; }))
        << c.name;
    EXPECT_EQ(cur, c.after) << c.name;
    EXPECT_EQ(h.Entries(HistoryDir::Backward), c.backAfter) << c.name;
    EXPECT_EQ(h.Entries(HistoryDir::Forward), c.fwdAfter) << c.name;
    EXPECT_FALSE(h.Contains(HistoryDir::Backward, cur)) << c.name;
    EXPECT_FALSE(h.Contains(HistoryDir::Forward, cur)) << c.name;
  }
}

TEST_F(HistoryTest, StepMovingToAFullOtherListDropsItsOldest) {
  history.SetHistoryMax(2);
  for (auto d : {u"A", u"B"}) history.AddHistoryEntry(HistoryDir::Backward, d);  // B A
  for (auto d : {u"Y", u"X"}) history.AddHistoryEntry(HistoryDir::Forward, d);   // X Y
  browser.current = u"C";
  // C goes into a forward list already at the maximum of 2, which pushes out Y, its oldest entry.
  ASSERT_TRUE(browser.Back());
  EXPECT_EQ(Fwd(), (List{u"C", u"X"}));
  EXPECT_EQ(Back(), (List{u"A"}));
}

TEST_F(HistoryTest, MenuChoiceMovesTheOldDirectoryToTheOtherList) {
  for (auto d : {u"A", u"B", u"C", u"D"}) browser.Go(d, true);  // back: C B A
  // Index 2 counts from the front of the backward list {C, B, A}, so it picks A.
  auto r = history.ChooseMenuEntry(HistoryDir::Backward, 2, browser.current, browser.HistoryOn());
  EXPECT_EQ(r, DirHistory::MenuResult::Moved);
  EXPECT_EQ(browser.current, u"A");
  // The change itself recorded D backward (history on); the chosen entry left its list.
  EXPECT_EQ(Back(), (List{u"D", u"C", u"B"}));
  // D, the directory left, goes to forward, where a step back would also put it.
  EXPECT_EQ(Fwd(), (List{u"D"}));
  EXPECT_TRUE(shown.empty());

  // Index 0 of the forward list {D} is D.
  r = history.ChooseMenuEntry(HistoryDir::Forward, 0, browser.current, browser.HistoryOn());
  EXPECT_EQ(r, DirHistory::MenuResult::Moved);
  EXPECT_EQ(browser.current, u"D");
  // A was recorded backward by the change itself; D, now current, left the
  // backward list too, so Back does not lead straight back into it.
  EXPECT_EQ(Back(), (List{u"A", u"C", u"B"}));
  EXPECT_EQ(Fwd(), List{});
  // Back now leads to A and puts D in forward. The next Back reaches C and puts A in front of D.
  ASSERT_TRUE(browser.Back());
  EXPECT_EQ(browser.current, u"A");
  ASSERT_TRUE(browser.Back());
  EXPECT_EQ(browser.current, u"C");
  EXPECT_EQ(Fwd(), (List{u"A", u"D"}));
}

TEST_F(HistoryTest, MenuChoiceFailures) {
  browser.current = u"C";
  // Each entry is inserted at the front, giving B C A. B is marked as a directory that cannot be
  // entered.
  for (auto d : {u"A", u"C", u"B"}) history.AddHistoryEntry(HistoryDir::Forward, d);  // B C A
  browser.missing.insert(u"B");

  // Index 1 is C, the current directory. No change is tried, a warning with the forward caption is
  // shown, and the list keeps its order.
  EXPECT_EQ(history.ChooseMenuEntry(HistoryDir::Forward, 1, browser.current, browser.HistoryOn()),
            DirHistory::MenuResult::IsCurrent);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, u"That's the current directory!");
  EXPECT_EQ(shown[0].caption, u"Forward Directory History");
  EXPECT_EQ(shown[0].style, msg::kOk | msg::kIconExclamation);
  EXPECT_EQ(Fwd(), (List{u"B", u"C", u"A"}));

  // Index 0 is B, whose change fails. The entry is removed from the list and a message reports the
  // failure.
  EXPECT_EQ(history.ChooseMenuEntry(HistoryDir::Forward, 0, browser.current, browser.HistoryOn()),
            DirHistory::MenuResult::Failed);
  ASSERT_EQ(shown.size(), 2u);
  // The entry is named by the host path it stands for.
  EXPECT_TRUE(shown[1].text.starts_with(u"Cannot change directory to [/")) << ToUtf8(shown[1].text);
  EXPECT_TRUE(shown[1].text.ends_with(u"/B]")) << ToUtf8(shown[1].text);
  EXPECT_EQ(Fwd(), (List{u"C", u"A"}));

  // An index past the end of the list does nothing. Over the whole test no Go has succeeded.
  EXPECT_EQ(history.ChooseMenuEntry(HistoryDir::Forward, 7, browser.current, browser.HistoryOn()),
            DirHistory::MenuResult::Nothing);
  EXPECT_EQ(browser.changes, 0);
}

TEST_F(HistoryTest, PurgeReportsRemovedEntries) {
  // The empty string is stored as well. It does not start with "keep", so it is one of the three
  // removed.
  for (auto d : {u"keep1", u"gone1", u"", u"keep2", u"gone2"}) history.AddHistoryEntry(HistoryDir::Backward, d);
  auto keep = [](std::u16string_view d) { return d.starts_with(u"keep"); };
  const auto removed = history.Purge(HistoryDir::Backward, keep);
  EXPECT_EQ(removed, 3);
  EXPECT_EQ(Back(), (List{u"keep2", u"keep1"}));

  bool noResult = false;
  // A positive count with reporting not silenced shows one information message naming the
  // direction and the count.
  ReportHistoryPurge(HistoryDir::Backward, removed, noResult);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, u"Removed 3 items from backward directory history list.");
  EXPECT_EQ(shown[0].caption, u"Refresh Backward History");
  EXPECT_EQ(shown[0].style, msg::kOk | msg::kIconInformation);
  // noResult is left false here. Only a ticked box sets it, as the next test shows.
  EXPECT_FALSE(noResult);

  ReportHistoryPurge(HistoryDir::Forward, 0, noResult);
  EXPECT_EQ(shown.size(), 1u);  // nothing removed: nothing shown
}

TEST_F(HistoryTest, PurgeReportCheckBoxSilencesLaterReports) {
  int calls = 0;
  // The message function receives a pointer to the check-box state, and writing 1 there ticks the
  // box.
  ScopedMessageFunction ticking([&](int, std::u16string_view text, std::u16string_view caption, unsigned char* cell) {
    ++calls;
    EXPECT_EQ(text, u"Removed 1 items from forward directory history list.");
    EXPECT_EQ(caption, u"Refresh Forward History");
    if (cell) *cell = 1;
    return msg::kOk;
  });
  bool noResult = false;
  ReportHistoryPurge(HistoryDir::Forward, 1, noResult);
  // The ticked box is carried into noResult. With it set, the second report is not shown, so the
  // function runs only once.
  EXPECT_TRUE(noResult);
  ReportHistoryPurge(HistoryDir::Forward, 1, noResult);
  EXPECT_EQ(calls, 1);
}

TEST(ParentOfDirectory, Table) {
  struct Case {
    std::u16string current;
    std::optional<std::u16string> parent;
  };
  const Case cases[] = {
      {u"C:\\home\\me", u"C:\\home"},
      {u"C:\\home\\me\\", u"C:\\home"},
      {u"C:\\home", u"C:\\"},
      {u"C:/home/me", u"C:/home"},
      {u"D:\\x", u"D:\\"},
      {u"C:\\", std::nullopt},
      {u"C:", std::nullopt},
      {u"", std::nullopt},
      {u"\\\\server\\share", u"\\\\server"},
      {u"\\\\server", std::nullopt},
  };
  // A trailing separator is ignored, and the parent of a first-level directory keeps its root
  // backslash. Drive roots, bare drives, empty text and a lone server name have no parent.
  for (const auto& c : cases) EXPECT_EQ(ParentOfDirectory(c.current), c.parent) << ToUtf8(c.current);
}

}  // namespace
