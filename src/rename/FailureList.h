// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full paths of the entries whose disk rename failed in the current run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FailureList {
public:
  void Add(std::u16string_view fullPath) { paths_.emplace_back(fullPath); }
  void Clear() { paths_.clear(); }
  bool IsEmpty() const { return paths_.empty(); }
  std::int64_t Count() const { return static_cast<std::int64_t>(paths_.size()); }
  const std::u16string& At(std::int64_t i) const { return paths_[static_cast<std::size_t>(i)]; }

  // The text of the failed-items list: every path followed by "\n", with
  // its backslashes shown as forward slashes.
  std::u16string ListText() const;

private:
  std::vector<std::u16string> paths_;
};

namespace failuretext {
inline constexpr std::u16string_view kCaption = u"Actual Renaming";
inline constexpr std::u16string_view kListTitle = u"Rename Failed Items List";
// The report for count failed renames.
std::u16string Report(std::int64_t count);
// The report's last advice: the causes this host adds.
inline constexpr std::u16string_view kHostAdvice =
    u"\n\nOr the directory might not be writable for you (its owner and permissions), or its file system might be "
    u"mounted read-only.";
}  // namespace failuretext
