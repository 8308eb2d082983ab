// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon in every size drawn for it (resources/icons), for the
// title bar, the task switcher and the window list.
#include <wx/iconbndl.h>

wxIconBundle ApplicationIcons();
