// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/VrnStringsW.h"
#include "foundation/VrnStringsW_vlv.h"
#include "host/Paths.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

namespace {

using testenv::MessageRecorder;

// Builds "item" followed by the decimal digits of n, one UTF-16 unit per ASCII digit, so Name(42)
// is u"item42". The names compare as text, not as numbers: Name(10) sorts between Name(1) and
// Name(2), which the copy test below relies on.
std::u16string Name(int n) {
  std::u16string s = u"item";
  for (char c : std::to_string(n)) s += static_cast<char16_t>(c);
  return s;
}

// Walks the chain and checks every link, position and count the list keeps.
void ExpectConsistent(const VrnStringsWABC& list) {
  // The three totals are summed while walking the chain and then compared with the counters the
  // list keeps itself, so any drift between them and the real chain shows up.
  std::int64_t total = 0;
  std::int64_t capacity = 0;
  std::int64_t segments = 0;
  // Holds the segment visited before s so that each back link can be checked. After the loop it is
  // the last segment reached, or nullptr for an empty list.
  const Segment* previous = nullptr;
  for (const Segment* s = list.FirstSegment(); s; s = s->Next()) {
    EXPECT_EQ(s->Previous(), previous);
    EXPECT_GT(s->Count(), 0u) << "an empty segment stays in the chain";
    EXPECT_LE(s->Count(), s->Capacity());
    for (std::uint32_t k = 0; k < s->Count(); ++k) {
      const VrnStrW* item = s->At(k);
      ASSERT_NE(item, nullptr);
      // Every item must point back at the segment that holds it and know its slot index there.
      // Lookups that start from an item, such as FindSorted setting the cursor, depend on both.
      EXPECT_EQ(item->OwningSegment(), s);
      EXPECT_EQ(item->PositionInSegment(), static_cast<std::int32_t>(k));
    }
    total += s->Count();
    capacity += s->Capacity();
    ++segments;
    previous = s;
  }
  // Compares the list's own tail pointer with the last segment reached by forward links, so a
  // stale tail after an unlink is caught.
  EXPECT_EQ(list.LastSegment(), previous);
  EXPECT_EQ(list.Count(), total);
  EXPECT_EQ(list.TotalCapacity(), capacity);
  EXPECT_EQ(list.SegmentCount(), segments);
}

// Walks with the list's own First/Next cursor, so calling it moves the iteration cursor of the
// list it reads.
std::vector<std::u16string> Texts(VrnStringsWABC& list) {
  std::vector<std::u16string> out;
  for (VrnStrW* item = list.First(); item; item = list.Next()) out.push_back(item->ToU16());
  return out;
}

// Goes through Add, so sorted, unique and case rules apply. A text the list refuses is skipped
// without notice.
void AddAll(VrnStringsWABC& list, std::initializer_list<const char16_t*> texts) {
  for (const char16_t* t : texts) list.Add(t);
}

// --- Segments -------------------------------------------------------------

TEST(StringLists, AppendGrowsSegmentThenLinksANewOne) {
  VrnStringsW list;
  EXPECT_EQ(list.SegmentCount(), 0);
  struct Step {
    int count;
    std::vector<std::uint32_t> capacities;
  };
  // Each step gives an item count and the capacities expected along the chain at that point. The
  // single segment starts at 4096, grows to 6144 and then 8192. Only the 8193rd item links a new
  // segment of 4096, so at 4097 items there is still one segment, of capacity 6144.
  const Step steps[] = {
      {1, {4096}}, {4096, {4096}}, {4097, {6144}}, {6144, {6144}}, {6145, {8192}}, {8192, {8192}}, {8193, {8192, 4096}},
  };
  int added = 0;
  for (const Step& step : steps) {
    while (added < step.count) list.AddText(Name(added++), 0);
    std::vector<std::uint32_t> capacities;
    for (const Segment* s = list.FirstSegment(); s; s = s->Next()) capacities.push_back(s->Capacity());
    EXPECT_EQ(capacities, step.capacities) << "after " << step.count;
  }
  ExpectConsistent(list);
  // The 8193rd item alone sits in the new segment, and the global index 8192 must still reach it.
  EXPECT_EQ(list.LastSegment()->Count(), 1u);
  EXPECT_EQ(list.TextAt(8192), Name(8192));
}

TEST(StringLists, InsertAtFrontOfFullSegmentMovesItsLastItemOn) {
  VrnStringsW list;
  for (int i = 0; i < 8192; ++i) list.AddText(Name(i), 0);
  ASSERT_EQ(list.SegmentCount(), 1);
  // The single segment is full at 8192, so inserting at its front pushes its last item out into a
  // newly linked segment of capacity 4096.
  ASSERT_NE(list.InsertAt(0, u"front"), nullptr);
  ASSERT_EQ(list.SegmentCount(), 2);
  EXPECT_EQ(list.FirstSegment()->Count(), 8192u);
  EXPECT_EQ(list.LastSegment()->Capacity(), 4096u);
  // The displaced item is the former last one, Name(8191), now at the front of the new segment and
  // at global index 8192.
  EXPECT_EQ(list.LastSegment()->At(0)->ToU16(), Name(8191));
  EXPECT_EQ(list.TextAt(0), u"front");
  EXPECT_EQ(list.TextAt(8192), Name(8191));
  ExpectConsistent(list);

  // Inserting into the middle again: the next segment takes the overflow.
  list.InsertAt(100, u"middle");
  // The second insertion into the full first segment again pushes out its current last item,
  // Name(8190). It goes before Name(8191), so the second segment now holds two items.
  EXPECT_EQ(list.LastSegment()->Count(), 2u);
  EXPECT_EQ(list.LastSegment()->At(0)->ToU16(), Name(8190));
  EXPECT_EQ(list.TextAt(100), u"middle");
  ExpectConsistent(list);
}

TEST(StringLists, InsertAtEndOfFullSegmentGoesToNextSegment) {
  VrnStringsW list;
  for (int i = 0; i < 8192 + 10; ++i) list.AddText(Name(i), 0);
  // Index 8192 is the first item of the second segment; insertion there
  // leaves the full first segment alone.
  list.InsertAt(8192, u"boundary");
  // The first segment keeps exactly its 8192 items. The new text goes to the front of the second
  // segment, and the old Name(8192) moves one place on.
  EXPECT_EQ(list.FirstSegment()->Count(), 8192u);
  EXPECT_EQ(list.TextAt(8192), u"boundary");
  EXPECT_EQ(list.TextAt(8193), Name(8192));
  ExpectConsistent(list);
}

TEST(StringLists, DeletingTheOnlyItemFreesTheSegment) {
  VrnStringsW list;
  list.Add(u"only");
  ASSERT_EQ(list.SegmentCount(), 1);
  // Removing the last item also releases its segment. Count, capacity and both ends of the
  // iteration then read as empty.
  EXPECT_TRUE(list.DeleteAt(0));
  EXPECT_EQ(list.SegmentCount(), 0);
  EXPECT_EQ(list.TotalCapacity(), 0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  // The list is usable again.
  list.Add(u"again");
  EXPECT_EQ(list.TextAt(0), u"again");
  ExpectConsistent(list);
}

TEST(StringLists, DeletingAMiddleSegmentUnlinksIt) {
  VrnStringsW list;
  // 8192 * 2 + 5 items give two full segments of 8192 and a third holding 5.
  for (int i = 0; i < 8192 * 2 + 5; ++i) list.AddText(Name(i), 0);
  ASSERT_EQ(list.SegmentCount(), 3);
  // The range is inclusive at both ends and covers exactly the second segment's 8192 items. The
  // whole segment is removed, and the first item of the third segment, Name(16384), moves to index
  // 8192.
  EXPECT_TRUE(list.DeleteRange(8192, 8192 * 2 - 1));
  EXPECT_EQ(list.SegmentCount(), 2);
  EXPECT_EQ(list.Count(), 8192 + 5);
  EXPECT_EQ(list.TextAt(8192), Name(8192 * 2));
  ExpectConsistent(list);
}

// --- Iteration and random access -------------------------------------------

TEST(StringLists, IterationCrossesSegmentsBothWays) {
  VrnStringsW list;
  const int n = 8192 + 4096 + 3;
  // Each item's data word holds its index, so the walks below can check order by data alone. The
  // count is large enough to span more than one segment.
  for (int i = 0; i < n; ++i) list.AddText(Name(i), static_cast<std::uintptr_t>(i));
  int i = 0;
  for (VrnStrW* item = list.First(); item; item = list.Next(), ++i) ASSERT_EQ(item->data, static_cast<std::uintptr_t>(i));
  EXPECT_EQ(i, n);
  // Stepping past the last item returns nullptr and marks the cursor kBehindLast. Previous from
  // that state yields the last item again, so the cursor keeps its place behind the end.
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_EQ(list.CurrentCursor().inside, VrnStringsWABC::kBehindLast);
  EXPECT_EQ(list.Previous()->data, static_cast<std::uintptr_t>(n - 1));
  i = n - 1;
  // The backward walk must visit every item. It stops only after index 0, leaving i at -1.
  for (VrnStrW* item = list.Last(); item; item = list.Previous(), --i) ASSERT_EQ(item->data, static_cast<std::uintptr_t>(i));
  EXPECT_EQ(i, -1);

  int viaRange = 0;
  // The range-for form has to give the same forward order as First/Next.
  for (VrnStrW* item : list) ASSERT_EQ(item->data, static_cast<std::uintptr_t>(viaRange++));
  EXPECT_EQ(viaRange, n);
}

TEST(StringLists, OutOfRangeReadsAndWritesFail) {
  VrnStringsW list;
  AddAll(list, {u"a", u"b"});
  // Tries one index below range, the first index past the end (the count, 2), and 2^40, far beyond
  // any 32-bit position. Every accessor must fail softly for each.
  for (std::int64_t bad : {std::int64_t{-1}, std::int64_t{2}, std::int64_t{1} << 40}) {
    EXPECT_EQ(list.ItemAt(bad), nullptr);
    EXPECT_TRUE(list.TextAt(bad).empty());
    EXPECT_EQ(list.DataAt(bad), 0u);
    EXPECT_FALSE(list.DeleteAt(bad));
    EXPECT_FALSE(list.ClearDataAt(bad));
  }
  // A range whose end lies past the last item is refused as a whole, so the count stays 2.
  EXPECT_FALSE(list.DeleteRange(1, 5));
  EXPECT_EQ(list.Count(), 2);
}

// --- Sorted lists -----------------------------------------------------------

TEST(StringLists, TextComparisonRules) {
  struct Case {
    std::u16string a, b;
    bool caseSensitive;
    int sign;
  };
  // Only the sign of each result matters. "_" is 0x5F, between 'A' (0x41) and 'a' (0x61).
  // Case-insensitively it precedes both "a" and "A", so letters are folded to lower case.
  // Case-sensitively it follows "A". In the same way "abc" exceeds "ABC" when case counts.
  const Case cases[] = {
      {u"", u"", false, 0},        {u"", u"a", false, -1},     {u"a", u"", false, 1},
      {u"abc", u"ABC", false, 0},  {u"abc", u"ABC", true, 1},  {u"ab", u"abc", false, -1},
      {u"_", u"a", false, -1},     {u"_", u"A", false, -1},    {u"_", u"A", true, 1},
      {u"\u00E9", u"\u00C9", false, 1},  // only ASCII letters fold
  };
  for (const Case& c : cases) {
    const int r = VrnStringsWABC::CompareTexts(c.a, c.b, c.caseSensitive);
    // Maps any result to -1, 0 or 1 before comparing, so the magnitude the comparison returns does
    // not matter.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << ToUtf8(c.a) << " vs " << ToUtf8(c.b);
  }
}

TEST(StringLists, SortedInsertionKeepsOrderOverManySegments) {
  VrnStringsW list;
  list.SetSorted(true);
  std::mt19937 rng(7);
  std::vector<std::u16string> expected;
  // 20000 random names, about half with a capital 'I', force case-insensitive placement across
  // several segments. Equal pairs such as "item5" and "Item5" can occur.
  for (int i = 0; i < 20000; ++i) {
    std::u16string s = Name(static_cast<int>(rng() % 100000));
    if (rng() % 2) s[0] = u'I';
    expected.push_back(s);
    // AddItem returns the new index, negative on refusal. The list takes the heap item it is
    // given.
    ASSERT_GE(list.AddItem(new VrnStrW(s)), 0);
  }
  std::sort(expected.begin(), expected.end(), [](const std::u16string& a, const std::u16string& b) {
    return VrnStringsWABC::CompareTexts(a, b, false) < 0;
  });
  const std::vector<std::u16string> got = Texts(list);
  ASSERT_EQ(got.size(), expected.size());
  // Adjacent pairs are checked instead of comparing with expected, because names equal apart from
  // case may land in either order. expected serves only for the size check.
  for (std::size_t k = 0; k + 1 < got.size(); ++k)
    ASSERT_LE(VrnStringsWABC::CompareTexts(got[k], got[k + 1], false), 0) << k;
  ExpectConsistent(list);
}

TEST(StringLists, UniqueListRefusesEqualText) {
  struct Case {
    bool caseSensitive;
    const char16_t* second;
    bool accepted;
  };
  const Case cases[] = {
      {false, u"Name", false}, {false, u"NAME", false}, {true, u"NAME", true}, {true, u"Name", false},
      {false, u"Names", true},
  };
  // Every case runs on a fresh list, once sorted and once unsorted, so the duplicate check must
  // hold in both insertion paths.
  for (bool sorted : {true, false}) {
    for (const Case& c : cases) {
      VrnStringsW list;
      list.SetSorted(sorted);
      list.SetUnique(true);
      list.SetCaseSensitive(c.caseSensitive);
      ASSERT_NE(list.Add(u"Name"), nullptr);
      EXPECT_EQ(list.Add(c.second) != nullptr, c.accepted) << ToUtf8(c.second) << " sorted " << sorted;
      EXPECT_EQ(list.Count(), c.accepted ? 2 : 1);
    }
  }
  // A refused item stays with the caller.
  VrnStringsW list;
  list.SetUnique(true);
  list.Add(u"x");
  // A stack item whose text equals "x" case-insensitively. AddItem refuses it with -1 and leaves
  // it detached, so the list never owns or frees it.
  VrnStrW mine(u"X");
  EXPECT_EQ(list.AddItem(&mine), -1);
  EXPECT_EQ(mine.OwningSegment(), nullptr);
  // InsertAt with an equal text is refused too, returning nullptr and adding nothing.
  EXPECT_EQ(list.InsertAt(0, u"X"), nullptr);
  EXPECT_EQ(list.Count(), 1);

  // An item already held by a list cannot be added to another.
  VrnStringsW other;
  // An item that already has an owning segment is refused by another list. Its link to the first
  // list stays as it was.
  EXPECT_EQ(other.AddItem(list.ItemAt(0)), -1);
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(list.ItemAt(0)->OwningSegment(), list.FirstSegment());
}

TEST(StringLists, EmptyTextsSortFirstAscendingAndLastDescending) {
  for (bool ascending : {true, false}) {
    VrnStringsW list;
    list.SetSorted(true);
    list.SetAscending(ascending);
    // The two empty texts go first when ascending. The descending order reverses the whole list,
    // empties included, and "C" ranks after "b" because case is ignored.
    AddAll(list, {u"b", u"", u"C", u"a", u""});
    const std::vector<std::u16string> expected =
        ascending ? std::vector<std::u16string>{u"", u"", u"a", u"b", u"C"}
                  : std::vector<std::u16string>{u"C", u"b", u"a", u"", u""};
    EXPECT_EQ(Texts(list), expected) << "ascending " << ascending;
  }
}

TEST(StringLists, FindInSortedAndUnsortedLists) {
  for (bool sorted : {true, false}) {
    VrnStringsW list;
    list.SetSorted(sorted);
    AddAll(list, {u"pear", u"Apple", u"fig", u"apple", u"kiwi", u"APPLE"});
    // Three spellings of "apple" are present. Find only promises some index whose text equals the
    // key case-insensitively, not a particular one of them.
    const std::int64_t at = list.Find(u"aPPle");
    ASSERT_GE(at, 0) << "sorted " << sorted;
    EXPECT_EQ(VrnStringsWABC::CompareTexts(list.TextAt(at), u"apple", false), 0);
    EXPECT_EQ(list.Find(u"banana"), -1);
    // A failed Find also resets FoundIndex to -1, so a stale hit from an earlier search is not
    // reported.
    EXPECT_EQ(list.FoundIndex(), -1);
    if (sorted) {
      list.Find(u"apple");
      // In the sorted list the three apples are equal and come first, so the equal run spans
      // indices 0 through 2, both inclusive.
      EXPECT_EQ(list.EqualRunFirst(), 0);
      EXPECT_EQ(list.EqualRunLast(), 2);
    }
    // FindSorted runs on the unsorted list as well. In both cases it leaves the cursor on the
    // found item, with a segment and global index that lead back to it.
    VrnStrW* fig = list.FindSorted(u"FIG");
    ASSERT_NE(fig, nullptr);
    EXPECT_EQ(fig->ToU16(), u"fig");
    EXPECT_EQ(list.CurrentCursor().segment, fig->OwningSegment());
    EXPECT_EQ(list.ItemAt(list.CurrentCursor().global), fig);
  }
}

TEST(StringLists, FindLeavesTheIterationCursorAlone) {
  VrnStringsW list;
  AddAll(list, {u"a", u"b", u"c", u"d"});
  list.First();
  list.Next();
  // The cursor sits on "b" after First and Next. Find must not move it, so the following Next
  // still yields "c".
  list.Find(u"d");
  EXPECT_EQ(list.Next()->ToU16(), u"c");
}

TEST(StringLists, SearchLeavesInsertionPoint) {
  VrnStringsW list;
  list.SetSorted(true);
  AddAll(list, {u"b", u"d", u"f"});
  struct Case {
    const char16_t* text;
    std::int64_t position;
    bool found;
  };
  const Case cases[] = {{u"a", 0, false}, {u"c", 1, false}, {u"g", 3, false}, {u"d", 2, true}};
  for (const Case& c : cases) {
    // With the third argument false the call returns no item even on a match. The outcome is read
    // from Found() and the cursor. For "d", present at index 1, the cursor lands at 2, one past
    // the match, while a missing "g" lands at 3, the count.
    EXPECT_EQ(list.Search(c.text, 0, false), nullptr);
    EXPECT_EQ(list.CurrentCursor().global, c.position) << ToUtf8(c.text);
    EXPECT_EQ(list.Found(), c.found);
  }
  // With the third argument true the matching item is returned, found case-insensitively, and
  // FoundIndex gives its own index, 1.
  EXPECT_EQ(list.Search(u"D", 0, true)->ToU16(), u"d");
  EXPECT_EQ(list.FoundIndex(), 1);
  // The last two arguments limit the search to indices 2 through 2, which hold "f", so "d" is not
  // found there.
  EXPECT_EQ(list.Search(u"d", 0, true, 2, 2), nullptr);  // outside the range
}

TEST(StringLists, CompareByDataIsUnsigned) {
  VrnStringsW list;
  list.SetSorted(true);
  list.SetCompareByData(1);
  // The all-ones word is the largest value unsigned but would be -1 signed. Ordering it after 1
  // and 0 proves the data words are compared unsigned.
  const std::uintptr_t big = ~std::uintptr_t{0};
  list.AddText(u"big", big);
  list.AddText(u"one", 1);
  list.AddText(u"zero", 0);
  EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"zero", u"one", u"big"}));
  EXPECT_EQ(list.SearchData(1, true)->ToU16(), u"one");
  // In compare-by-data mode Find matches on the data argument. The empty text does not keep it
  // from finding the item at index 2.
  EXPECT_EQ(list.Find(u"", big), 2);
}

