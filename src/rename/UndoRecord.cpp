// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/UndoRecord.h"

#include <algorithm>

#include "host/Names.h"

// The journal identity is cleared along with the names, so a journal identity for this batch has
// to be set after Start, not before.
void UndoRecord::Start(std::u16string_view directory, bool directoryFlag) {
  directory_.assign(directory);
  directoryFlag_ = directoryFlag;
  journalId_.clear();
  ClearNames();
}

// Copies text to the end of the newest block and returns a view of the copy. When it does not fit,
// a new block of max(2^18, text.size()) units is added, so a longer name gets a block of exactly
// its size. Existing blocks are never moved, so earlier views stay valid until ClearNames.
// Example: with 262000 of 262144 units used, a 200-unit name opens a new block and the last 144
// units of the old block stay unused.
std::u16string_view UndoRecord::Keep(std::u16string_view text) {
  constexpr std::size_t kBlock = std::size_t{1} << 18;  // units
  // The empty check matters: with no block, an empty text gives 0 > 0, which is false, and the
  // code would write into a block that does not exist.
  if (blocks_.empty() || used_ + text.size() > blockSize_) {
    blockSize_ = std::max(kBlock, text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(blockSize_));
    used_ = 0;
  }
  char16_t* at = blocks_.back().get() + used_;
  std::copy(text.begin(), text.end(), at);
  used_ += text.size();
  return {at, text.size()};
}

// Frees the blocks and the pair array. Every view handed out before this call dangles afterwards.
void UndoRecord::ClearNames() {
  journalOnly_ = 0;
  pairs_.clear();
  pairs_.shrink_to_fit();
  blocks_.clear();
  blockSize_ = 0;
  used_ = 0;
}

// Example with namesLimit 3: three pairs are held, and the fourth Add drops them all and sets
// journalOnly_ to 4. From then on each Add only counts, so a fifth Add makes it 5.
void UndoRecord::Add(std::u16string_view oldName, std::u16string_view newName, std::int64_t namesLimit) {
  if (journalOnly_ > 0) {
    ++journalOnly_;
    return;
  }
  if (static_cast<std::int64_t>(pairs_.size()) >= namesLimit) {
    const std::int64_t counted = static_cast<std::int64_t>(pairs_.size()) + 1;
    ClearNames();
    journalOnly_ = counted;
    return;
  }
  const std::u16string_view oldKept = Keep(oldName);
  pairs_.push_back({oldKept, Keep(newName)});
}

// Flags past the end of keep count as not kept.
void UndoRecord::KeepOnly(const std::vector<bool>& keep) {
  // What stays is usually little (the entries that could not be renamed
  // back): it moves to blocks of its own and the old blocks go.
  std::size_t n = 0;
  for (std::size_t i = 0; i < pairs_.size(); ++i) n += i < keep.size() && keep[i];
  if (n == pairs_.size()) return;
  // The kept names are copied into owned strings first, because ClearNames frees the blocks their
  // views point into.
  std::vector<std::u16string> names;
  names.reserve(2 * n);
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    if (i >= keep.size() || !keep[i]) continue;
    names.emplace_back(pairs_[i].oldName);
    names.emplace_back(pairs_[i].newName);
  }
  ClearNames();
  pairs_.reserve(n);
  // After ClearNames, journalOnly_ is 0 and the default limit applies, so every kept pair is
  // stored again in new blocks.
  for (std::size_t i = 0; i < names.size(); i += 2) Add(names[i], names[i + 1]);
}

void UndoRecord::Clear() {
  journalId_.clear();
  directory_.clear();
  directoryFlag_ = false;
  ClearNames();
}

namespace {
std::u16string Decimal(std::int64_t n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}
}  // namespace

// Example: with 12 pairs the text lists the first 9, then adds three "..." lines.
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
