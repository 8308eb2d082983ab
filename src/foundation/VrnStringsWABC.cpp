// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/VrnStringsWABC.h"

#include <algorithm>
#include <new>
#include <typeinfo>

#include "foundation/Message.h"

VrnStringsWABC::VrnStringsWABC() = default;

// Inside this destructor, calls reach this class's DestroyItem and no derived override, so a
// derived destructor that must free owned data clears the list itself first, as VrnStringsW does.
VrnStringsWABC::~VrnStringsWABC() { Clear(); }

// ---------------------------------------------------------------------------
// Item ownership hooks

void VrnStringsWABC::DestroyItem(VrnStrW* item) { delete item; }

VrnStrW* VrnStringsWABC::CopyItem(const VrnStrW& source) const {
  // Null when memory runs out; the data word is assigned explicitly so the copy carries the
  // source's word as a plain value.
  auto* copy = new (std::nothrow) VrnStrW(source);
  if (copy) copy->data = source.data;
  return copy;
}

// This list owns nothing behind a data word, so releasing only zeroes it.
void VrnStringsWABC::ReleaseData(VrnStrW& item) { item.data = 0; }

// ---------------------------------------------------------------------------
// The segment chain

Segment* VrnStringsWABC::NewSegmentAfter(Segment* after) {
  auto* s = new (std::nothrow) Segment(this);
  if (!s) {
    ShowCoreMessage(msg::kOk | msg::kIconError, u"Memory allocation failure!", u"Segment::Segment");
    return nullptr;
  }
  // A zero capacity marks a segment whose item array could not be allocated; it is discarded
  // rather than linked.
  if (s->Capacity() == 0) {  // the item array could not be had; the message was shown
    delete s;
    return nullptr;
  }
  // Splices s in after after; a null after puts it at the front, and a null successor makes it the
  // new last_.
  s->previous_ = after;
  s->next_ = after ? after->next_ : first_;
  if (s->next_) s->next_->previous_ = s;
  else last_ = s;
  if (after) after->next_ = s;
  else first_ = s;
  // totalCapacity_ is kept equal to the sum of the chain's capacities; GrowSegment and FreeSegment
  // adjust it the same way.
  totalCapacity_ += s->Capacity();
  ++segmentCount_;
  return s;
}

bool VrnStringsWABC::GrowSegment(Segment* s) {
  if (!s->Grow()) return false;
  totalCapacity_ += Segment::kGrowth;
  return true;
}

void VrnStringsWABC::FreeSegment(Segment* s) {
  // Unlinks s, repairing first_ or last_ when s sat at an end, then frees it.
  if (s->previous_) s->previous_->next_ = s->next_;
  else first_ = s->next_;
  if (s->next_) s->next_->previous_ = s->previous_;
  else last_ = s->previous_;
  totalCapacity_ -= s->Capacity();
  --segmentCount_;
  delete s;
}

bool VrnStringsWABC::Locate(std::int64_t index, Cursor& out) const {
  // Chooses the cheapest start: from the front costs index, from the back count_ - index, from the
  // cursor's segment the distance to that segment's start. Example: count_ 1000, last segment
  // holding 200, index 950: the back wins (50 < 950), start 800, no walking, inside 150.
  if (index < 0 || index >= count_ || !first_) return false;
  // Walk from whichever known point is nearest: the first segment, the last,
  // or the cursor's segment. Sequential and binary-search access stay cheap.
  Segment* s = first_;
  std::int64_t start = 0;
  std::int64_t best = index;
  const std::int64_t lastStart = count_ - last_->Count();
  if (count_ - index < best) {
    s = last_;
    start = lastStart;
    best = count_ - index;
  }
  // A reset cursor or one behind the last item (inside < 0) is not used as a starting point.
  if (cursor_.segment && cursor_.inside >= 0) {
    const std::int64_t cursorStart = cursor_.global - cursor_.inside;
    const std::int64_t d = index >= cursorStart ? index - cursorStart : cursorStart - index;
    if (d < best) {
      s = cursor_.segment;
      start = cursorStart;
    }
  }
  // Walk forward while the index lies past the current segment, then backward while it lies before
  // it; only one of the two loops runs.
  while (index >= start + s->Count()) {
    start += s->Count();
    s = s->next_;
  }
  while (index < start) {
    s = s->previous_;
    start -= s->Count();
  }
  out = {s, index, static_cast<std::int32_t>(index - start)};
  return true;
}

