// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the candidate list knows about one directory entry besides its name.
//
// The list item (a VrnStrW holding the name) owns its record through its data
// word; the record points back at that item. The display texts are filled on
// first display and cached, so a list of 100,000 entries formats only what is
// shown.
#include <cstdint>
#include <string>
#include <string_view>

class VrnStrW;

struct CandidateRecord {
  static constexpr std::size_t kMaxTypeName = 79;

  CandidateRecord() = default;
  explicit CandidateRecord(std::uint64_t writeTime) : lastWriteTime(writeTime) {}

  bool sizeTextReady = false;
  bool dateTextReady = false;
  std::uint8_t typeLength = 0;  // cached length of typeName, set on first display
  std::u16string sizeText;      // formatted size
  std::u16string dateText;      // formatted last write time
  std::u16string typeName;      // the shell's type name (files only), at most kMaxTypeName characters
  std::uint64_t size = 0;       // bytes; 0 for directories
  std::uint64_t lastWriteTime = 0;  // 100-ns units since 1601-01-01 UTC
  VrnStrW* nameLink = nullptr;      // the list item holding the entry name
  VrnStrW* newNameLink = nullptr;   // the computed new name, set by the rename run; null at load
  std::int32_t imageIndex = -1;     // directory icon in directory mode

  void SetTypeName(std::u16string_view name) { typeName.assign(name.substr(0, kMaxTypeName)); }
};