TEST(StringLists, QuickSortByTextAndByData) {
  VrnStringsW list;
  std::mt19937 rng(3);
  std::vector<std::uintptr_t> values;
  for (int i = 0; i < 10000; ++i) {
    // Values below 500 across 10000 items give about 20 duplicates of each. Since the text is
    // Name(v), equal data also means equal text.
    const std::uintptr_t v = rng() % 500;  // many duplicates
    values.push_back(v);
    list.AddText(Name(static_cast<int>(v)), v);
  }
  // The sort by data must match std::sort of the same values item for item.
  ASSERT_TRUE(list.Sort(VrnStringsWABC::kSortByData));
  std::sort(values.begin(), values.end());
  std::int64_t k = 0;
  for (VrnStrW* item : list) ASSERT_EQ(item->data, values[static_cast<std::size_t>(k++)]);
  ExpectConsistent(list);

  list.SetAscending(false);
  ASSERT_TRUE(list.Sort(VrnStringsWABC::kSortByText));
  const std::vector<std::u16string> got = Texts(list);
  // After SetAscending(false) a text sort must leave adjacent texts non-increasing under the
  // case-insensitive rule.
  for (std::size_t i = 0; i + 1 < got.size(); ++i) ASSERT_GE(VrnStringsWABC::CompareTexts(got[i], got[i + 1], false), 0);

  // A part of the list only.
  VrnStringsW part;
  AddAll(part, {u"z", u"d", u"c", u"b", u"a"});
  // Sorts indices 1 through 3 inclusive only: "d", "c", "b" become "b", "c", "d", while "z" at 0
  // and "a" at 4 stay in place.
  part.Sort(VrnStringsWABC::kSortByText, 1, 3);
  EXPECT_EQ(Texts(part), (std::vector<std::u16string>{u"z", u"b", u"c", u"d", u"a"}));
}

