// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview of a command-line run, kept small: a row is the candidate's
// own name (the listing outlives the run and never changes during it) and
// the new name, stored in large shared blocks, so a million rows cost two
// views each and their new names' characters, not three allocations.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "rename/PreviewRow.h"

namespace cli {

class CliPreview : public PreviewList {
public:
  void Reserve(std::size_t rows) { rows_.reserve(rows); }

  std::int64_t AppendCandidate(const VrnStrW& candidateName, std::u16string_view newName,
                               CandidateRecord*) override {
    rows_.push_back({candidateName.View(), Keep(newName)});
    return static_cast<std::int64_t>(rows_.size()) - 1;
  }
  std::int64_t AppendRow(std::unique_ptr<PreviewRow> row) override {
    if (!row) return -1;
    rows_.push_back({Keep(row->oldName.View()), Keep(row->newName.View())});
    return static_cast<std::int64_t>(rows_.size()) - 1;
  }
  std::int64_t RowCount() const override { return static_cast<std::int64_t>(rows_.size()); }
  // Rows are names only; there is no PreviewRow to show.
  const PreviewRow* RowAt(std::int64_t) const override { return nullptr; }
  bool IsRowChecked(std::int64_t i) const override { return i >= 0 && i < RowCount(); }
  std::u16string_view OldNameAt(std::int64_t i) const override {
    return IsRowChecked(i) ? rows_[static_cast<std::size_t>(i)].oldName : std::u16string_view();
  }
  std::u16string_view NewNameAt(std::int64_t i) const override {
    return IsRowChecked(i) ? rows_[static_cast<std::size_t>(i)].newName : std::u16string_view();
  }

private:
  struct Row {
    std::u16string_view oldName, newName;
  };
  std::u16string_view Keep(std::u16string_view text) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;  // units
    if (blocks_.empty() || used_ + text.size() > blockSize_) {
      blockSize_ = std::max(kBlock, text.size());
      blocks_.push_back(std::make_unique<char16_t[]>(blockSize_));
      used_ = 0;
    }
    char16_t* at = blocks_.back().get() + used_;
    std::copy(text.begin(), text.end(), at);
    used_ += text.size();
    return {at, text.size()};
  }

  std::vector<Row> rows_;
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  std::size_t blockSize_ = 0;
  std::size_t used_ = 0;
};

}  // namespace cli
