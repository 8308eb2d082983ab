// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last batch that renamed at least one entry: where it ran, whether it
// renamed directories, and the names before and after, pair by pair.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UndoRecord {
public:
  bool IsEmpty() const { return oldNames_.empty(); }
  std::int64_t Count() const { return static_cast<std::int64_t>(oldNames_.size()); }
  const std::u16string& Directory() const { return directory_; }
  bool DirectoryFlag() const { return directoryFlag_; }
  const std::u16string& OldName(std::int64_t i) const { return oldNames_[static_cast<std::size_t>(i)]; }
  const std::u16string& NewName(std::int64_t i) const { return newNames_[static_cast<std::size_t>(i)]; }

  // Starts a new record for a batch in directory (clears both lists).
  void Start(std::u16string_view directory, bool directoryFlag);
  void Add(std::u16string_view oldName, std::u16string_view newName);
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
  std::vector<std::u16string> oldNames_;
  std::vector<std::u16string> newNames_;
};

namespace undotext {
inline constexpr std::u16string_view kCaption = u"Undo Multiple";
}

// The question Undo Multiple asks: the count, up to nine "new -> old" pairs,
// three "..." lines when there are more, and "Proceed?".
std::u16string UndoConfirmationText(const UndoRecord& record);
