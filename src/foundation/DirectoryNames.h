// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of one directory as a hash set, and the last directory's names
// kept while it does not change. The listing fills one as it goes; the clash
// check of a rename preview looks every new name up in one.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Open-addressing tables of 64-bit hashes, shared by the name set below and
// the clash check's tables of a batch's new names.
namespace NameTable {
// A power of two at least twice n (and at least 16).
inline std::size_t TableSize(std::size_t n) { return std::bit_ceil(std::max<std::size_t>(16, n * 2)); }
// A slot: the upper half of a hash above a 32-bit reference + 1; 0 is an
// empty slot.
constexpr std::uint64_t SlotOf(std::uint64_t hash, std::uint32_t ref) {
  return (hash & 0xFFFFFFFF00000000ull) | (static_cast<std::uint64_t>(ref) + 1);
}
constexpr bool SameHash(std::uint64_t slot, std::uint64_t hash) {
  return (slot & 0xFFFFFFFF00000000ull) == (hash & 0xFFFFFFFF00000000ull);
}
constexpr std::uint32_t RefOf(std::uint64_t slot) { return static_cast<std::uint32_t>(slot & 0xFFFFFFFFu) - 1; }
}  // namespace NameTable

// A set of hashes that answers "maybe" or "no": two bits of one 64-bit word
// per hash, 16 bits per hash in all, so that about one hash in a hundred that
// was never added is taken for one that was.
namespace NameFilter {
// Its words, all zero, for count hashes.
std::vector<std::uint64_t> Sized(std::size_t count);
inline std::uint64_t Bits(std::uint64_t hash) { return (1ull << (hash & 63)) | (1ull << ((hash >> 6) & 63)); }
inline std::uint64_t& Word(std::vector<std::uint64_t>& words, std::uint64_t hash) {
  return words[(hash >> 12) & (words.size() - 1)];
}
inline bool Has(const std::vector<std::uint64_t>& words, std::uint64_t hash) {
  const std::uint64_t bits = Bits(hash);
  return (words[(hash >> 12) & (words.size() - 1)] & bits) == bits;
}
// Adds the hash; whether it (or a hash it is taken for) was there already.
inline bool Add(std::vector<std::uint64_t>& words, std::uint64_t hash) {
  std::uint64_t& word = Word(words, hash);
  const std::uint64_t bits = Bits(hash);
  const bool had = (word & bits) == bits;
  word |= bits;
  return had;
}
}  // namespace NameFilter

// The names of one directory as a hash set. On a file system that ignores
// letter case, names that differ in case only are the same name.
class DirectoryNames {
public:
  explicit DirectoryNames(bool caseSensitive = true);

  // Reads the directory's names (no query per entry) and learns from one of
  // them whether its file system tells names apart by case; nullopt when the
  // directory cannot be read.
  static std::optional<DirectoryNames> Read(std::u16string_view internalDir);
  // With every name of the directory added: learns from one of them whether
  // its file system tells names apart by case.
  void LearnCase(std::u16string_view internalDir);

  void Add(std::u16string_view name);
  // Room for about names names of units characters in all, so that adding
  // them never copies what is there (see host::EntryCountGuess).
  void Reserve(std::size_t names, std::size_t units) {
    starts_.reserve(names);
    chars_.reserve(units);
  }
  bool Contains(std::u16string_view name) const { return Find(name, Hash(name)) >= 0; }
  // The index of the name (in the order added), or -1; hash is Hash(name).
  std::int64_t Find(std::u16string_view name, std::uint64_t hash) const;
  std::int64_t Count() const { return static_cast<std::int64_t>(starts_.size()); }
  std::u16string_view Name(std::int64_t i) const { return NameAt(static_cast<std::uint32_t>(i)); }
  bool CaseSensitive() const { return caseSensitive_; }

  // False when no name of the directory has this hash (hash is Hash(name));
  // true for every name it has, and for about one in a hundred others. Its
  // table is small enough to stay in the processor's cache, where the
  // names' table does not.
  bool MayHave(std::uint64_t hash) const {
    if (starts_.empty()) return false;
    if (tableStale_) BuildTable();
    return NameFilter::Has(filter_, hash);
  }
  // Asks the processor to fetch the table slot of a hash ahead of a Find.
  void Prefetch(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }

  // Whether two names are one name on this file system.
  bool Same(std::u16string_view a, std::u16string_view b) const;
  std::uint64_t Hash(std::u16string_view name) const;

private:
  std::u16string_view NameAt(std::uint32_t i) const;
  void BuildTable() const;

  bool caseSensitive_ = true;
  std::u16string chars_;               // every name, one after another
  std::vector<std::uint32_t> starts_;  // where name i begins in chars_
  // Open addressing over the names: the upper half of the hash above the
  // name's index + 1, 0 for an empty slot. Built when first needed after
  // names were added.
  mutable std::vector<std::uint64_t> slots_;
  mutable std::vector<std::uint64_t> filter_;  // see NameFilter
  mutable bool tableStale_ = true;
};

// The names a listing of a directory met, with the directory's state when
// the listing began.
struct ListedNames {
  std::u16string directory;
  std::uint64_t stamp = 0;  // see DirectoryNamesCache::SettledStamp
  std::shared_ptr<const DirectoryNames> names;
};

// The names of the directory read last, read again only when the directory
// has changed since (its modification time moved). Previews run again and
// again in one folder while the options are tuned.
class DirectoryNamesCache {
public:
  // The directory's names, or null when it cannot be read. listed: the names
  // a listing of the directory met, taken instead of reading it again when
  // the directory has not changed since that listing began.
  std::shared_ptr<const DirectoryNames> Get(std::u16string_view internalDir, const ListedNames* listed = nullptr);

  // What names read from the directory from now on may be kept under: its
  // modification time, or 0 when that is unknown or so recent that a change
  // within the file system's clock tick could leave it as it is.
  static std::uint64_t SettledStamp(std::u16string_view internalDir);

private:
  std::u16string directory_;
  std::uint64_t stamp_ = 0;
  std::shared_ptr<const DirectoryNames> names_;  // names this cache read itself
  // Names a listing met stay the listing's: they go when it lists again,
  // rather than stay here beside the new listing's names.
  std::weak_ptr<const DirectoryNames> borrowed_;
};
