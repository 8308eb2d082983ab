// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reader and writer of the binary settings file (Tavirune.ini).
//
// The store is not kept loaded while the program runs: a user loads it,
// reads or puts what it needs, saves when it changed something, then calls
// Release(). Puts and gets do nothing until a load was attempted, so a value
// is never written over a file that was not read first.
//
// File layout (integers 32-bit little-endian, texts UTF-16LE without
// terminator, LF = 0A 00):
//   header:  tag byte count, "v0349" LF, section count, LF
//   section: LF, "[nnn]" LF, K, [K values, key-text byte count, keys each
//            followed by LF and one zero character], LF, M, LF, M entries
//   entry:   LF, key byte count, key, LF, value byte count, blob flag, LF,
//            pad flag, value, [one zero byte when padded]
// A blob of odd size is padded to an even byte count.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/SettingsSection.h"

class VrnStrW;

class SettingsStore {
public:
  static constexpr std::u16string_view kVersionTag = u"v0349";
  static constexpr std::size_t kMaxSections = 4096;
  static constexpr std::uint32_t kMaxTagBytes = 2048;

  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // path = directory + '\' (unless it ends with a separator) + programName + ".ini".
  void SetPath(std::u16string_view directory, std::u16string_view programName);
  // The path itself, for callers that know it whole (tests, the fuzz target).
  void SetFilePath(std::u16string_view path) { path_.assign(path); }
  const std::u16string& Path() const { return path_; }

  // Reads the file. Sets the open flag first, so even a missing file leaves
  // an empty store that a later Save() writes out. False when the file is
  // missing, of another version, or damaged; a damaged file keeps what was
  // read before the damage.
  bool Load();
  // Writes the whole store to a temporary file beside the settings file and
  // renames it into place, so a failed save leaves the old file whole.
  bool Save();
  // Destroys all sections; the open flag stays as it is.
  void Clear();
  // Clear() and reset the open flag: the next user loads the file again.
  void Release();

  bool IsOpen() const { return open_; }
  void SetOpen(bool open) { open_ = open; }
  bool IsEmpty() const;

  const std::vector<std::unique_ptr<SettingsSection>>& Sections() const { return sections_; }
  SettingsSection* FindSection(int number) const;
  // Null while the store is not open, for a number outside 0..999 and when
  // the store already holds kMaxSections sections.
  SettingsSection* GetOrCreateSection(int number);

  // Creates or replaces the entry; null bytes or size 0 leave it an empty
  // text. False when nothing could be stored (store not open, empty key,
  // section or entry limit reached).
  bool PutBlob(int section, std::u16string_view key, const void* bytes, std::uint32_t size);
  bool PutText(int section, std::u16string_view key, std::u16string_view text);

  // The entry with exactly this key, or null.
  const SettingsEntry* FindEntry(int section, std::u16string_view key) const;
  // Copies the stored blob into destination, never more than destinationSize
  // bytes: a longer blob (damaged or foreign file) is cut to the record, a
  // shorter one fills only its own length. storedSize, when given, receives
  // the blob's real size so the caller can tell. Reports whether the key was
  // found.
  bool GetBlob(int section, std::u16string_view key, void* destination, std::uint32_t destinationSize,
               std::uint32_t* storedSize = nullptr) const;
  template <class Record>
  bool GetRecord(int section, std::u16string_view key, Record& record, std::uint32_t* storedSize = nullptr) const {
    static_assert(std::is_trivially_copyable_v<Record>);
    return GetBlob(section, key, &record, sizeof(Record), storedSize);
  }
  template <class Record>
  bool PutRecord(int section, std::u16string_view key, const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return PutBlob(section, key, &record, sizeof(Record));
  }
  bool GetText(int section, std::u16string_view key, std::u16string& destination) const;
  bool GetText(int section, std::u16string_view key, VrnStrW& destination) const;

  bool SetInt(int section, std::u16string_view key, std::int32_t value);
  // The stored value when the key is present and the value is not negative,
  // else defaultValue: a negative value means "not set".
  std::int32_t GetInt(int section, std::u16string_view key, std::int32_t defaultValue) const;

  // The file's bytes, without touching the disk. FromBytes replaces the
  // sections (the open flag is set as by Load) and returns what Load returns.
  bool FromBytes(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> ToBytes() const;

  // The version tag of a settings file the last Load found from another
  // version (empty when the file was this version's, or none, or no settings
  // file at all).
  const std::u16string& ForeignTag() const { return foreignTag_; }

private:
  std::u16string path_;
  std::u16string foreignTag_;
  bool open_ = false;
  std::vector<std::unique_ptr<SettingsSection>> sections_;
};
