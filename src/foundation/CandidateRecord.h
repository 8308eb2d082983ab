// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the candidate list knows about one directory entry besides its name.
//
// The list item (a VrnStrW holding the name) owns its record through its data
// word; the record points back at that item. The display texts are filled on
// first display and cached, so a list of 100,000 entries formats only what is
// shown.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class VrnStrW;

// The one copy of a type name that every record of that type points at: a
// folder of a million photos holds one "JPEG image", not a million. Type
// names are few (one per content type or unknown extension); they stay for
// the life of the process.
std::u16string_view SharedTypeName(std::u16string_view name);

struct CandidateRecord {
  static constexpr std::size_t kMaxTypeName = 79;

  // The display texts, made when the row is first shown; most rows of a
  // large folder never are, and keep none.
  struct Texts {
    std::u16string size;  // formatted size
    std::u16string date;  // formatted last write time
  };

  CandidateRecord() = default;
  explicit CandidateRecord(std::uint64_t writeTime) : lastWriteTime(writeTime) {}
  CandidateRecord(const CandidateRecord& other) { *this = other; }
  CandidateRecord& operator=(const CandidateRecord& other) {
    if (this == &other) return *this;
    texts = other.texts ? std::make_unique<Texts>(*other.texts) : nullptr;
    typeName = other.typeName;
    size = other.size;
    lastWriteTime = other.lastWriteTime;
    nameLink = other.nameLink;
    newNameLink = other.newNameLink;
    imageIndex = other.imageIndex;
    sizeTextReady = other.sizeTextReady;
    dateTextReady = other.dateTextReady;
    typeLength = other.typeLength;
    return *this;
  }

  std::unique_ptr<Texts> texts;     // null until a display text is made
  std::u16string_view typeName;     // the shell's type name (files only), at most kMaxTypeName characters, shared
  std::uint64_t size = 0;           // bytes; 0 for directories
  std::uint64_t lastWriteTime = 0;  // 100-ns units since 1601-01-01 UTC
  VrnStrW* nameLink = nullptr;      // the list item holding the entry name
  VrnStrW* newNameLink = nullptr;   // the computed new name, set by the rename run; null at load
  std::int32_t imageIndex = -1;     // directory icon in directory mode
  bool sizeTextReady = false;
  bool dateTextReady = false;
  std::uint8_t typeLength = 0;  // cached length of typeName, set on first display

  Texts& DisplayTexts() {
    if (!texts) texts = std::make_unique<Texts>();
    return *texts;
  }
  void SetTypeName(std::u16string_view name) { typeName = SharedTypeName(name.substr(0, kMaxTypeName)); }
};
