// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting a long sequence in slices, so that the caller can keep a window
// painted and answer Cancel while a million names are put in order: runs of
// kRun entries are sorted one at a time, then merged in pairs, and between
// two slices the caller is told how far the sort has come.
//
// The caller may stop the sort after any slice. Every entry is then still
// there exactly once, and the entries in front of the count returned are in
// order (at least the first run; in the middle of a merge of the first pair,
// what that merge has placed so far together with the rest of its first run).
// The result of a sort not stopped is the one std::stable_sort gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace sliced {

// A run is sorted in one go: a few milliseconds for 32,768 file names.
inline constexpr std::size_t kRun = 32768;
// Entries merged between two words to the caller.
inline constexpr std::size_t kMergeSlice = 16384;

// Sorts items[0, n) by less. progress(done, total) is called after every
// slice, done and total counted in entries (done reaches total at the end);
// when it returns false the sort stops. Returns n when the sort is complete,
// else the length of the sorted front. run: entries per run (tests choose
// small runs).
template <class T, class Less, class Progress>
std::size_t Sort(T* items, std::size_t n, Less less, Progress&& progress, std::size_t run = kRun) {
  if (n <= 1) return n;
  if (run < 2) run = 2;
  // The work in all: one sort of every run and one merge pass per doubling.
  std::size_t passes = 0;
  for (std::size_t width = run; width < n; width *= 2) ++passes;
  const std::uint64_t allWork = static_cast<std::uint64_t>(n) * (passes + 1);
  std::uint64_t work = 0;
  auto report = [&] {
    return progress(static_cast<std::int64_t>(work * n / allWork), static_cast<std::int64_t>(n));
  };

  for (std::size_t start = 0; start < n; start += run) {
    const std::size_t end = std::min(n, start + run);
    std::stable_sort(items + start, items + end, less);
    work += end - start;
    if (!report()) return std::min(run, n);
  }

  // Room for the largest left run from the start, so that it is never
  // copied to grow; it is filled a slice at a time too.
  std::size_t widest = run;
  while (widest * 2 < n) widest *= 2;
  std::vector<T> left;
  left.reserve(std::min(widest, n));
  for (std::size_t width = run; width < n; width *= 2) {
    // The pairs from the last to the first: until the first pair's turn the
    // first run of the pass before stays whole, the sorted front to keep.
    std::size_t lo = ((n - 1) / (2 * width)) * (2 * width);
    for (;;) {
      const std::size_t mid = std::min(n, lo + width);
      const std::size_t hi = std::min(n, lo + 2 * width);
      if (mid < hi && less(items[mid], items[mid - 1])) {
        // The left run waits aside; the output never overtakes the right run.
        const std::size_t leftSize = mid - lo;
        left.clear();
        for (std::size_t from = lo; from < mid;) {
          const std::size_t to = std::min(mid, from + kMergeSlice);
          left.insert(left.end(), std::make_move_iterator(items + from), std::make_move_iterator(items + to));
          from = to;
          if (from < mid && !report()) {
            // Put back: the pair is as it was.
            for (std::size_t k = 0; k < left.size(); ++k) items[lo + k] = std::move(left[k]);
            left.clear();
            return std::min(width, n);
          }
        }
        std::size_t i = 0, j = mid, out = lo;
        std::size_t sliceEnd = out + kMergeSlice, counted = 0;
        bool stop = false;
        while (i < leftSize) {
          if (j < hi && less(items[j], left[i])) items[out++] = std::move(items[j++]);
          else items[out++] = std::move(left[i++]);
          if (out == sliceEnd && i < leftSize) {
            work += kMergeSlice;
            counted += kMergeSlice;
            sliceEnd += kMergeSlice;
            if (!report()) {
              stop = true;
              break;
            }
          }
        }
        if (stop) {
          // What is left of the left run goes into the gap before the rest
          // of the right run: out + (leftSize - i) == j.
          while (i < leftSize) items[out++] = std::move(left[i++]);
          left.clear();
          // Everything placed is no greater than anything not placed, and
          // the rest of the left run is in order: the front up to j is.
          return lo == 0 ? j : std::min(width, n);
        }
        work += (hi - lo) - counted;
      } else {
        work += hi - lo;
      }
      if (lo == 0) break;
      lo -= 2 * width;
    }
    left.clear();
    if (!report()) return std::min(2 * width, n);
  }
  return n;
}

template <class T, class Less, class Progress>
std::size_t Sort(std::vector<T>& items, Less less, Progress&& progress, std::size_t run = kRun) {
  return Sort(items.data(), items.size(), less, std::forward<Progress>(progress), run);
}

}  // namespace sliced