std::int64_t VrnStringsWABC::InsertItemAt(std::int64_t index, VrnStrW* item) {
  // Out-of-range indices are clamped, so -5 inserts at the front and anything beyond Count()
  // appends.
  index = std::clamp<std::int64_t>(index, 0, count_);
  if (!first_ && !NewSegmentAfter(nullptr)) return -1;
  Segment* s = nullptr;
  std::uint32_t pos = 0;
  // Locate rejects index == count_, so an append is placed directly behind the last segment's
  // items.
  if (index == count_) {
    s = last_;
    pos = s->Count();
  } else {
    Cursor c;
    Locate(index, c);
    s = c.segment;
    pos = static_cast<std::uint32_t>(c.inside);
  }
  // A full segment first grows up to kMaxCapacity; once it is that large, one item overflows into
  // the next segment, which is created when it is missing or is itself full at the largest size,
  // and grown when it is merely full.
  if (s->IsFull()) {
    if (s->Capacity() < Segment::kMaxCapacity) {
      if (!GrowSegment(s)) return -1;
    } else {
      // A full segment of the largest size overflows into the next one.
      Segment* next = s->next_;
      if (!next || (next->IsFull() && next->Capacity() >= Segment::kMaxCapacity)) {
        next = NewSegmentAfter(s);
        if (!next) return -1;
      } else if (next->IsFull() && !GrowSegment(next)) {
        return -1;
      }
      // Only an append reaches here with pos at the end; the new item then becomes the head of
      // next, at the same global index.
      if (pos >= s->Count()) {
        next->Insert(0, item);
        ++count_;
        cursor_ = {next, index, 0};
        return index;
      }
      // Otherwise the segment's last item moves to the head of next, freeing one slot at pos.
      VrnStrW* moved = s->items_[s->count_ - 1];
      s->Remove(s->count_ - 1, 1);
      next->Insert(0, moved);
    }
  }
  s->Insert(pos, item);
  ++count_;
  cursor_ = {s, index, static_cast<std::int32_t>(pos)};
  return index;
}

std::int64_t VrnStringsWABC::IndexOfLinked(const VrnStrW* item) const {
  // The back-links must agree with the segment's array, and the segment must belong to this list;
  // items handed out by TakeAll keep stale links that fail this test. The index is the sum of the
  // earlier segments' counts plus pos.
  if (!item || !item->segment_ || item->segment_->Owner() != this) return -1;
  const Segment* own = item->segment_;
  const std::int32_t pos = item->PositionInSegment();
  if (pos < 0 || own->At(static_cast<std::uint32_t>(pos)) != item) return -1;
  std::int64_t start = 0;
  for (const Segment* s = first_; s && s != own; s = s->next_) start += s->Count();
  return start + pos;
}

void VrnStringsWABC::RemoveInSegment(Segment* s, std::uint32_t pos, std::uint32_t n, bool destroy) {
  std::vector<VrnStrW*> gone;
  // The pointers to destroy are gathered before Remove shifts the array over them.
  if (destroy) gone.assign(s->items_.begin() + pos, s->items_.begin() + pos + n);
  for (std::uint32_t k = pos; k < pos + n; ++k) {
    // Cached pointers to removed items are cleared so they never dangle.
    if (s->items_[k] == lastFound_) lastFound_ = nullptr;
    if (s->items_[k] == lastCreated_) lastCreated_ = nullptr;
  }
  s->Remove(pos, n);
  count_ -= n;
  // An emptied segment is freed, so every linked segment holds at least one item; First and Last
  // rely on this.
  if (s->Count() == 0) FreeSegment(s);
  // Positions have shifted or the segment is gone, so both cursors are reset before Locate could
  // start a walk from them.
  ResetCursor();
  savedCursor_ = Cursor{};
  // Items are destroyed only after the list no longer refers to them.
  for (VrnStrW* item : gone) DestroyItem(item);
}

// ---------------------------------------------------------------------------
// Building

VrnStrW* VrnStringsWABC::Add(const char16_t* text, std::int64_t length) {
  auto* item = new (std::nothrow) VrnStrW(text, length);
  if (!item) return nullptr;
  lastCreated_ = item;
  if (AddItem(item) < 0) {
    // lastCreated_ is cleared on refusal so it never points at the deleted item.
    lastCreated_ = nullptr;
    delete item;
    return nullptr;
  }
  return item;
}

VrnStrW* VrnStringsWABC::AddText(std::u16string_view text, std::uintptr_t data) {
  auto* item = new (std::nothrow) VrnStrW(text, data);
  if (!item) return nullptr;
  if (AddItem(item) < 0) {
    item->data = 0;  // the caller keeps what the data word stands for
    delete item;
    return nullptr;
  }
  return item;
}

