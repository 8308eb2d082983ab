// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/FailureList.h"

#include <algorithm>

#include "host/Names.h"

std::u16string FailureList::ListText() const {
  std::u16string text;
  for (const std::u16string& p : paths_) {
    std::u16string path = p;
    std::replace(path.begin(), path.end(), u'\\', u'/');
    // One line per path: a control character in a name is shown, never obeyed.
    text += host::VisibleName(path);
    text += u'\n';
  }
  return text;
}

namespace failuretext {

std::u16string Report(std::int64_t count) {
  std::string n = std::to_string(count);
  std::u16string text = u"Failed renaming ";
  text.append(n.begin(), n.end());
  text +=
      u" name(s).\n\nPlease check if the names are on a read-only media or any file or directory with any same name "
      u"with any rename candidate already exists under the directory or if they are in use by another "
      u"application.";
  text += kHostAdvice;
  return text;
}

}  // namespace failuretext
