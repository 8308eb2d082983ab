// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the rename candidates of one directory, without any window: the
// entries that pass the exclusion switches, the file/directory test and the
// pattern list, in list order (name ignoring case, ascending).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/VrnStrW.h"
#include "host/HostTypes.h"

struct CandidateFilter {
  bool directoryMode = false;
  std::u16string patternList = u"*.*";  // ignored in directory mode
  bool excludeHidden = false;
  bool excludeSystem = false;
  bool excludeReadOnly = false;
  bool excludeCompressed = false;
  bool excludeEncrypted = false;
  // False when the caller keeps only names and kinds (Directory, Hidden,
  // System...): size, time and the read-only bit are then left out, and the
  // listing skips asking the file system about each entry, unless an
  // exclusion by read-only, compressed or encrypted needs it.
  bool detailsNeeded = true;
};

struct Candidate {
  std::u16string name;
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;
  host::FileTime lastWriteTime = 0;
};

// Order of two names in the candidate list: letters compared ignoring case
// (ASCII letters folded to lower case), an empty name first. Returns <0, 0, >0.
int CompareCandidateNames(std::u16string_view a, std::u16string_view b);

// True when a sorts before b in the list; names equal ignoring case keep a
// fixed order (by their exact units), so a listing is always the same.
bool CandidateNameLess(std::u16string_view a, std::u16string_view b);

// Told after every entry read, taken or not: how many entries were taken so
// far and the name just read. Reading a large directory takes a while; this
// is where a caller shows that it is under way. False stops the reading.
using CandidateProgress = std::function<bool(std::int64_t taken, std::u16string_view name)>;
// Told while the entries taken are sorted: how many of how many are done.
// False stops the sort.
using CandidateSortProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

struct CandidateSteps {
  CandidateProgress reading;
  CandidateSortProgress sorting;
  // Set when either was stopped: the listing holds only the entries read
  // before, and of those only the ones sorted by then (in order).
  bool stopped = false;
};

// Lists directory (internal path) into out, sorted. Every entry is read once,
// however many patterns the list holds, and is listed once even when several
// patterns admit it. False when the directory cannot be read; error says why.
bool ListCandidates(std::u16string_view directory, const CandidateFilter& filter, std::vector<Candidate>& out,
                    host::Error* error = nullptr, CandidateSteps* steps = nullptr);

// The same listing for callers that keep the names only, each read straight
// into the string the caller keeps.
bool ListCandidateNames(std::u16string_view directory, const CandidateFilter& filter, std::vector<VrnStrW>& out,
                        host::Error* error = nullptr);
