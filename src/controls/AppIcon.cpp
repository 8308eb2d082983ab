// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/AppIcon.h"

#include <wx/bitmap.h>

#include "controls/EmbeddedImage.h"

wxIconBundle ApplicationIcons() {
  wxIconBundle icons;
  for (const char* name : {"icons/tavirune-16.png", "icons/tavirune-32.png", "icons/tavirune-48.png",
                           "icons/tavirune-64.png", "icons/tavirune-128.png", "icons/tavirune-256.png"}) {
    const wxImage image = LoadEmbeddedImage(name);
    // A size whose image fails to load is skipped rather than ending the loop, so the bundle can
    // hold fewer than six icons, or none at all.
    if (!image.IsOk()) continue;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    icons.AddIcon(icon);
  }
  return icons;
}
