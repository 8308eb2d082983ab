// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/DirHistory.h"

#include <algorithm>
#include <string>

#include "foundation/Message.h"
#include "host/Paths.h"

// An empty samePath becomes exact text equality, so every method below can call same_ without
// checking it.
DirHistory::DirHistory(SamePathFn samePath) : same_(std::move(samePath)) {
  if (!same_) same_ = [](std::u16string_view a, std::u16string_view b) { return a == b; };
}

// Linear search from the front: returns the first entry that same() matches with dir, or end()
// when none matches; it is static so either list can be searched with the instance's comparison.
std::vector<std::u16string>::iterator DirHistory::FindIn(std::vector<std::u16string>& list, std::u16string_view dir,
                                                         const SamePathFn& same) {
  return std::find_if(list.begin(), list.end(), [&](const std::u16string& e) { return same(e, dir); });
}

// Only shortens: it drops entries from the back, which are the oldest since index 0 is the newest.
void DirHistory::TrimTo(std::vector<std::u16string>& list, std::size_t count) {
  if (list.size() > count) list.resize(count);
}

void DirHistory::PushBackward(std::u16string_view dir) {
  // An empty directory is never recorded.
  if (dir.empty()) return;
  auto it = FindIn(backward_, dir, same_);
  if (it == backward_.begin() && it != backward_.end()) return;  // already the newest entry
  if (it != backward_.end()) backward_.erase(it);
  // Make room only when the insertion needs it: an entry moved to the front
  // must not cost an older entry its place.
  TrimTo(backward_, static_cast<std::size_t>(max_ - 1));
  // Worked example with max_ 16: a full list without dir is trimmed to 15 and then grows to 16,
  // while a list holding dir at index 5 drops it to 15, the trim does nothing, and it ends at 16
  // again.
  backward_.insert(backward_.begin(), std::u16string(dir));
}

// Returns false on a duplicate and then leaves the existing entry where it is, so it is not moved
// to the front.
bool DirHistory::AddHistoryEntry(HistoryDir which, std::u16string_view dir) {
  auto& list = ListOf(which);
  if (FindIn(list, dir, same_) != list.end()) return false;
  list.insert(list.begin(), std::u16string(dir));
  return true;
}

// For example, 0 becomes 1 and 250 becomes 100; shrinking drops the oldest entries of both lists.
void DirHistory::SetHistoryMax(int count) {
  max_ = std::clamp(count, kMinMax, kMaxMax);
  TrimTo(backward_, static_cast<std::size_t>(max_));
  TrimTo(forward_, static_cast<std::size_t>(max_));
}

bool DirHistory::StepHistory(HistoryDir direction, std::u16string_view current, const GoFn& go) {
  auto& a = ListOf(direction);
  auto& b = ListOf(direction == HistoryDir::Backward ? HistoryDir::Forward : HistoryDir::Backward);
  if (a.empty()) return false;
  // A front entry equal to current is dropped for good, even when the step then returns false
  // because nothing else is left.
  if (same_(a.front(), current)) {
    a.erase(a.begin());
    if (a.empty()) return false;
  }
  const std::u16string entry = a.front();
  const std::u16string old(current);
  // When go fails, the entry stays at the front of a and b is untouched.
  if (!go(entry)) return false;

  // The entry is now the current directory: neither list keeps it, and the
  // directory just left goes to the front of the other list (moved there
  // when that list already holds it).
  a.erase(a.begin());
  if (auto it = FindIn(b, entry, same_); it != b.end()) b.erase(it);
  if (auto it = FindIn(a, entry, same_); it != a.end()) a.erase(it);
  // With an empty current nothing goes to b; trimming to max_ - 1 before the insert keeps b at
  // most max_. For example, Back from D with backward [C,B,A]: C is entered, backward becomes
  // [B,A] and forward becomes [D].
  if (!old.empty()) {
    if (auto it = FindIn(b, old, same_); it != b.end()) b.erase(it);
    TrimTo(b, static_cast<std::size_t>(max_ - 1));
    b.insert(b.begin(), old);
  }
  return true;
}

