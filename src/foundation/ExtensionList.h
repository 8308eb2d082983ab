// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Extension lists as the filter box keeps them: "exe;com;cmd".
#include <string>
#include <string_view>
#include <vector>

class ExtensionList {
public:
  // Splits at ";"; a trailing ";" is ignored, an empty item in between stays.
  explicit ExtensionList(std::u16string_view text);

  const std::vector<std::u16string>& Items() const { return items_; }
  std::size_t Count() const { return items_.size(); }
  std::size_t LengthAt(std::size_t i) const { return items_[i].size(); }

private:
  std::vector<std::u16string> items_;
};

// "*.exe;*.com;*.cmd" for exe;com;cmd; returns the length written.
std::size_t PatternText(const ExtensionList& list, std::u16string& destination);

// "." + the text up to the first ";" after the first character ("exe;com"
// gives ".exe"), or "." + the whole text when there is none.
void FirstExtension(std::u16string_view listText, std::u16string& destination);

// Whether token equals, without regard to case, one of the items of text
// separated by separator.
bool TokenInList(std::u16string_view token, std::u16string_view text, char16_t separator);
