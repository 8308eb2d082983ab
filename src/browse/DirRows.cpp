// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/DirRows.h"

#include <algorithm>

#include "foundation/SlicedSort.h"
#include "host/Directory.h"
#include "host/Drives.h"
#include "host/Paths.h"
#include "host/HostTypes.h"

namespace {

// Only A to Z are folded, by adding 32; every other unit, non-ASCII letters included, compares as
// it is.
char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool IsSep(char16_t c) { return c == u'\\' || c == u'/'; }

// Special1 is tested first, so a name equal to both special names gets only Special1.
std::uint32_t SpecialBits(std::u16string_view name, const SpecialNames& special) {
  if (!special.first.empty() && EqualNoCase(name, special.first)) return dirrow::Special1;
  if (!special.second.empty() && EqualNoCase(name, special.second)) return dirrow::Special2;
  return 0;
}

}  // namespace

// Compares folded units up to the shorter length, then puts the shorter name first. For example,
// "abc" vs "ABD" gives -1 and "ab" vs "ABC" gives -1; "_" (0x5F) sorts before "B", because B folds
// to b (0x62).
int CompareNamesNoCase(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = FoldAscii(a[i]), y = FoldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && CompareNamesNoCase(a, b) == 0;
}

// With every switch off, nothing is excluded; any enabled switch whose attribute bit is set
// excludes the entry.
bool DirExclusions::Excludes(std::uint32_t a) const {
  return (hidden && (a & host::attr::Hidden)) || (system && (a & host::attr::System)) ||
         (readOnly && (a & host::attr::ReadOnly)) || (compressed && (a & host::attr::Compressed)) ||
         (encrypted && (a & host::attr::Encrypted));
}

// A hidden directory gets HiddenSubDir in place of SubDir, and IsSubDirectory accepts either. For
// example, hidden plus read-only gives Hidden|HiddenSubDir|ReadOnly|AttrMark.
std::uint32_t SubDirFlags(std::uint32_t a, std::u16string_view name, const SpecialNames& special) {
  std::uint32_t flags = (a & host::attr::Hidden) ? (dirrow::Hidden | dirrow::HiddenSubDir | dirrow::AttrMark)
                                                 : dirrow::SubDir;
  if (a & host::attr::System) flags |= dirrow::System | dirrow::AttrMark;
  if (a & host::attr::ReadOnly) flags |= dirrow::ReadOnly | dirrow::AttrMark;
  if (const auto bits = SpecialBits(name, special)) flags |= bits | dirrow::AttrMark;
  return flags;
}

std::uint32_t PathRowFlags(std::uint32_t a, std::u16string_view name, const SpecialNames& special) {
  std::uint32_t flags = dirrow::PathRow;
  // Invalid attributes, from a failed query, add no attribute flags; the special bits are still
  // added, but without AttrMark, unlike in SubDirFlags.
  if (a != host::attr::Invalid && (a & (host::attr::Hidden | host::attr::System | host::attr::ReadOnly))) {
    flags |= dirrow::AttrMark;
    if (a & host::attr::Hidden) flags |= dirrow::Hidden;
    if (a & host::attr::System) flags |= dirrow::System;
    if (a & host::attr::ReadOnly) flags |= dirrow::ReadOnly;
  }
  return flags | SpecialBits(name, special);
}

// Examples: "C:\x" gives "C:"; "\\srv\share\x" gives "\\srv\share"; "\\srv" and "\\srv\share" give
// the whole text; "a\b" gives an empty view.
std::u16string_view DrivePartOf(std::u16string_view path) {
  if (path.size() >= 2 && path[1] == u':') return path.substr(0, 2);
  if (path.size() > 2 && IsSep(path[0]) && IsSep(path[1]) && !IsSep(path[2])) {
    // \\server\share
    auto sep = path.find_first_of(u"\\/", 2);
    if (sep == std::u16string_view::npos) return path;
    auto end = path.find_first_of(u"\\/", sep + 1);
    return end == std::u16string_view::npos ? path : path.substr(0, end);
  }
  return {};
}

