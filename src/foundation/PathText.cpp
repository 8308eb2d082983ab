// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/PathText.h"

#include <algorithm>

#include "foundation/SimpleCase.h"

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool StartsWithDrive(std::u16string_view path) { return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == u':'; }

}  // namespace

bool ParentPath(std::u16string_view path, std::u16string& destination) {
  std::u16string_view body = path;
  // Only one trailing separator is dropped before the search, so "C:\a\b\" is searched as "C:\a\b"
  // and the separator before "b" is found.
  if (!body.empty() && IsSeparator(body.back())) body.remove_suffix(1);
  std::size_t found = std::u16string_view::npos;
  // The scan stops before index 0. A path whose only separator is its first character, such as
  // "\a", therefore finds none and fails.
  for (std::size_t i = body.size(); i-- > 1;) {
    if (IsSeparator(body[i])) {
      found = i;
      break;
    }
  }
  if (found == std::u16string_view::npos) return false;
  const char16_t separator = body[found];
  if (found + 1 < path.size() && path[found + 1] == separator) {
    destination.clear();
    return false;
  }
  // The last occurrence of the same separator from just before the one found
  // on: the trailing separator when there was one, else the one found.
  const std::size_t cut = path.find_last_of(separator);
  // For "C:\a\b\" found is 4 and cut is 6, giving "C:\a\b". For "C:\a\b" both are 4, giving
  // "C:\a".
  destination.assign(path.substr(0, std::max(cut, found)));
  return true;
}

int ComparePrefixNoCase(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Each code unit is compared after SimpleUpper. Lengths never count, so "ab" and "ABC" compare
    // equal (0).
    const char16_t ua = SimpleUpper(a[i]), ub = SimpleUpper(b[i]);
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  return 0;
}

void BackslashesToSlashes(std::u16string& text, std::int64_t count) {
  // A negative count acts like 0 and covers the whole text; a count past the end is clamped to the
  // size.
  const std::size_t n = count <= 0 ? text.size() : std::min<std::size_t>(static_cast<std::size_t>(count), text.size());
  std::replace(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), u'\\', u'/');
}

void JoinPath(std::u16string& destination, std::u16string_view directory, std::u16string_view name) {
  // The result is built in a local string first, so the join stays correct when directory or name
  // views destination itself.
  std::u16string joined(directory);
  // Only "\" counts as an existing ending. An empty directory gives "\" followed by name.
  if (joined.empty() || joined.back() != u'\\') joined += u'\\';
  joined += name;
  destination = std::move(joined);
}

std::int64_t JoinPathSeparator(std::u16string_view directory, std::u16string& destination) {
  destination.assign(directory);
  if (destination.empty() || destination.back() != u'\\') destination += u'\\';
  return static_cast<std::int64_t>(destination.size());
}

std::u16string DrivePart(std::u16string_view path, bool withBackslash) {
  if (StartsWithDrive(path)) {
    std::u16string drive(path.substr(0, 2));
    if (withBackslash) drive += u'\\';
    return drive;
  }
  // Three leading backslashes do not make a server path. The server name runs to the next "\" or
  // to the end of the text.
  if (path.size() > 2 && path[0] == u'\\' && path[1] == u'\\' && path[2] != u'\\') {
    const std::u16string_view rest = path.substr(2);
    return std::u16string(rest.substr(0, rest.find(u'\\')));
  }
  return {};
}

std::u16string_view AfterFirstBackslash(std::u16string_view path) {
  const std::size_t at = path.find(u'\\');
  return at == std::u16string_view::npos ? path : path.substr(at + 1);
}

bool IsDriveRootText(std::u16string_view path) {
  return StartsWithDrive(path) && (path.size() == 2 || (path.size() == 3 && path[2] == u'\\'));
}
