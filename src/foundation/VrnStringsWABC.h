// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common machinery of the string lists: a chain of segments holding
// VrnStrW items by pointer, with 64-bit counts and indices, an iteration
// cursor, optional sorted/unique/case-sensitive/descending modes, binary
// search, sorting, and line splitting and joining.
//
// The list owns its items: removing an item destroys it unless the caller
// only asks to release it. Each item's data word rides along; in
// compare-by-data mode items order by their data words through the derived
// class's CompareData instead of by text.
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Segment.h"
#include "foundation/VrnStrW.h"

class VrnStringsWABC {
public:
  // Position of the last located item. inside == kBehindLast: behind the last item.
  struct Cursor {
    Segment* segment = nullptr;
    std::int64_t global = -1;
    std::int32_t inside = -1;
  };
  static constexpr std::int32_t kBehindLast = -10;
  // Sort modes: 0 by text, any other by data word, kSortByListMode by the list's setting.
  static constexpr int kSortByText = 0;
  static constexpr int kSortByData = 1;
  static constexpr int kSortByListMode = 4;

  VrnStringsWABC();
  VrnStringsWABC(const VrnStringsWABC&) = delete;
  VrnStringsWABC& operator=(const VrnStringsWABC&) = delete;

  // Ascending comparison of two data words (equal 0, first greater +1, else -1).
  virtual int CompareData(std::uintptr_t a, std::uintptr_t b) const = 0;
  virtual ~VrnStringsWABC();

  // --- Building ---
  // length 0 means: measure. Returns the new item, or null when refused.
  // The index is ignored in a sorted list.
  virtual VrnStrW* InsertAt(std::int64_t index, const char16_t* text, std::int64_t length = 0);
  virtual VrnStrW* Add(const char16_t* text, std::int64_t length = 0);
  // Binary search over [rangeStart, rangeEnd] (-1: the whole list). exact:
  // returns the matching item or null and sets FoundIndex(). Otherwise leaves
  // the cursor where the text would be inserted and returns null.
  virtual VrnStrW* Search(const char16_t* text, std::uintptr_t data, bool exact, std::int64_t rangeStart = -1,
                          std::int64_t rangeEnd = -1);
  // Search by data word (compare-by-data order).
  virtual VrnStrW* SearchData(std::uintptr_t data, bool exact) = 0;
  // Takes ownership of item. Sorted: at its ordered place; otherwise
  // appended. Returns the new index, or -1 when refused (unique list with an
  // equal item, or no memory): the item then stays with the caller.
  virtual std::int64_t AddItem(VrnStrW* item);
  // Destroys all items and segments; freeOnly releases the chain only and
  // leaves the items to their other owner.
  virtual void Clear(bool freeOnly = false);
  // Empties the list at once and hands every item to the caller without
  // touching one (their links to the list are left stale): for a caller
  // that destroys them a slice at a time. Counts, cursor and search results
  // are reset as by Clear.
  std::vector<VrnStrW*> TakeAll();
  // Makes this list a structural copy of other: flags, segment capacities,
  // items and data words (owned data is copied, not shared).
  virtual bool CopyFrom(const VrnStringsWABC& other);
  // Index of an item whose data word is value; even indices are tried first.
  virtual std::int64_t IndexOfData(std::uintptr_t value);
  // The item's own index when it is in this list, else Find with its text and data.
  virtual std::int64_t FindItem(const VrnStrW* item);
  // Index of an equal item or -1; binary search in a sorted list, else a scan.
  virtual std::int64_t Find(const char16_t* text, std::uintptr_t data = 0);
  virtual bool AssignCopies(const VrnStringsWABC& other) = 0;
  // Removes the item at index and hands it to the caller (not destroyed).
  virtual VrnStrW* Delete(std::int64_t index) = 0;
  virtual bool DeleteAt(std::int64_t index, bool destroy = true) = 0;
  // Removes and destroys the given indices, last array element first.
  // Returns how many were removed.
  virtual std::int64_t DeleteMany(const std::int64_t* indices, std::int64_t count) = 0;
  // Removes and destroys first..last (inclusive).
  virtual bool DeleteRange(std::int64_t first, std::int64_t last) = 0;
  virtual bool DeleteItem(VrnStrW* item) = 0;
  virtual bool DeleteText(const char16_t* text, std::uintptr_t data = 0) = 0;

  // Convenience forms. A text given as a std::u16string or view goes with a
  // data word; a const char16_t* goes with a length (Add above), so
  // AddText(u"x", 5) is the way to attach a data word to a literal.
  VrnStrW* AddText(std::u16string_view text, std::uintptr_t data = 0);
  VrnStrW* Add(std::u16string_view text, std::uintptr_t data) { return AddText(text, data); }
  std::int64_t Find(std::u16string_view text, std::uintptr_t data = 0);

