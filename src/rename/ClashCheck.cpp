#include "rename/ClashCheck.h"

#include <algorithm>
#include <bit>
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

// The names the batch has moved so far: each one either freed (its entry was
// renamed away) or taken by the row that was renamed to it.
class MovedNames {
public:
  static constexpr std::int64_t kFreed = -1;

  MovedNames(const DirectoryNames& directory, std::size_t rows)
      : directory_(directory), slots_(TableSize(rows * 2)) {}

  // The state of a name, or nullptr when the batch has not moved it.
  const std::int64_t* Find(std::u16string_view name, std::uint64_t hash) const {
    const Slot& slot = slots_[Probe(name, hash)];
    return slot.used ? &slot.state : nullptr;
  }
  void Set(std::u16string_view name, std::uint64_t hash, std::int64_t state) {
    Slot& slot = slots_[Probe(name, hash)];
    if (!slot.used) {
      slot.used = true;
      slot.name = name;
      slot.hash = hash;
    }
    slot.state = state;
  }

private:
  struct Slot {
    std::u16string_view name;
    std::uint64_t hash = 0;
    std::int64_t state = 0;
    bool used = false;
  };

  std::size_t Probe(std::u16string_view name, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.used || (slot.hash == hash && directory_.Same(slot.name, name))) return i;
    }
  }

  const DirectoryNames& directory_;
  std::vector<Slot> slots_;
};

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
  return h ^ (h >> 29);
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
    std::size_t s = Hash(NameAt(i)) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = i + 1;
  }
  tableStale_ = false;
}

bool DirectoryNames::Contains(std::u16string_view name) const {
  if (starts_.empty()) return false;
  if (tableStale_) BuildTable();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = Hash(name) & mask; slots_[s] != 0; s = (s + 1) & mask)
    if (Same(NameAt(slots_[s] - 1), name)) return true;
  return false;
}

std::vector<RowClash> FindClashes(const DirectoryNames& directory, const PreviewList& rows) {
  const std::int64_t count = rows.RowCount();
  std::vector<RowClash> clashes(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count <= 0) return clashes;
  MovedNames moved(directory, static_cast<std::size_t>(count));
  for (std::int64_t r = 0; r < count; ++r) {
    const PreviewRow* row = rows.RowAt(r);
    if (!row || !rows.IsRowChecked(r)) continue;
    const std::u16string_view oldName = row->oldName.View();
    const std::u16string_view newName = row->newName.View();
    // A name that stays one name (a change of letter case only, where case
    // does not count) keeps its own entry.
    if (directory.Same(oldName, newName)) continue;
    const std::uint64_t newHash = directory.Hash(newName);
    RowClash& clash = clashes[static_cast<std::size_t>(r)];
    if (const std::int64_t* state = moved.Find(newName, newHash)) {
      if (*state != MovedNames::kFreed) {
        clash.kind = ClashKind::SameNewName;
        clash.otherRow = *state;
        continue;
      }
    } else if (directory.Contains(newName)) {
      clash.kind = ClashKind::Taken;
      continue;
    }
    moved.Set(oldName, directory.Hash(oldName), MovedNames::kFreed);
    moved.Set(newName, newHash, r);
  }
  return clashes;
}

std::int64_t CountClashes(const std::vector<RowClash>& clashes) {
  std::int64_t n = 0;
  for (const RowClash& c : clashes) n += c.IsClash() ? 1 : 0;
  return n;
}
