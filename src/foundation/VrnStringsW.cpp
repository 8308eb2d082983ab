// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/VrnStringsW.h"

VrnStringsW::~VrnStringsW() { Clear(); }

// Data words order as unsigned integers, so two pointers order by address: 0x10 against 0x20 gives
// -1, and equal words give 0.
int VrnStringsW::CompareData(std::uintptr_t a, std::uintptr_t b) const {
  if (a == b) return 0;
  return a > b ? 1 : -1;
}

VrnStrW* VrnStringsW::SearchData(std::uintptr_t data, bool exact) {
  // Always searches the whole list in data-word order, whatever the list's own compare mode; on an
  // empty list the range is 0..-1.
  return BinarySearch(std::u16string_view(), data, exact, kSortByData, 0, Count() - 1);
}

bool VrnStringsW::AssignCopies(const VrnStringsWABC& other) { return ReplaceWithCopiesOf(other); }

// The item is detached but not destroyed; a missing index gives null, and so does nothing else
// here.
VrnStrW* VrnStringsW::Delete(std::int64_t index) {
  bool ok = false;
  return RemoveAt(index, false, ok);
}

bool VrnStringsW::DeleteAt(std::int64_t index, bool destroy) {
  bool ok = false;
  RemoveAt(index, destroy, ok);
  return ok;
}

std::int64_t VrnStringsW::DeleteMany(const std::int64_t* indices, std::int64_t count) {
  return RemoveMany(indices, count);
}

bool VrnStringsW::DeleteRange(std::int64_t first, std::int64_t last) { return RemoveRange(first, last); }

bool VrnStringsW::DeleteItem(VrnStrW* item) { return RemoveItem(item); }

bool VrnStringsW::DeleteText(const char16_t* text, std::uintptr_t data) { return RemoveText(text, data); }
