// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/ClashCheck.h"

#include <algorithm>
#include <bit>
#include <string>

#include "rename/PreviewRow.h"
#include "rename/RenameUi.h"

namespace {

using NameTable::RefOf;
using NameTable::SameHash;
using NameTable::SlotOf;
using NameTable::TableSize;

std::u16string Decimal(std::int64_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// What became of a directory entry's name during the batch so far.
constexpr std::int64_t kStillThere = -2;
constexpr std::int64_t kFreed = -1;  // its entry was renamed away; >= 0: taken by that row

}  // namespace

namespace clashtext {

std::u16string Reason(const RowClash& clash) {
  switch (clash.kind) {
    case ClashKind::Taken: return std::u16string(kTaken);
    case ClashKind::SameNewName: return u"Same new name as row " + Decimal(clash.otherRow + 1);
    case ClashKind::None: break;
  }
  return {};
}

std::u16string CountLabel(std::int64_t clashes) { return Decimal(clashes) + u" clash(es)"; }

}  // namespace clashtext

// The directory entries some row wants as its new name, with what became of
// each during the batch so far. Small: only entries whose name a row wants
// are in it, so it stays in the cache while the rows' old names are looked
// up in it.
class WantedEntries {
public:
  struct Entry {
    std::uint32_t tag = 0;    // the upper half of the name's hash
    std::uint32_t index = 0;  // in the directory + 1; 0 for an empty slot
    std::int64_t state = kStillThere;
  };

  WantedEntries(const DirectoryNames& directory, std::size_t count) : directory_(directory), slots_(TableSize(count)) {}

  // The slot of directory name index (added once, however many rows want it).
  std::size_t Add(std::int64_t index, std::uint64_t hash) {
    const auto ref = static_cast<std::uint32_t>(index + 1);
    const std::size_t slot = Probe(hash, [&](const Entry& s) { return s.index == ref; });
    slots_[slot].tag = Tag(hash);
    slots_[slot].index = ref;
    return slot;
  }
  Entry& At(std::size_t slot) { return slots_[slot]; }
  Entry* Find(std::u16string_view name, std::uint64_t hash) {
    Entry& e = slots_[Probe(hash, [&](const Entry& s) { return directory_.Same(directory_.Name(s.index - 1), name); })];
    return e.index != 0 ? &e : nullptr;
  }

private:
  static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

  template <typename Match>
  std::size_t Probe(std::uint64_t hash, Match match) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Entry& s = slots_[i];
      if (s.index == 0 || (s.tag == Tag(hash) && match(s))) return i;
    }
  }

  const DirectoryNames& directory_;
  std::vector<Entry> slots_;
};

const RowClash* RowClashes::Find(std::int64_t row) const {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), row,
                                   [](const Entry& e, std::int64_t r) { return e.row < r; });
  return at != entries_.end() && at->row == row ? &at->clash : nullptr;
}

