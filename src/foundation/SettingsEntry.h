// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One keyed value of a settings section: either a byte blob or a text.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class SettingsEntry {
public:
  explicit SettingsEntry(std::u16string key) : key_(std::move(key)) {}

  const std::u16string& Key() const { return key_; }

  bool HasBlob() const { return hasBlob_; }
  // Empty for a text entry; a blob may also be empty.
  std::span<const std::uint8_t> Blob() const { return blob_; }
  const std::u16string& Text() const { return text_; }

  // A blob replaces the text, and the other way round.
  void SetBlob(std::span<const std::uint8_t> bytes) {
    blob_.assign(bytes.begin(), bytes.end());
    hasBlob_ = true;
    text_.clear();
  }
  void SetText(std::u16string_view text) {
    text_.assign(text);
    blob_.clear();
    blob_.shrink_to_fit();
    hasBlob_ = false;
  }

private:
  std::u16string key_;
  std::u16string text_;
  std::vector<std::uint8_t> blob_;
  bool hasBlob_ = false;
};