  // Clears the list and adds one item per line (CR LF or LF). A single blank
  // line between two lines gives no item; in a longer run of blank lines each
  // pair gives one empty item (the way SaveLines writes an empty item), unless
  // skipBlank drops them all. values, when given, supplies the data words in
  // item order (values[n] for the n-th item).
  void SplitLines(std::u16string_view text, bool skipBlank = false, const std::uintptr_t* values = nullptr);
  // Every item's text followed by CR LF (LF with lfOnly), then two zeros.
  // count receives the characters including one zero. Null and 0 when the
  // list is empty. The buffer belongs to the list until the next join.
  const char16_t* JoinLines(std::int64_t* count = nullptr, bool lfOnly = false);
  void ReleaseJoined();
  // The data words of all items in order; the array belongs to the list.
  const std::uintptr_t* DataArray(std::int64_t* count = nullptr);
  // Adds the lines of a UTF-16LE file (a byte-order mark is skipped): lines
  // longer than kLineBuffer - 1 characters give several items; blank lines
  // as in SplitLines. The list is not cleared first. False when unreadable.
  // The path is in the program's own form, as C:\dir\file.txt.
  bool LoadLines(std::u16string_view path);
  // Writes every item as UTF-16LE followed by CR LF, an empty item as
  // CR LF CR LF; no byte-order mark. The old file is replaced only when the
  // new one is complete.
  bool SaveLines(std::u16string_view path) const;
  static constexpr std::size_t kLineBuffer = 8191;

  // --- Reading ---
  std::int64_t Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  VrnStrW* ItemAt(std::int64_t index);
  std::u16string_view TextAt(std::int64_t index);  // empty for a missing item
  std::uintptr_t DataAt(std::int64_t index);       // 0 for a missing item
  // Puts item at index in place of the item there, which is destroyed.
  bool SetItemAt(std::int64_t index, VrnStrW* item);
  // Clears the data word at index (owned data is freed).
  bool ClearDataAt(std::int64_t index);
  VrnStrW* First();
  VrnStrW* Next();
  VrnStrW* Previous();
  VrnStrW* Last();
  const Cursor& CurrentCursor() const { return cursor_; }

  // In a list sorted by data words, finds an item by text with a scan;
  // otherwise as Find by text. The cursor is left on the item found.
  VrnStrW* FindSorted(const char16_t* text);
  VrnStrW* FindSorted(std::u16string_view text);

  // Quicksort of first..last (last -1: to the end) by text, by data word or
  // by the list's mode. Not stable.
  bool Sort(int mode = kSortByListMode, std::int64_t first = 0, std::int64_t last = -1);
  // The same sort of the whole list in slices (see foundation/SlicedSort.h):
  // progress(done, total) after every slice, false to stop. Stopped, the
  // list keeps its order unless keepSortedFront, when the sorted front comes
  // first and the rest, in no particular order, behind it. Returns the
  // length of the sorted front: Count() when the sort is complete.
  std::int64_t SortInSlices(int mode, const std::function<bool(std::int64_t, std::int64_t)>& progress,
                            bool keepSortedFront = false);
  // Refused (with a message) on a sorted list.
  bool Exchange(std::int64_t a, std::int64_t b);
  bool Reposition(std::int64_t index);

  // Results of the last search.
  VrnStrW* LastFound() const { return lastFound_; }
  bool Found() const { return found_; }
  std::int64_t FoundIndex() const { return foundIndex_; }
  std::int64_t EqualRunFirst() const { return equalFirst_; }
  std::int64_t EqualRunLast() const { return equalLast_; }

  // --- Modes ---
  bool IsSorted() const { return sorted_; }
  bool IsUnique() const { return unique_; }
  bool IsCaseSensitive() const { return caseSensitive_; }
  bool IsAscending() const { return ascending_; }
  std::int32_t CompareByData() const { return compareByData_; }
  void SetSorted(bool on) { sorted_ = on; }
  void SetUnique(bool on) { unique_ = on; }
  void SetCaseSensitive(bool on) { caseSensitive_ = on; }
  void SetAscending(bool on) { ascending_ = on; }
  void SetCompareByData(std::int32_t mode) { compareByData_ = mode; }

  // --- Structure ---
  std::int64_t SegmentCount() const { return segmentCount_; }
  std::int64_t TotalCapacity() const { return totalCapacity_; }
  Segment* FirstSegment() const { return first_; }
  Segment* LastSegment() const { return last_; }
  VrnStrW& WorkingString() { return working_; }

