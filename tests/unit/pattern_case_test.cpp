// SPDX-License-Identifier: GPL-3.0-or-later
// Regular expressions, Match Case and letter case in the new-name
// computation: each is off by default and leaves every other result alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "rename/LetterCase.h"
#include "rename/NamePattern.h"
#include "rename/NewNameEngine.h"
#include "rename/RenameOptions.h"
#include "rename/RenameRun.h"

namespace {

using Scope = RenameScope;
using Range = RenameRange;

// The field order matters to the brace-initialized cases: from, to, scope, range, regex,
// matchCase, letterCase, mode.
struct Options {
  std::u16string from, to;
  Scope scope = Scope::NameOnly;
  Range range = Range::FirstMatchOnly;
  bool regex = false;
  bool matchCase = false;
  LetterCase letterCase = LetterCase::Unchanged;
  RenameMode mode = RenameMode::Common;
};

// Start number 1 with leading zeros, so a Sequential case, which here always has one name, is
// numbered "1".
RenameOptions Make(const Options& o) {
  RenameOptions r;
  r.mode = o.mode;
  r.fromText = o.from;
  r.toText = o.to;
  r.scope = o.scope;
  r.range = o.range;
  r.useRegex = o.regex;
  r.matchCase = o.matchCase;
  r.letterCase = o.letterCase;
  r.startNumber = 1;
  r.leadingZeros = true;
  return r;
}

// The new name of each name, or none, as a run computes them.
std::vector<std::optional<std::u16string>> Compute(const RenameOptions& options, const std::vector<std::u16string>& names,
                                               std::vector<NameFailure>* failures = nullptr) {
  // Same steps as a run: the insert text is built once, and a series is built only in Sequential
  // mode, sized by the number of names.
  const std::u16string insert = BuildInsertText(options);
  std::optional<SequenceNumbers> numbers;
  if (options.mode == RenameMode::Sequential)
    numbers = BuildSequenceNumbers(static_cast<std::int64_t>(names.size()), options);
  NewNameEngine engine;
  std::vector<std::optional<std::u16string>> out;
  for (const auto& name : names) {
    if (engine.ComputeNewName(name, options, options.toText.empty() ? nullptr : &insert, numbers ? &*numbers : nullptr) &&
        !engine.Result().empty())
      out.emplace_back(std::u16string(engine.Result()));
    else
      out.emplace_back(std::nullopt);
    // LastFailure is read after every name, including successful ones, so failures stays
    // index-aligned with names and None marks a name that computed.
    if (failures) failures->push_back(engine.LastFailure());
  }
  return out;
}

// Runs a single name through Compute and returns its new name, or none.
std::optional<std::u16string> One(const Options& o, const std::u16string& name) { return Compute(Make(o), {name})[0]; }

// Turns an optional name into text, so one EXPECT_EQ covers both presence and content.
std::string Show(const std::optional<std::u16string>& name) { return name ? ToUtf8(*name) : std::string("<none>"); }

struct Case {
  const char* what;
  Options options;
  std::u16string oldName;
  std::optional<std::u16string> newName;
};

// Each failure message carries the case's description and old name.
void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(Show(One(c.options, c.oldName)), Show(c.newName)) << c.what << " on " << ToUtf8(c.oldName);
}

