// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which rows of a rename preview would fail because their new name is taken
// when their turn comes.
//
// The checked rows are renamed in order. A row whose new name is free when
// its turn comes is renamed: it frees its old name and takes the new one. A
// row that finds its new name taken fails and keeps its old name, as do the
// unchecked rows, the rows after it and every entry outside the batch. So in
// a swap a -> b, b -> a both rows fail: b still exists when a is renamed, and
// a still exists when b's turn comes.
//
// The directory's names are read once into a hash set; checking a row costs
// one look-up in it and one in a table of the batch's new names, and never
// asks the file system anything.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/DirectoryNames.h"

class PreviewList;
class StepReport;

enum class ClashKind : std::uint8_t {
  None,
  Taken,        // an entry that is still there has the name
  SameNewName,  // an earlier row takes the same new name first
};

struct RowClash {
  ClashKind kind = ClashKind::None;
  std::int64_t otherRow = -1;  // SameNewName: that earlier row (0-based)

  bool IsClash() const { return kind != ClashKind::None; }
};

namespace clashtext {
inline constexpr std::u16string_view kTaken = u"Name taken by an existing entry";
// Why a row would fail: kTaken, or "Same new name as row N" with the
// earlier row counted from 1. Empty for a row without a clash.
std::u16string Reason(const RowClash& clash);
// "%d clash(es)".
std::u16string CountLabel(std::int64_t clashes);
}  // namespace clashtext

// The rows of a preview that clash, in row order. Clashes are rare, so only
// those rows are kept: a list of 100,000 rows with none costs nothing here.
class RowClashes {
public:
  struct Entry {
    std::int64_t row = 0;
    RowClash clash;
  };

  // The clash of a row, or null when it has none.
  const RowClash* Find(std::int64_t row) const;
  // The clash of a row; kind None when it has none.
  RowClash At(std::int64_t row) const {
    const RowClash* c = Find(row);
    return c ? *c : RowClash{};
  }
  std::int64_t Count() const { return static_cast<std::int64_t>(entries_.size()); }
  const std::vector<Entry>& Entries() const { return entries_; }

private:
  friend RowClashes FindClashes(const DirectoryNames&, const PreviewList&, StepReport*, bool*);
  std::vector<Entry> entries_;
};

// The rows of the list that would fail, each with why (unchecked rows never do).
// The pass over the rows tells report its progress; cancelled there, it ends
// with no clashes found and sets cancelled.
RowClashes FindClashes(const DirectoryNames& directory, const PreviewList& rows, StepReport* report = nullptr,
                       bool* cancelled = nullptr);
