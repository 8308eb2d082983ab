// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/TextState.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Each unit is written as two bytes, low byte first, followed by CR LF, also as UTF-16LE.
void PutLine(std::string& out, std::u16string_view line) {
  for (char16_t c : line) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  // The length is passed explicitly because the literal holds zero bytes, and without it the
  // append would stop at the first one.
  out.append("\r\0\n\0", 4);
  // An empty item is one more line end, as the string lists write it.
  if (line.empty()) out.append("\r\0\n\0", 4);
}

void PutList(std::string& out, const std::vector<std::u16string>& list) {
  for (const auto& line : list) PutLine(out, line);
}

// A line holding only "|" closes a group; the decoder counts these lines to know which field it is
// reading.
void PutGroupEnd(std::string& out) { PutLine(out, u"|"); }

// Bytes are paired little-endian, so an odd trailing byte is dropped. Lines are split at LF; empty
// lines inside the text are kept as empty items.
std::vector<std::u16string> SplitLines(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  // A leading byte-order mark is not part of the first line.
  if (!text.empty() && text.front() == u'\xFEFF') text.erase(0, 1);
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    // Removing the CR accepts both CR LF and bare LF line ends.
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    // After a final LF the start reaches the text's size, so a text ending in a line end yields no
    // empty last line.
    start = end + 1;
  }
  return lines;
}

// A directory history: lines oldest first, each inserted at the front
// unless the list holds it already, and only the newest `limit` kept. The
// same list as inserting one by one, without the quadratic search.
void AddFront(std::vector<std::u16string>& list, std::u16string line) {
  // Lines are only collected here, in file order, with empty lines skipped; duplicates and order
  // are settled by FinishFrontList once the whole group is read.
  if (!line.empty()) list.push_back(std::move(line));
}

void FinishFrontList(std::vector<std::u16string>& list, std::size_t limit) {
  // The views point into the list's strings, so every flag is computed before any string is moved
  // out.
  std::unordered_set<std::u16string_view> seen;
  std::vector<bool> first(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) first[i] = seen.insert(list[i]).second;
  std::vector<std::u16string> firsts;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (first[i]) firsts.push_back(std::move(list[i]));
  std::reverse(firsts.begin(), firsts.end());
  // Lines A, B, A, C keep their first occurrences A, B, C, reverse to C, B, A, and with a limit of
  // 2 become C, B.
  if (firsts.size() > limit) firsts.resize(limit);
  list = std::move(firsts);
}

// Lines are kept in file order until the limit is reached; every later line is dropped.
void AddBack(std::vector<std::u16string>& list, std::u16string line, std::size_t limit = SIZE_MAX) {
  if (!line.empty() && list.size() < limit) list.push_back(std::move(line));
}

}  // namespace

std::string EncodeTextState(const TextState& s) {
  std::string out;
  std::u16string dir = s.directory;
  // A trailing backslash is removed. An empty directory writes no line, so group 1 is only its
  // separator.
  if (!dir.empty() && dir.back() == u'\\') dir.pop_back();
  if (!dir.empty()) PutLine(out, dir);
  PutGroupEnd(out);
  PutList(out, s.fromHistory);
  PutGroupEnd(out);
  PutList(out, s.toHistory);
  PutGroupEnd(out);
  // An empty text still writes its line ends, so the group is never just its separator.
  PutLine(out, s.fromText);
  PutGroupEnd(out);
  PutLine(out, s.toText);
  PutGroupEnd(out);
  PutLine(out, s.extraLine);
  PutGroupEnd(out);
  // The histories are written oldest first. Decoding collects them in that order and
  // FinishFrontList reverses them, so a round trip gives back the newest-first order.
  for (auto it = s.backwardHistory.rbegin(); it != s.backwardHistory.rend(); ++it) PutLine(out, *it);
  PutGroupEnd(out);
  for (auto it = s.forwardHistory.rbegin(); it != s.forwardHistory.rend(); ++it) PutLine(out, *it);
  PutGroupEnd(out);
  PutList(out, s.generalInterposers);
  PutGroupEnd(out);
  PutList(out, s.sequentialInterposers);
  PutGroupEnd(out);
  PutList(out, s.filters);
  PutGroupEnd(out);
  return out;
}

TextState DecodeTextState(std::string_view bytes, const TextStateLimits& limits) {
  TextState s;
  // Groups are numbered from 1, and each "|" line moves to the next one. Once the count passes
  // kTextStateGroups, the rest of the data is ignored.
  int group = 1;
  bool firstLine = true;
  for (std::u16string& line : SplitLines(bytes)) {
    const bool first = firstLine;
    firstLine = false;
    if (line == u"|") {
      if (++group > kTextStateGroups) break;
      continue;
    }
    switch (group) {
      case 1:
        // Only the very first line of the data can be the directory; data that starts with "|"
        // leaves it empty.
        if (first) s.directory = std::move(line);
        break;
      case 2: AddBack(s.fromHistory, std::move(line), limits.comboHistory); break;
      case 3: AddBack(s.toHistory, std::move(line), limits.comboHistory); break;
      // In the single-text groups, each line replaces the one before, so the group's last line
      // decides the value.
      case 4: s.fromText = std::move(line); break;
      case 5: s.toText = std::move(line); break;
      case 6: s.extraLine = std::move(line); break;
      case 7: AddFront(s.backwardHistory, std::move(line)); break;
      case 8: AddFront(s.forwardHistory, std::move(line)); break;
      case 9: AddBack(s.generalInterposers, std::move(line), limits.comboHistory); break;
      case 10: AddBack(s.sequentialInterposers, std::move(line), limits.comboHistory); break;
      case 11: AddBack(s.filters, std::move(line), limits.filters); break;
      default: break;
    }
  }
  // This runs after every line is read, because removing duplicates and reversing need the whole
  // group.
  FinishFrontList(s.backwardHistory, limits.directoryHistory);
  FinishFrontList(s.forwardHistory, limits.directoryHistory);
  return s;
}