TEST(PatternFind, FindsWithRangeAndScopeAsThePlainTextDoes) {
  // The same From taken as plain text and as a pattern gives the same names
  // for every range and scope; a pattern then does what plain text cannot.
  const std::vector<std::u16string> names = {u"banana.a", u"Banana.txt", u"java.txt", u"aaaa.a", u"x.y"};
  // Sweeps 3 scopes × 4 ranges × 2 case settings. The single letter "a" has no pattern syntax, so
  // the pattern and plain-text runs must agree on every name, including "Banana" with Match Case
  // on and off.
  for (Scope scope : {Scope::NameOnly, Scope::NameAndExtension, Scope::ExtensionOnly})
    for (Range range : {Range::FirstMatchOnly, Range::LastMatchOnly, Range::AllMatches, Range::AllExceptFirstAndLast})
      for (bool matchCase : {false, true}) {
        // Braced fields in order: from "a", to "x", scope, range, regex off, then matchCase.
        Options plain{u"a", u"x", scope, range, false, matchCase};
        Options pattern = plain;
        pattern.regex = true;
        const auto a = Compute(Make(plain), names);
        const auto b = Compute(Make(pattern), names);
        for (std::size_t i = 0; i < names.size(); ++i)
          EXPECT_EQ(Show(a[i]), Show(b[i])) << ToUtf8(names[i]) << " scope " << int(scope) << " range " << int(range)
                                            << " case " << matchCase;
      }

  // "java" has only two a's in its NameOnly part, so nothing lies between first and last. The ^
  // anchor binds to the start of the scope's part. x* matches empty at each of the four positions
  // in "abc", giving "-a-b-c-". A host-form colon still matches ":", but a group that copies it
  // writes the host form back.
  Check({
      {"first", {u"a", u"x", Scope::NameAndExtension, Range::FirstMatchOnly, true}, u"banana.a", u"bxnana.a"},
      {"last", {u"a", u"x", Scope::NameOnly, Range::LastMatchOnly, true}, u"banana.a", u"bananx.a"},
      {"all", {u"a", u"x", Scope::NameAndExtension, Range::AllMatches, true}, u"banana.a", u"bxnxnx.x"},
      {"inner", {u"a", u"x", Scope::NameOnly, Range::AllExceptFirstAndLast, true}, u"banana.txt", u"banxna.txt"},
      {"inner needs three", {u"a", u"x", Scope::NameOnly, Range::AllExceptFirstAndLast, true}, u"java.txt", std::nullopt},
      {"extension only", {u"^jpe?g$", u"jpg", Scope::ExtensionOnly, Range::FirstMatchOnly, true}, u"a.JPEG", u"a.jpg"},
      {"anchors see the scope's part", {u"^\\d+", u"", Scope::NameOnly, Range::AllMatches, true}, u"01 song.mp3",
       u" song.mp3"},
      {"no match", {u"\\d", u"x", Scope::NameOnly, Range::AllMatches, true}, u"abc.txt", std::nullopt},
      {"empty matches move on", {u"x*", u"-", Scope::NameAndExtension, Range::AllMatches, true}, u"abc", u"-a-b-c-"},
      {"class", {u"[aeiou]", u"", Scope::NameOnly, Range::AllMatches, true}, u"education.txt", u"dctn.txt"},
      {"match case on", {u"IMG", u"pic", Scope::NameOnly, Range::AllMatches, false, true}, u"img IMG.jpg", u"img pic.jpg"},
      {"match case off", {u"IMG", u"pic", Scope::NameOnly, Range::AllMatches, false, false}, u"img IMG.jpg",
       u"pic pic.jpg"},
      {"pattern, case on", {u"i.g", u"pic", Scope::NameOnly, Range::AllMatches, true, true}, u"img IMG.jpg",
       u"pic IMG.jpg"},
      {"pattern, case off (Unicode)", {u"straße", u"road", Scope::NameOnly, Range::AllMatches, true}, u"STRAẞE.txt",
       u"road.txt"},
      {"host form of a reserved character", {u"(\\d+):(\\d+)", u"$1h$2", Scope::NameOnly, Range::AllMatches, true},
       u"12\uF03A30.txt", u"12h30.txt"},
      {"reserved character copied by a group stays the host's", {u"^(\\d+)(.)", u"$2$1", Scope::NameOnly,
                                                                 Range::FirstMatchOnly, true},
       u"12\uF03A.txt", u"\uF03A12.txt"},
  });
}

TEST(PatternFind, ReplacementsReferToGroupsAndForceCase) {
  // In the Sequential case, $1 expands to "7", and the sequence number 1 is added after the
  // expanded "pic7_", giving "pic7_1".
  Check({
      {"dates reordered", {u"(\\d{2})-(\\d{2})-(\\d{4})", u"$3-$2-$1", Scope::NameOnly, Range::AllMatches, true},
       u"report 24-12-2025.pdf", u"report 2025-12-24.pdf"},
      {"named group", {u"IMG_(?<n>\\d+)", u"photo ${n}", Scope::NameOnly, Range::FirstMatchOnly, true}, u"IMG_0042.jpg",
       u"photo 0042.jpg"},
      {"whole match", {u"\\d+", u"[$0]", Scope::NameOnly, Range::AllMatches, true}, u"a1b22.txt", u"a[1]b[22].txt"},
      {"unset group is empty", {u"(x)?(a)", u"[$1$2]", Scope::NameOnly, Range::FirstMatchOnly, true}, u"ba.txt",
       u"b[a].txt"},
      {"upper to the end", {u"^(\\w+) (\\w+)", u"\\U$1\\E $2", Scope::NameOnly, Range::FirstMatchOnly, true},
       u"hello world.txt", u"HELLO world.txt"},
      {"lower", {u"(.*)", u"\\L$1", Scope::NameOnly, Range::FirstMatchOnly, true}, u"LOUD NAME.TXT", u"loud name.TXT"},
      {"first letter up", {u"(\\w+)", u"\\u$1", Scope::NameOnly, Range::AllMatches, true}, u"one two.txt",
       u"One Two.txt"},
      {"first letter down", {u"^(\\w+)", u"\\l$1", Scope::NameOnly, Range::FirstMatchOnly, true}, u"ABC.txt",
       u"aBC.txt"},
      {"camelCase to words", {u"(?<=\\p{Ll})(\\p{Lu})", u" \\l$1", Scope::NameOnly, Range::AllMatches, true},
       u"myHolidayPhotos.jpg", u"my holiday photos.jpg"},
      {"sequential numbers follow the expansion",
       {u"IMG_(\\d+)", u"pic$1_", Scope::NameOnly, Range::FirstMatchOnly, true, false, LetterCase::Unchanged,
        RenameMode::Sequential},
       u"IMG_7.jpg", u"pic7_1.jpg"},
  });
}

