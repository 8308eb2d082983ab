// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One link of a string list's chain: an array of item pointers.
//
// A segment starts with room for 4096 items and grows by 2048 up to 8192;
// a full segment of 8192 gets a new segment linked in after it instead, so
// one insertion or deletion never moves more than one segment's pointers.
// Every item knows its segment and its position in it. A shift does not
// rewrite the positions of the items behind it at once (with 100,000 sorted
// insertions that would touch every item thousands of times): the segment
// notes from where positions are stale and renumbers when one is asked for.
#include <cstdint>
#include <vector>

class VrnStrW;
class VrnStringsWABC;

class Segment {
public:
  static constexpr std::uint32_t kInitialCapacity = 4096;
  static constexpr std::uint32_t kGrowth = 2048;
  static constexpr std::uint32_t kMaxCapacity = 8192;

  explicit Segment(VrnStringsWABC* owner);
  Segment(const Segment&) = delete;
  Segment& operator=(const Segment&) = delete;

  VrnStringsWABC* Owner() const { return owner_; }
  std::uint32_t Count() const { return count_; }
  std::uint32_t Capacity() const { return static_cast<std::uint32_t>(items_.size()); }
  bool IsFull() const { return count_ >= Capacity(); }
  VrnStrW* At(std::uint32_t pos) const { return pos < count_ ? items_[pos] : nullptr; }
  VrnStrW* LastInserted() const { return lastInserted_; }
  Segment* Previous() const { return previous_; }
  Segment* Next() const { return next_; }
  // Brings the items' stored positions up to date.
  void Refresh() const;

private:
  friend class VrnStringsWABC;

  // Adds kGrowth entries; false (with a message) when memory runs out.
  bool Grow();
  // Places item at pos (0..count), shifting the items behind it; the segment
  // must not be full.
  void Insert(std::uint32_t pos, VrnStrW* item);
  // Takes n items out from pos; the items behind move back. The removed
  // items lose their links; the caller decides about destroying them.
  void Remove(std::uint32_t pos, std::uint32_t n);
  void MarkStale(std::uint32_t pos) {
    if (pos < staleFrom_) staleFrom_ = pos;
  }

  VrnStringsWABC* owner_;
  std::uint32_t count_ = 0;
  std::vector<VrnStrW*> items_;  // capacity entries; free entries null. The list owns the items.
  VrnStrW* lastInserted_ = nullptr;
  mutable std::uint32_t staleFrom_ = UINT32_MAX;  // positions from here on may be out of date
  Segment* previous_ = nullptr;
  Segment* next_ = nullptr;  // the list owns the chain
};
