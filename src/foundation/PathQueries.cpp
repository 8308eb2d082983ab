// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/PathQueries.h"

#include <unordered_set>

#include "foundation/Message.h"
#include "foundation/PathText.h"
#include "foundation/VrnStringsWABC.h"
#include "host/CurrentDirectory.h"
#include "host/Directory.h"
#include "host/Drives.h"

namespace {

// Length of the text after the last dot of the last path component; -1
// when there is no dot.
std::ptrdiff_t ExtensionLength(std::u16string_view name) {
  // Only the last component is looked at. So "dir.v\file" gives -1, "a.txt" gives 3 and "a." gives
  // 0, which keeps an empty extension apart from none.
  const std::size_t sep = name.find_last_of(u"\\/");
  if (sep != std::u16string_view::npos) name.remove_prefix(sep + 1);
  const std::size_t dot = name.find_last_of(u'.');
  return dot == std::u16string_view::npos ? -1 : static_cast<std::ptrdiff_t>(name.size() - dot - 1);
}

std::u16string_view TrimLeadingStarsAndDots(std::u16string_view pattern) {
  // "*.txt" and ".txt" both give "txt". A pattern made only of stars and dots gives an empty view,
  // which the caller skips when several patterns are given.
  const std::size_t keep = pattern.find_first_not_of(u"*.");
  return keep == std::u16string_view::npos ? std::u16string_view() : pattern.substr(keep);
}

}  // namespace

bool IsDirectoryOrDriveRoot(std::u16string_view path) {
  // A bare drive is judged only by the drive type the host reports; no directory query is made on
  // its root.
  if (IsDriveRootText(path)) {
    const host::DriveType type = host::GetDriveType(path);
    return type != host::DriveType::NoRootDir && type != host::DriveType::Unknown;
  }
  return !path.empty() && host::IsDirectory(path);
}

bool FileExistsExact(std::u16string_view path) {
  if (path.empty()) return false;
  const std::vector<host::DirEntry> found = host::FindFiles(path);
  // Only the first entry the search returns is compared, and only by extension length. A path
  // "x.htm" whose search found "x.html" compares 3 with 4 and gives false.
  return !found.empty() && ExtensionLength(found.front().name) == ExtensionLength(path);
}

std::u16string CurrentDriveDirectory() { return host::GetCurrentDirectory(); }

void FreeSpaceOfDrive(char16_t letter, std::int64_t& freeBytes, std::int64_t& totalBytes) {
  const std::u16string root{letter, u':', u'\\'};
  std::uint64_t free = 0, total = 0;
  if (host::DiskFreeSpace(root, free, total)) {
    freeBytes = static_cast<std::int64_t>(free);
    totalBytes = static_cast<std::int64_t>(total);
  } else {
    // Both outputs are written on failure too, so a caller can always test for -1 without having
    // set them first.
    freeBytes = totalBytes = -1;
  }
}

bool SetCurrentDirectoryChecked(std::u16string_view path) {
  return !path.empty() && host::SetCurrentDirectory(path) == host::Error::None;
}

bool CreateDirectoryChecked(std::u16string_view path) {
  // An existing directory or a known drive root counts as success without any attempt to create
  // it.
  if (IsDirectoryOrDriveRoot(path)) return true;
  // An empty path never reaches the host. InvalidName matches neither special case, so the user
  // gets the plain message.
  const host::Error error = path.empty() ? host::Error::InvalidName : host::CreateDirectory(path);
  if (error == host::Error::None) return true;
  const std::u16string_view text =
      error == host::Error::AccessDenied
          ? u"Error!\n\nAccess denied on the directory creation!\n\nThe application may well need to be run with "
            u"administrator privilege."
          : error == host::Error::Exists
              ? u"Error creating the directory!\n\nA file of that name is already there."
              : u"Error creating the directory!";
  ShowCoreMessage(msg::kOk | msg::kIconError, text, u"Create New Directory");
  return false;
}

void ListFilesByPatterns(VrnStringsWABC& list, std::u16string_view directory, std::u16string_view patterns) {
  list.Clear();
  // "|" wins when present. With both characters in the text, every ";" stays part of a pattern.
  const char16_t separator = patterns.find(u'|') != std::u16string_view::npos ? u'|' : u';';
  const bool several = patterns.find(separator) != std::u16string_view::npos;
  std::u16string search;
  std::unordered_set<std::u16string> added;  // a file matching two patterns is listed once
  // Letting start reach the size lets a trailing separator yield one last, empty pattern. For
  // example "txt;" gives "txt" and then "", and the empty one is skipped.
  for (std::size_t start = 0; start <= patterns.size();) {
    std::size_t end = patterns.find(separator, start);
    if (end == std::u16string_view::npos) end = patterns.size();
    std::u16string_view pattern = patterns.substr(start, end - start);
    if (several) pattern = TrimLeadingStarsAndDots(pattern);
    // start moves past the separator before the empty check, so a skipped pattern still advances
    // the loop.
    start = end + 1;
    if (pattern.empty() && several) continue;
    // A lone pattern is appended untrimmed, so "txt" alone searches "dir\*.txt".
    JoinPath(search, directory, u"*.");
    search += pattern;
    for (const host::DirEntry& entry : host::FindFiles(search)) {
      // Names already added are skipped, so a file matched by two patterns ("htm" and "h*")
      // appears once. Directories are never added.
      if (!entry.IsDirectory() && added.insert(entry.name).second) list.Add(entry.name, 0);
    }
  }
}