// A "." or an empty match advances over a whole surrogate pair. A lone surrogate is never taken as
// a digit and is kept as it is, and uppercasing leaves it unchanged next to a pair.
TEST(PatternFind, SurrogatePairsAndUndecodableBytesStayWhole) {
  // A character outside the BMP, so it is two UTF-16 units.
  const std::u16string smile = u"\U0001F600";
  Check({
      {"dot takes a whole pair", {u"^.", u"_", Scope::NameOnly, Range::FirstMatchOnly, true}, smile + u"x.txt",
       u"_x.txt"},
      {"empty matches step over pairs", {u"x*", u"-", Scope::NameOnly, Range::AllMatches, true}, smile + smile + u".t",
       u"-" + smile + u"-" + smile + u"-.t"},
      {"a lone surrogate never matches, the rest does", {u"\\d+", u"#", Scope::NameOnly, Range::AllMatches, true},
       u"a\xDCFF" u"12\xDC80.txt", u"a\xDCFF#\xDC80.txt"},
      {"upper case keeps a lone surrogate", {u"", u"", Scope::NameOnly, Range::FirstMatchOnly, false, false,
                                             LetterCase::Upper},
       u"ab\xDCFF" + smile + u".txt", u"AB\xDCFF" + smile + u".txt"},
  });
}

TEST(LetterCaseMapping, FullUnicodeMappingAndWordBoundaries) {
  struct Row {
    LetterCase letterCase;
    std::u16string in, out;
  };
  const std::vector<Row> rows = {
      {LetterCase::Upper, u"straße", u"STRASSE"},
      {LetterCase::Upper, u"ﬁle", u"FILE"},  // ligature fi
      {LetterCase::Lower, u"ΟΔΟΣ ΚΑΛΟΣ", u"οδος καλος"},  // final sigma at each word's end
      {LetterCase::Upper, u"οδός", u"ΟΔΌΣ"},
      {LetterCase::Title, u"ǆemal ǉubljana", u"ǅemal ǈubljana"},  // title-case digraphs
      {LetterCase::Title, u"o'neil", u"O'neil"},  // the apostrophe does not start a word
      {LetterCase::Title, u"the QUICK brown-fox", u"The Quick Brown-Fox"},
      {LetterCase::Sentence, u"THE QUICK FOX. AND MORE", u"The quick fox. And more"},
      // A small letter after a full stop goes on the sentence (ICU's sentence rules).
      {LetterCase::Sentence, u"v2. final DRAFT", u"V2. final draft"},
      // Turkish letters under the root locale: no dotless i is made of I.
      {LetterCase::Lower, u"İSTANBUL IŞIK", u"i\u0307stanbul işik"},
      {LetterCase::Upper, u"ıi", u"II"},
      {LetterCase::Lower, u"ПРИВЕТ Мир", u"привет мир"},
      {LetterCase::Title, u"привет мир", u"Привет Мир"},
      {LetterCase::Upper, u"abc\U0001D41A", u"ABC\U0001D41A"},  // a mathematical letter has no case
      {LetterCase::Unchanged, u"MiXeD", u"MiXeD"},
      // Plain ASCII takes a short way; it must agree with the long one.
      {LetterCase::Lower, u"MiXeD 09_AZaz@[`{", u"mixed 09_azaz@[`{"},
      {LetterCase::Upper, u"MiXeD 09_AZaz@[`{", u"MIXED 09_AZAZ@[`{"},
  };
  // One caser is reused for every row, and Apply edits the text in place. Full mappings may change
  // the length: "straße" (6 units) becomes "STRASSE" (7).
  LetterCaser caser;
  for (const Row& r : rows) {
    std::u16string text = r.in;
    // Every row must report success, so a later mismatch is about the text and not a failed Apply.
    ASSERT_TRUE(caser.Apply(r.letterCase, text));
    EXPECT_EQ(ToUtf8(text), ToUtf8(r.out)) << ToUtf8(r.in) << " case " << int(r.letterCase);
  }
}

