// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Path helpers that ask the file system (through the host layer).
#include <cstdint>
#include <string>
#include <string_view>

class VrnStringsWABC;

// True for an existing directory, and for a drive written alone ("C:",
// "C:\") whose drive is known, without reading its root.
bool IsDirectoryOrDriveRoot(std::u16string_view path);

// True when a directory search for the path finds an entry whose extension
// has the length of the path's own (or neither has one), so a search that
// lands on "x.html" does not count as finding "x.htm".
bool FileExistsExact(std::u16string_view path);

// The current directory of the current drive.
std::u16string CurrentDriveDirectory();

// Free and total bytes of a drive; both -1 when they cannot be read.
void FreeSpaceOfDrive(char16_t letter, std::int64_t& freeBytes, std::int64_t& totalBytes);

// Makes the path the current directory; false for an empty path or on failure.
bool SetCurrentDirectoryChecked(std::u16string_view path);

// Succeeds at once for an existing directory, else creates it (one level).
// On failure tells the user why (caption "Create New Directory") and
// returns false.
bool CreateDirectoryChecked(std::u16string_view path);

// Clears list and adds the names of the files (not directories) of directory
// that match any pattern of patterns ("|"-separated, else ";"-separated).
// When a separator is present each pattern is reduced to the text behind
// its leading "*" and "." characters; each is searched as "*." + pattern.
void ListFilesByPatterns(VrnStringsWABC& list, std::u16string_view directory, std::u16string_view patterns);
