// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small borderless window that shows progress while a large directory is
// read into the candidate list. No events are processed while it is shown,
// so it paints itself at once whenever its text changes.
#include <wx/frame.h>

class CandidateLoadingWindow : public wxFrame {
public:
  CandidateLoadingWindow(wxWindow* parent, bool directoryMode);
  // The entry name on the second line; repainted immediately.
  void ShowEntry(const wxString& name);

private:
  void OnPaint(wxPaintEvent& event);

  wxString entry_;
  wxColour text_, back_;
};
