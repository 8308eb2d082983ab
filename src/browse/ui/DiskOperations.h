// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that change the disk besides renaming: copy or move the
// selected candidate into another directory (under a progress window, never
// replacing anything there), delete it into the desktop's trash, and create
// a new directory under the current one.
#include <string>

class FileCommandHost;

class DiskOperations {
public:
  explicit DiskOperations(FileCommandHost& host) : host_(host) {}

  // Runs one of the commands by id; false for an id that is not one of them.
  bool Run(int id);

  void NewDirectory();
  void CopyOrMove(bool move);
  void DeleteFromDisk();

  // The folder last chosen for a copy or move in this run, whatever became of it.
  const std::u16string& RememberedDestination() const { return destination_; }

private:
  FileCommandHost& host_;
  std::u16string destination_;
};
