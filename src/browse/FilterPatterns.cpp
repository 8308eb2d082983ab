// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/FilterPatterns.h"

#include "foundation/SimpleCase.h"

namespace filter {

// Splits the text at each ";" and writes every item behind "*.", joined again by ";". A lone ";"
// leaves one empty item and gives "*.".
std::optional<std::u16string> BuildPatternList(std::u16string_view filterText) {
  if (filterText.empty() || filterText.size() > kMaxFilterLength) return std::nullopt;
  if (filterText == u"*") return std::u16string(kAllPatterns);
  std::u16string_view items = filterText;
  // Only one trailing ";" is dropped, so "a;;" becomes "a;" and yields "*.a;*.".
  if (items.back() == u';') items.remove_suffix(1);
  std::u16string patterns;
  patterns.reserve(items.size() * 2 + 4);
  std::size_t start = 0;
  while (true) {
    std::size_t end = items.find(u';', start);
    if (start > 0) patterns += u';';
    patterns += u"*.";
    // When no further ";" is found, the npos length takes the rest of the text, which is the last
    // item, and the loop ends after it.
    patterns += items.substr(start, end == std::u16string_view::npos ? end : end - start);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return patterns;
}

}  // namespace filter

namespace {

// Only a is upper-cased here, so upperB must already be upper-cased, as Pattern::extension is.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view upperB) {
  if (a.size() != upperB.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (SimpleUpper(a[i]) != upperB[i]) return false;
  return true;
}

// The directory search's wildcard rules: "*" any run of characters, "?"
// exactly one, letters compared without case. Greedy with one backtrack
// point, so it stays linear in practice.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  // starP is the last "*" seen and starN the name position it started from. On a mismatch the star
  // takes one more character and matching resumes after it. Example: for "*.htm" against "a.htm",
  // "." misses "a", the star absorbs "a", and the rest matches.
  std::size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || SimpleUpper(pattern[p]) == SimpleUpper(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // Reached after any trailing stars are skipped: the pattern must be used up.
  return p == pattern.size();
}

}  // namespace

PatternSet::PatternSet(std::u16string_view patternList, bool directoryMode) {
  if (directoryMode || patternList == filter::kAllPatterns) {
    admitsAll_ = true;
    return;
  }
  std::size_t start = 0;
  // Testing start <= size lets through an empty item after a final ";"; its empty extension later
  // admits nothing.
  while (start <= patternList.size()) {
    std::size_t end = patternList.find(u';', start);
    std::u16string_view text = patternList.substr(start, end == std::u16string_view::npos ? end : end - start);
    Pattern p;
    p.whole.assign(text);
    // Drops the first two characters, the "*." that BuildPatternList puts before each item, so
    // "*.htm" keeps "htm".
    std::u16string_view ext = text.size() >= 2 ? text.substr(2) : std::u16string_view{};
    // A pattern whose extension part starts with "*" takes everything and
    // ends the list: later patterns could only add what is already there.
    if (!ext.empty() && ext.front() == u'*') {
      admitsAll_ = true;
      // admitsAll_ answers before any pattern is looked at, so the parsed ones are dropped.
      patterns_.clear();
      return;
    }
    for (char16_t c : ext) {
      p.extension += SimpleUpper(c);
      if (c == u'*') p.hasStar = true;
      if (c == u'?') p.hasQuestion = true;
    }
    patterns_.push_back(std::move(p));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
}

bool PatternSet::AdmitsByPattern(const Pattern& p, std::u16string_view name, std::size_t lastDot) const {
  // An empty item names no extension, so its pattern admits nothing.
  if (p.extension.empty()) return false;
  // A star gives no fixed extension length, so the whole name goes to the wildcard test.
  if (p.hasStar) return WildcardMatch(p.whole, name);
  std::u16string_view ext = name.substr(lastDot + 1);
  // Without a star, the name's text after its last dot must be as long as the extension. For
  // example "*.ht?" against "a.htm" passes here with 3 and 3, then takes the wildcard test.
  if (ext.size() != p.extension.size()) return false;
  if (p.hasQuestion) return WildcardMatch(p.whole, name);
  return EqualIgnoringCase(ext, p.extension);
}

bool PatternSet::Admits(std::u16string_view name) const {
  if (admitsAll_) return true;
  std::size_t lastDot = name.rfind(u'.');
  // Unless all names are admitted, a name with no dot never passes any pattern.
  if (lastDot == std::u16string_view::npos) return false;
  for (const Pattern& p : patterns_)
    if (AdmitsByPattern(p, name, lastDot)) return true;
  return false;
}
