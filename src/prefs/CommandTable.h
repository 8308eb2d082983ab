// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thirty menu commands that can carry a keyboard shortcut, in their fixed
// order. Command id = kFirstId + index.
#include <wx/string.h>

class CommandTable {
public:
  static constexpr int kCount = 30;
  static constexpr int kFirstId = 3000;

  enum class Menu { File, Commands, Edit, EditRefresh, View, Options, Help };

  // The menu text with its "&" mnemonic mark. The four texts made from stock
  // labels are built on first use, once the toolkit runs.
  static const wxString& Text(int index);
  static Menu MenuOf(int index);
  static bool HasIcon(int index);
  static bool IsCheckItem(int index);
  // The key of the default shortcut (no modifier), 0 when there is none.
  static int DefaultKey(int index);

  static int IdOf(int index) { return kFirstId + index; }
  // The table index of a command id, -1 for any other id.
  static int IndexOf(int id) { return id >= kFirstId && id < kFirstId + kCount ? id - kFirstId : -1; }
};

// Command ids by name, for the code that dispatches them.
namespace cmd {
enum : int {
  NewDirectory = 3000,
  Quit,
  UndoMultiple,
  UndoSingle,
  DelistSelected,
  CopyName,
  ClearText,
  PreviewResult,
  RunAssociated,
  OpenWithNotepad,
  RefreshLists,
  RefreshBackwardHistory,
  RefreshForwardHistory,
  CopyTo,
  MoveTo,
  DeleteFromDisk,
  ExploreHere,
  Properties,
  ViewDirInput,
  ViewToolBar,
  ViewStatusBar,
  ViewCandidatesToolbar,
  Preferences,
  SetListFont,
  DirectoryMode,
  StayOnTop,
  Help,
  Credits,
  AboutWx,
  About,
};
}  // namespace cmd