// --- Removing ---------------------------------------------------------------

TEST(StringLists, DeleteForms) {
  VrnStringsW list;
  AddAll(list, {u"a", u"b", u"c", u"d", u"e", u"f", u"g"});
  // Delete hands the item back detached, with no segment and position -1. The unique_ptr then owns
  // and frees it.
  std::unique_ptr<VrnStrW> released(list.Delete(1));
  ASSERT_TRUE(released);
  EXPECT_EQ(released->ToU16(), u"b");
  EXPECT_EQ(released->OwningSegment(), nullptr);
  EXPECT_EQ(released->PositionInSegment(), -1);
  // DeleteText matches case-insensitively, so "D" removes "d". A text that is absent returns
  // false.
  EXPECT_TRUE(list.DeleteText(u"D"));
  EXPECT_FALSE(list.DeleteText(u"zz"));
  const std::int64_t many[] = {0, 2, 4};  // a c e f g -> removed from the last: g, e, a
  // After the two removals the list is a c e f g. Indices 0, 2 and 4 name a, e and g, so c and f
  // remain.
  EXPECT_EQ(list.DeleteMany(many, 3), 3);
  EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"c", u"f"}));
  EXPECT_TRUE(list.DeleteRange(0, 1));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.SegmentCount(), 0);
}

