// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The candidate list the main window creates.
#include "browse/ui/VrnFileListViewABC.h"

class VrnFileListView : public VrnFileListViewABC {
public:
  bool Create(wxWindow* parent, char16_t initialDrive, unsigned char messageFlag, wxWindowID id = 11335,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = kDefaultStyle) override;
};
