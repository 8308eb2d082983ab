// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last batch that renamed at least one entry: where it ran, whether it
// renamed directories, and the names before and after, pair by pair.
//
// A batch may rename a million entries: the names are kept one after
// another in large blocks, a pair costing its characters and two views, not
// two strings of their own.
#include <cstdint>
#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class UndoRecord {
public:
  static constexpr std::int64_t kAllNames = INT64_MAX;

  bool IsEmpty() const { return pairs_.empty() && journalOnly_ == 0; }
  std::int64_t Count() const { return journalOnly_ > 0 ? journalOnly_ : static_cast<std::int64_t>(pairs_.size()); }
  const std::u16string& Directory() const { return directory_; }
  bool DirectoryFlag() const { return directoryFlag_; }
  // Whether the record holds the names; when not, only the journal does
  // (the batch had more entries than the record was to keep the names of).
  bool HasNames() const { return journalOnly_ == 0; }
  // Valid until the record is started again, cleared or trimmed; only with HasNames().
  std::u16string_view OldName(std::int64_t i) const { return pairs_[static_cast<std::size_t>(i)].oldName; }
  std::u16string_view NewName(std::int64_t i) const { return pairs_[static_cast<std::size_t>(i)].newName; }

  // Starts a new record for a batch in directory (clears both lists).
  void Start(std::u16string_view directory, bool directoryFlag);
  // Adds a pair. Past namesLimit pairs the record lets go of the names and
  // only counts (for a batch the journal keeps).
  void Add(std::u16string_view oldName, std::u16string_view newName, std::int64_t namesLimit = kAllNames);
  void Clear();
  // Keeps only the entries whose flag is set, in their order.
  void KeepOnly(const std::vector<bool>& keep);

  // The journal's identity of the batch (empty when it was not journalled).
  const std::string& JournalId() const { return journalId_; }
  void SetJournalId(std::string id) { journalId_ = std::move(id); }

private:
  std::u16string directory_;
  bool directoryFlag_ = false;
  std::string journalId_;
  struct Pair {
    std::u16string_view oldName, newName;
  };
  std::u16string_view Keep(std::u16string_view text);
  void ClearNames();

  std::vector<Pair> pairs_;
  std::int64_t journalOnly_ = 0;  // entries counted without their names
  // The characters of the names, in blocks that never move.
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  std::size_t blockSize_ = 0;
  std::size_t used_ = 0;
};

namespace undotext {
inline constexpr std::u16string_view kCaption = u"Undo Multiple";
}

// The question Undo Multiple asks: the count, up to nine "new -> old" pairs,
// three "..." lines when there are more, and "Proceed?".
std::u16string UndoConfirmationText(const UndoRecord& record);
