// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Internal paths are Windows-form paths ("C:\home\me\x"); this file maps them
// to host paths and back through the drive map (see Drives.h): C: is the host
// root, the mounted user volumes get D: and later letters. Network paths
// ("\\server\share") are not reachable on this host.
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The absolute internal form of a path, as GetFullPathName gives it: relative
// paths are taken against the current directory, "D:x" against drive D's own
// current directory, "\x" against the current drive; "/" counts as "\";
// "." and ".." are resolved by text; repeated separators collapse; a
// trailing separator is dropped except at a drive root ("C:\"). A drive
// letter comes out in upper case. Network paths are returned with separators
// normalised. Empty input gives empty output.
std::u16string FullPath(std::u16string_view internal);

// The host path of an internal path (made full first); nullopt when it cannot
// be reached (unknown drive letter, network path, empty text, a NUL inside).
std::optional<std::string> PathToHost(std::u16string_view internal);

// The internal form of a host path (relative paths are taken against the
// process's current directory): the longest matching mount root gives the
// drive; "C:\" for "/".
std::u16string PathToInternal(std::string_view hostPath);

// What a user types or drops, in internal form: a host path ("/home/me/x",
// "~/x", "~", "~user/x", a "file://" URI) is converted; anything else is taken
// as an internal path and returned as typed (a drive "D:" or a relative name
// keeps its meaning for the caller). Surrounding blanks and one pair of
// surrounding quotes are removed. Empty text gives empty output.
std::u16string AcceptTypedPath(std::u16string_view typed);

// An internal path as a person reads it on this desktop: the host path
// ("/home/me/x", "/media/me/USB STICK/x"), its names shown as the host shows
// them (bytes that are no UTF-8 as U+FFFD, control characters as their
// visible pictures). A path no drive maps is shown with forward slashes.
std::u16string ShownPath(std::u16string_view internal);
// How many leading characters of ShownPath(internal) name the root of its
// volume ("/" for C:, "/media/me/USB STICK" for a mounted volume).
std::size_t ShownRootLength(std::u16string_view internal);

// Whether two internal paths name the same place: equal host paths; on a
// case-insensitive file system also paths differing in letter case only that
// lead to the same existing entry.
bool SamePath(std::u16string_view a, std::u16string_view b);

// True for "\\server..." network paths (two backslashes and a character that is
// neither a separator nor the end).
bool IsNetworkPath(std::u16string_view internal);

}  // namespace host
