// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/SettingsSection.h"

#include <algorithm>

namespace {

// Only ASCII A to Z is folded; every other code unit compares as it is.
char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

}  // namespace

int CompareSettingsKeys(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t fa = FoldAscii(a[i]), fb = FoldAscii(b[i]);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  // When one folded text is a prefix of the other, the shorter text comes first: "ab" before
  // "abc".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Same letters: the first difference in case decides, lower case first.
  for (std::size_t i = 0; i < n; ++i) {
    // "ab" against "Ab": 'a' (0x61) is greater than 'A' (0x41), so -1 is returned and "ab" is
    // placed first.
    if (a[i] != b[i]) return a[i] > b[i] ? -1 : 1;
  }
  return 0;
}

SettingsEntry* SettingsSection::FindEntry(std::u16string_view key) const {
  for (const auto& entry : entries_) {
    // This is a linear scan with exact, case-sensitive equality, not the folded order used to
    // insert. So "Abc" does not find an entry "abc".
    if (entry->Key() == key) return entry.get();
  }
  return nullptr;
}

SettingsEntry* SettingsSection::GetOrCreateEntry(std::u16string_view key) {
  if (key.empty()) return nullptr;
  auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const std::unique_ptr<SettingsEntry>& e, std::u16string_view k) {
                               return CompareSettingsKeys(e->Key(), k) < 0;
                             });
  // Only an exactly equal key reuses an entry. Keys that differ only in case get separate entries,
  // placed next to each other.
  if (at != entries_.end() && (*at)->Key() == key) return at->get();
  // The limit is checked only before adding, so an existing key is still found in a full section.
  if (entries_.size() >= kMaxEntries) return nullptr;
  at = entries_.insert(at, std::make_unique<SettingsEntry>(std::u16string(key)));
  return at->get();
}

const std::int32_t* SettingsSection::FindInt(std::u16string_view key) const {
  auto at = std::lower_bound(ints_.begin(), ints_.end(), key,
                             [](const IntValue& v, std::u16string_view k) { return v.key < k; });
  return (at != ints_.end() && at->key == key) ? &at->value : nullptr;
}

bool SettingsSection::IsStorableIntKey(std::u16string_view key) {
  // The explicit length 3 keeps the zero code unit in the set; without it the literal would end
  // before the zero.
  return !key.empty() && key.find_first_of(std::u16string_view(u"\n\r\0", 3)) == std::u16string_view::npos;
}

bool SettingsSection::SetInt(std::u16string_view key, std::int32_t value) {
  if (!IsStorableIntKey(key)) return false;
  auto at = std::lower_bound(ints_.begin(), ints_.end(), key,
                             [](const IntValue& v, std::u16string_view k) { return v.key < k; });
  if (at != ints_.end() && at->key == key) {
    at->value = value;
  } else {
    // Inserting at the lower bound keeps ints_ sorted, and it also keeps keys unique.
    ints_.insert(at, IntValue{std::u16string(key), value});
  }
  return true;
}