DirHistory::MenuResult DirHistory::ChooseMenuEntry(HistoryDir which, std::size_t index, std::u16string_view current,
                                                   const GoFn& go) {
  auto& a = ListOf(which);
  // go is not called for an out-of-range index or an empty entry.
  if (index >= a.size() || a[index].empty()) return MenuResult::Nothing;
  const std::u16string entry = a[index];
  const std::u16string old(current);
  if (go(entry)) {
    const HistoryDir other = which == HistoryDir::Backward ? HistoryDir::Forward : HistoryDir::Backward;
    // The directory left is added unbounded, and when the other list already holds it, it keeps
    // its place there.
    AddHistoryEntry(other, old);
    // go may have pushed onto this very list, so the entry is found again by
    // text. The entry is current now: the other list lets it go too, or the
    // next step that way would lead straight back into it.
    if (auto it = FindIn(a, entry, same_); it != a.end()) a.erase(it);
    RemoveEntry(other, entry);
    return MenuResult::Moved;
  }
  const int style = msg::kOk | msg::kIconExclamation;
  // A failed go on the entry that is already current only reports it; the entry stays in its list.
  if (same_(entry, old)) {
    ShowCoreMessage(style, u"That's the current directory!", HistoryMenuCaption(which));
    return MenuResult::IsCurrent;
  }
  if (auto it = FindIn(a, entry, same_); it != a.end()) a.erase(it);
  std::u16string text = u"Cannot change directory to [";
  text += host::ShownPath(entry);
  text += u"]";
  ShowCoreMessage(style, text, HistoryMenuCaption(which));
  return MenuResult::Failed;
}

// Empty entries are removed whatever keep says; the count is the drop in size.
std::int64_t DirHistory::Purge(HistoryDir which, const std::function<bool(std::u16string_view)>& keep) {
  auto& list = ListOf(which);
  const auto before = list.size();
  std::erase_if(list, [&](const std::u16string& e) { return e.empty() || !keep(e); });
  return static_cast<std::int64_t>(before - list.size());
}

bool DirHistory::Contains(HistoryDir which, std::u16string_view dir) const {
  const auto& list = Entries(which);
  return std::any_of(list.begin(), list.end(), [&](const std::u16string& e) { return same_(e, dir); });
}

bool DirHistory::RemoveEntry(HistoryDir which, std::u16string_view dir) {
  auto& list = ListOf(which);
  auto it = FindIn(list, dir, same_);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void DirHistory::Clear() {
  backward_.clear();
  forward_.clear();
}

std::u16string_view NoMoreHistoryText(HistoryDir which) {
  return which == HistoryDir::Backward ? u"No more backward directory history!" : u"No more forward directory history!";
}

std::u16string_view HistoryMenuCaption(HistoryDir which) {
  return which == HistoryDir::Backward ? u"Backward Directory History" : u"Forward Directory History";
}

// noResult is in/out: once it is true, no later purge is reported.
void ReportHistoryPurge(HistoryDir which, std::int64_t removed, bool& noResult) {
  if (removed <= 0 || noResult) return;
  const std::string count = std::to_string(removed);
  std::u16string text = u"Removed ";
  // The decimal digits are ASCII, so each char widens to one UTF-16 unit.
  text.append(count.begin(), count.end());
  text += which == HistoryDir::Backward ? u" items from backward directory history list."
                                        : u" items from forward directory history list.";
  unsigned char dontShow = 0;
  ShowCoreMessage(msg::kOk | msg::kIconInformation, text,
                  which == HistoryDir::Backward ? u"Refresh Backward History" : u"Refresh Forward History", &dontShow);
  if (dontShow) noResult = true;
}

// Examples: "C:\a\b\" gives "C:\a"; "C:\a" gives "C:" and then "C:\"; "C:\" gives none; "\\server"
// gives none, because the separator before the name has another separator in front of it.
std::optional<std::u16string> ParentOfDirectory(std::u16string_view current) {
  auto isSep = [](char16_t c) { return c == u'\\' || c == u'/'; };
  // Only one trailing separator is dropped.
  if (!current.empty() && isSep(current.back())) current.remove_suffix(1);
  const auto pos = current.find_last_of(u"\\/");
  if (pos == std::u16string_view::npos || pos == 0) return std::nullopt;
  if (isSep(current[pos - 1])) return std::nullopt;
  std::u16string parent(current.substr(0, pos));
  if (parent.size() == 2 && parent[1] == u':') parent += u'\\';
  return parent;
}