// Example for "C:\a\b": the rows are "C:/" (DriveRow|PathRow), then "a" and "b", flagged from the
// attributes of "C:\a" and "C:\a\b". A network drive gets no "/" appended.
std::vector<DirRow> BuildPathRows(std::u16string_view current, bool driveHasRow, const SpecialNames& special) {
  std::vector<DirRow> rows;
  if (current.empty()) return rows;
  const std::u16string_view drive = DrivePartOf(current);
  std::u16string_view rest = current.substr(drive.size());
  while (!rest.empty() && IsSep(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && IsSep(rest.back())) rest.remove_suffix(1);

  std::u16string driveText(drive);
  const bool network = drive.size() > 2;
  if (!network) driveText += u'/';
  // At a root there is a single row: a network root is always DriveRow|PathRow, while a local root
  // has no PathRow and takes DriveRow or RootNoLabel from driveHasRow.
  if (rest.empty()) {
    rows.push_back({driveText, network ? dirrow::DriveRow | dirrow::PathRow
                                       : (driveHasRow ? dirrow::DriveRow : dirrow::RootNoLabel)});
    return rows;
  }
  rows.push_back({driveText, dirrow::DriveRow | dirrow::PathRow});
  std::u16string sofar(drive);
  std::size_t pos = 0;
  // The loop runs while pos <= size, so the name after the last separator is processed; pos = size
  // + 1 ends it, and empty names from doubled separators give no row.
  while (pos <= rest.size()) {
    auto sep = rest.find_first_of(u"\\/", pos);
    if (sep == std::u16string_view::npos) sep = rest.size();
    const std::u16string_view name = rest.substr(pos, sep - pos);
    sofar += u'\\';
    sofar += name;
    if (!name.empty()) rows.push_back({std::u16string(name), PathRowFlags(host::GetFileAttributes(sofar), name, special)});
    pos = sep + 1;
  }
  return rows;
}

std::vector<DirRow> ListSubDirectoryRows(std::u16string_view current, const DirExclusions& exclusions,
                                         const SpecialNames& special, CandidateSteps* steps) {
  std::vector<DirRow> rows;
  if (current.empty()) return rows;
  // The kinds come with the names; only the subdirectories are asked about
  // their attributes: a folder of a million files has few of them.
  host::DirectoryReader reader(current, u"*", host::EntryDetail::Kinds);
  if (!reader.ok()) return rows;
  std::u16string path(current);
  // path.back() is reached only with a non-empty current; base marks where each entry's name is
  // written in.
  if (!IsSep(path.back())) path += u'\\';
  const std::size_t base = path.size();
  host::DirEntry e;
  std::int64_t read = 0;
  auto take = [&] {
    if (!e.IsDirectory() || e.name == u"." || e.name == u".." || e.name.empty()) return;
    path.resize(base);
    path += e.name;
    host::DirEntry full;
    // The full query replaces the kinds-only attributes only when it succeeds and still reports a
    // directory; otherwise the exclusions test the attributes the reader gave.
    if (host::QueryEntry(path, full) && full.IsDirectory()) e.attributes = full.attributes;
    if (exclusions.Excludes(e.attributes)) return;
    const auto flags = SubDirFlags(e.attributes, e.name, special);
    // The name is moved out, because e is refilled by the next reader.Next.
    rows.push_back({std::move(e.name), flags});
  };
  while (reader.Next(e)) {
    // The entry told of is taken even when the reading stops at it.
    const bool more = !steps || !steps->reading || steps->reading(++read, e.name);
    take();
    if (!more) {
      steps->stopped = true;
      break;
    }
  }
  // A count below rows.size() means the sort was stopped; only the prefix sorted by then is kept,
  // as CandidateSteps describes.
  const std::size_t sorted = sliced::Sort(
      rows, [](const DirRow& a, const DirRow& b) { return CompareNamesNoCase(a.name, b.name) < 0; },
      [steps](std::int64_t done, std::int64_t total) { return !steps || !steps->sorting || steps->sorting(done, total); });
  if (sorted < rows.size()) {
    rows.resize(sorted);
    steps->stopped = true;
  }
  return rows;
}

// Example with current "C:\a\b" and rows [C:/, a, b, sub]: row 3 gives "C:\a\b\sub", row 0 "C:\",
// row 1 "C:\a" and row 2 "C:\a\b".
std::u16string PathOfRow(const std::vector<DirRow>& rows, std::u16string_view current, std::size_t row) {
  if (row >= rows.size() || current.empty()) return {};
  const DirRow& r = rows[row];
  if (r.IsSubDirectory()) {
    std::u16string p(current);
    if (!IsSep(p.back())) p += u'\\';
    return p + r.name;
  }
  // A RootNoLabel row is the only row at a root and stands for current itself.
  if (r.flags & dirrow::RootNoLabel) return std::u16string(current);
  const std::u16string_view drive = DrivePartOf(current);
  if (row == 0) {
    std::u16string root(drive);
    root += u'\\';
    return root;
  }
  // Path row n stands for the first n components after the drive.
  std::size_t pos = drive.size();
  // Each pass skips any separators and then one name, so after n passes pos ends just past the
  // n-th component.
  for (std::size_t n = 0; n < row; ++n) {
    while (pos < current.size() && IsSep(current[pos])) ++pos;
    while (pos < current.size() && !IsSep(current[pos])) ++pos;
  }
  return std::u16string(current.substr(0, pos));
}

namespace {
// Accepts a letter and ":" optionally followed by one backslash; "C:/" does not match.
bool IsDriveText(std::u16string_view p) {
  const bool letter = p.size() >= 2 && ((p[0] >= u'a' && p[0] <= u'z') || (p[0] >= u'A' && p[0] <= u'Z')) && p[1] == u':';
  return letter && (p.size() == 2 || (p.size() == 3 && p[2] == u'\\'));
}
}  // namespace

bool IsExistingDirOrDrive(std::u16string_view path) {
  if (path.empty()) return false;
  // A drive counts as existing when its type ranks above NoRootDir.
  if (IsDriveText(path)) return host::GetDriveType(path) > host::DriveType::NoRootDir;
  return host::IsDirectory(path);
}

std::u16string EditFieldTarget(std::u16string_view typed) {
  // Blanks around a pasted path are no part of it.
  while (!typed.empty() && (typed.front() == u' ' || typed.front() == u'\t')) typed.remove_prefix(1);
  while (!typed.empty() && (typed.back() == u' ' || typed.back() == u'\t' || typed.back() == u'\n' ||
                            typed.back() == u'\r'))
    typed.remove_suffix(1);
  // A host path or "~" form becomes the internal form first.
  std::u16string text(typed);
  if (!text.empty() && (text[0] == u'/' || text[0] == u'~' || text.starts_with(u"file:")))
    text = host::AcceptTypedPath(typed);
  for (auto& c : text)
    if (c == u'/') c = u'\\';
  std::u16string probe = text;
  // Only a text with no colon is made absolute; "C:x" is probed as typed.
  if (!IsDriveText(probe) && !probe.empty() && probe.find(u':') == std::u16string::npos)
    probe = host::FullPath(probe);  // relative to the current directory
  if (!IsExistingDirOrDrive(IsDriveText(text) ? std::u16string_view(text) : std::u16string_view(probe))) return {};
  // A text with a backslash past its first unit is returned in its own form, "C:\x" as "C:\x";
  // "\x" falls through and returns its probe.
  if (text.find(u'\\', 1) != std::u16string::npos) return text;
  if (IsDriveText(text)) {
    // "c:" or "c:\" becomes "c:\", keeping the letter as typed.
    std::u16string root;
    root += text[0];
    root += u":\\";
    return root;
  }
  // A plain relative name of an existing directory.
  return probe;
}