TEST(StringLists, DeleteItemRemovesThatVeryItem) {
  VrnStringsW list;
  list.AddText(u"same", 1);
  VrnStrW* second = list.AddText(u"same", 2);
  list.AddText(u"same", 3);
  // Three items share one text, and DeleteItem removes the one it is given by identity. The data
  // words show that the middle item went.
  EXPECT_TRUE(list.DeleteItem(second));
  EXPECT_EQ(list.DataAt(0), 1u);
  EXPECT_EQ(list.DataAt(1), 3u);
}

TEST(StringLists, ClearFreeOnlyLeavesTheItems) {
  VrnStringsW list;
  VrnStrW* a = list.Add(u"a");
  VrnStrW* b = list.Add(u"b");
  // Clear(true) empties the list and releases its segments but does not free the items. They are
  // left detached, and the unique_ptrs below take ownership.
  list.Clear(true);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.SegmentCount(), 0);
  std::unique_ptr<VrnStrW> ownA(a), ownB(b);
  EXPECT_EQ(a->ToU16(), u"a");
  EXPECT_EQ(a->OwningSegment(), nullptr);
  EXPECT_EQ(b->PositionInSegment(), -1);
}

// --- Exchange and reposition ------------------------------------------------

TEST(StringLists, ExchangeAndRepositionRefusedOnSortedList) {
  // Records each message the code under test shows, so its text, caption and style can be checked
  // without a dialog.
  MessageRecorder rec;
  VrnStringsW list;
  list.SetSorted(true);
  AddAll(list, {u"a", u"b"});
  // A sorted list refuses both operations. Each refusal shows one information message, and the
  // item order stays as it was.
  EXPECT_FALSE(list.Exchange(0, 1));
  EXPECT_FALSE(list.Reposition(0));
  ASSERT_EQ(rec.shown.size(), 2u);
  EXPECT_EQ(rec.shown[0].text, u"VrnStringsWABC::Exchange is not for sorted list!");
  EXPECT_EQ(rec.shown[0].caption, u"VrnStringsWABC::Exchange");
  EXPECT_TRUE(rec.shown[0].style & msg::kIconInformation);
  EXPECT_EQ(rec.shown[1].text, u"VrnStringsWABC::Reposition is not for sorted list!");
  EXPECT_EQ(rec.shown[1].caption, u"VrnStringsWABC::Reposition");
  EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"a", u"b"}));
}

