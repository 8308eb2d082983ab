// SPDX-License-Identifier: GPL-3.0-or-later
// Comparison, binary search, finding and sorting of the string lists.
#include <algorithm>

#include "foundation/VrnStringsWABC.h"

#include "foundation/SlicedSort.h"

int VrnStringsWABC::CompareTexts(std::u16string_view a, std::u16string_view b, bool caseSensitive) {
  if (b.empty()) return a.empty() ? 0 : 1;
  if (a.empty()) return -1;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char16_t ca = a[i];
    char16_t cb = b[i];
    if (ca == cb) continue;
    if (!caseSensitive) {
      // Only ASCII letters fold, to lower case as the C runtime's wide
      // comparison does ('_' sorts before letters).
      if (ca >= u'A' && ca <= u'Z') ca = static_cast<char16_t>(ca + 32);
      if (cb >= u'A' && cb <= u'Z') cb = static_cast<char16_t>(cb + 32);
      if (ca == cb) continue;
    }
    return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int VrnStringsWABC::CompareKey(std::u16string_view text, std::uintptr_t data, const VrnStrW& item, int mode) const {
  const int r = ResolveMode(mode) == kSortByText ? CompareTexts(text, item.View(), caseSensitive_)
                                                 : CompareData(data, item.data);
  return ascending_ ? r : -r;
}

// Finds the insertion point behind any equal items; notes whether an equal
// item exists. exact: the cursor ends on the match; otherwise on the
// insertion point (its global index is the index to insert at).
VrnStrW* VrnStringsWABC::BinarySearch(std::u16string_view text, std::uintptr_t data, bool exact, int mode,
                                      std::int64_t lo, std::int64_t hi) {
  found_ = false;
  foundIndex_ = -1;
  lastFound_ = nullptr;
  lo = std::max<std::int64_t>(lo, 0);
  hi = std::min<std::int64_t>(hi, count_ - 1);
  std::int64_t a = lo;
  std::int64_t b = hi + 1;
  while (a < b) {
    const std::int64_t mid = a + (b - a) / 2;
    if (CompareKey(text, data, *ItemAt(mid), mode) < 0) b = mid;
    else a = mid + 1;
  }
  if (a - 1 >= lo && a - 1 <= hi) {
    VrnStrW* before = ItemAt(a - 1);
    if (CompareKey(text, data, *before, mode) == 0) {
      found_ = true;
      foundIndex_ = a - 1;
      lastFound_ = before;
    }
  }
  if (exact) return lastFound_;
  Cursor c;
  if (Locate(a, c)) cursor_ = c;
  else cursor_ = {last_, count_, kBehindLast};
  cursor_.global = std::clamp<std::int64_t>(a, 0, count_);
  return nullptr;
}

VrnStrW* VrnStringsWABC::Search(const char16_t* text, std::uintptr_t data, bool exact, std::int64_t rangeStart,
                                std::int64_t rangeEnd) {
  const std::u16string_view key = text ? std::u16string_view(text) : std::u16string_view();
  return BinarySearch(key, data, exact, kSortByListMode, rangeStart < 0 ? 0 : rangeStart,
                      rangeEnd < 0 ? count_ - 1 : rangeEnd);
}

std::int64_t VrnStringsWABC::ScanFind(std::u16string_view text, std::uintptr_t data, int mode) {
  found_ = false;
  foundIndex_ = -1;
  lastFound_ = nullptr;
  std::int64_t index = 0;
  for (VrnStrW* item : *this) {
    if (CompareKey(text, data, *item, mode) == 0) {
      found_ = true;
      foundIndex_ = index;
      lastFound_ = item;
      return index;
    }
    ++index;
  }
  return -1;
}

void VrnStringsWABC::RecordEqualRun(std::u16string_view text, std::uintptr_t data, int mode) {
  equalFirst_ = equalLast_ = foundIndex_;
  if (foundIndex_ < 0) return;
  while (equalFirst_ > 0 && CompareKey(text, data, *ItemAt(equalFirst_ - 1), mode) == 0) --equalFirst_;
  while (equalLast_ + 1 < count_ && CompareKey(text, data, *ItemAt(equalLast_ + 1), mode) == 0) ++equalLast_;
}

std::int64_t VrnStringsWABC::Find(const char16_t* text, std::uintptr_t data) {
  return Find(text ? std::u16string_view(text) : std::u16string_view(), data);
}

// A find leaves the iteration cursor where it was.
std::int64_t VrnStringsWABC::Find(std::u16string_view text, std::uintptr_t data) {
  savedCursor_ = cursor_;
  if (sorted_) BinarySearch(text, data, true, kSortByListMode, 0, count_ - 1);
  else ScanFind(text, data, kSortByListMode);
  RecordEqualRun(text, data, kSortByListMode);
  cursor_ = savedCursor_;
  return foundIndex_;
}

// An item of this list is its own best match: among equal items (same name,
// or same size when sorted by size) the caller means this one.
std::int64_t VrnStringsWABC::FindItem(const VrnStrW* item) {
  if (!item) return -1;
  const std::int64_t own = IndexOfLinked(item);
  if (own < 0) return Find(item->View(), item->data);
  found_ = true;
  foundIndex_ = own;
  lastFound_ = const_cast<VrnStrW*>(item);
  equalFirst_ = equalLast_ = own;
  return own;
}

std::int64_t VrnStringsWABC::IndexOfData(std::uintptr_t value) {
  for (int parity = 0; parity < 2; ++parity) {
    std::int64_t index = 0;
    for (VrnStrW* item : *this) {
      if ((index & 1) == parity && item->data == value) return index;
      ++index;
    }
  }
  return -1;
}

VrnStrW* VrnStringsWABC::FindSorted(const char16_t* text) {
  return FindSorted(text ? std::u16string_view(text) : std::u16string_view());
}

// A list ordered by data words cannot be searched by text with a binary
// search; a scan finds the same item without sorting a copy of the list.
VrnStrW* VrnStringsWABC::FindSorted(std::u16string_view text) {
  std::int64_t index = -1;
  if (sorted_ && compareByData_ == 0) {
    BinarySearch(text, 0, true, kSortByText, 0, count_ - 1);
    index = foundIndex_;
  } else {
    ScanFind(text, 0, kSortByText);
    index = foundIndex_;
  }
  return index >= 0 ? ItemAt(index) : nullptr;
}

void VrnStringsWABC::QuickSort(std::vector<VrnStrW*>& items, std::int64_t lo, std::int64_t hi, int mode) const {
  auto cmp = [&](const VrnStrW* a, const VrnStrW* b) { return CompareKey(a->View(), a->data, *b, mode); };
  while (lo < hi) {
    const VrnStrW* pivot = items[static_cast<std::size_t>((lo + hi) / 2)];
    std::int64_t i = lo;
    std::int64_t j = hi;
    while (i <= j) {
      while (cmp(items[static_cast<std::size_t>(i)], pivot) < 0) ++i;
      while (cmp(items[static_cast<std::size_t>(j)], pivot) > 0) --j;
      if (i <= j) {
        std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    }
    // The smaller part recursively, the larger by looping: the depth stays
    // logarithmic whatever the data.
    if (j - lo < hi - i) {
      if (lo < j) QuickSort(items, lo, j, mode);
      lo = i;
    } else {
      if (i < hi) QuickSort(items, i, hi, mode);
      hi = j;
    }
  }
}

bool VrnStringsWABC::Sort(int mode, std::int64_t first, std::int64_t last) {
  if (last < 0 || last >= count_) last = count_ - 1;
  if (first < 0 || first > last) return count_ <= 1 || first == last;
  // Sorted in a flat copy, then written back: random access into the chain
  // would cost a walk per comparison.
  std::vector<VrnStrW*> items;
  items.reserve(static_cast<std::size_t>(last - first + 1));
  Cursor c;
  Locate(first, c);
  Segment* s = c.segment;
  auto pos = static_cast<std::uint32_t>(c.inside);
  for (std::int64_t k = first; k <= last; ++k) {
    if (pos >= s->count_) {
      s = s->next_;
      pos = 0;
    }
    items.push_back(s->items_[pos++]);
  }
  QuickSort(items, 0, static_cast<std::int64_t>(items.size()) - 1, mode);
  s = c.segment;
  pos = static_cast<std::uint32_t>(c.inside);
  for (VrnStrW* item : items) {
    if (pos >= s->count_) {
      s = s->next_;
      pos = 0;
    }
    s->items_[pos] = item;
    item->segment_ = s;
    item->position_ = static_cast<std::int32_t>(pos);
    ++pos;
  }
  ResetCursor();
  return true;
}

namespace {
constexpr std::size_t kSortRun = 4096;
}  // namespace

std::int64_t VrnStringsWABC::SortInSlices(int mode, const std::function<bool(std::int64_t, std::int64_t)>& progress,
                                          bool keepSortedFront) {
  if (count_ <= 1) return count_;
  std::vector<VrnStrW*> items;
  items.reserve(static_cast<std::size_t>(count_));
  for (Segment* s = first_; s; s = s->next_) items.insert(items.end(), s->items_.begin(), s->items_.begin() + s->count_);
  const std::size_t sorted = sliced::Sort(
      items, [this, mode](const VrnStrW* a, const VrnStrW* b) { return CompareKey(a->View(), a->data, *b, mode) < 0; },
      [&progress](std::int64_t done, std::int64_t total) { return !progress || progress(done, total); },
      // A comparison here goes from item to record to key, each somewhere
      // else in memory: short runs keep a slice short.
      kSortRun);
  if (sorted < items.size() && !keepSortedFront) return static_cast<std::int64_t>(sorted);
  // Written back in slices as well: every item learns its new place, and a
  // million items scattered over the memory take a while. Once begun, this
  // part is not stopped.
  std::size_t k = 0;
  for (Segment* s = first_; s; s = s->next_) {
    for (std::uint32_t pos = 0; pos < s->count_; ++pos, ++k) {
      VrnStrW* item = items[k];
      s->items_[pos] = item;
      item->segment_ = s;
      item->position_ = static_cast<std::int32_t>(pos);
    }
    s->staleFrom_ = UINT32_MAX;
    if (progress) progress(static_cast<std::int64_t>(sorted), count_);
  }
  ResetCursor();
  return static_cast<std::int64_t>(sorted);
}