RowClashes FindClashes(const DirectoryNames& directory, const PreviewList& rows, StepReport* report,
                       bool* cancelled) {
  if (cancelled) *cancelled = false;
  RowClashes result;
  std::vector<RowClashes::Entry>& clashes = result.entries_;
  const std::int64_t count = rows.RowCount();
  if (count <= 0) return result;
  // The pass in row order; the settling of the rows that want an entry's
  // name (as far as the last of them) counts again inside it.
  ScopedStep step(report, RenameStep::Clashes, count);
  auto stop = [&] {
    if (cancelled) *cancelled = true;
    return RowClashes();
  };

  // A row renamed in the batch: checked, and to a name that is not its old
  // one. A name that stays one name (a change of letter case only, where
  // case does not count) keeps its own entry.
  auto renamed = [&](std::int64_t r, std::u16string_view& oldName, std::u16string_view& newName) {
    const PreviewRow* row = rows.RowAt(r);
    if (!row || !rows.IsRowChecked(r)) return false;
    oldName = row->oldName.View();
    newName = row->newName.View();
    return !directory.Same(oldName, newName);
  };

  // One pass in row order. A new name no entry of the directory has is free
  // until a row takes it: the first row that wants it gets it, every later
  // one clashes with that row. Whether an entry's name is free when a row
  // wants it depends on whether an earlier row moved the entry away: those
  // rows are put aside and settled below.
  struct Wanted {
    std::int64_t row;
    std::uint64_t hashThenSlot;  // its new name's hash; once settling starts, its entry's slot
    std::int64_t entry;
  };
  std::vector<Wanted> wanted;
  // The rows whose new name no entry has, in order, and a filter of their
  // hashes: only rows whose hash it has seen before may share a new name.
  struct Fresh {
    std::uint64_t hash;
    std::int64_t row;
  };
  std::vector<Fresh> fresh;
  fresh.reserve(static_cast<std::size_t>(count));
  std::vector<std::uint64_t> seen = NameFilter::Sized(static_cast<std::size_t>(count));
  std::vector<std::uint64_t> repeated;  // hashes the filter had seen
  // A row, its names and the filters lie far apart in memory, and a row
  // spans three cache lines. The rows are taken a batch at a time: while one
  // batch is worked on, the processor fetches the rows of the batch after
  // next and the names of the next one.
  constexpr std::int64_t kBatch = 32;
  std::vector<const PreviewRow*> rowPointers(static_cast<std::size_t>(count));
  for (std::int64_t r = 0; r < count; ++r) rowPointers[static_cast<std::size_t>(r)] = rows.RowAt(r);
  auto rowAt = [&](std::int64_t r) { return r < count ? rowPointers[static_cast<std::size_t>(r)] : nullptr; };
  auto fetchRow = [](const PreviewRow* row) {
    __builtin_prefetch(row);
    __builtin_prefetch(reinterpret_cast<const char*>(row) + 64);
    __builtin_prefetch(reinterpret_cast<const char*>(row) + 128);
  };
  for (std::int64_t r = 0; r < std::min(count, 2 * kBatch); ++r)
    if (const PreviewRow* row = rowAt(r)) fetchRow(row);
  for (std::int64_t first = 0; first < count; first += kBatch) {
    if (!step.Done(first)) return stop();
    for (std::int64_t r = first + 2 * kBatch; r < first + 3 * kBatch; ++r)
      if (const PreviewRow* ahead = rowAt(r)) fetchRow(ahead);
    for (std::int64_t r = first + kBatch; r < first + 2 * kBatch; ++r)
      if (const PreviewRow* ahead = rowAt(r)) {
        const std::u16string_view oldName = ahead->oldName.View();
        const std::u16string_view newName = ahead->newName.View();
        __builtin_prefetch(newName.data());
        if (oldName.size() == newName.size()) __builtin_prefetch(oldName.data());
      }
    const std::int64_t end = std::min(count, first + kBatch);
    for (std::int64_t r = first; r < end; ++r) {
      const PreviewRow* row = rowPointers[static_cast<std::size_t>(r)];
      if (!row || !rows.IsRowChecked(r)) continue;
      const std::u16string_view newName = row->newName.View();
      if (directory.Same(row->oldName.View(), newName)) continue;
      const std::uint64_t hash = directory.Hash(newName);
      if (directory.MayHave(hash)) {
        if (const std::int64_t entry = directory.Find(newName, hash); entry >= 0) {
          wanted.push_back({r, hash, entry});
          continue;
        }
      }
      fresh.push_back({hash, r});
      if (NameFilter::Add(seen, hash)) repeated.push_back(hash);
    }
  }
  // The rows that may share a new name, looked at in order: the first that
  // wants a name gets it, every later one clashes with it.
  if (!repeated.empty()) {
    std::vector<std::uint64_t> maybe(TableSize(repeated.size()), 0);
    const std::size_t maybeMask = maybe.size() - 1;
    auto slotOf = [&](std::uint64_t hash) {
      std::size_t s = hash & maybeMask;
      while (maybe[s] != 0 && maybe[s] != (hash | 1)) s = (s + 1) & maybeMask;
      return s;
    };
    for (std::uint64_t hash : repeated) maybe[slotOf(hash)] = hash | 1;  // | 1: never 0, an empty slot
    std::vector<Fresh> sharing;
    for (const Fresh& f : fresh)
      if (maybe[slotOf(f.hash)] != 0) sharing.push_back(f);
    std::vector<std::uint64_t> given(TableSize(sharing.size()), 0);
    const std::size_t mask = given.size() - 1;
    for (const auto& [hash, r] : sharing) {
      const std::u16string_view name = rowAt(r)->newName.View();
      std::size_t s = hash & mask;
      for (; given[s] != 0; s = (s + 1) & mask) {
        if (!SameHash(given[s], hash)) continue;
        const PreviewRow* other = rowAt(RefOf(given[s]));
        if (other && directory.Same(other->newName.View(), name)) break;
      }
      if (given[s] != 0)
        clashes.push_back({r, {ClashKind::SameNewName, RefOf(given[s])}});
      else
        given[s] = SlotOf(hash, static_cast<std::uint32_t>(r));
    }
  }
  if (wanted.empty()) return result;
  ScopedStep settling(report, RenameStep::Clashes, wanted.back().row + 1);

  // The rows that want an entry's name, in order with the rows before them:
  // every row renamed frees its old name, which matters only when it is one
  // of those entries'. Rows after the last of them free nothing that counts.
  WantedEntries entries(directory, wanted.size());
  for (Wanted& w : wanted) w.hashThenSlot = entries.Add(w.entry, w.hashThenSlot);
  // The rows that clash in the pass above and the ones settled here, merged
  // in row order.
  std::vector<RowClashes::Entry> merged;
  merged.reserve(clashes.size() + wanted.size());
  std::u16string_view oldName, newName;
  std::size_t nextWanted = 0, nextClash = 0;
  for (std::int64_t r = 0; nextWanted < wanted.size(); ++r) {
    if (r % kBatch == 0 && !settling.Done(r)) return stop();
    if (!renamed(r, oldName, newName)) continue;
    if (wanted[nextWanted].row == r) {
      std::int64_t& state = entries.At(wanted[nextWanted++].hashThenSlot).state;
      if (state == kStillThere) {
        merged.push_back({r, {ClashKind::Taken, -1}});
        continue;
      }
      if (state != kFreed) {
        merged.push_back({r, {ClashKind::SameNewName, state}});
        continue;
      }
      state = r;
    } else if (nextClash < clashes.size() && clashes[nextClash].row == r) {
      merged.push_back(clashes[nextClash++]);  // fails, and keeps its old name
      continue;
    }
    if (WantedEntries::Entry* freed = entries.Find(oldName, directory.Hash(oldName))) freed->state = kFreed;
  }
  merged.insert(merged.end(), clashes.begin() + static_cast<std::ptrdiff_t>(nextClash), clashes.end());
  clashes = std::move(merged);
  return result;
}