TEST(StringLists, ExchangeAndRepositionOnUnsortedList) {
  VrnStringsW list;
  // 8200 items span two segments, so exchanging 0 and 8199 swaps items held by different segments.
  // The chain must stay consistent afterwards.
  for (int i = 0; i < 8200; ++i) list.AddText(Name(i), 0);
  EXPECT_TRUE(list.Exchange(0, 8199));  // across segments
  EXPECT_EQ(list.TextAt(0), Name(8199));
  EXPECT_EQ(list.TextAt(8199), Name(0));
  ExpectConsistent(list);

  VrnStringsW small;
  AddAll(small, {u"a", u"c", u"e", u"b"});
  // Reposition moves item 3, "b", to the place its text takes among the others, here between "a"
  // and "c".
  EXPECT_TRUE(small.Reposition(3));  // b goes between a and c
  EXPECT_EQ(Texts(small), (std::vector<std::u16string>{u"a", u"b", u"c", u"e"}));
}

// --- Lines --------------------------------------------------------------------

TEST(StringLists, SplitLines) {
  struct Case {
    std::u16string text;
    bool skipBlank;
    std::vector<std::u16string> items;
  };
  // Each case starts from a list holding "old", which the expected items never show, so SplitLines
  // replaces the contents. CRLF, LF and "\r\r\n" each end one line, and a trailing break adds no
  // item. With LF only, one blank line gives no item, while three CRLFs in a row give one empty
  // item. Empty text and a lone "\n" give no items.
  const Case cases[] = {
      {u"a\r\nb\nc", false, {u"a", u"b", u"c"}},
      {u"a\r\nb\r\n", false, {u"a", u"b"}},
      {u"a\r\r\nb", false, {u"a", u"b"}},
      {u"a\n\nb", false, {u"a", u"b"}},            // one blank line: no item
      {u"a\r\n\r\n\r\nb", false, {u"a", u"", u"b"}},  // an empty item as written
      {u"a\n\n\n\nb", true, {u"a", u"b"}},
      {u"", false, {}},
      {u"\n", false, {}},
  };
  for (const Case& c : cases) {
    VrnStringsW list;
    list.Add(u"old");
    list.SplitLines(c.text, c.skipBlank);
    EXPECT_EQ(Texts(list), c.items) << ToUtf8(c.text);
  }
  VrnStringsW withValues;
  const std::uintptr_t values[] = {10, 20, 30};
  // The values array gives each line its data word in order, so "z", the third line, carries 30.
  withValues.SplitLines(u"x\ny\nz", false, values);
  EXPECT_EQ(withValues.DataAt(2), 30u);
}

TEST(StringLists, JoinLines) {
  VrnStringsW list;
  std::int64_t count = -5;
  // An empty list yields nullptr and also sets the count to 0, overwriting the -5 passed in.
  EXPECT_EQ(list.JoinLines(&count), nullptr);
  EXPECT_EQ(count, 0);

  AddAll(list, {u"ab", u"", u"c"});
  const char16_t* joined = list.JoinLines(&count);
  ASSERT_NE(joined, nullptr);
  // The CRLF form is 9 units plus one terminator, so the count is 10. Two zero units can be read
  // at indices 9 and 10.
  EXPECT_EQ(count, 10);  // "ab\r\n\r\nc\r\n" and one zero
  EXPECT_EQ(std::u16string(joined, 9), u"ab\r\n\r\nc\r\n");
  EXPECT_EQ(joined[9], 0);
  EXPECT_EQ(joined[10], 0);
  joined = list.JoinLines(&count, true);
  // With the second argument true each line ends in LF only: 6 units plus one gives 7, again
  // followed by two zero units.
  EXPECT_EQ(count, 7);
  EXPECT_EQ(std::u16string(joined, 6), u"ab\n\nc\n");
  EXPECT_EQ(joined[6], 0);
  EXPECT_EQ(joined[7], 0);
}

