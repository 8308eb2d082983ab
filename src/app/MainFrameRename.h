// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's side of renaming: the rename command, Undo Multiple and
// Undo Single run over the window's lists, rename controls, status bar and
// menu, with one rename history (the undo record) per window.
class MainFrame;
class RenameCommand;

// Runs command id (Preview Result, Undo Multiple or Undo Single) for frame.
void RunFrameRenameCommand(MainFrame& frame, int id);
// The rename command of frame, made on first use; it lives as long as the frame.
RenameCommand& FrameRenameCommand(MainFrame& frame);
// Whether frame has a batch to undo (for the tool bar built later).
bool FrameHasUndo(MainFrame& frame);
