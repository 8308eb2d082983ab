// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list behind the candidate list: each item is an entry name whose data
// word owns the entry's CandidateRecord. In compare-by-data mode the
// compare-by-data value is the sort key (size, type name, last write time,
// or the name for any other value); compare-by-text mode orders by the name.
#include <memory>

#include "foundation/CandidateRecord.h"
#include "foundation/VrnStringsWABC.h"

class VrnStringsW_vlv : public VrnStringsWABC {
public:
  static constexpr std::int32_t kKeyName = 0;
  static constexpr std::int32_t kKeySize = 1;
  static constexpr std::int32_t kKeyType = 2;
  static constexpr std::int32_t kKeyTime = 3;

  VrnStringsW_vlv() = default;
  ~VrnStringsW_vlv() override;

  // Two records by the sort key; a missing record sorts first.
  int CompareData(std::uintptr_t a, std::uintptr_t b) const override;
  VrnStrW* SearchData(std::uintptr_t data, bool exact) override;
  // Copies the items with copies of their records.
  bool AssignCopies(const VrnStringsWABC& other) override;
  // The released item keeps its record; both belong to the caller.
  VrnStrW* Delete(std::int64_t index) override;
  bool DeleteAt(std::int64_t index, bool destroy = true) override;
  std::int64_t DeleteMany(const std::int64_t* indices, std::int64_t count) override;
  bool DeleteRange(std::int64_t first, std::int64_t last) override;
  bool DeleteItem(VrnStrW* item) override;
  bool DeleteText(const char16_t* text, std::uintptr_t data = 0) override;

  // Adds an entry at its place; the list takes the record and links it to
  // its name item. Returns the index, or -1 when refused (the record is
  // freed then).
  std::int64_t AddRecord(std::u16string_view name, std::unique_ptr<CandidateRecord> record);
  CandidateRecord* RecordAt(std::int64_t index);
  // Destroys an item taken out by TakeAll, with its record.
  static void DestroyTaken(VrnStrW* item) {
    delete RecordOf(item);
    delete item;
  }
  static CandidateRecord* RecordOf(const VrnStrW* item) {
    return item ? reinterpret_cast<CandidateRecord*>(item->data) : nullptr;
  }

  // Where an entry (name, and record for the sort key) is or would go: the
  // index of an equal entry when Found(), else the insertion index. In
  // compare-by-data mode an unsorted list is sorted first if the user agrees;
  // -1 when not.
  std::int64_t FindSortedPosC(std::u16string_view name, const CandidateRecord* record = nullptr);

protected:
  void DestroyItem(VrnStrW* item) override;
  VrnStrW* CopyItem(const VrnStrW& source) const override;
  void ReleaseData(VrnStrW& item) override;
};