TEST(StringLists, DataArrayAndIndexOfData) {
  VrnStringsW list;
  std::int64_t count = -1;
  // An empty list returns nullptr with the count set to 0, like JoinLines.
  EXPECT_EQ(list.DataArray(&count), nullptr);
  EXPECT_EQ(count, 0);
  const std::uintptr_t values[] = {5, 7, 9, 7, 5};
  for (std::uintptr_t v : values) list.AddText(u"x", v);
  const std::uintptr_t* data = list.DataArray(&count);
  ASSERT_EQ(count, 5);
  EXPECT_TRUE(std::equal(data, data + 5, values));
  // IndexOfData returns the first index holding a value: 7 at index 1, not 3, and 5 at index 0,
  // not 4. An absent value gives -1.
  EXPECT_EQ(list.IndexOfData(7), 1);
  EXPECT_EQ(list.IndexOfData(5), 0);
  EXPECT_EQ(list.IndexOfData(4), -1);
  VrnStringsW odd;
  for (std::uintptr_t v : {1, 2, 3, 2}) odd.AddText(u"y", v);
  EXPECT_EQ(odd.IndexOfData(2), 1);  // only at odd indices
}

std::string Utf16Le(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

TEST(StringLists, SaveLinesWritesUtf16LeWithCrLf) {
  testenv::TempDir dir;
  const std::filesystem::path hostPath = dir.path() / "lines.txt";
  const std::u16string path = host::PathToInternal(hostPath.string());
  VrnStringsW list;
  AddAll(list, {u"ab", u"", u"\u00E9"});
  ASSERT_TRUE(list.SaveLines(path));
  // The expected bytes start with the text itself, so no byte-order mark is written. Every item
  // ends in CRLF, and the empty item is written as two breaks. The split rule above reads that
  // back as one empty item, which the round trip checks.
  EXPECT_EQ(testenv::ReadFileBytes(hostPath), Utf16Le(u"ab\r\n\r\n\r\n\u00E9\r\n"));

  VrnStringsW back;
  ASSERT_TRUE(back.LoadLines(path));
  EXPECT_EQ(Texts(back), (std::vector<std::u16string>{u"ab", u"", u"\u00E9"}));
  // The directory must hold only lines.txt after saving.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left behind";
}

TEST(StringLists, LoadLinesReadsForeignFiles) {
  testenv::TempDir dir;
  const std::u16string longLine(9000, u'x');
  // The two leading bytes form the UTF-16LE byte-order mark. LoadLines has to skip it and accept
  // LF endings.
  const auto bom = dir.MakeFile("bom.txt", std::string("\xFF\xFE", 2) + Utf16Le(u"one\ntwo"));
  const auto longer = dir.MakeFile("long.txt", Utf16Le(longLine + u"\r\nend\r\n"));
  VrnStringsW list;
  ASSERT_TRUE(list.LoadLines(host::PathToInternal(bom.string())));
  EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"one", u"two"}));

  VrnStringsW pieces;
  ASSERT_TRUE(pieces.LoadLines(host::PathToInternal(longer.string())));
  ASSERT_EQ(pieces.Count(), 3);
  // A 9000-unit line is longer than the line buffer. It comes back as a first piece of kLineBuffer
  // - 1 units and a second piece with the rest, so the file yields three items.
  EXPECT_EQ(pieces.TextAt(0).size(), VrnStringsWABC::kLineBuffer - 1);
  EXPECT_EQ(pieces.TextAt(0).size() + pieces.TextAt(1).size(), longLine.size());
  EXPECT_EQ(pieces.TextAt(2), u"end");

  // A missing file fails to load, and a path into directories that do not exist fails to save.
  EXPECT_FALSE(pieces.LoadLines(host::PathToInternal((dir.path() / "missing.txt").string())));
  EXPECT_FALSE(pieces.SaveLines(host::PathToInternal((dir.path() / "no" / "such" / "dir.txt").string())));
}

// --- Copies -----------------------------------------------------------------

TEST(StringLists, CopyFromKeepsStructureAndFlags) {
  VrnStringsW from;
  from.SetCaseSensitive(true);
  from.SetUnique(true);
  for (int i = 0; i < 5000; ++i) from.AddText(Name(i), static_cast<std::uintptr_t>(i));
  VrnStringsW to;
  to.Add(u"stale");
  // CopyFrom replaces "stale" and carries over the case and unique flags. It also keeps the
  // segment layout: 5000 items sit in one segment of 6144, as the growth table gives. The items
  // are new objects, not shared pointers.
  ASSERT_TRUE(to.CopyFrom(from));
  EXPECT_EQ(to.Count(), 5000);
  EXPECT_EQ(to.FirstSegment()->Capacity(), 6144u);
  EXPECT_TRUE(to.IsCaseSensitive());
  EXPECT_TRUE(to.IsUnique());
  EXPECT_EQ(to.TextAt(4999), Name(4999));
  EXPECT_EQ(to.DataAt(4999), 4999u);
  EXPECT_NE(to.ItemAt(0), from.ItemAt(0));
  ExpectConsistent(to);

  VrnStringsW sorted;
  sorted.SetSorted(true);
  AddAll(sorted, {u"b"});
  // AssignCopies drops "b" and inserts the copies through the sorted list's own insertion, so the
  // text order puts Name(10) right after Name(1).
  ASSERT_TRUE(sorted.AssignCopies(from));
  EXPECT_EQ(sorted.Count(), 5000);
  EXPECT_EQ(sorted.TextAt(0), Name(0));
  EXPECT_EQ(sorted.TextAt(1), Name(1));
  EXPECT_EQ(sorted.TextAt(2), Name(10));  // sorted insertion of the copies
}

// --- The candidate storage --------------------------------------------------

