// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Segment.h"

#include <algorithm>
#include <new>

#include "foundation/Message.h"
#include "foundation/VrnStrW.h"

Segment::Segment(VrnStringsWABC* owner) : owner_(owner) {
  try {
    // When allocation fails the message is shown and the vector stays empty, so Capacity is 0 and
    // IsFull is true from the start.
    items_.resize(kInitialCapacity, nullptr);
  } catch (const std::bad_alloc&) {
    ShowCoreMessage(msg::kOk | msg::kIconError, u"Memory allocation failure!", u"Segment::Segment");
  }
}

bool Segment::Grow() {
  try {
    // New entries are null, which keeps the rule that free entries hold null.
    items_.resize(items_.size() + kGrowth, nullptr);
    return true;
  } catch (const std::bad_alloc&) {
    ShowCoreMessage(msg::kOk | msg::kIconError, u"Memory allocation failure!", u"Segment::Segment");
    return false;
  }
}

void Segment::Insert(std::uint32_t pos, VrnStrW* item) {
  // Moves the pointers in [pos, count) up by one. The segment needs count < capacity here, or the
  // last pointer would be written past the vector.
  std::copy_backward(items_.begin() + pos, items_.begin() + count_, items_.begin() + count_ + 1);
  items_[pos] = item;
  ++count_;
  item->segment_ = this;
  item->position_ = static_cast<std::int32_t>(pos);
  // Only the positions behind pos become stale; the inserted item's own position was just set
  // directly.
  MarkStale(pos + 1);
  lastInserted_ = item;
}

void Segment::Remove(std::uint32_t pos, std::uint32_t n) {
  for (std::uint32_t k = pos; k < pos + n; ++k) {
    items_[k]->segment_ = nullptr;
    items_[k]->position_ = -1;
    if (items_[k] == lastInserted_) lastInserted_ = nullptr;
  }
  std::copy(items_.begin() + pos + n, items_.begin() + count_, items_.begin() + pos);
  // The n entries freed at the tail are nulled, so free entries stay null.
  std::fill(items_.begin() + count_ - n, items_.begin() + count_, nullptr);
  count_ -= n;
  MarkStale(pos);
}

void Segment::Refresh() const {
  // Renumbering starts at the first stale index only. After inserts at 10 and then 3, staleFrom_
  // is 4, and items 4 to count-1 are renumbered.
  for (std::uint32_t k = staleFrom_; k < count_; ++k) items_[k]->position_ = static_cast<std::int32_t>(k);
  staleFrom_ = UINT32_MAX;
}