  // Ascending text comparison: an empty text before any other; ASCII
  // letters folded unless caseSensitive. Negative, 0 or positive.
  static int CompareTexts(std::u16string_view a, std::u16string_view b, bool caseSensitive);

  // Range-for over the items in order.
  class Iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = VrnStrW*;
    using difference_type = std::ptrdiff_t;
    using pointer = VrnStrW**;
    using reference = VrnStrW*;
    Iterator() = default;
    Iterator(Segment* s, std::uint32_t p) : segment_(s), pos_(p) {}
    VrnStrW* operator*() const { return segment_->At(pos_); }
    Iterator& operator++() {
      if (++pos_ >= segment_->Count()) {
        segment_ = segment_->Next();
        pos_ = 0;
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iterator& o) const { return segment_ == o.segment_ && pos_ == o.pos_; }

  private:
    Segment* segment_ = nullptr;
    std::uint32_t pos_ = 0;
  };
  Iterator begin() const { return Iterator(first_, 0); }
  Iterator end() const { return Iterator(); }

protected:
  // Destroys an item the list owns (derived lists free owned data first).
  virtual void DestroyItem(VrnStrW* item);
  // A new item with the text and data of source (owned data copied).
  virtual VrnStrW* CopyItem(const VrnStrW& source) const;
  // Frees data the item's data word owns; the word is cleared afterwards.
  virtual void ReleaseData(VrnStrW& item);

  // Shared implementations for the derived classes.
  // Makes this list hold copies of other's items (CopyItem decides what a
  // copy of the data word is); false when a copy cannot be made.
  bool ReplaceWithCopiesOf(const VrnStringsWABC& other);
  VrnStrW* RemoveAt(std::int64_t index, bool destroy, bool& ok);
  bool RemoveRange(std::int64_t first, std::int64_t last);
  std::int64_t RemoveMany(const std::int64_t* indices, std::int64_t count);
  bool RemoveItem(VrnStrW* item);
  bool RemoveText(const char16_t* text, std::uintptr_t data);
  bool CopyAll(const VrnStringsWABC& other);
  VrnStrW* BinarySearch(std::u16string_view text, std::uintptr_t data, bool exact, int mode, std::int64_t lo,
                        std::int64_t hi);
  // Comparison of a key (text, data) with an item, in the list's direction.
  int CompareKey(std::u16string_view text, std::uintptr_t data, const VrnStrW& item, int mode) const;
  int ResolveMode(int mode) const { return mode == kSortByListMode ? compareByData_ : mode; }

  // Places item at index (0..count); -1 when memory runs out.
  std::int64_t InsertItemAt(std::int64_t index, VrnStrW* item);
  // Index of an item through its list links, or -1 when it is not here.
  std::int64_t IndexOfLinked(const VrnStrW* item) const;
  bool Locate(std::int64_t index, Cursor& out) const;
  void ResetCursor() { cursor_ = Cursor{}; }

private:
  Segment* NewSegmentAfter(Segment* after);
  bool GrowSegment(Segment* s);
  void FreeSegment(Segment* s);
  void RemoveInSegment(Segment* s, std::uint32_t pos, std::uint32_t n, bool destroy);
  void RecordEqualRun(std::u16string_view text, std::uintptr_t data, int mode);
  std::int64_t ScanFind(std::u16string_view text, std::uintptr_t data, int mode);
  void QuickSort(std::vector<VrnStrW*>& items, std::int64_t lo, std::int64_t hi, int mode) const;
  void AddLine(std::u16string_view line, std::size_t index, const std::uintptr_t* values);

  VrnStrW working_;
  VrnStrW* lastCreated_ = nullptr;
  std::unique_ptr<char16_t[]> joined_;
  std::unique_ptr<std::uintptr_t[]> dataArray_;
  VrnStrW* lastFound_ = nullptr;
  bool found_ = false;
  std::int64_t equalFirst_ = -1;
  std::int64_t equalLast_ = -1;
  Segment* first_ = nullptr;  // the chain; owned, freed by Clear and by emptied segments
  Segment* last_ = nullptr;
  Cursor cursor_;
  Cursor savedCursor_;
  std::int32_t compareByData_ = 0;
  bool caseSensitive_ = false;
  bool ascending_ = true;
  bool sorted_ = false;
  bool unique_ = false;
  std::int64_t foundIndex_ = -1;
  std::int64_t count_ = 0;
  std::int64_t totalCapacity_ = 0;
  std::int64_t segmentCount_ = 0;
};
