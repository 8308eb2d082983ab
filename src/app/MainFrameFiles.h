// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's side of the file commands and disk operations: they run
// over the window's lists, status bar, options and menu.
class MainFrame;
class FileCommandHost;
class FileCommands;
class DiskOperations;

// Runs a file command, a disk operation or the double-click action
// (filecmd::kDoubleClickAction) for frame.
void RunFrameFileCommand(MainFrame& frame, int id);
// The frame's own instances, made on first use; they live as long as the frame.
FileCommandHost& FrameFileCommandHost(MainFrame& frame);
FileCommands& FrameFileCommands(MainFrame& frame);
DiskOperations& FrameDiskOperations(MainFrame& frame);
