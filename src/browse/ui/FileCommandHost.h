// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file commands and disk operations need from the main window: the
// two lists, the status bar, the options and the menu. The main window
// implements it; tests reach the commands through it too.
#include <string>

#include <wx/string.h>

#include "foundation/FrameOptions.h"

class VrnDirList;
class VrnFileListViewABC;
class wxWindow;

class FileCommandHost {
public:
  virtual ~FileCommandHost() = default;
  // The main window: owner of the dialogs and messages.
  virtual wxWindow* Window() = 0;
  virtual VrnFileListViewABC* Candidates() = 0;
  virtual VrnDirList* Directories() = 0;
  // Status bar field 1 or 2 (nothing when there is no status bar).
  virtual void SetStatus(int field, const wxString& text) = 0;
  virtual OptionBits& Bits() = 0;
  virtual OptionInts& Ints() = 0;
  // The menu label of a command as it stands: mnemonic marker, and a tab and
  // the shortcut text when one is assigned.
  virtual wxString CommandLabel(int id) = 0;
  // Runs a command exactly as the menu does.
  virtual void RunCommand(int id) = 0;
  // The stored copy/move destination (settings key "cpto"), empty when none.
  virtual std::u16string StoredCopyDestination() { return {}; }
};
