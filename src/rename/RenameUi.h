// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the rename run needs from the person in front of it: messages and
// questions, the status bar, the keyboard focus on an input, the undo
// command's state, the histories. The main window implements it with its
// dialogs and status bar, the command line with standard error, tests with a
// recorder that answers from a script.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rename/RenameOptions.h"

class VrnStrW;

// A candidate the preview left out because its new name could not be
// computed, and why.
struct UncomputedName {
  std::u16string name;
  std::u16string_view reason;
};

// The inputs of the rename panel that a refused run points the user at.
enum class RenameInput { From, To };

// Message dialog of the program (its caption gets "Tavirune - " in front)
// or the system's own message box (the caption stands alone).
enum class MessageKind { Dialog, SystemBox };

class RenameUi {
public:
  virtual ~RenameUi() = default;

  // Shows a message or asks a question; style and result are msg:: values.
  virtual int Message(MessageKind kind, int style, std::u16string_view text, std::u16string_view caption) = 0;
  // Status bar field 1 (outcome) or 2 (counts and details).
  virtual void SetStatus(int field, std::u16string_view text) = 0;
  // The control values of the rename panel and the preferences, read once
  // at the start of a run.
  virtual RenameControlValues ReadControls() = 0;

  // Moves the keyboard focus to an input, when it is shown and enabled.
  virtual void Focus(RenameInput) {}
  // Enables or disables the Undo Multiple command.
  virtual void SetUndoEnabled(bool) {}
  // Enables or disables the Undo Single command.
  virtual void SetUndoSingleEnabled(bool) {}
  // Adds the From and To texts to the histories of their drop-downs.
  virtual void AddToHistories(std::u16string_view /*fromText*/, std::u16string_view /*toText*/) {}
  // Shows the list of entries that could not be renamed (one full path per
  // line, forward slashes), unless the user asked not to see it.
  virtual void ShowFailureList(std::u16string_view /*text*/) {}
  // One entry was renamed on disk, in the order of the preview rows.
  virtual void Renamed(std::u16string_view /*oldName*/, std::u16string_view /*newName*/) {}
  // Candidates whose new name could not be computed (a regular expression
  // stopped by its limit); the preview goes on with the others.
  virtual void NamesNotComputed(const std::vector<UncomputedName>& /*names*/) {}
  // The windows should repaint at once (directory names changed).
  virtual void RepaintNow() {}
};
