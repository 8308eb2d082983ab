// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting in slices: stopped after any slice, nothing is lost or doubled and
// the front reported sorted is; run to the end, the order is std::stable_sort's.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/SlicedSort.h"
#include "foundation/VrnStringsW_vlv.h"

namespace {

// Keys with many equal ones, each tagged with its first place: the tag tells
// a stable order from an unstable one, and every entry apart.
using Entry = std::pair<int, int>;
bool KeyLess(const Entry& a, const Entry& b) { return a.first < b.first; }

std::vector<Entry> Shuffled(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Entry> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = {static_cast<int>(random() % (n / 3 + 1)), static_cast<int>(i)};
  return v;
}

TEST(SlicedSort, CompleteEqualsStableSortForEverySize) {
  // Sizes around the run and merge boundaries, and one run only.
  for (std::size_t n : {0u, 1u, 2u, 7u, 8u, 9u, 63u, 64u, 65u, 100u, 1000u, 4097u}) {
    std::vector<Entry> v = Shuffled(n, static_cast<unsigned>(n));
    std::vector<Entry> expected = v;
    std::stable_sort(expected.begin(), expected.end(), KeyLess);
    std::int64_t lastDone = 0;
    bool reachedAll = n <= 1;
    const std::size_t sorted = sliced::Sort(
        v, KeyLess,
        [&](std::int64_t done, std::int64_t total) {
          EXPECT_GE(done, lastDone);
          EXPECT_LE(done, total);
          lastDone = done;
          reachedAll = reachedAll || done == total;
          return true;
        },
        8);
    EXPECT_EQ(sorted, n);
    EXPECT_EQ(v, expected) << n;
    EXPECT_TRUE(reachedAll) << n;
  }
}

TEST(SlicedSort, StoppedAtEverySliceKeepsEveryEntryOnceAndASortedFront) {
  // Merges of more than kMergeSlice entries, so that a stop falls in the
  // middle of a merge too.
  const std::size_t n = 3 * sliced::kMergeSlice + 1234;
  const std::vector<Entry> original = Shuffled(n, 7);
  std::vector<Entry> sortedAll = original;
  std::stable_sort(sortedAll.begin(), sortedAll.end(), KeyLess);
  int slices = 0;
  {
    std::vector<Entry> v = original;
    sliced::Sort(v, KeyLess, [&](std::int64_t, std::int64_t) { return ++slices, true; }, 4096);
  }
  ASSERT_GT(slices, 10);
  for (int stopAt = 1; stopAt <= slices; ++stopAt) {
    std::vector<Entry> v = original;
    int calls = 0;
    const std::size_t front =
        sliced::Sort(v, KeyLess, [&](std::int64_t, std::int64_t) { return ++calls < stopAt; }, 4096);
    ASSERT_EQ(v.size(), n);
    std::vector<Entry> all = v;
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.second < b.second; });
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(all[i], original[i]) << "stopped at slice " << stopAt;
    if (stopAt == slices) {
      // The last word comes with the sort complete: stopping then changes nothing.
      EXPECT_EQ(v, sortedAll);
      continue;
    }
    EXPECT_LT(front, n) << stopAt;
    EXPECT_GE(front, 4096u) << "at least the first run is sorted, stopped at slice " << stopAt;
    EXPECT_TRUE(std::is_sorted(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(front), KeyLess)) << stopAt;
  }
}

// The candidate list sorts its own items the same way.
std::vector<std::u16string> Texts(VrnStringsW_vlv& list) {
  std::vector<std::u16string> out;
  for (VrnStrW* item : list) out.emplace_back(item->View());
  return out;
}

TEST(SlicedSort, ListSortStoppedKeepsTheOrderItHad) {
  VrnStringsW_vlv list;
  list.SetCaseSensitive(false);
  std::mt19937 random(3);
  // More items than one run of the sort and than one segment holds.
  constexpr int kItems = 2 * static_cast<int>(sliced::kRun) + 100;
  for (int i = 0; i < kItems; ++i) {
    const std::string digits = std::to_string(i);
    std::u16string name = u"n";
    name += static_cast<char16_t>(u'a' + i % 26);
    name.append(digits.begin(), digits.end());
    list.AddRecord(name, std::make_unique<CandidateRecord>(random() % 1000));
  }
  list.SetCompareByData(VrnStringsW_vlv::kKeyTime);
  const std::vector<std::u16string> before = Texts(list);
  int calls = 0;
  EXPECT_LT(list.SortInSlices(VrnStringsWABC::kSortByListMode, [&](std::int64_t, std::int64_t) { return ++calls < 2; }),
            list.Count());
  EXPECT_EQ(Texts(list), before);

  EXPECT_EQ(list.SortInSlices(VrnStringsWABC::kSortByListMode, nullptr), kItems);
  std::int64_t i = 0;
  const CandidateRecord* previous = nullptr;
  for (VrnStrW* item : list) {
    const CandidateRecord* record = VrnStringsW_vlv::RecordOf(item);
    if (previous) {
      ASSERT_LE(list.CompareData(reinterpret_cast<std::uintptr_t>(previous), item->data), 0);
    }
    // Every item knows its place after the sort.
    ASSERT_EQ(list.ItemAt(i), item);
    previous = record;
    ++i;
  }
  EXPECT_EQ(i, kItems);
}

}  // namespace
