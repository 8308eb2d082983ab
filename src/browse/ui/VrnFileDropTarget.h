// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files dropped on the main window: the first one leads to its directory
// (a dropped directory to itself). The owner is told with a notification
// from id 11332 carrying the directory; it does the change.
#include <string>

#include <wx/dnd.h>

class VrnFileDropTarget : public wxFileDropTarget {
public:
  explicit VrnFileDropTarget(wxWindow* owner) : owner_(owner) {}

  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

  // The directory of the last accepted drop (internal form).
  const std::u16string& LastDropped() const { return lastDropped_; }

  // The internal form of a file name as the toolkit hands it over: bytes it
  // could not decode come back as the bytes they were.
  static std::u16string InternalPathOfDropped(const wxString& name);
  // The directory a dropped path leads to, or empty.
  static std::u16string DirectoryOfDropped(std::u16string_view internalPath);

private:
  wxWindow* owner_;
  std::u16string lastDropped_;
};
