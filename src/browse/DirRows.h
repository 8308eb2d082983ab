// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the directory list, computed without a window: the path rows
// from the drive down to the current directory, then its sub-directories.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browse/CandidateSource.h"

namespace dirrow {
inline constexpr std::uint32_t AttrMark = 0x100;      // attribute letters to draw
inline constexpr std::uint32_t PathRow = 0x200;       // an ancestor of the current directory, or itself
inline constexpr std::uint32_t RootNoLabel = 0x400;   // drive root shown while the drive selector has no row
inline constexpr std::uint32_t SubDir = 0x800;
inline constexpr std::uint32_t HiddenSubDir = 0x1000;
inline constexpr std::uint32_t DriveRow = 0x2000;
inline constexpr std::uint32_t System = 0x4000;
inline constexpr std::uint32_t ReadOnly = 0x8000;
inline constexpr std::uint32_t Hidden = 0x10000;
inline constexpr std::uint32_t Special1 = 0x20000;
inline constexpr std::uint32_t Special2 = 0x40000;
}  // namespace dirrow

struct DirRow {
  std::u16string name;
  std::uint32_t flags = 0;

  bool IsSubDirectory() const { return (flags & (dirrow::SubDir | dirrow::HiddenSubDir)) != 0; }
  bool operator==(const DirRow&) const = default;
};

// Which sub-directories the list leaves out, by attribute (Win32 bits).
struct DirExclusions {
  bool hidden = false, system = false, readOnly = false, compressed = false, encrypted = false;
  bool Excludes(std::uint32_t attributes) const;
};

struct SpecialNames {
  std::u16string first, second;  // compared ignoring case; empty names never match
};

// The flags of a sub-directory row with these attributes and name.
std::uint32_t SubDirFlags(std::uint32_t attributes, std::u16string_view name, const SpecialNames& special);
// The flags of a path row whose directory has these attributes.
std::uint32_t PathRowFlags(std::uint32_t attributes, std::u16string_view name, const SpecialNames& special);

// Path rows of current (a full internal path). At a drive root there is one
// row, "C:/", flagged DriveRow when the drive selector shows the drive
// (driveHasRow), RootNoLabel otherwise. The last row is the current directory.
// Attributes of each ancestor come from the file system.
std::vector<DirRow> BuildPathRows(std::u16string_view current, bool driveHasRow, const SpecialNames& special);

// The sub-directories of current, "." and ".." and excluded ones left out,
// sorted by name ignoring case.
// steps (optional): told of every entry read and of the sort's progress,
// either may stop the listing (see CandidateSteps); the rows read and sorted
// by then are returned.
std::vector<DirRow> ListSubDirectoryRows(std::u16string_view current, const DirExclusions& exclusions,
                                         const SpecialNames& special, CandidateSteps* steps = nullptr);

// The directory a row stands for. pathRowCount: how many path rows lead the list.
std::u16string PathOfRow(const std::vector<DirRow>& rows, std::u16string_view current, std::size_t row);

// The current directory shortened to fit maxWidth: drive, "\...\" and as many
// trailing components as fit; then "...\" and the last one; then the last alone.
template <class Measure>
std::u16string ShortenPathLabel(std::u16string_view path, int maxWidth, Measure measure);

// The same for a path as the host shows it ("/home/me/x"): the first
// rootLength characters (the volume's root, "/" or "/media/me/USB") stay,
// then "/.../" and as many trailing names as fit; then ".../" and the last.
template <class Measure>
std::u16string ShortenShownPathLabel(std::u16string_view shown, std::size_t rootLength, int maxWidth,
                                     Measure measure);

// The drive part of a full path: "C:" or "\\server\share"; empty when none.
std::u16string_view DrivePartOf(std::u16string_view path);

// An existing directory, or a drive written as a letter and ":" with or
// without one "\" whose type the host knows.
bool IsExistingDirOrDrive(std::u16string_view path);

// What the directory input box's text leads to: an existing directory or a
// drive root, in the internal form; host paths ("/home/me", "~/x") are
// accepted too. Empty when the text leads nowhere.
std::u16string EditFieldTarget(std::u16string_view text);

// Case-insensitive comparison of names the way the lists sort them (ASCII letters folded).
int CompareNamesNoCase(std::u16string_view a, std::u16string_view b);
bool EqualNoCase(std::u16string_view a, std::u16string_view b);

// --- template bodies ---
namespace dirrows_detail {
// whole when it fits; else root, a marker and as many trailing names of rest
// as fit; else the marker and the last name; else the last name alone. seps
// are the separators rest is split at, sep the one written.
template <class Measure>
std::u16string ShortenAfterRoot(std::u16string_view whole, std::u16string_view root, std::u16string_view rest,
                                std::u16string_view seps, char16_t sep, int maxWidth, Measure measure) {
  std::u16string full(whole);
  if (measure(full) <= maxWidth) return full;
  while (!root.empty() && seps.find(root.back()) != std::u16string_view::npos) root.remove_suffix(1);
  while (!rest.empty() && seps.find(rest.front()) != std::u16string_view::npos) rest.remove_prefix(1);
  while (!rest.empty() && seps.find(rest.back()) != std::u16string_view::npos) rest.remove_suffix(1);
  const std::u16string marker = std::u16string(1, sep) + u"..." + sep;
  // Drop leading names one at a time.
  std::size_t pos = 0;
  while (true) {
    const auto at = rest.find_first_of(seps, pos);
    if (at == std::u16string_view::npos) break;
    pos = at + 1;
    std::u16string candidate(root);
    candidate += marker;
    candidate += rest.substr(pos);
    if (measure(candidate) <= maxWidth) return candidate;
  }
  const std::u16string_view last = rest.substr(pos);
  std::u16string tail = marker.substr(1);
  tail += last;
  if (measure(tail) <= maxWidth) return tail;
  return std::u16string(last.empty() ? whole : last);
}
}  // namespace dirrows_detail

template <class Measure>
std::u16string ShortenShownPathLabel(std::u16string_view shown, std::size_t rootLength, int maxWidth,
                                     Measure measure) {
  rootLength = std::min(rootLength, shown.size());
  return dirrows_detail::ShortenAfterRoot(shown, shown.substr(0, rootLength), shown.substr(rootLength), u"/", u'/',
                                          maxWidth, measure);
}

template <class Measure>
std::u16string ShortenPathLabel(std::u16string_view path, int maxWidth, Measure measure) {
  const std::u16string_view drive = DrivePartOf(path);
  return dirrows_detail::ShortenAfterRoot(path, drive, path.substr(drive.size()), u"\\/", u'\\', maxWidth, measure);
}
