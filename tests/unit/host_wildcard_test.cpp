// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "host/Wildcard.h"

namespace {

struct WildcardCase {
  std::u16string pattern, name;
  bool match;
};

TEST(HostWildcard, MatchesAsTheWindowsSearchDoes) {
  const WildcardCase cases[] = {
      // "*.*" is every name, with or without a dot.
      {u"*.*", u"README", true},
      {u"*.*", u"a.txt", true},
      {u"*.*", u".bashrc", true},
      {u"*", u"a.b.c", true},
      // "*." is names without an extension.
      {u"*.", u"README", true},
      {u"*.", u"a.txt", false},
      // Extensions: whole extension, case-insensitive, no 8.3 aliases here.
      {u"*.htm", u"x.htm", true},
      {u"*.htm", u"x.html", false},
      {u"*.HTM", u"index.htm", true},
      {u"*.htm", u"a.b.htm", true},
      {u"*.htm", u"x.htm.bak", false},
      {u"*.txt", u".txt", true},
      {u"*.jpg", u"photo.JPG", true},
      {u"*.jpg", u"photojpg", false},
      // "?" is one character; a run of them also takes fewer before a dot or the end.
      {u"?.txt", u"a.txt", true},
      {u"?.txt", u"ab.txt", false},
      {u"a??.txt", u"a.txt", true},
      {u"a??.txt", u"abc.txt", true},
      {u"a??.txt", u"abcd.txt", false},
      {u"a?c", u"abc", true},
      {u"a?c", u"a.c", false},
      {u"file?", u"file", true},
      {u"*.t?t", u"a.txt", true},
      {u"*.t?t", u"a.tt", false},  // a "?" shrinks only before a dot or the end
      // "[" and "]" are ordinary characters, not a set.
      {u"[a].txt", u"[a].txt", true},
      {u"[a].txt", u"a.txt", false},
      {u"*[1]*", u"photo [1].jpg", true},
      {u"[ab]*", u"a.txt", false},
      // Literal names, and the end of the name for a trailing dot.
      {u"abc", u"ABC", true},
      {u"abc", u"abcd", false},
      {u"abc.", u"abc", true},
      {u"a*b", u"a.x.b", true},
      {u"a*b", u"a.x.c", false},
      // Case folding beyond ASCII.
      {u"*.\u00C9T\u00C9", u"x.\u00E9t\u00E9", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::WildcardMatch(c.pattern, c.name), c.match)
        << "pattern \"" << std::string(c.pattern.begin(), c.pattern.end()) << "\" name \""
        << std::string(c.name.begin(), c.name.end()) << "\"";
  }
}

TEST(HostWildcard, RecognisesMatchAllPatternsAndWildcards) {
  EXPECT_TRUE(host::PatternMatchesAll(u"*"));
  EXPECT_TRUE(host::PatternMatchesAll(u"*.*"));
  EXPECT_FALSE(host::PatternMatchesAll(u"*.txt"));
  EXPECT_FALSE(host::PatternMatchesAll(u""));
  EXPECT_TRUE(host::HasWildcard(u"a?"));
  EXPECT_FALSE(host::HasWildcard(u"[a].txt"));
}

}  // namespace