std::unique_ptr<CandidateRecord> Record(std::uint64_t size, std::u16string type, std::uint64_t time) {
  // The time goes to the constructor, while size and type name are set on the record afterwards.
  auto r = std::make_unique<CandidateRecord>(time);
  r->size = size;
  r->SetTypeName(type);
  return r;
}

TEST(CandidateStorage, RecordsOrderBySortKey) {
  struct Case {
    std::int32_t key;
    bool ascending;
    std::vector<std::u16string> order;
  };
  const Case cases[] = {
      {VrnStringsW_vlv::kKeySize, true, {u"small", u"mid", u"huge"}},
      {VrnStringsW_vlv::kKeySize, false, {u"huge", u"mid", u"small"}},
      {VrnStringsW_vlv::kKeyType, true, {u"huge", u"small", u"mid"}},
      {VrnStringsW_vlv::kKeyTime, true, {u"mid", u"huge", u"small"}},
      {VrnStringsW_vlv::kKeyTime, false, {u"small", u"huge", u"mid"}},
      {VrnStringsW_vlv::kKeyName, true, {u"huge", u"mid", u"small"}},
      {7, false, {u"small", u"mid", u"huge"}},  // any other key: the names
  };
  for (const Case& c : cases) {
    VrnStringsW_vlv list;
    list.SetSorted(true);
    list.SetAscending(c.ascending);
    list.SetCompareByData(c.key);
    // A file time with its top bit set is later than every small one.
    list.AddRecord(u"small", Record(1, u"Text", 0x8000000000000000ull));
    list.AddRecord(u"huge", Record(0x100000000ull, u"", 5));
    list.AddRecord(u"mid", Record(300, u"Zip", 1));
    EXPECT_EQ(Texts(list), c.order) << "key " << c.key << " ascending " << c.ascending;
    // Every record points back to the item that holds it.
    for (VrnStrW* item : list) EXPECT_EQ(VrnStringsW_vlv::RecordOf(item)->nameLink, item);
  }
}

TEST(CandidateStorage, EqualKeysGoByNameAscendingInEitherDirection) {
  struct Case {
    std::int32_t key;
    bool ascending;
    std::vector<std::u16string> order;
  };
  // Two groups: b2, A1, c3 share the smaller key, Y and x the larger one.
  const Case cases[] = {
      {VrnStringsW_vlv::kKeySize, true, {u"A1", u"b2", u"c3", u"x", u"Y"}},
      {VrnStringsW_vlv::kKeySize, false, {u"x", u"Y", u"A1", u"b2", u"c3"}},
      {VrnStringsW_vlv::kKeyType, true, {u"A1", u"b2", u"c3", u"x", u"Y"}},
      {VrnStringsW_vlv::kKeyType, false, {u"x", u"Y", u"A1", u"b2", u"c3"}},
      {VrnStringsW_vlv::kKeyTime, true, {u"A1", u"b2", u"c3", u"x", u"Y"}},
      {VrnStringsW_vlv::kKeyTime, false, {u"x", u"Y", u"A1", u"b2", u"c3"}},
  };
  for (const Case& c : cases) {
    // Inserted while sorted, and sorted afterwards: the same order.
    for (bool sortAfter : {false, true}) {
      VrnStringsW_vlv list;
      list.SetSorted(!sortAfter);
      list.SetAscending(c.ascending);
      list.SetCompareByData(c.key);
      // Insertion order differs from every expected order, so the result comes from the comparison
      // alone.
      for (const char16_t* name : {u"Y", u"c3", u"b2", u"x", u"A1"}) {
        // Names not starting with x or Y form the smaller group in every key: size 10, type "Doc",
        // time 100.
        const bool small = name[0] != u'x' && name[0] != u'Y';
        list.AddRecord(name, Record(small ? 10 : 20, small ? u"Doc" : u"Zip", small ? 100 : 200));
      }
      if (sortAfter) {
        // The case runs once inserted into a sorted list and once sorted afterwards. Both must
        // give the same order, with ties by name ascending case-insensitively even when the key
        // descends.
        ASSERT_TRUE(list.Sort());
      }
      EXPECT_EQ(Texts(list), c.order) << "key " << c.key << " ascending " << c.ascending << " sorted after "
                                      << sortAfter;
    }
  }
}

TEST(CandidateStorage, MissingRecordSortsFirst) {
  VrnStringsW_vlv list;
  list.SetSorted(true);
  list.SetCompareByData(VrnStringsW_vlv::kKeySize);
  list.AddRecord(u"with", Record(0, u"", 0));
  // An item with no record sorts before a record of size 0, and RecordAt gives nullptr for it.
  list.AddRecord(u"without", nullptr);
  EXPECT_EQ(list.TextAt(0), u"without");
  EXPECT_EQ(list.RecordAt(0), nullptr);
}

TEST(CandidateStorage, ResortByKeyAndFindByName) {
  VrnStringsW_vlv list;
  list.SetSorted(true);
  // The list is sorted by name while filling, and sizes fall as names rise, so the later sort by
  // size reverses the ranking: item2999, with size 1, comes first.
  for (int i = 0; i < 3000; ++i) list.AddRecord(Name(i), Record(static_cast<std::uint64_t>(3000 - i), u"", 0));
  list.SetCompareByData(VrnStringsW_vlv::kKeySize);
  ASSERT_TRUE(list.Sort());
  EXPECT_EQ(list.TextAt(0), Name(2999));
  EXPECT_EQ(list.RecordAt(0)->size, 1u);
  // FindSorted still finds by name case-insensitively after the list is ordered by size, and
  // leaves the cursor on the found item.
  VrnStrW* found = list.FindSorted(u"ITEM1500");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ToU16(), Name(1500));
  EXPECT_EQ(list.ItemAt(list.CurrentCursor().global), found);
  EXPECT_EQ(list.FindSorted(u"nothing"), nullptr);
}

