// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text-only helpers for internal (Windows-form) paths: nothing here touches
// the file system.
#include <cstdint>
#include <string>
#include <string_view>

// The parent of a path, or for a path ending in a separator the path without
// it: "C:\a\b" and "C:\a\b\" give "C:\a" and "C:\a\b". Fails (destination
// untouched) when no separator stands after the first character, and fails
// with an empty destination when the separator found is doubled ("C:\a\\").
bool ParentPath(std::u16string_view path, std::u16string& destination);

// Compares the first min(|a|, |b|) characters without regard to case: -1, 0, +1.
int ComparePrefixNoCase(std::u16string_view a, std::u16string_view b);

// Replaces "\" by "/" in the first count characters, or everywhere for count 0.
void BackslashesToSlashes(std::u16string& text, std::int64_t count = 0);

// directory + "\" (unless it ends with one) + name.
void JoinPath(std::u16string& destination, std::u16string_view directory, std::u16string_view name);
// destination = directory ending in "\"; returns the position behind it,
// where a name can be appended.
std::int64_t JoinPathSeparator(std::u16string_view directory, std::u16string& destination);

// "C:" (or "C:\" withBackslash) for a path beginning with a drive; the server
// name of a network path "\\server\share" (also when no share follows);
// otherwise empty.
std::u16string DrivePart(std::u16string_view path, bool withBackslash);

// The text behind the first "\", or the whole text when there is none.
std::u16string_view AfterFirstBackslash(std::u16string_view path);

// A drive written alone: a letter, ":" and at most one "\" ("C:", "c:\").
bool IsDriveRootText(std::u16string_view path);
