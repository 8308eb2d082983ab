#include "rename/ClashCheck.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <string>

#include "foundation/SimpleCase.h"
#include "host/Directory.h"
#include "rename/PreviewRow.h"

namespace {

std::u16string Decimal(std::int64_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// A power of two at least twice n (and at least 16).
std::size_t TableSize(std::size_t n) { return std::bit_ceil(std::max<std::size_t>(16, n * 2)); }

// A slot of an open-addressing table: the upper half of a hash above a
// 32-bit reference + 1; 0 is an empty slot.
constexpr std::uint64_t SlotOf(std::uint64_t hash, std::uint32_t ref) {
  return (hash & 0xFFFFFFFF00000000ull) | (static_cast<std::uint64_t>(ref) + 1);
}
constexpr bool SameHash(std::uint64_t slot, std::uint64_t hash) {
  return (slot & 0xFFFFFFFF00000000ull) == (hash & 0xFFFFFFFF00000000ull);
}
constexpr std::uint32_t RefOf(std::uint64_t slot) { return static_cast<std::uint32_t>(slot & 0xFFFFFFFFu) - 1; }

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

DirectoryNames::DirectoryNames(bool caseSensitive) : caseSensitive_(caseSensitive) {}

std::optional<DirectoryNames> DirectoryNames::Read(std::u16string_view internalDir) {
  host::DirectoryReader reader(internalDir, u"*", host::EntryDetail::Names);
  if (!reader.ok()) return std::nullopt;
  DirectoryNames names;
  host::DirEntry entry;
  std::u16string probe;
  while (reader.Next(entry)) {
    if (probe.empty())
      for (char16_t c : entry.name)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
          probe = entry.name;
          break;
        }
    names.Add(entry.name);
  }
  if (reader.error() != host::Error::None) return std::nullopt;
  if (!probe.empty()) names.caseSensitive_ = host::NamesKeepCase(internalDir, probe);
  return names;
}

void DirectoryNames::Add(std::u16string_view name) {
  starts_.push_back(static_cast<std::uint32_t>(chars_.size()));
  chars_ += name;
  tableStale_ = true;
}

std::u16string_view DirectoryNames::NameAt(std::uint32_t i) const {
  const std::size_t begin = starts_[i];
  const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : chars_.size();
  return std::u16string_view(chars_).substr(begin, end - begin);
}

std::uint64_t DirectoryNames::Hash(std::u16string_view name) const {
  // FNV-1a over the UTF-16 units (folded where case does not count).
  std::uint64_t h = 14695981039346656037ull;
  if (caseSensitive_) {
    for (char16_t c : name) h = (h ^ c) * 1099511628211ull;
  } else {
    for (char16_t c : name) h = (h ^ SimpleUpper(c)) * 1099511628211ull;
  }
  // FNV's low bits, which pick the slot, depend on the low bits of the
  // units only: mix the high bits down.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

bool DirectoryNames::Same(std::u16string_view a, std::u16string_view b) const {
  if (a.size() != b.size()) return false;
  if (caseSensitive_) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && SimpleUpper(a[i]) != SimpleUpper(b[i])) return false;
  return true;
}

void DirectoryNames::BuildTable() const {
  slots_.assign(TableSize(starts_.size()), 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t i = 0; i < starts_.size(); ++i) {
    const std::uint64_t hash = Hash(NameAt(i));
    std::size_t s = hash & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = SlotOf(hash, i);
  }
  tableStale_ = false;
}

std::int64_t DirectoryNames::Find(std::u16string_view name, std::uint64_t hash) const {
  if (starts_.empty()) return -1;
  if (tableStale_) BuildTable();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = hash & mask; slots_[s] != 0; s = (s + 1) & mask)
    if (SameHash(slots_[s], hash) && Same(NameAt(RefOf(slots_[s])), name)) return RefOf(slots_[s]);
  return -1;
}

// The directory entries some row wants as its new name, with what became of
// each during the batch so far. Small: only rows whose new name an entry
// already has are in it, so it stays in the cache while every row's old name
// is looked up in it.
class WantedEntries {
public:
  struct Entry {
    std::uint64_t hash = 0;
    std::int64_t index = -1;  // in the directory; -1 for an empty slot
    std::int64_t state = kStillThere;
  };

  WantedEntries(const DirectoryNames& directory, std::size_t count) : directory_(directory), slots_(TableSize(count)) {}

  Entry& Add(std::int64_t index, std::uint64_t hash) {
    Entry& e = slots_[Probe(hash, [&](const Entry& s) { return s.index == index; })];
    e.hash = hash;
    e.index = index;
    return e;
  }
  Entry* Find(std::u16string_view name, std::uint64_t hash) {
    Entry& e = slots_[Probe(hash, [&](const Entry& s) { return directory_.Same(directory_.Name(s.index), name); })];
    return e.index >= 0 ? &e : nullptr;
  }

private:
  template <typename Match>
  std::size_t Probe(std::uint64_t hash, Match match) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Entry& s = slots_[i];
      if (s.index < 0 || (s.hash == hash && match(s))) return i;
    }
  }

  const DirectoryNames& directory_;
  std::vector<Entry> slots_;
};

