// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/VrnFileListView.h"

// Only forwards to the base Create; the declaration adds the default id 11335.
bool VrnFileListView::Create(wxWindow* parent, char16_t initialDrive, unsigned char messageFlag, wxWindowID id,
                             const wxPoint& pos, const wxSize& size, long style) {
  return VrnFileListViewABC::Create(parent, initialDrive, messageFlag, id, pos, size, style);
}
