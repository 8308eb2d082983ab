// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/UndoRecord.h"

#include <algorithm>

#include "host/Names.h"

void UndoRecord::Start(std::u16string_view directory, bool directoryFlag) {
  directory_.assign(directory);
  directoryFlag_ = directoryFlag;
  journalId_.clear();
  oldNames_.clear();
  newNames_.clear();
}

void UndoRecord::Add(std::u16string_view oldName, std::u16string_view newName) {
  oldNames_.emplace_back(oldName);
  newNames_.emplace_back(newName);
}

void UndoRecord::KeepOnly(const std::vector<bool>& keep) {
  std::size_t to = 0;
  for (std::size_t i = 0; i < oldNames_.size(); ++i) {
    if (i >= keep.size() || !keep[i]) continue;
    if (to != i) {
      oldNames_[to] = std::move(oldNames_[i]);
      newNames_[to] = std::move(newNames_[i]);
    }
    ++to;
  }
  oldNames_.resize(to);
  newNames_.resize(to);
}

void UndoRecord::Clear() {
  journalId_.clear();
  directory_.clear();
  directoryFlag_ = false;
  oldNames_.clear();
  newNames_.clear();
}

namespace {
std::u16string Decimal(std::int64_t n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}
}  // namespace

std::u16string UndoConfirmationText(const UndoRecord& record) {
  const std::int64_t n = record.Count();
  std::u16string text = Decimal(n);
  text += u" names will be returned to their original ones as shown below :\r\n\r\n";
  for (std::int64_t i = 0; i < std::min<std::int64_t>(n, 9); ++i) {
    // Names as the host shows them: a ":" in a name is kept internally as a private-use character.
    text += host::DisplayName(record.NewName(i));
    text += u"\t->\t";
    text += host::DisplayName(record.OldName(i));
    text += u"\r\n";
  }
  if (n > 9) text += u"...\r\n...\r\n...\r\n";
  text += u"\r\nProceed?";
  return text;
}