std::shared_ptr<const DirectoryNames> DirectoryNamesCache::Get(std::u16string_view internalDir) {
  host::DirEntry entry;
  const bool stamped = host::QueryEntry(internalDir, entry) && entry.lastWriteTime != 0;
  if (names_ && stamped && entry.lastWriteTime == stamp_ && internalDir == directory_) return names_;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  std::optional<DirectoryNames> read = DirectoryNames::Read(internalDir);
  names_ = read ? std::make_shared<const DirectoryNames>(std::move(*read)) : nullptr;
  directory_ = internalDir;
  // A change within the file system's clock tick of this read would leave
  // the time as it is: a directory changed moments ago is read again next time.
  const bool settled = stamped && entry.lastWriteTime < host::FileTimeFromUnix(seconds - 2, 0);
  stamp_ = settled ? entry.lastWriteTime : 0;
  if (!settled) {
    std::shared_ptr<const DirectoryNames> once = names_;
    names_.reset();
    return once;
  }
  return names_;
}

std::vector<RowClash> FindClashes(const DirectoryNames& directory, const PreviewList& rows) {
  const std::int64_t count = rows.RowCount();
  std::vector<RowClash> clashes(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count <= 0) return clashes;

  // First every row's new name in the directory: only the entries found
  // there can be freed in time or not, so only their names need following.
  std::vector<std::int64_t> wanted(static_cast<std::size_t>(count), -1);
  std::vector<std::uint64_t> hashes(static_cast<std::size_t>(count), 0);
  std::size_t wantedCount = 0;
  for (std::int64_t r = 0; r < count; ++r) {
    const PreviewRow* row = rows.RowAt(r);
    if (!row || !rows.IsRowChecked(r)) continue;
    const std::uint64_t hash = directory.Hash(row->newName.View());
    hashes[static_cast<std::size_t>(r)] = hash;
    const std::int64_t entry = directory.Find(row->newName.View(), hash);
    wanted[static_cast<std::size_t>(r)] = entry;
    if (entry >= 0) ++wantedCount;
  }
  WantedEntries entries(directory, wantedCount);
  for (std::int64_t r = 0; r < count; ++r)
    if (const std::int64_t entry = wanted[static_cast<std::size_t>(r)]; entry >= 0)
      entries.Add(entry, hashes[static_cast<std::size_t>(r)]);

  // Then the rows in order. The new names no entry had: the row that took each.
  std::vector<std::uint64_t> given(TableSize(static_cast<std::size_t>(count)), 0);
  const std::size_t mask = given.size() - 1;
  for (std::int64_t r = 0; r < count; ++r) {
    const PreviewRow* row = rows.RowAt(r);
    if (!row || !rows.IsRowChecked(r)) continue;
    const std::u16string_view oldName = row->oldName.View();
    const std::u16string_view newName = row->newName.View();
    // A name that stays one name (a change of letter case only, where case
    // does not count) keeps its own entry.
    if (directory.Same(oldName, newName)) continue;
    RowClash& clash = clashes[static_cast<std::size_t>(r)];
    const std::uint64_t hash = hashes[static_cast<std::size_t>(r)];
    if (wanted[static_cast<std::size_t>(r)] >= 0) {
      std::int64_t& state = entries.Find(newName, hash)->state;
      if (state == kStillThere) {
        clash.kind = ClashKind::Taken;
        continue;
      }
      if (state != kFreed) {
        clash.kind = ClashKind::SameNewName;
        clash.otherRow = state;
        continue;
      }
      state = r;
    } else {
      std::size_t s = hash & mask;
      for (; given[s] != 0; s = (s + 1) & mask) {
        if (!SameHash(given[s], hash)) continue;
        const PreviewRow* other = rows.RowAt(RefOf(given[s]));
        if (other && directory.Same(other->newName.View(), newName)) break;
      }
      if (given[s] != 0) {
        clash.kind = ClashKind::SameNewName;
        clash.otherRow = RefOf(given[s]);
        continue;
      }
      given[s] = SlotOf(hash, static_cast<std::uint32_t>(r));
    }
    // Renamed: its old name is free from now on, which matters only when
    // some row wants it.
    if (wantedCount > 0)
      if (WantedEntries::Entry* freed = entries.Find(oldName, directory.Hash(oldName))) freed->state = kFreed;
  }
  return clashes;
}

std::int64_t CountClashes(const std::vector<RowClash>& clashes) {
  std::int64_t n = 0;
  for (const RowClash& c : clashes) n += c.IsClash() ? 1 : 0;
  return n;
}
