// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/VrnFileDropTarget.h"

#include "browse/DirRows.h"
#include "browse/ui/vrnNotifyEvent.h"
#include "host/Paths.h"

#include <wx/window.h>

std::u16string VrnFileDropTarget::InternalPathOfDropped(const wxString& name) {
  // The toolkit decodes host names as UTF-8 and keeps each byte it cannot
  // decode as the code point U+100000 + byte; undo that to get the exact bytes.
  std::string bytes;
  for (wxUniChar ch : name) {
    const auto cp = static_cast<std::uint32_t>(ch.GetValue());
    // Bytes the toolkit could not decode go back unchanged: U+1000E9, for example, becomes the
    // single byte 0xE9 again.
    if (cp >= 0x100000 && cp <= 0x1000FF) {
      bytes += static_cast<char>(cp & 0xFF);
    } else if (cp < 0x80) {
      bytes += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // Every other code point is encoded back to UTF-8. For example, U+00E9 gives 0xC3 (0xC0 | 3)
      // then 0xA9 (0x80 | 0x29).
      bytes += static_cast<char>(0xC0 | (cp >> 6));
      bytes += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      bytes += static_cast<char>(0xE0 | (cp >> 12));
      bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (cp >> 18));
      bytes += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return host::PathToInternal(bytes);
}

// A path that is not an existing directory or drive is cut at its last slash or backslash. The
// result must exist too, else the answer is empty.
std::u16string VrnFileDropTarget::DirectoryOfDropped(std::u16string_view path) {
  if (path.empty()) return {};
  std::u16string dir(path);
  if (!IsExistingDirOrDrive(dir)) {
    const auto sep = dir.find_last_of(u"\\/");
    if (sep == std::u16string::npos) return {};
    dir.resize(sep);
    // A cut that leaves only a drive letter and colon becomes that drive's root: "C:\a.txt" gives
    // "C:\".
    if (dir.size() == 2 && dir[1] == u':') dir += u'\\';
  }
  return IsExistingDirOrDrive(dir) ? dir : std::u16string();
}

// Only the first dropped name is used. Returning false, for an empty drop or one that leads to no
// directory, refuses the drop.
bool VrnFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) {
  if (names.empty()) return false;
  std::u16string dir = DirectoryOfDropped(InternalPathOfDropped(names[0]));
  if (dir.empty()) return false;
  lastDropped_ = dir;
  SendVrnNotify(owner_, vrn::kDropTargetId, vrn::NotifyDropped, -1, std::move(dir));
  return true;
}
