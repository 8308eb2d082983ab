// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/ExtensionList.h"

#include "foundation/SimpleCase.h"

namespace {

// Only names of equal length can match; each pair of units is then compared after SimpleUpper.
bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (SimpleUpper(a[i]) != SimpleUpper(b[i])) return false;
  }
  return true;
}

}  // namespace

// Example: "exe;;com;" gives "exe", "" and "com"; "" and ";" alone give no items.
ExtensionList::ExtensionList(std::u16string_view text) {
  if (!text.empty() && text.back() == u';') text.remove_suffix(1);
  if (text.empty()) return;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(u';', start);
    // The last item has no ";" after it and runs to the end of the text.
    items_.emplace_back(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
}

// An empty list leaves destination empty and returns 0.
std::size_t PatternText(const ExtensionList& list, std::u16string& destination) {
  destination.clear();
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (i > 0) destination += u';';
    destination += u"*.";
    destination += list.Items()[i];
  }
  return destination.size();
}

void FirstExtension(std::u16string_view listText, std::u16string& destination) {
  // The search starts at 1 so that a leading ";" is taken into the extension: ";a;b" gives ".;a",
  // and "" gives ".".
  const std::size_t end = listText.empty() ? std::u16string_view::npos : listText.find(u';', 1);
  std::u16string extension(1, u'.');
  extension += listText.substr(0, end);
  destination = std::move(extension);
}

bool TokenInList(std::u16string_view token, std::u16string_view text, char16_t separator) {
  std::size_t start = 0;
  // Testing up to start == size keeps the empty item after a trailing separator; the empty text
  // counts as one empty item, so an empty token matches it.
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::u16string_view::npos) end = text.size();
    if (EqualNoCase(token, text.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}