TEST(CandidateStorage, FindItemPicksThatItemAmongEqualKeys) {
  VrnStringsW_vlv list;
  list.SetSorted(true);
  list.SetCompareByData(VrnStringsW_vlv::kKeySize);
  for (int i = 0; i < 10; ++i) list.AddRecord(Name(i), Record(7, u"", 0));  // all the same size
  // All ten records share one size, so FindItem must tell them apart and return each item's own
  // index.
  for (std::int64_t k = 0; k < 10; ++k) EXPECT_EQ(list.FindItem(list.ItemAt(k)), k);
  VrnStrW outsider(u"item3");
  // The outsider has no record, and no entry in the list lacks one, so nothing matches.
  EXPECT_EQ(list.FindItem(&outsider), -1);  // no record: no entry of that size
}

TEST(CandidateStorage, FindSortedPosCAsksToSortAnUnsortedList) {
  for (int answer : {msg::kNo, msg::kYes}) {
    MessageRecorder rec(answer);
    VrnStringsW_vlv list;
    list.AddRecord(u"c", Record(30, u"", 0));
    list.AddRecord(u"a", Record(10, u"", 0));
    list.AddRecord(u"b", Record(20, u"", 0));
    list.SetCompareByData(VrnStringsW_vlv::kKeySize);
    const CandidateRecord key(0);
    // The probe is a copy of the key record with only its size changed. FindSortedPosC positions
    // by size here, with the name deciding ties.
    CandidateRecord probe = key;
    probe.size = 25;
    const std::int64_t pos = list.FindSortedPosC(u"x", &probe);
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].text, u"The list is not yet sorted!\n\nSort it and proceed?");
    EXPECT_EQ(rec.shown[0].caption, u"VrnStringsW_vlv::FindSortedPosC");
    EXPECT_EQ(rec.shown[0].style, msg::kYesNo | msg::kIconQuestion);
    if (answer == msg::kNo) {
      // Answering no leaves the list unsorted, with "c" still first, and returns -1.
      EXPECT_EQ(pos, -1);
      EXPECT_EQ(list.TextAt(0), u"c");
    } else {
      // Answering yes sorts by size to a, b, c. Size 25 falls between 20 and 30, so its position
      // is 2.
      EXPECT_EQ(pos, 2);
      EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"a", u"b", u"c"}));
      probe.size = 20;
      EXPECT_EQ(list.FindSortedPosC(u"b", &probe), 1);
      EXPECT_TRUE(list.Found());
      // Of two entries of one size the name decides: x comes after b.
      EXPECT_EQ(list.FindSortedPosC(u"x", &probe), 2);
      EXPECT_FALSE(list.Found());
    }
  }
  // Compare-by-text mode needs no question.
  MessageRecorder rec;
  VrnStringsW_vlv byName;
  byName.SetSorted(true);
  byName.AddRecord(u"a", Record(0, u"", 0));
  byName.AddRecord(u"c", Record(0, u"", 0));
  // A sorted list in compare-by-text mode positions "B" between "a" and "c" at 1 without asking
  // anything.
  EXPECT_EQ(byName.FindSortedPosC(u"B"), 1);
  EXPECT_TRUE(rec.shown.empty());
}

TEST(CandidateStorage, CopiesOwnTheirRecords) {
  VrnStringsW_vlv from;
  from.AddRecord(u"a", Record(1, u"Type", 2));
  VrnStrW preview(u"new");
  // The link to a preview item is set on the source so the copy can be checked for clearing it.
  from.RecordAt(0)->newNameLink = &preview;
  VrnStringsW_vlv copy;
  ASSERT_TRUE(copy.AssignCopies(from));
  ASSERT_NE(copy.RecordAt(0), nullptr);
  EXPECT_NE(copy.RecordAt(0), from.RecordAt(0));
  // The copy gets its own record, with nameLink on its own item, the type name kept and
  // newNameLink cleared. CopyFrom below also makes a separate record.
  EXPECT_EQ(copy.RecordAt(0)->nameLink, copy.ItemAt(0));
  EXPECT_EQ(copy.RecordAt(0)->typeName, u"Type");
  EXPECT_EQ(copy.RecordAt(0)->newNameLink, nullptr);
  VrnStringsW_vlv structural;
  ASSERT_TRUE(structural.CopyFrom(from));
  EXPECT_NE(structural.RecordAt(0), from.RecordAt(0));
  EXPECT_EQ(structural.RecordAt(0)->nameLink, structural.ItemAt(0));

  VrnStringsW plain;
  plain.AddText(u"p", 12345);
  // A plain list's data word is not a record, so both copy forms refuse it and leave copy with its
  // single item.
  EXPECT_FALSE(copy.CopyFrom(plain));  // plain data words are no records
  EXPECT_FALSE(copy.AssignCopies(plain));
  EXPECT_EQ(copy.Count(), 1);
}

TEST(CandidateStorage, ReleasedItemKeepsItsRecord) {
  VrnStringsW_vlv list;
  list.AddRecord(u"a", Record(42, u"", 0));
  std::unique_ptr<VrnStrW> item(list.Delete(0));
  ASSERT_TRUE(item);
  // Delete returns the item with its record still attached. The caller then owns and frees both.
  std::unique_ptr<CandidateRecord> record(VrnStringsW_vlv::RecordOf(item.get()));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->size, 42u);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(CandidateStorage, TypeNameIsCut) {
  CandidateRecord r(9);
  // A 200-unit type name is cut to kMaxTypeName. The constructor sets the time, imageIndex -1 and
  // no preview link.
  r.SetTypeName(std::u16string(200, u't'));
  EXPECT_EQ(r.typeName.size(), CandidateRecord::kMaxTypeName);
  EXPECT_EQ(r.lastWriteTime, 9u);
  EXPECT_EQ(r.imageIndex, -1);
  EXPECT_EQ(r.newNameLink, nullptr);
}

}  // namespace
