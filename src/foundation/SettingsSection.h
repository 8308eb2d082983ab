// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A numbered section of the settings file: integer values and blob or text
// entries, each by key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/SettingsEntry.h"

// Order of entry keys in a section: letters compare without regard to case
// first, so the file lists "abt" before "Prf" before "rt"; only texts that
// differ in case alone fall back to lower case first, then code units.
int CompareSettingsKeys(std::u16string_view a, std::u16string_view b);

class SettingsSection {
public:
  static constexpr std::size_t kMaxEntries = 4096;
  static constexpr int kMaxNumber = 999;  // the file writes the number with three digits

  struct IntValue {
    std::u16string key;
    std::int32_t value;
  };

  explicit SettingsSection(int number) : number_(number) {}

  int Number() const { return number_; }
  void SetNumber(int number) { number_ = number; }

  // Entries, kept in key order.
  const std::vector<std::unique_ptr<SettingsEntry>>& Entries() const { return entries_; }
  // Exact key match, first entry found.
  SettingsEntry* FindEntry(std::u16string_view key) const;
  // The entry with the key, created at its ordered place when missing; null
  // for an empty key or when the section already holds kMaxEntries entries.
  SettingsEntry* GetOrCreateEntry(std::u16string_view key);

  // Integer values, kept sorted by key in code-unit order.
  const std::vector<IntValue>& Ints() const { return ints_; }
  const std::int32_t* FindInt(std::u16string_view key) const;
  // False when the key cannot be stored in the file's key text (empty, or
  // holding a line break or a zero, which would shift every later value).
  bool SetInt(std::u16string_view key, std::int32_t value);
  static bool IsStorableIntKey(std::u16string_view key);

  bool IsEmpty() const { return entries_.empty() && ints_.empty(); }

private:
  int number_;
  std::vector<std::unique_ptr<SettingsEntry>> entries_;
  std::vector<IntValue> ints_;
};