// Letter case is applied last, to the scope's part only, after the mode has built the name. A
// failed match stays unrenamed, and a name already in the wanted case is not offered.
TEST(LetterCaseMapping, AppliesToTheScopesPartAfterTheModesEdit) {
  Check({
      {"name only", {u"", u"", Scope::NameOnly, Range::FirstMatchOnly, false, false, LetterCase::Upper}, u"photo.jpg",
       u"PHOTO.jpg"},
      {"extension only", {u"", u"", Scope::ExtensionOnly, Range::FirstMatchOnly, false, false, LetterCase::Lower},
       u"PHOTO.JPG", u"PHOTO.jpg"},
      {"whole name", {u"", u"", Scope::NameAndExtension, Range::FirstMatchOnly, false, false, LetterCase::Title},
       u"my photo.JPG", u"My Photo.jpg"},
      {"sentence case", {u"", u"", Scope::NameOnly, Range::FirstMatchOnly, false, false, LetterCase::Sentence},
       u"ALL CAPS NAME.MP3", u"All caps name.MP3"},
      {"after the replacement", {u"_", u" ", Scope::NameOnly, Range::AllMatches, false, false, LetterCase::Title},
       u"my_summer_trip.mov", u"My Summer Trip.mov"},
      {"after a pattern", {u"(\\d+)", u"no $1", Scope::NameOnly, Range::AllMatches, true, false, LetterCase::Upper},
       u"track 7.ogg", u"TRACK NO 7.ogg"},
      {"no match: not renamed", {u"zz", u"y", Scope::NameOnly, Range::AllMatches, false, false, LetterCase::Upper},
       u"abc.txt", std::nullopt},
      {"already upper: not offered", {u"", u"", Scope::NameOnly, Range::FirstMatchOnly, false, false,
                                      LetterCase::Upper},
       u"DONE.txt", std::nullopt},
      {"conditional, then case",
       {u"", u"x_", Scope::NameOnly, Range::FirstMatchOnly, false, false, LetterCase::Upper, RenameMode::Conditional1},
       u"abc.txt", u"X_ABC.txt"},
      {"sequential, then case",
       {u"", u"pic", Scope::NameOnly, Range::FirstMatchOnly, false, false, LetterCase::Upper, RenameMode::Sequential},
       u"abc.txt", u"PIC1.txt"},
      {"case-only From and To with Match Case", {u"img", u"IMG", Scope::NameOnly, Range::AllMatches, false, true},
       u"img_img.jpg", u"IMG_IMG.jpg"},
  });
}

TEST(PatternFind, ARunawayPatternStopsOnItsNameAndTheOthersAreComputed) {
  // Nested quantifiers on a long run of a's that fails at its end backtrack
  // exponentially; the limit stops that one name.
  const std::u16string runaway = std::u16string(40, u'a') + u"!.txt";
  // Three names share one pattern. The runaway one stops at the limit and gets no name, while the
  // names before and after it are still computed normally.
  std::vector<NameFailure> failures;
  const auto out =
      Compute(Make({u"^(a+)+$", u"x", Scope::NameOnly, Range::AllMatches, true}), {u"aaa.txt", runaway, u"a.txt"}, &failures);
  // "aaa" is a run of a's, so ^(a+)+$ matches the whole name part and it becomes "x".
  EXPECT_EQ(Show(out[0]), "x.txt");
  EXPECT_EQ(Show(out[1]), "<none>");
  EXPECT_EQ(failures[1], NameFailure::PatternLimit);
  EXPECT_EQ(Show(out[2]), "x.txt");
  EXPECT_EQ(failures[2], NameFailure::None);
}