VrnStrW* VrnStringsWABC::InsertAt(std::int64_t index, const char16_t* text, std::int64_t length) {
  if (sorted_) return Add(text, length);
  auto* item = new (std::nothrow) VrnStrW(text, length);
  if (!item) return nullptr;
  // A unique list refuses an item equal under the list's compare mode; the check is a linear scan.
  if (unique_ && ScanFind(item->View(), item->data, kSortByListMode) >= 0) {
    delete item;
    return nullptr;
  }
  if (InsertItemAt(index, item) < 0) {
    delete item;
    return nullptr;
  }
  return item;
}

std::int64_t VrnStringsWABC::AddItem(VrnStrW* item) {
  // A non-null segment_ marks an item linked into a list; Clear and SetItemAt clear it on items
  // they unlink.
  if (!item || item->segment_) return -1;  // an item can sit in one list only
  std::int64_t index = count_;
  if (sorted_) {
    // A non-exact search leaves cursor_.global at the ordered insertion point and sets found_ when
    // an equal item exists; on an empty list the range is 0..-1.
    BinarySearch(item->View(), item->data, false, kSortByListMode, 0, count_ - 1);
    if (unique_ && found_) return -1;
    index = cursor_.global;
  } else if (unique_ && ScanFind(item->View(), item->data, kSortByListMode) >= 0) {
    return -1;
  }
  return InsertItemAt(index, item);
}

std::vector<VrnStrW*> VrnStringsWABC::TakeAll() {
  std::vector<VrnStrW*> items;
  items.reserve(static_cast<std::size_t>(count_));
  while (first_) {
    Segment* s = first_;
    // Pointers are moved out segment by segment; zeroing count_ first lets FreeSegment drop the
    // segment without touching its items.
    items.insert(items.end(), s->items_.begin(), s->items_.begin() + s->count_);
    s->count_ = 0;
    FreeSegment(s);
  }
  // The chain is already gone here, so Clear only resets counts, cursors and search results.
  Clear(true);  // nothing left but the bookkeeping
  return items;
}

void VrnStringsWABC::Clear(bool freeOnly) {
  Segment* s = first_;
  while (s) {
    Segment* next = s->next_;
    for (std::uint32_t k = 0; k < s->count_; ++k) {
      VrnStrW* item = s->items_[k];
      // Items are unlinked even with freeOnly, so their other owner can add them to a list again.
      item->segment_ = nullptr;
      item->position_ = -1;
      if (!freeOnly) DestroyItem(item);
    }
    s->count_ = 0;
    FreeSegment(s);
    s = next;
  }
  first_ = last_ = nullptr;
  count_ = 0;
  totalCapacity_ = 0;
  segmentCount_ = 0;
  ResetCursor();
  savedCursor_ = Cursor{};
  lastFound_ = nullptr;
  lastCreated_ = nullptr;
  found_ = false;
  foundIndex_ = -1;
  equalFirst_ = equalLast_ = -1;
}

bool VrnStringsWABC::CopyFrom(const VrnStringsWABC& other) { return CopyAll(other); }

