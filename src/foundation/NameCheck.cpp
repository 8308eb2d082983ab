// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/NameCheck.h"

#include <algorithm>

#include "foundation/Message.h"

bool HasInvalidPathChar(std::u16string_view text) {
  // find_first_of looks for any one of the refused characters; an empty text holds none of them
  // and gives false.
  return text.find_first_of(kInvalidPathChars) != std::u16string_view::npos;
}

void ShowInvalidCharsMessage(std::u16string_view caption) {
  std::u16string text =
      u"The following chararacters are not allowed for a file path or a directory name:\n\n";
  text += kInvalidPathChars;
  ShowCoreMessage(msg::kOk | msg::kIconExclamation, text, caption);
}

std::int64_t MakeFileNameSafe(std::u16string& text) {
  // The refused characters are erased before blanks are replaced, so the returned length counts
  // only what is left: "a b:c" becomes "a_bc", length 4.
  std::erase_if(text, [](char16_t c) { return kInvalidPathChars.find(c) != std::u16string_view::npos; });
  std::replace_if(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\t'; }, u'_');
  return static_cast<std::int64_t>(text.size());
}