// Escapes in To are expanded first, and the character they yield is checked. Two reserved name
// characters give RefusedChar, a newline and a direction-change mark give ControlChar, and $9 with
// no such group gives Replacement.
TEST(PatternFind, ResultsHoldingRefusedCharactersAreTold) {
  std::vector<NameFailure> failures;
  Compute(Make({u"a", u"\\x{2F}", Scope::NameOnly, Range::AllMatches, true}), {u"a.txt"}, &failures);
  EXPECT_EQ(failures[0], NameFailure::RefusedChar);
  // Cleared between runs, so index 0 always belongs to the latest single-name run.
  failures.clear();
  Compute(Make({u"a", u"\\x{3A}", Scope::NameOnly, Range::AllMatches, true}), {u"a.txt"}, &failures);
  EXPECT_EQ(failures[0], NameFailure::RefusedChar);
  failures.clear();
  Compute(Make({u"a", u"\\n", Scope::NameOnly, Range::AllMatches, true}), {u"a.txt"}, &failures);
  EXPECT_EQ(failures[0], NameFailure::ControlChar);
  failures.clear();
  // A direction change would let a name pose as another.
  Compute(Make({u"a", u"\\x{202E}", Scope::NameOnly, Range::AllMatches, true}), {u"a.txt"}, &failures);
  EXPECT_EQ(failures[0], NameFailure::ControlChar);
  failures.clear();
  Compute(Make({u"a", u"$9", Scope::NameOnly, Range::AllMatches, true}), {u"a.txt"}, &failures);
  EXPECT_EQ(failures[0], NameFailure::Replacement);
}

// DescribeError names the fault, gives its position and repeats the pattern with a marker at that
// place. Positions count characters, so the emoji plus "(" puts the missing parenthesis at 2, not
// 3.
TEST(PatternCompile, RefusalNamesTheFaultAndMarksItsPlace) {
  struct Row {
    std::u16string pattern;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {u"(IMG_(\\d+)", "Missing closing parenthesis at position 10: `(IMG_(\\d+)\u25C0`"},
      {u"a{3,1}", "Numbers out of order in {} quantifier at position 5: `a{3,1\u25C0}`"},
      {u"[z-a]", "Range out of order in character class at position 3: `[z-\u25C0a]`"},
      {u"\U0001F600(", "Missing closing parenthesis at position 2: `\U0001F600(\u25C0`"},
  };
  for (const Row& r : rows) {
    NamePattern::CompileError error;
    // An invalid pattern compiles to null and fills in error for DescribeError.
    EXPECT_EQ(NamePattern::Compile(r.pattern, false, &error), nullptr) << ToUtf8(r.pattern);
    EXPECT_EQ(ToUtf8(NamePattern::DescribeError(r.pattern, error)), r.expected);
  }
  NamePattern::CompileError error;
  // A valid pattern with a named group compiles to a non-null result when the second argument is
  // true.
  EXPECT_NE(NamePattern::Compile(u"(?<year>\\d{4})", true, &error), nullptr);
}

TEST(PatternCompile, TheToCheckSkipsTheSyntaxOfAReplacementOnly) {
  // What a regular expression's To text writes as it stands is checked as a
  // typed To text is; its escapes and ${...} are syntax.
  const struct {
    // The rows check what HasRefusedNameChar sees.
    std::u16string to;
    std::u16string literals;
    bool refused;
  } rows[] = {
      {u"\\U$1\\E-x", u"$1-x", false},
      {u"${1:+0:00}", u"", false},
      {u"${name}_${2:+a:${1}}", u"_", false},
      {u"$1:$2", u"$1:$2", true},
      {u"a\\", u"a", false},  // the lone backslash is PCRE2's to refuse
      {u"x|y", u"x|y", true},
  };
  // Only the literal text is checked. \U and \E and every ${...} drop out while $1 stays, so a
  // colon inside ${...} passes, but a colon between $1 and $2, or a "|", is refused.
  for (const auto& r : rows) {
    EXPECT_EQ(ToUtf8(renamerun::ReplacementLiterals(r.to)), ToUtf8(r.literals)) << ToUtf8(r.to);
    EXPECT_EQ(renamerun::HasRefusedNameChar(renamerun::ReplacementLiterals(r.to)), r.refused) << ToUtf8(r.to);
  }
}

TEST(RenameOptions, NewOptionsAreOffByDefaultAndComeFromTheControls) {
  RenameControlValues v;
  // A default RenameControlValues turns regex, Match Case and letter case off.
  RenameOptions o = SnapshotRenameOptions(v);
  EXPECT_FALSE(o.useRegex);
  EXPECT_FALSE(o.matchCase);
  EXPECT_EQ(o.letterCase, LetterCase::Unchanged);
  v.useRegex = true;
  v.matchCase = true;
  // Position 4 of the letter-case list maps to Sentence. Positions outside the list fall back to
  // Unchanged, as the loop below checks.
  v.letterCasePosition = 4;
  o = SnapshotRenameOptions(v);
  EXPECT_TRUE(o.useRegex);
  EXPECT_TRUE(o.matchCase);
  EXPECT_EQ(o.letterCase, LetterCase::Sentence);
  for (int wrong : {-1, 5, 99}) EXPECT_EQ(LetterCaseFromPosition(wrong), LetterCase::Unchanged);
}

}  // namespace
