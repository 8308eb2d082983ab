// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/DirectoryNames.h"

#include <chrono>
#include <cstring>

#include "foundation/SimpleCase.h"
#include "host/Directory.h"

using NameTable::RefOf;
using NameTable::SameHash;
using NameTable::SlotOf;
using NameTable::TableSize;

// The flag decides how Hash and Same treat letter case, so a set built for one file system must
// not be probed with hashes made under the other setting.
DirectoryNames::DirectoryNames(bool caseSensitive) : caseSensitive_(caseSensitive) {}

// Returns nullopt both when the directory cannot be opened and when the listing stops on an error
// partway, so a half-read set is never returned.
std::optional<DirectoryNames> DirectoryNames::Read(std::u16string_view internalDir) {
  host::DirectoryReader reader(internalDir, u"*", host::EntryDetail::Names);
  if (!reader.ok()) return std::nullopt;
  DirectoryNames names;
  host::DirEntry entry;
  while (reader.Next(entry)) names.Add(entry.name);
  if (reader.error() != host::Error::None) return std::nullopt;
  // Called only after every name is in, because LearnCase needs a name with a letter to ask the
  // host about.
  names.LearnCase(internalDir);
  return names;
}

// Only the first name that holds an ASCII letter is put to the host; a directory whose names have
// no ASCII letter keeps the flag it had.
void DirectoryNames::LearnCase(std::u16string_view internalDir) {
  for (std::int64_t i = 0; i < Count(); ++i)
    for (char16_t c : Name(i))
      if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
        caseSensitive_ = host::NamesKeepCase(internalDir, Name(i));
        // Hash depends on the flag, so a table built under the old setting would send lookups to
        // the wrong slots.
        tableStale_ = true;
        return;
      }
}

void DirectoryNames::Add(std::u16string_view name) {
  // Names sit end to end in chars_; a duplicate is kept as its own entry with its own index.
  starts_.push_back(static_cast<std::uint32_t>(chars_.size()));
  chars_ += name;
  tableStale_ = true;
}

std::u16string_view DirectoryNames::NameAt(std::uint32_t i) const {
  const std::size_t begin = starts_[i];
  // The last name has no next start, so it runs to the end of chars_.
  const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : chars_.size();
  return std::u16string_view(chars_).substr(begin, end - begin);
}

std::uint64_t DirectoryNames::Hash(std::u16string_view name) const {
  // Four UTF-16 units at a time, as one 64-bit word (folded unit by unit
  // where case does not count): a name costs a few multiplications, not one
  // per unit.
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  // The length is in the seed because the tail word is zero-padded: u"a" and u"a\0" give the same
  // words and differ only by length.
  std::uint64_t h = 0x243F6A8885A308D3ull ^ (name.size() * kMul);
  const char16_t* p = name.data();
  std::size_t n = name.size();
  auto mix = [&h](std::uint64_t word) { h = std::rotl((h ^ word) * kMul, 29); };
  if (caseSensitive_) {
    for (; n >= 4; p += 4, n -= 4) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      mix(word);
    }
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < n; ++i) tail |= static_cast<std::uint64_t>(p[i]) << (16 * i);
    // A name whose length is a multiple of four has no tail, and an empty name mixes no word at
    // all.
    if (n > 0) mix(tail);
  } else {
    while (n > 0) {
      const std::size_t take = n < 4 ? n : 4;
      std::uint64_t word = 0;
      // Folding here must match Same: any two names Same calls equal have to hash alike, or Find
      // would probe the wrong slot.
      for (std::size_t i = 0; i < take; ++i) word |= static_cast<std::uint64_t>(SimpleUpper(p[i])) << (16 * i);
      mix(word);
      p += take;
      n -= take;
    }
  }
  // The slot is picked by the low bits, the tag by the high ones: spread
  // every bit over both.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

bool DirectoryNames::Same(std::u16string_view a, std::u16string_view b) const {
  // Names of different lengths are never the same, even without regard to case.
  if (a.size() != b.size()) return false;
  if (caseSensitive_) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && SimpleUpper(a[i]) != SimpleUpper(b[i])) return false;
  return true;
}

