// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Extension filters and the pattern lists they become.
//
// A filter is what the user picks in the filter box: "*" or a ";"-separated
// list of extensions ("htm;html"). The candidate list works on a pattern
// list built from it ("*.htm;*.html"); PatternSet decides which names one
// pattern list admits.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filter {

inline constexpr std::size_t kMaxFilterLength = 2048;

// The pattern list that admits every entry.
inline constexpr std::u16string_view kAllPatterns = u"*.*";

// The message and caption shown when a filter text is refused.
inline constexpr std::u16string_view kTooManyExtensions = u"Error applying filters: Too many extensions!";
inline constexpr std::u16string_view kChangeFilterCaption = u"Change Filter";

// "*" gives "*.*"; "htm;html" gives "*.htm;*.html" (a single trailing ";"
// is ignored, an empty item in between stays an item). Nothing when the
// text is empty or longer than kMaxFilterLength characters.
std::optional<std::u16string> BuildPatternList(std::u16string_view filterText);

}  // namespace filter

// One pattern list, parsed once and then asked for every directory entry.
class PatternSet {
public:
  // patternList: ";"-separated patterns such as "*.htm;*.html". In directory
  // mode every entry is admitted whatever the patterns say.
  PatternSet(std::u16string_view patternList, bool directoryMode);

  // True when no name is tested at all (directory mode, "*.*", or a pattern
  // whose extension part starts with "*" before any other is met).
  bool AdmitsAll() const { return admitsAll_; }

  // Whether the name passes the pattern test of at least one pattern.
  // Attributes, emptiness and the file/directory test are the caller's.
  bool Admits(std::u16string_view name) const;

private:
  struct Pattern {
    std::u16string whole;      // the full pattern, for the wildcard test
    std::u16string extension;  // text after the leading "*.", upper-cased
    bool hasStar = false;
    bool hasQuestion = false;
  };
  bool AdmitsByPattern(const Pattern& p, std::u16string_view name, std::size_t lastDot) const;

  std::vector<Pattern> patterns_;
  bool admitsAll_ = false;
};
