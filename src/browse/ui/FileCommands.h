// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands on the selected rename candidate or directory: copy its name,
// run it with its application, open it in the text editor, delist it,
// refresh the lists, show it in the file manager or its properties, the
// candidate list's double-click action, and the access-denied report that
// the peek commands share.
#include <cstdint>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "foundation/FrameOptions.h"

class FileCommandHost;

namespace filecmd {
// "Move There On Copy/Move To".
inline constexpr OptionBit kMoveThere{0, 0x00010000};
// "Do not confirm associated run".
inline constexpr OptionBit kNoRunConfirm{0, 0x00020000};
// Access-denied reports go to the status bar only.
inline constexpr OptionBit kNoAccessDeniedMessage{1, 0x00040000};
// "Do Not Conform Open With Notepad Size Check": an answer to the size
// question is remembered; the second bit says it was No.
inline constexpr OptionBit kNotepadSizeRemembered{2, 0x00000008};
inline constexpr OptionBit kNotepadSizeAnswerNo{2, 0x00000010};
// Files above this size ask before they open in the text editor.
inline constexpr std::uint64_t kNotepadSizeLimit = 524288;
// The command id that stands for "the candidate list's double-click action".
inline constexpr int kDoubleClickAction = -1;
}  // namespace filecmd

class FileCommands {
public:
  explicit FileCommands(FileCommandHost& host) : host_(host) {}

  // Runs one of the commands by id (or filecmd::kDoubleClickAction); false
  // for an id that is not one of them.
  bool Run(int id);

  void CopyName();
  void RunAssociated();
  void OpenWithNotepad();
  void Delist();
  void Refresh();
  void ExploreHere();
  void ShowProperties();
  void DoubleClickAction();

  // Given a command name, a Win32-style error code (0: find out by opening the
  // file) and the file: true when access was denied, after telling the user
  // (a message, or a status text once the user asked for no more messages).
  bool ReportAccessDenied(const wxString& command, std::uint32_t code, std::u16string_view path);

private:
  // The first selected row of the candidate list, -1 for none.
  long SelectedRow() const;
  void SelectFirstRowAndFocus();
  bool CandidatesHaveFocus() const;
  bool DirectoriesHaveFocus() const;
  int Ask(int style, std::u16string_view text, std::u16string_view caption, unsigned char* check = nullptr);

  FileCommandHost& host_;
};
