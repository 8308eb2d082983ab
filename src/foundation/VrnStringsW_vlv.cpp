// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/VrnStringsW_vlv.h"

#include <mutex>
#include <new>
#include <unordered_set>

#include "foundation/Message.h"

std::u16string_view SharedTypeName(std::u16string_view name) {
  // Nodes never move: the texts in them stay where they are.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
  };
  static std::mutex mutex;
  static std::unordered_set<std::u16string, Hash, std::equal_to<>> names;
  std::lock_guard lock(mutex);
  if (auto it = names.find(name); it != names.end()) return *it;
  return *names.emplace(name).first;
}

VrnStringsW_vlv::~VrnStringsW_vlv() { Clear(); }

namespace {

int CompareUnsigned(std::uint64_t a, std::uint64_t b) {
  if (a == b) return 0;
  return a > b ? 1 : -1;
}

std::u16string_view NameOf(const CandidateRecord& r) {
  return r.nameLink ? r.nameLink->View() : std::u16string_view();
}

}  // namespace

int VrnStringsW_vlv::CompareData(std::uintptr_t a, std::uintptr_t b) const {
  const auto* ra = reinterpret_cast<const CandidateRecord*>(a);
  const auto* rb = reinterpret_cast<const CandidateRecord*>(b);
  if (!ra || !rb) return ra == rb ? 0 : (ra ? 1 : -1);
  int r = 0;
  switch (CompareByData()) {
    case kKeySize: r = CompareUnsigned(ra->size, rb->size); break;
    case kKeyType: r = CompareTexts(ra->typeName, rb->typeName, IsCaseSensitive()); break;
    // File times are unsigned 100-ns counts: a plain unsigned comparison.
    case kKeyTime: r = CompareUnsigned(ra->lastWriteTime, rb->lastWriteTime); break;
    default: return CompareTexts(NameOf(*ra), NameOf(*rb), IsCaseSensitive());
  }
  if (r != 0) return r;
  // Equal keys go by name, ascending in either direction, so the entries of
  // one size, type or date keep the order a user reads (and numbers) them in.
  // The caller reverses the result of a descending list; the name order is
  // turned back here.
  r = CompareTexts(NameOf(*ra), NameOf(*rb), IsCaseSensitive());
  if (r == 0) r = NameOf(*ra).compare(NameOf(*rb));
  r = r < 0 ? -1 : (r > 0 ? 1 : 0);
  return IsAscending() ? r : -r;
}

VrnStrW* VrnStringsW_vlv::SearchData(std::uintptr_t data, bool exact) {
  return BinarySearch(std::u16string_view(), data, exact, kSortByData, 0, Count() - 1);
}

bool VrnStringsW_vlv::AssignCopies(const VrnStringsWABC& other) {
  if (&other == this) return true;
  if (!dynamic_cast<const VrnStringsW_vlv*>(&other)) return false;  // its data words are no records
  return ReplaceWithCopiesOf(other);
}

VrnStrW* VrnStringsW_vlv::Delete(std::int64_t index) {
  bool ok = false;
  return RemoveAt(index, false, ok);
}

bool VrnStringsW_vlv::DeleteAt(std::int64_t index, bool destroy) {
  bool ok = false;
  RemoveAt(index, destroy, ok);
  return ok;
}

std::int64_t VrnStringsW_vlv::DeleteMany(const std::int64_t* indices, std::int64_t count) {
  return RemoveMany(indices, count);
}

bool VrnStringsW_vlv::DeleteRange(std::int64_t first, std::int64_t last) { return RemoveRange(first, last); }

bool VrnStringsW_vlv::DeleteItem(VrnStrW* item) { return RemoveItem(item); }

bool VrnStringsW_vlv::DeleteText(const char16_t* text, std::uintptr_t data) { return RemoveText(text, data); }

std::int64_t VrnStringsW_vlv::AddRecord(std::u16string_view name, std::unique_ptr<CandidateRecord> record) {
  auto* item = new (std::nothrow) VrnStrW(name);
  if (!item) return -1;
  if (record) {
    record->nameLink = item;
    item->data = reinterpret_cast<std::uintptr_t>(record.release());
  }
  const std::int64_t index = AddItem(item);
  if (index < 0) DestroyItem(item);
  return index;
}

CandidateRecord* VrnStringsW_vlv::RecordAt(std::int64_t index) { return RecordOf(ItemAt(index)); }

std::int64_t VrnStringsW_vlv::FindSortedPosC(std::u16string_view name, const CandidateRecord* record) {
  if (CompareByData() == 0) {
    BinarySearch(name, 0, false, kSortByText, 0, Count() - 1);
    return Found() ? FoundIndex() : CurrentCursor().global;
  }
  if (!IsSorted()) {
    const int answer = ShowCoreMessage(msg::kYesNo | msg::kIconQuestion,
                                       u"The list is not yet sorted!\n\nSort it and proceed?",
                                       u"VrnStringsW_vlv::FindSortedPosC");
    if (answer != msg::kYes) return -1;
    Sort(kSortByListMode);
    SetSorted(true);
  }
  // The key compares by name for most sort keys, so it needs a name link.
  VrnStrW keyName(name);
  CandidateRecord key = record ? *record : CandidateRecord();
  key.nameLink = &keyName;
  BinarySearch(name, reinterpret_cast<std::uintptr_t>(&key), false, kSortByData, 0, Count() - 1);
  return Found() ? FoundIndex() : CurrentCursor().global;
}

void VrnStringsW_vlv::DestroyItem(VrnStrW* item) {
  delete RecordOf(item);
  delete item;
}

VrnStrW* VrnStringsW_vlv::CopyItem(const VrnStrW& source) const {
  auto* copy = new (std::nothrow) VrnStrW(source);
  if (!copy) return nullptr;
  if (const CandidateRecord* from = RecordOf(&source)) {
    auto* record = new (std::nothrow) CandidateRecord(*from);
    if (!record) {
      delete copy;
      return nullptr;
    }
    record->nameLink = copy;
    record->newNameLink = nullptr;  // the link points into a preview of the other list
    copy->data = reinterpret_cast<std::uintptr_t>(record);
  }
  return copy;
}

void VrnStringsW_vlv::ReleaseData(VrnStrW& item) {
  delete RecordOf(&item);
  item.data = 0;
}