// Data words mean different things in different list classes (a record
// owned by the candidate list, a plain value elsewhere), so a structural copy
// is only made between lists of the same class.
bool VrnStringsWABC::CopyAll(const VrnStringsWABC& other) {
  if (&other == this) return true;
  // Data words mean different things in different list classes, so lists of another class are
  // refused.
  if (typeid(*this) != typeid(other)) return false;
  Clear();
  working_ = other.working_;
  compareByData_ = other.compareByData_;
  caseSensitive_ = other.caseSensitive_;
  ascending_ = other.ascending_;
  sorted_ = other.sorted_;
  unique_ = other.unique_;
  // Each source segment gets a segment grown to at least its capacity, so inserting the copies
  // never triggers the overflow path; a source segment with no items leaves no segment here. On a
  // failed copy the list keeps the items copied so far.
  for (const Segment* from = other.first_; from; from = from->next_) {
    Segment* s = NewSegmentAfter(last_);
    if (!s) return false;
    while (s->Capacity() < from->Capacity()) {
      if (!GrowSegment(s)) return false;
    }
    for (std::uint32_t k = 0; k < from->count_; ++k) {
      VrnStrW* copy = CopyItem(*from->items_[k]);
      if (!copy) return false;
      s->Insert(s->count_, copy);
      ++count_;
    }
    if (s->count_ == 0) FreeSegment(s);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Reading

VrnStrW* VrnStringsWABC::ItemAt(std::int64_t index) {
  Cursor c;
  if (!Locate(index, c)) return nullptr;
  // The cursor moves to the item, which makes a following nearby Locate cheap.
  cursor_ = c;
  return c.segment->items_[static_cast<std::uint32_t>(c.inside)];
}

std::u16string_view VrnStringsWABC::TextAt(std::int64_t index) {
  const VrnStrW* item = ItemAt(index);
  return item ? item->View() : std::u16string_view();
}

std::uintptr_t VrnStringsWABC::DataAt(std::int64_t index) {
  const VrnStrW* item = ItemAt(index);
  return item ? item->data : 0;
}

bool VrnStringsWABC::SetItemAt(std::int64_t index, VrnStrW* item) {
  Cursor c;
  // Refuses an item already linked into a list, as AddItem does.
  if (!item || item->segment_ || !Locate(index, c)) return false;
  Segment* s = c.segment;
  const auto pos = static_cast<std::uint32_t>(c.inside);
  VrnStrW* old = s->items_[pos];
  s->items_[pos] = item;
  item->segment_ = s;
  item->position_ = c.inside;
  old->segment_ = nullptr;
  old->position_ = -1;
  if (old == lastFound_) lastFound_ = nullptr;
  DestroyItem(old);
  return true;
}

bool VrnStringsWABC::ClearDataAt(std::int64_t index) {
  VrnStrW* item = ItemAt(index);
  if (!item) return false;
  ReleaseData(*item);
  // Zeroed here too, whatever an override of ReleaseData does.
  item->data = 0;
  return true;
}

VrnStrW* VrnStringsWABC::First() {
  if (!first_) {
    ResetCursor();
    return nullptr;
  }
  cursor_ = {first_, 0, 0};
  return first_->items_[0];
}

VrnStrW* VrnStringsWABC::Next() {
  Segment* s = cursor_.segment;
  if (!s || cursor_.inside < 0) return nullptr;
  // Within a segment the cursor steps in place; at a segment's end it moves to the head of the
  // next one.
  if (static_cast<std::uint32_t>(cursor_.inside) + 1 < s->count_) {
    ++cursor_.inside;
    ++cursor_.global;
    return s->items_[static_cast<std::uint32_t>(cursor_.inside)];
  }
  if (s->next_) {
    cursor_ = {s->next_, cursor_.global + 1, 0};
    return s->next_->items_[0];
  }
  // Past the end the cursor is parked behind the last item with global count_, so Next keeps
  // returning null and Previous can step back to Last.
  cursor_ = {last_, count_, kBehindLast};
  return nullptr;
}

VrnStrW* VrnStringsWABC::Previous() {
  Segment* s = cursor_.segment;
  if (!s) return nullptr;
  // From behind the last item, Previous returns the last item.
  if (cursor_.inside == kBehindLast) return Last();
  if (cursor_.inside > 0) {
    --cursor_.inside;
    --cursor_.global;
    return s->items_[static_cast<std::uint32_t>(cursor_.inside)];
  }
  if (cursor_.inside == 0 && s->previous_) {
    Segment* p = s->previous_;
    cursor_ = {p, cursor_.global - 1, static_cast<std::int32_t>(p->count_ - 1)};
    return p->items_[p->count_ - 1];
  }
  // Before the first item the cursor is reset, so further Previous and Next calls return null.
  ResetCursor();
  return nullptr;
}

VrnStrW* VrnStringsWABC::Last() {
  if (!last_) {
    ResetCursor();
    return nullptr;
  }
  cursor_ = {last_, count_ - 1, static_cast<std::int32_t>(last_->count_ - 1)};
  return last_->items_[last_->count_ - 1];
}

// ---------------------------------------------------------------------------
// Removing (shared by the derived classes)

VrnStrW* VrnStringsWABC::RemoveAt(std::int64_t index, bool destroy, bool& ok) {
  Cursor c;
  ok = Locate(index, c);
  if (!ok) return nullptr;
  VrnStrW* item = c.segment->items_[static_cast<std::uint32_t>(c.inside)];
  RemoveInSegment(c.segment, static_cast<std::uint32_t>(c.inside), 1, destroy);
  // With destroy the item is gone, so null is returned; ok tells success apart.
  return destroy ? nullptr : item;
}

bool VrnStringsWABC::ReplaceWithCopiesOf(const VrnStringsWABC& other) {
  if (&other == this) return true;
  Clear();
  // Unlike CopyAll, copies go through AddItem, so this list's own sorted and unique modes apply,
  // and a copy that is refused is destroyed and skipped without failing.
  for (const VrnStrW* item : other) {
    VrnStrW* copy = CopyItem(*item);
    if (!copy) return false;
    if (AddItem(copy) < 0) DestroyItem(copy);
  }
  return true;
}

bool VrnStringsWABC::RemoveRange(std::int64_t first, std::int64_t last) {
  if (first < 0 || last < first || last >= count_) return false;
  // Removing everything is done by Clear.
  if (first == 0 && last == count_ - 1) {
    Clear();
    return true;
  }
  Cursor c;
  Locate(first, c);
  Segment* s = c.segment;
  auto pos = static_cast<std::uint32_t>(c.inside);
  std::int64_t remaining = last - first + 1;
  // next is saved first because RemoveInSegment frees a segment it empties. Example: first 5, last
  // 12, an 8-item first segment: 3 items come from it at pos 5, then 5 items from the next segment
  // at pos 0.
  while (remaining > 0 && s) {
    Segment* next = s->next_;
    const auto take = static_cast<std::uint32_t>(std::min<std::int64_t>(remaining, s->count_ - pos));
    RemoveInSegment(s, pos, take, true);
    remaining -= take;
    s = next;
    pos = 0;
  }
  return true;
}

std::int64_t VrnStringsWABC::RemoveMany(const std::int64_t* indices, std::int64_t count) {
  if (!indices) return 0;
  std::int64_t removed = 0;
  // Indices go from the last array element back, so ascending indices stay valid while later ones
  // are removed; invalid indices are skipped, and a count of 0 or less removes nothing.
  for (std::int64_t k = count - 1; k >= 0; --k) {
    bool ok = false;
    RemoveAt(indices[k], true, ok);
    if (ok) ++removed;
  }
  return removed;
}

bool VrnStringsWABC::RemoveItem(VrnStrW* item) {
  if (!item) return false;
  std::int64_t index = IndexOfLinked(item);
  // An item not linked here falls back to FindItem, which may match an equal item of this list
  // rather than that pointer; -1 makes RemoveAt fail.
  if (index < 0) index = FindItem(item);
  bool ok = false;
  RemoveAt(index, true, ok);
  return ok;
}

bool VrnStringsWABC::RemoveText(const char16_t* text, std::uintptr_t data) {
  bool ok = false;
  // Find's -1 for no match is rejected by Locate, so ok stays false.
  RemoveAt(Find(text, data), true, ok);
  return ok;
}

// ---------------------------------------------------------------------------
// Exchange and reposition

bool VrnStringsWABC::Exchange(std::int64_t a, std::int64_t b) {
  if (sorted_) {
    ShowCoreMessage(msg::kOk | msg::kIconInformation, u"VrnStringsWABC::Exchange is not for sorted list!",
                    u"VrnStringsWABC::Exchange");
    return false;
  }
  Cursor ca, cb;
  // a == b is allowed and leaves the list unchanged.
  if (!Locate(a, ca) || !Locate(b, cb)) return false;
  VrnStrW*& ia = ca.segment->items_[static_cast<std::uint32_t>(ca.inside)];
  VrnStrW*& ib = cb.segment->items_[static_cast<std::uint32_t>(cb.inside)];
  std::swap(ia, ib);
  // After the swap each item sits in the other's slot, so both back-links are rewritten.
  ia->segment_ = ca.segment;
  ia->position_ = ca.inside;
  ib->segment_ = cb.segment;
  ib->position_ = cb.inside;
  return true;
}

bool VrnStringsWABC::Reposition(std::int64_t index) {
  if (sorted_) {
    ShowCoreMessage(msg::kOk | msg::kIconInformation, u"VrnStringsWABC::Reposition is not for sorted list!",
                    u"VrnStringsWABC::Reposition");
    return false;
  }
  bool ok = false;
  VrnStrW* item = RemoveAt(index, false, ok);
  if (!ok) return false;
  // The item is detached without destroying it, then placed where a non-exact binary search of the
  // remaining items puts it: its ordered place when the rest is in order.
  BinarySearch(item->View(), item->data, false, kSortByListMode, 0, count_ - 1);
  if (InsertItemAt(cursor_.global, item) < 0) {
    // No room where it belongs: put it back where it was rather than lose it.
    if (InsertItemAt(index, item) < 0) DestroyItem(item);
    return false;
  }
  return true;
}
