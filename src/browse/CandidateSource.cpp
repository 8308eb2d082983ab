// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/CandidateSource.h"

#include <algorithm>
#include <cstring>

#include "browse/FilterPatterns.h"
#include "foundation/SlicedSort.h"
#include "host/Directory.h"

namespace {

inline char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool Excluded(const CandidateFilter& f, std::uint32_t a) {
  return (f.excludeHidden && (a & host::attr::Hidden)) || (f.excludeSystem && (a & host::attr::System)) ||
         (f.excludeReadOnly && (a & host::attr::ReadOnly)) || (f.excludeCompressed && (a & host::attr::Compressed)) ||
         (f.excludeEncrypted && (a & host::attr::Encrypted));
}

}  // namespace

int CompareCandidateNames(std::u16string_view a, std::u16string_view b) {
  if (b.empty()) return a.empty() ? 0 : 1;
  if (a.empty()) return -1;
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  // Names in one folder share long prefixes ("IMG_0001.jpg"): step over
  // equal units four at a time before comparing letter by letter.
  while (i + 4 <= n) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, sizeof x);
    std::memcpy(&y, b.data() + i, sizeof y);
    if (x != y) break;
    i += 4;
  }
  for (; i < n; ++i) {
    if (a[i] == b[i]) continue;
    char16_t x = FoldAscii(a[i]), y = FoldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool CandidateNameLess(std::u16string_view a, std::u16string_view b) {
  int c = CompareCandidateNames(a, b);
  return c != 0 ? c < 0 : a < b;
}

namespace {

// Reads the entries that pass the filter and hands each to add(entry); add
// may take the entry's name. False when the directory cannot be read.
template <class Add>
bool ReadCandidates(std::u16string_view directory, const CandidateFilter& filter, Add&& add, host::Error* error,
                    const CandidateProgress* progress = nullptr) {
  const bool kindsOnly =
      !filter.detailsNeeded && !filter.excludeReadOnly && !filter.excludeCompressed && !filter.excludeEncrypted;
  host::DirectoryReader reader(directory, u"*", kindsOnly ? host::EntryDetail::Kinds : host::EntryDetail::Full);
  if (!reader.ok()) {
    if (error) *error = reader.error();
    return false;
  }
  const PatternSet patterns(filter.patternList, filter.directoryMode);
  host::DirEntry entry;
  std::int64_t taken = 0;
  auto admitted = [&]() {
    if (Excluded(filter, entry.attributes)) return false;
    if (entry.name.empty()) return false;
    if (!patterns.Admits(entry.name)) return false;
    if (filter.directoryMode) return entry.IsDirectory() && entry.name != u"." && entry.name != u"..";
    return !entry.IsDirectory();
  };
  while (reader.Next(entry)) {
    if (!admitted()) {
      if (progress && !(*progress)(taken, entry.name)) return true;
      continue;
    }
    ++taken;
    const bool more = !progress || (*progress)(taken, entry.name);  // before add() may take the name
    add(entry);
    if (!more) return true;
  }
  // Whatever was read before a failing read stays listed.
  if (error) *error = reader.error();
  return true;
}

}  // namespace

bool ListCandidates(std::u16string_view directory, const CandidateFilter& filter, std::vector<Candidate>& out,
                    host::Error* error, CandidateSteps* steps) {
  out.clear();
  // Room for a large folder from the start: growing the list by copying it
  // would stand still for a while at every doubling. Memory not written to
  // costs nothing.
  out.reserve(static_cast<std::size_t>(std::clamp<std::uint64_t>(host::EntryCountGuess(directory), 1024, 1u << 24)));
  bool readAll = true;
  CandidateProgress reading;
  if (steps && steps->reading) {
    reading = [&](std::int64_t taken, std::u16string_view name) {
      readAll = steps->reading(taken, name);
      return readAll;
    };
  }
  const bool read = ReadCandidates(
      directory, filter,
      [&out](host::DirEntry& entry) {
        out.push_back(Candidate{std::move(entry.name), entry.attributes, entry.size, entry.lastWriteTime});
        entry.name.clear();
      },
      error, reading ? &reading : nullptr);
  if (!read) return false;
  if (steps) steps->stopped = !readAll;
  // A million names take the better part of a second to sort: in slices,
  // which the caller may stop too.
  const std::size_t sorted = sliced::Sort(
      out, [](const Candidate& a, const Candidate& b) { return CandidateNameLess(a.name, b.name); },
      [steps](std::int64_t done, std::int64_t total) { return !steps || !steps->sorting || steps->sorting(done, total); });
  if (sorted < out.size()) {
    out.resize(sorted);
    steps->stopped = true;
  }
  return true;
}

bool ListCandidateNames(std::u16string_view directory, const CandidateFilter& filter, std::vector<VrnStrW>& out,
                        host::Error* error) {
  out.clear();
  // The names are gathered in one block and sorted as small records, so the
  // strings the caller keeps are made once, in their final order and place:
  // no string is moved while the list grows or while it is sorted.
  std::u16string text;
  struct Span {
    std::size_t at, size;
  };
  std::vector<Span> spans;
  const bool read = ReadCandidates(
      directory, filter,
      [&](const host::DirEntry& entry) {
        spans.push_back({text.size(), entry.name.size()});
        text += entry.name;
      },
      error);
  if (!read) return false;
  const char16_t* base = text.data();
  auto view = [base](const Span& s) { return std::u16string_view(base + s.at, s.size); };
  std::sort(spans.begin(), spans.end(),
            [&view](const Span& a, const Span& b) { return CandidateNameLess(view(a), view(b)); });
  out.reserve(spans.size());
  for (const Span& s : spans) out.emplace_back(view(s));
  return true;
}