std::vector<std::uint64_t> NameFilter::Sized(std::size_t count) {
  // Sixteen bits per hash, rounded up to a power of two so Word can mask the index; e.g. 100 names
  // give 1600 bits, then 2048, so 32 words, and 0 names give one word.
  return std::vector<std::uint64_t>(std::bit_ceil(std::max<std::size_t>(64, count * 16)) / 64, 0);
}

void DirectoryNames::BuildTable() const {
  // At least twice as many slots as names leaves some slot empty, so every probe chain in this
  // loop and in Find ends.
  slots_.assign(TableSize(starts_.size()), 0);
  filter_ = NameFilter::Sized(starts_.size());
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t i = 0; i < starts_.size(); ++i) {
    const std::uint64_t hash = Hash(NameAt(i));
    NameFilter::Add(filter_, hash);
    // Linear probing from the hash's low bits; of two names with one hash, the one added first is
    // met first, so Find returns the lower index.
    std::size_t s = hash & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    // SlotOf stores index + 1, so name 0 is not taken for an empty slot.
    slots_[s] = SlotOf(hash, i);
  }
  tableStale_ = false;
}

std::int64_t DirectoryNames::Find(std::u16string_view name, std::uint64_t hash) const {
  if (starts_.empty()) return -1;
  // Built lazily from a const method, which is why the table members are mutable.
  if (tableStale_) BuildTable();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = hash & mask; slots_[s] != 0; s = (s + 1) & mask)
    if (SameHash(slots_[s], hash) && Same(NameAt(RefOf(slots_[s])), name)) return RefOf(slots_[s]);
  return -1;
}

std::uint64_t DirectoryNamesCache::SettledStamp(std::u16string_view internalDir) {
  host::DirEntry entry;
  if (!host::QueryEntry(internalDir, entry) || entry.lastWriteTime == 0) return 0;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  // Example: a directory written one second ago gives 0, so names read from it are not kept under
  // that time.
  return entry.lastWriteTime < host::FileTimeFromUnix(seconds - 2, 0) ? entry.lastWriteTime : 0;
}

std::shared_ptr<const DirectoryNames> DirectoryNamesCache::Get(std::u16string_view internalDir,
                                                               const ListedNames* listed) {
  host::DirEntry entry;
  const bool stamped = host::QueryEntry(internalDir, entry) && entry.lastWriteTime != 0;
  // A stamp of 0 never counts as a match, because stamped requires a nonzero time.
  if (stamped && entry.lastWriteTime == stamp_ && internalDir == directory_) {
    if (names_) return names_;
    // Borrowed names are reused only while the listing still holds them; once they are gone, Get
    // falls through and reads again.
    if (std::shared_ptr<const DirectoryNames> borrowed = borrowed_.lock()) return borrowed;
  }
  // A listing that began after the directory's last change met every name
  // it has now.
  if (listed && listed->names && listed->stamp != 0 && stamped && listed->stamp == entry.lastWriteTime &&
      listed->directory == internalDir) {
    // Only a weak reference to the listing's names is kept, and the cache's own copy is dropped.
    names_.reset();
    borrowed_ = listed->names;
    directory_ = internalDir;
    stamp_ = listed->stamp;
    return listed->names;
  }
  // A change within the file system's clock tick of this read would leave
  // the time as it is: a directory changed moments ago is read again next time.
  const std::uint64_t settled = SettledStamp(internalDir);
  std::optional<DirectoryNames> read = DirectoryNames::Read(internalDir);
  // A failed read stores a null set under the stamp; the next Get with that stamp finds nothing to
  // return and reads again.
  names_ = read ? std::make_shared<const DirectoryNames>(std::move(*read)) : nullptr;
  borrowed_.reset();
  directory_ = internalDir;
  stamp_ = settled;
  // Names with no settled stamp are handed out once and not kept.
  if (settled == 0) {
    std::shared_ptr<const DirectoryNames> once = names_;
    names_.reset();
    return once;
  }
  return names_;
}
