// SPDX-License-Identifier: GPL-3.0-or-later
// New-name computation and the rename options it works on.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/SimpleCase.h"
#include "rename/NewNameEngine.h"
#include "rename/RenameOptions.h"

namespace {

using Mode = RenameMode;
using Scope = RenameScope;
using Range = RenameRange;
using Place = ConditionalPlace;

// One old name and the new name it should get (none: not renamed).
struct NameCase {
  // The old name handed to the engine; it may be empty, and the table expects an empty old name
  // never to be renamed.
  std::u16string oldName;
  // An empty optional means no rename is expected, either because the engine returns false or
  // because its result is empty. RunNames treats both the same way.
  std::optional<std::u16string> newName;
};

// Runs the computation over names the way a rename run does: the insert text
// only when To is not empty, the numbers only in Sequential mode and sized by
// the number of names.
std::vector<std::optional<std::u16string>> RunNames(const RenameOptions& options,
                                                    const std::vector<std::u16string>& names) {
  // The insert text is built once and shared by every name in the run. It is passed only when To
  // is non-empty, so with an empty To the engine gets a null pointer and matched text is removed
  // instead of replaced.
  const std::u16string insert = BuildInsertText(options);
  std::optional<SequenceNumbers> numbers;
  // The series is sized by the number of names. For example, 12 names with leading zeros gives
  // width 2, so the numbers run from "01" to "12". In other modes numbers stays empty. It also
  // stays empty when BuildSequenceNumbers gives no value for a count of zero or less, and a null
  // numbers pointer makes Sequential mode fail.
  if (options.mode == Mode::Sequential) numbers = BuildSequenceNumbers(static_cast<std::int64_t>(names.size()), options);
  // One engine serves the whole run, so names must be fed in list order. The shared series moves
  // on only for names that get a number: with From "a" and To "x", a1→x11, b gets no name, and
  // a2→x22.
  NewNameEngine engine;
  std::vector<std::optional<std::u16string>> out;
  for (const auto& name : names) {
    const bool ok = engine.ComputeNewName(name, options, options.toText.empty() ? nullptr : &insert,
                                          numbers ? &*numbers : nullptr);
    // A false return and an empty result both count as not renamed. Result is copied out because
    // the next ComputeNewName call replaces it, or clears it on failure.
    if (ok && !engine.Result().empty())
      out.emplace_back(std::u16string(engine.Result()));
    else
      out.emplace_back(std::nullopt);
  }
  return out;
}

// Builds Common-mode options. Every field not set here keeps the RenameOptions default, so
// interposers stay as defaulted unless a case changes them through With.
RenameOptions Common(std::u16string from, std::u16string to, Scope scope, Range range) {
  RenameOptions o;
  o.mode = Mode::Common;
  o.fromText = std::move(from);
  o.toText = std::move(to);
  o.scope = scope;
  o.range = range;
  return o;
}

// Scope is fixed to NameOnly and the series starts at 1 and steps by 1, so the first name gets 1.
// numberFirst puts the number before To ("No + Str"), and leadingZeros pads the number to the
// width of the series.
RenameOptions Sequential(std::u16string from, std::u16string to, bool numberFirst, bool leadingZeros) {
  RenameOptions o;
  o.mode = Mode::Sequential;
  o.fromText = std::move(from);
  o.toText = std::move(to);
  o.scope = Scope::NameOnly;
  o.startNumber = 1;
  o.increment = 1;
  o.numberFirst = numberFirst;
  o.leadingZeros = leadingZeros;
  return o;
}

// The index is 1-based and count is the number of characters removed from the chosen place before
// To goes in. For example, FromIndex 3 with count 2 and "_" turns "abcdef" into "ab_ef". Scope
// defaults to NameOnly, so the extension is kept.
RenameOptions Conditional(Place place, std::int32_t index, std::int32_t count, std::u16string to,
                          Scope scope = Scope::NameOnly) {
  RenameOptions o;
  o.mode = Mode::Conditional1;
  o.toText = std::move(to);
  o.scope = scope;
  o.conditionalPlace = place;
  o.fromIndex = index;
  o.charCount = count;
  return o;
}

// Takes the options by value, lets the callable edit that copy and returns it. This lets a table
// row adjust a helper's result inside a braced initializer.
template <typename F>
RenameOptions With(RenameOptions o, F&& change) {
  change(o);
  return o;
}

// Widens each byte into one UTF-16 unit, so the text stays the same only when the input is ASCII,
// as every caller's input is.
std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Twelve candidates photo1.jpg .. photo12.jpg and the new names make(i) gives.
std::vector<NameCase> Twelve(const std::function<std::string(int)>& make) {
  // Twelve names push the series to two digits, so with leading zeros 1..9 become "01".."09" and
  // 10..12 stay as they are.
  std::vector<NameCase> cases;
  // make(i) builds the expected name for photo<i>.jpg. A NameCase can be filled from it because
  // every expected name is present.
  for (int i = 1; i <= 12; ++i) cases.push_back({U16("photo" + std::to_string(i) + ".jpg"), U16(make(i))});
  return cases;
}

// Pads to the two digits that a 12-name series uses: 7 becomes "07", and 12 stays "12".
std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// One table row: a label shown in traces, the options for one run, and the names fed through that
// run in order.
struct RunCase {
  const char* label;
  RenameOptions options;
  std::vector<NameCase> names;
};

const std::vector<RunCase>& RunCases() {
  // Built on the first call and reused afterwards. Each row runs with its own RunNames call, so no
  // sequence or engine state carries over between rows.
  static const std::vector<RunCase> cases = {
      {"common all matches, whole name", Common(u"a", u"x", Scope::NameAndExtension, Range::AllMatches),
       {{u"banana.a", u"bxnxnx.x"}}},
      {"common all matches, name only", Common(u"a", u"x", Scope::NameOnly, Range::AllMatches),
       {{u"banana.a", u"bxnxnx.a"}}},
      {"common first match", Common(u"a", u"x", Scope::NameOnly, Range::FirstMatchOnly), {{u"banana.a", u"bxnana.a"}}},
      {"common last match", Common(u"a", u"x", Scope::NameOnly, Range::LastMatchOnly), {{u"banana.a", u"bananx.a"}}},
      {"all except first and last", Common(u"a", u"x", Scope::NameOnly, Range::AllExceptFirstAndLast),
       {{u"banana.txt", u"banxna.txt"}, {u"java.txt", std::nullopt}}},
      {"matching ignores case, To keeps its own",
       Common(u"ABC", u"Def", Scope::NameAndExtension, Range::AllMatches), {{u"xabcx", u"xDefx"}}},
      {"matching folds letters beyond ASCII", Common(u"\u00c9T\u00c9", u"summer", Scope::NameOnly, Range::AllMatches),
       {{u"l'\u00e9t\u00e9.txt", u"l'summer.txt"}}},
      {"matches never overlap", Common(u"aa", u"b", Scope::NameAndExtension, Range::AllMatches),
       {{u"aaa", u"ba"}, {u"aaaa", u"bb"}}},
      {"no match, not renamed", Common(u"zz", u"b", Scope::NameAndExtension, Range::AllMatches),
       {{u"banana.txt", std::nullopt}}},
      {"To empty deletes the matches", Common(u"-", u"", Scope::NameOnly, Range::AllMatches),
       {{u"a-b-c.txt", u"abc.txt"}}},
      {"sequential str + no, leading zeros", Sequential(u"", u"pic", false, true),
       Twelve([](int i) { return "pic" + Two(i) + ".jpg"; })},
      {"sequential no + str, leading zeros", Sequential(u"", u"pic", true, true),
       Twelve([](int i) { return Two(i) + "pic.jpg"; })},
      {"sequential without leading zeros", Sequential(u"", u"pic", false, false),
       Twelve([](int i) { return "pic" + std::to_string(i) + ".jpg"; })},
      {"sequential always custom digits forces leading zeros",
       SnapshotRenameOptions(RenameControlValues{.modePage = 1,
                                                 .toText = u"pic",
                                                 .startNumber = 1,
                                                 .increment = 1,
                                                 .leadingZeros = false,
                                                 .alwaysUseCustomDigits = true,
                                                 .customMinimumDigits = 5}),
       {{u"a.jpg", u"pic00001.jpg"}, {u"b.jpg", u"pic00002.jpg"}}},
      {"sequential interposer, str + no",
       With(Sequential(u"", u"pic", false, true),
            [](RenameOptions& o) {
              // The interposer sits between To and the number, giving "pic" + "_" + "01".
              o.useSequentialInterposer = true;
              o.sequentialInterposer = u"_";
            }),
       Twelve([](int i) { return "pic_" + Two(i) + ".jpg"; })},
      {"sequential interposer, no + str",
       With(Sequential(u"", u"pic", true, true),
            [](RenameOptions& o) {
              // With numberFirst the interposer moves between the number and To, giving "01_pic".
              o.useSequentialInterposer = true;
              o.sequentialInterposer = u"_";
            }),
       Twelve([](int i) { return Two(i) + "_pic.jpg"; })},
      {"sequential interposer without leading zeros",
       With(Sequential(u"", u"pic", true, false),
            [](RenameOptions& o) {
              // Without leading zeros the number is bare, so the names run from 1_pic to 12_pic
              // and the interposer still separates the two parts.
              o.useSequentialInterposer = true;
              o.sequentialInterposer = u"_";
            }),
       Twelve([](int i) { return std::to_string(i) + "_pic.jpg"; })},
      {"sequential interposer left out when To is empty",
       With(Sequential(u"", u"", false, true),
            [](RenameOptions& o) {
              // To is empty, so only the padded number is left and no interposer is written next
              // to it.
              o.useSequentialInterposer = true;
              o.sequentialInterposer = u"_";
            }),
       Twelve([](int i) { return Two(i) + ".jpg"; })},
      {"sequential numbers only the names that match", Sequential(u"a", u"x", false, false),
       {{u"a1.txt", u"x11.txt"}, {u"b.txt", std::nullopt}, {u"a2.txt", u"x22.txt"}}},
      {"sequential wrapped in the general interposer",
       With(Sequential(u"", u"pic", false, false),
            [](RenameOptions& o) {
              // The leading "-" goes before the whole sequential text "pic1", not just before To.
              // BuildInsertText itself does not wrap in Sequential mode, as
              // InsertTextWrapsOnlyOutsideSequential shows.
              o.useGeneralInterposer = true;
              o.generalInterposer = u"-";
              o.interposerPosition = InterposerPosition::Leading;
            }),
       {{u"a.jpg", u"-pic1.jpg"}, {u"b.jpg", u"-pic2.jpg"}}},
      {"general interposer on both sides",
       With(Common(u"x", u"y", Scope::NameOnly, Range::AllMatches),
            [](RenameOptions& o) {
              // The position is left at its default, which these expectations show to mean both
              // sides: "x" becomes "-y-", so "axb" becomes "a-y-b".
              o.useGeneralInterposer = true;
              o.generalInterposer = u"-";
            }),
       {{u"axb", u"a-y-b"}}},
      {"general interposer trailing",
       With(Common(u"x", u"y", Scope::NameOnly, Range::AllMatches),
            [](RenameOptions& o) {
              // Trailing only, so "axb" becomes "ay-b". The extension is outside NameOnly scope
              // and keeps ".txt".
              o.useGeneralInterposer = true;
              o.generalInterposer = u"-";
              o.interposerPosition = InterposerPosition::Trailing;
            }),
       {{u"axb.txt", u"ay-b.txt"}}},
      {"general interposer left out when To is empty",
       With(Common(u"x", u"", Scope::NameOnly, Range::AllMatches),
            [](RenameOptions& o) {
              // With To empty the match is deleted and no interposer is inserted, so "axb" becomes
              // "ab" rather than "a--b".
              o.useGeneralInterposer = true;
              o.generalInterposer = u"-";
            }),
       {{u"axb", u"ab"}}},
      {"conditional leading", Conditional(Place::Leading, 1, 2, u""), {{u"abcdef.txt", u"cdef.txt"}}},
      {"conditional trailing", Conditional(Place::Trailing, 1, 2, u"Z"), {{u"abcdef.txt", u"abcdZ.txt"}}},
      {"conditional from index", Conditional(Place::FromIndex, 3, 2, u"_"), {{u"abcdef.txt", u"ab_ef.txt"}}},
      {"conditional from index cut to the end", Conditional(Place::FromIndex, 5, 10, u""),
       {{u"abcdef.txt", u"abcd.txt"}}},
      {"conditional index past the end", Conditional(Place::FromIndex, 7, 0, u"x"), {{u"abcdef.txt", std::nullopt}}},
      {"conditional from index 1 may not take everything", Conditional(Place::FromIndex, 1, 6, u"x"),
       {{u"abcdef.txt", std::nullopt}}},
      {"conditional pure insertion before a character", Conditional(Place::FromIndex, 4, 0, u"-"),
       {{u"abcdef.txt", u"abc-def.txt"}}},
      {"conditional may not remove the whole name",
       Conditional(Place::Leading, 1, 10, u"", Scope::NameAndExtension), {{u"abcdef.txt", std::nullopt}}},
      {"conditional count above the length", Conditional(Place::Trailing, 1, 7, u"x"), {{u"abcdef.txt", std::nullopt}}},
      {"conditional may empty the base name", Conditional(Place::Leading, 1, 6, u""), {{u"abcdef.txt", u".txt"}}},
      {"extension only adds an extension",
       Conditional(Place::Trailing, 1, 0, u"bak", Scope::ExtensionOnly), {{u"readme", u"readme.bak"}}},
      {"extension only keeps the dot when emptied",
       Conditional(Place::Leading, 1, 3, u"", Scope::ExtensionOnly), {{u"notes.txt", u"notes."}}},
      {"name only edits up to the last dot", Common(u"tar", u"zip", Scope::NameOnly, Range::AllMatches),
       {{u"archive.tar.gz", u"archive.zip.gz"}}},
      {"name only leaves the last extension alone", Common(u"gz", u"bz2", Scope::NameOnly, Range::AllMatches),
       {{u"archive.tar.gz", std::nullopt}}},
      {"name only drops a trailing dot", Common(u"n", u"m", Scope::NameOnly, Range::FirstMatchOnly),
       {{u"name.", u"mame"}}},
      {"directory mode works on the whole name",
       With(SnapshotRenameOptions(RenameControlValues{.modePage = 0,
                                                      .fromText = u".",
                                                      .toText = u"_",
                                                      .scopePosition = 0,
                                                      .rangePosition = 2,
                                                      .directoryMode = true}),
            [](RenameOptions&) {}),
       {{u"v1.2", u"v1_2"}}},
      {"an empty old name is never renamed", Common(u"a", u"b", Scope::NameAndExtension, Range::AllMatches),
       {{u"", std::nullopt}}},
      // A character outside the BMP is two UTF-16 units but one character:
      // cuts, counts and the index never split it.
      {"conditional leading cut takes a whole emoji", Conditional(Place::Leading, 1, 1, u""),
       {{u"\U0001F480y.txt", u"y.txt"}, {u"y\U0001F480.txt", u"\U0001F480.txt"}}},
      {"conditional trailing cut takes a whole emoji", Conditional(Place::Trailing, 1, 1, u"_"),
       {{u"y\U0001F480.txt", u"y_.txt"}}},
      {"conditional index counts an emoji as one", Conditional(Place::FromIndex, 2, 1, u"-"),
       {{u"\U0001F480\U0001F600z.txt", u"\U0001F480-z.txt"}}},
      {"conditional insertion after an emoji", Conditional(Place::FromIndex, 2, 0, u"-"),
       {{u"\U0001F480z.txt", u"\U0001F480-z.txt"}}},
      {"conditional count covers a name of emoji", Conditional(Place::Leading, 1, 2, u"", Scope::NameAndExtension),
       {{u"\U0001F480\U0001F600", std::nullopt}, {u"\U0001F480\U0001F600x", u"x"}}},
      {"a match never takes half a pair", Common(u"\xD83D", u"x", Scope::NameAndExtension, Range::AllMatches),
       {{u"\U0001F480", std::nullopt}, {u"a\xD83D" u"b", u"axb"}}},
      // Host names show \ : * ? " < > | in a private-use form; From matches
      // the character the user sees.
      {"From matches a host name's colon", Common(u":", u"_", Scope::NameOnly, Range::AllMatches),
       {{u"a\uF03Ab.txt", u"a_b.txt"}, {u"a\uF02Ab\uF03Ac", u"a\uF02Ab_c"}}},
      {"From matches a host name's star", Common(u"*", u"", Scope::NameOnly, Range::AllMatches),
       {{u"x\uF02Ay.txt", u"xy.txt"}}},
  };
  return cases;
}

// Feeds each row's names through one RunNames call and compares name by name. Presence is checked
// before text, so a missing or unexpected rename shows as its own failure.
TEST(NewName, ComputesTheExpectedNames) {
  for (const RunCase& c : RunCases()) {
    // The row label, and below it the old name, show in any failure message, which identifies the
    // row and the entry.
    SCOPED_TRACE(c.label);
    std::vector<std::u16string> names;
    for (const auto& n : c.names) names.push_back(n.oldName);
    const auto got = RunNames(c.options, names);
    // ASSERT stops the test here, so the loop below never indexes past the shorter vector.
    ASSERT_EQ(got.size(), c.names.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      // ToUtf8 makes UTF-16 names printable in gtest messages. Comparing UTF-8 strings also prints
      // both sides readably.
      SCOPED_TRACE(ToUtf8(c.names[i].oldName));
      EXPECT_EQ(got[i].has_value(), c.names[i].newName.has_value());
      // Text is compared only when both sides hold a name. A mismatch in presence has already been
      // reported above.
      if (got[i] && c.names[i].newName) {
        EXPECT_EQ(ToUtf8(*got[i]), ToUtf8(*c.names[i].newName));
      }
    }
  }
}

// Matches are taken left to right without overlap and then listed from the rightmost, as offsets
// in UTF-16 units. For example, "aaaa" with "aa" gives 0 and 2, listed as {2, 0}, and "aaa" gives
// only 0, never 1. An empty name or an empty From gives no matches.
TEST(NewName, FindsMatchesRightmostFirstWithoutOverlap) {
  struct Case {
    std::u16string name, from;
    std::vector<std::int64_t> positions;
  };
  // Folding is one unit to one unit, so sharp s matches only itself and not "SS". Units outside
  // the BMP must match exactly even where they are letters.
  const std::vector<Case> cases = {
      {u"aaaa", u"aa", {2, 0}},
      {u"aaa", u"aa", {0}},
      {u"banana", u"A", {5, 3, 1}},
      {u"xabcx", u"ABC", {1}},
      {u"abc", u"abcd", {}},
      {u"", u"a", {}},
      {u"abc", u"", {}},
      {u"\u03a3\u03c3\u03c2", u"\u03c3", {2, 1, 0}},  // capital, small and final sigma fold alike
      {u"Stra\u00dfe STRASSE", u"\u00df", {4}},       // sharp s has no one-unit capital
      // Characters outside the BMP are compared exactly, unit by unit.
      {u"\U00010428\U00010400", u"\U00010400", {2}},
  };
  NewNameEngine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name) + " / " + ToUtf8(c.from));
    // A vector comparison, so both the order and the number of positions must match.
    EXPECT_EQ(engine.FindMatches(c.name, c.from), c.positions);
  }
}

// DeleteChars returns the new length, or -1 when nothing was removed. Deleting 2 at offset 1
// leaves "adef" with length 4. A count past the end is cut to what remains. InsertText past the
// end appends.
TEST(NewName, DeletesAndInsertsInTheWorkingName) {
  struct Case {
    const char* label;
    std::u16string working;
    std::int64_t pos, count;  // count < 0: insert instead
    std::u16string text;
    std::int64_t result;  // DeleteChars' answer
    std::u16string after;
  };
  const std::vector<Case> cases = {
      {"delete inside", u"abcdef", 1, 2, u"", 4, u"adef"},
      {"delete cut at the end", u"abcdef", 4, 10, u"", 4, u"abcd"},
      {"delete at the end", u"abcdef", 6, 1, u"", -1, u"abcdef"},
      {"delete nothing", u"abcdef", 0, 0, u"", -1, u"abcdef"},
      {"delete from empty", u"", 0, 1, u"", -1, u""},
      {"insert inside", u"abc", 1, -1, u"XY", 0, u"aXYbc"},
      {"insert past the end appends", u"abc", 9, -1, u"XY", 0, u"abcXY"},
      {"insert into empty", u"", 0, -1, u"XY", 0, u"XY"},
      {"insert empty text", u"abc", 1, -1, u"", 0, u"abc"},
  };
  NewNameEngine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // SetWorkingName replaces the text the edits act on, so each case starts from its own name
    // whatever the previous case left.
    engine.SetWorkingName(c.working);
    // A count of zero or more selects DeleteChars, whose answer is checked. InsertText gives
    // nothing to check, so only the text after it is compared.
    if (c.count >= 0) {
      EXPECT_EQ(engine.DeleteChars(c.pos, c.count), c.result);
    } else {
      engine.InsertText(c.pos, c.text);
    }
    EXPECT_EQ(ToUtf8(engine.WorkingName()), ToUtf8(c.after));
  }
}

// Numbers grow past int32 and are written in full decimal. The width comes from the last number:
// start 5 with step 5 over 20 names ends at 100, which is three digits, so the first number is
// "005".
TEST(NewName, SequenceNumbersPassTheLargest32BitValueInDecimal) {
  struct Case {
    std::int32_t start, increment;
    std::int64_t count;
    bool leadingZeros;
    std::u16string first, last;
  };
  const std::vector<Case> cases = {
      {2147483646, 1, 3, false, u"2147483646", u"2147483648"},
      {2147483647, 32767, 100000, true, u"2147483647", u"5424150880"},  // last = start + 99999 x 32767
      {0, 0, 3, true, u"0", u"2"},                                          // increment 0 counts as 1
      {5, 5, 20, true, u"005", u"100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    // The Sequential helper supplies the mode and leading-zero flag. Start and increment are then
    // overridden per row.
    RenameOptions o = Sequential(u"", u"n", false, c.leadingZeros);
    o.startNumber = c.start;
    o.increment = c.increment;
    auto numbers = BuildSequenceNumbers(c.count, o);
    ASSERT_TRUE(numbers.has_value());
    EXPECT_EQ(ToUtf8(numbers->At(0)), ToUtf8(c.first));
    // At takes a zero-based index, so count - 1 is the last of the announced numbers.
    EXPECT_EQ(ToUtf8(numbers->At(c.count - 1)), ToUtf8(c.last));
  }
}

// Next hands out numbers in order and advances Cursor. The series does not stop at the announced
// count.
TEST(NewName, SequenceNumbersAreTakenInOrderAndContinuePastTheCount) {
  RenameOptions o = Sequential(u"", u"n", false, true);
  o.startNumber = 8;
  o.increment = 2;
  auto numbers = BuildSequenceNumbers(2, o);
  ASSERT_TRUE(numbers.has_value());
  // Two names starting at 8 with step 2 end at 10, so the width is 2 and the first number is "08".
  EXPECT_EQ(numbers->Width(), 2);
  EXPECT_EQ(ToUtf8(numbers->Next()), "08");
  EXPECT_EQ(ToUtf8(numbers->Next()), "10");
  // Cursor now counts the three calls made to Next.
  EXPECT_EQ(ToUtf8(numbers->Next()), "12");  // more names than announced: the series goes on
  EXPECT_EQ(numbers->Cursor(), 3);
  // A count of zero or less gives no series at all. In RunNames this becomes a null pointer, which
  // Sequential mode cannot work with.
  EXPECT_FALSE(BuildSequenceNumbers(0, o).has_value());
  EXPECT_FALSE(BuildSequenceNumbers(-1, o).has_value());
}

// In Sequential mode a null SequenceNumbers makes ComputeNewName return false and leaves Result
// empty, even when To is set.
TEST(NewName, SequentialWithoutNumbersFails) {
  NewNameEngine engine;
  const RenameOptions o = Sequential(u"", u"pic", false, true);
  EXPECT_FALSE(engine.ComputeNewName(u"a.jpg", o, nullptr, nullptr));
  EXPECT_TRUE(engine.Result().empty());
}

TEST(NewName, NamesBeyondTheOldMatchingLimitsAreHandledWhole) {
  // Far longer than any host name: the whole name is searched and the
  // replacement may grow without bound.
  std::u16string name(5000, u'b');
  // Two matches far apart: one near the start and one near the end of the 5000-unit base name.
  name[10] = u'a';
  name[4990] = u'a';
  name += u".txt";
  const std::u16string longTo(9000, u'z');
  const RenameOptions o = Common(u"A", longTo, Scope::NameOnly, Range::AllMatches);
  const auto got = RunNames(o, {name});
  ASSERT_TRUE(got[0].has_value());
  // Each one-unit match becomes 9000 units. The base name plus extension is 5004 units, so the
  // result is 5004 - 2 + 18000 = 23002.
  EXPECT_EQ(got[0]->size(), name.size() - 2 + 2 * longTo.size());
  // No "a" is left, which shows that both matches, near and far, were replaced.
  EXPECT_EQ(got[0]->find(u'a'), std::u16string::npos);
  // The ".txt" extension is outside NameOnly scope and stays at the end unchanged.
  EXPECT_EQ(got[0]->substr(got[0]->size() - 4), u".txt");
}

TEST(NewName, ResultMayBeFedBackAndFailureClearsIt) {
  NewNameEngine engine;
  const RenameOptions o = Common(u"a", u"xa", Scope::NameAndExtension, Range::FirstMatchOnly);
  const std::u16string insert = BuildInsertText(o);
  // The first pass replaces the first "a" in "a.b", giving "xa.b".
  ASSERT_TRUE(engine.ComputeNewName(u"a.b", o, &insert, nullptr));
  // Result() itself is passed as the old name. The first "a" is now at offset 1 and becomes "xa",
  // giving "xxa.b".
  ASSERT_TRUE(engine.ComputeNewName(engine.Result(), o, &insert, nullptr));
  EXPECT_EQ(ToUtf8(engine.Result()), "xxa.b");
  // "zzz" has no "a", so the call fails and the earlier result does not survive.
  EXPECT_FALSE(engine.ComputeNewName(u"zzz", o, &insert, nullptr));
  EXPECT_TRUE(engine.Result().empty());
}

// To is wrapped in the general interposer at its set position only when the interposer is switched
// on, non-empty and the mode is not Sequential. Otherwise To comes back unchanged, and an empty To
// with the interposer off gives an empty text.
TEST(NewName, InsertTextWrapsOnlyOutsideSequential) {
  struct Case {
    Mode mode;
    bool use;
    std::u16string interposer, to;
    InterposerPosition position;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {Mode::Common, true, u"~", u"y", InterposerPosition::BothLeadingAndTrailing, u"~y~"},
      {Mode::Common, true, u"~", u"y", InterposerPosition::Leading, u"~y"},
      {Mode::Conditional1, true, u"~", u"y", InterposerPosition::Trailing, u"y~"},
      {Mode::Common, false, u"~", u"y", InterposerPosition::BothLeadingAndTrailing, u"y"},
      {Mode::Common, true, u"", u"y", InterposerPosition::BothLeadingAndTrailing, u"y"},
      {Mode::Sequential, true, u"~", u"y", InterposerPosition::BothLeadingAndTrailing, u"y"},
      {Mode::Common, false, u"", u"", InterposerPosition::BothLeadingAndTrailing, u""},
  };
  for (const Case& c : cases) {
    // A fresh RenameOptions for each row, so only the fields set below differ from the defaults.
    RenameOptions o;
    o.mode = c.mode;
    o.toText = c.to;
    o.useGeneralInterposer = c.use;
    o.generalInterposer = c.interposer;
    o.interposerPosition = c.position;
    EXPECT_EQ(ToUtf8(BuildInsertText(o)), ToUtf8(c.expected));
  }
}

TEST(SimpleCase, MapsOneUnitToOneUnit) {
  struct Case {
    char16_t in, out;
  };
  const std::vector<Case> cases = {
      {u'a', u'A'},        {u'z', u'Z'},        {u'A', u'A'},        {u'1', u'1'},
      {u'\u00e9', u'\u00c9'},  // e acute
      {u'\u00df', u'\u00df'},  // sharp s: its capital is two letters, so it stays
      {u'\u0131', u'I'},       // dotless i
      {u'\u03c2', u'\u03a3'},  // final sigma
      {u'\u0430', u'\u0410'},  // Cyrillic a
      {u'\uff41', u'\uff21'},  // full-width a
      {char16_t(0xD801), char16_t(0xD801)},  // surrogates stay
      {char16_t(0xDC28), char16_t(0xDC28)},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<int>(SimpleUpper(c.in)), static_cast<int>(c.out)) << int(c.in);

  // The whole BMP: a unit never turns into a surrogate, and upper case is stable.
  for (unsigned u = 0; u <= 0xFFFF; ++u) {
    // Covers all 65536 units. Outside the surrogate range a unit never maps into it, so a valid
    // unit can never turn into half of a pair.
    const char16_t up = SimpleUpper(static_cast<char16_t>(u));
    if (u < 0xD800 || u > 0xDFFF) {
      EXPECT_FALSE(up >= 0xD800 && up <= 0xDFFF) << u;
    }
    // Applying the mapping twice equals applying it once, so uppercase output is stable.
    EXPECT_EQ(SimpleUpper(up), up) << u;
  }
}

// --- Rename options ---

TEST(RenameOptions, ListPositionsBecomeCodes) {
  struct Case {
    int position;
    Mode mode;
    bool directory;
    Scope scope;
    Range range;
  };
  // Common: position 0 gives NameOnly and first match; 1 gives NameAndExtension and last match; 2
  // gives ExtensionOnly and all matches. Position 3 has a range but no scope, so scope falls back
  // to NameOnly. Positions -1 and 7 fall back to NameOnly and first match. In directory mode every
  // position shown gives NameAndExtension. ScopeCodeFromPosition takes no mode, so Sequential rows
  // keep the common scope mapping, while their range falls back from position 2 up.
  const std::vector<Case> cases = {
      {0, Mode::Common, false, Scope::NameOnly, Range::FirstMatchOnly},
      {1, Mode::Common, false, Scope::NameAndExtension, Range::LastMatchOnly},
      {2, Mode::Common, false, Scope::ExtensionOnly, Range::AllMatches},
      {3, Mode::Common, false, Scope::NameOnly, Range::AllExceptFirstAndLast},
      {-1, Mode::Common, false, Scope::NameOnly, Range::FirstMatchOnly},
      {7, Mode::Conditional1, false, Scope::NameOnly, Range::FirstMatchOnly},
      {0, Mode::Common, true, Scope::NameAndExtension, Range::FirstMatchOnly},
      {2, Mode::Common, true, Scope::NameAndExtension, Range::AllMatches},
      // The Sequential lists hold two items each.
      {1, Mode::Sequential, false, Scope::NameAndExtension, Range::LastMatchOnly},
      {2, Mode::Sequential, false, Scope::ExtensionOnly, Range::FirstMatchOnly},
      {3, Mode::Sequential, false, Scope::NameOnly, Range::FirstMatchOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << " mode " << int(c.mode) << " dir " << c.directory);
    EXPECT_EQ(ScopeCodeFromPosition(c.position, c.directory), c.scope);
    EXPECT_EQ(RangeCodeFromPosition(c.position, c.mode), c.range);
    // The snapshot must agree with the direct conversions, so both paths are checked on the same
    // position and mode.
    const RenameOptions o = SnapshotRenameOptions(RenameControlValues{
        .modePage = int(c.mode), .scopePosition = c.position, .rangePosition = c.position, .directoryMode = c.directory});
    EXPECT_EQ(o.scope, c.scope);
    EXPECT_EQ(o.range, c.range);
  }
}

// The snapshot brings dialog values into range. The increment is kept within 1..32767, a negative
// start becomes 0, index 0 becomes 1, the count is capped at 4096, and an unknown place becomes
// Leading.
TEST(RenameOptions, SnapshotBringsValuesIntoRange) {
  struct Case {
    const char* label;
    RenameControlValues in;
    std::function<void(const RenameOptions&)> check;
  };
  const std::vector<Case> cases = {
      {"increment 0 becomes 1", {.increment = 0}, [](const RenameOptions& o) { EXPECT_EQ(o.increment, 1); }},
      {"increment above the spin", {.increment = 40000}, [](const RenameOptions& o) { EXPECT_EQ(o.increment, 32767); }},
      {"negative start", {.startNumber = -4}, [](const RenameOptions& o) { EXPECT_EQ(o.startNumber, 0); }},
      {"No + Str", {.howPosition = 1}, [](const RenameOptions& o) { EXPECT_TRUE(o.numberFirst); }},
      {"Str + No", {.howPosition = 0}, [](const RenameOptions& o) { EXPECT_FALSE(o.numberFirst); }},
      {"custom digits only when always used",
       {.alwaysUseCustomDigits = false, .customMinimumDigits = 7},
       [](const RenameOptions& o) {
         // Without the always flag the custom digit count is ignored, giving a minimum of 1, and
         // leading zeros stay off.
         EXPECT_EQ(o.MinimumDigits(), 1);
         EXPECT_FALSE(o.leadingZeros);
       }},
      {"always custom digits checks LZ",
       {.leadingZeros = false, .alwaysUseCustomDigits = true, .customMinimumDigits = 7},
       [](const RenameOptions& o) {
         // Always using custom digits turns leading zeros on even though LZ was off.
         EXPECT_EQ(o.MinimumDigits(), 7);
         EXPECT_TRUE(o.leadingZeros);
       }},
      {"minimum digits below 1 become 5",
       {.alwaysUseCustomDigits = true, .customMinimumDigits = 0},
       [](const RenameOptions& o) { EXPECT_EQ(o.MinimumDigits(), 5); }},
      {"index 0 becomes 1", {.fromIndex = 0}, [](const RenameOptions& o) { EXPECT_EQ(o.fromIndex, 1); }},
      {"count above the spin", {.charCount = 5000}, [](const RenameOptions& o) { EXPECT_EQ(o.charCount, 4096); }},
      {"unknown place", {.conditionalPlace = 5},
       [](const RenameOptions& o) { EXPECT_EQ(o.conditionalPlace, ConditionalPlace::Leading); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.check(SnapshotRenameOptions(c.in));
  }
}

TEST(RenameOptions, StoredValuesBelowZeroGiveTheDefaults) {
  // Thirty stored values, all -1: each field read from them falls back to its default.
  std::vector<std::int32_t> ints(30, -1);
  StoredRenameSettings s = RestoreRenameSettings(ints);
  EXPECT_EQ(s.howPosition, 0);  // "Str + No"
  EXPECT_EQ(s.increment, 1);
  EXPECT_EQ(s.fromIndex, 1);
  EXPECT_EQ(s.customMinimumDigits, 5);
  EXPECT_EQ(s.modePage, 0);

  // Slot names from renameints pick each field's place in the stored array.
  ints[renameints::kHowPosition] = 1;
  ints[renameints::kIncrement] = 7;
  ints[renameints::kStartNumber] = 2147483647;
  // A position past the end of a list is brought back to its last item, so 2 becomes 1 for this
  // two-item list.
  ints[renameints::kScopeSequential] = 2;  // the Sequential list has two items
  // A stored minimum of 0 digits falls back to 5, just as below zero does.
  ints[renameints::kMinimumDigits] = 0;
  ints[renameints::kModePage] = 2;
  s = RestoreRenameSettings(ints);
  EXPECT_EQ(s.howPosition, 1);
  EXPECT_EQ(s.increment, 7);
  EXPECT_EQ(s.startNumber, 2147483647);
  EXPECT_EQ(s.scopeSequential, 1);
  EXPECT_EQ(s.customMinimumDigits, 5);
  EXPECT_EQ(s.modePage, 2);

  // A short settings array leaves the rest at their defaults.
  const std::vector<std::int32_t> shortInts(10, 3);
  // Ten entries of 3: fields stored inside the array take 3, or the last item of their list, so
  // scopePosition becomes 2. Fields past the end keep their defaults, such as increment 1.
  s = RestoreRenameSettings(shortInts);
  EXPECT_EQ(s.scopePosition, 2);
  EXPECT_EQ(s.increment, 1);
}

// List texts are CRLF-separated item labels. The Sequential page offers only the first two items
// of each list, matching the clamping checked above.
TEST(RenameOptions, ListTextsPerPage) {
  EXPECT_EQ(ToUtf8(ScopeListText(Mode::Common)), "Name Only\r\nName & Extension\r\nExtension Only");
  EXPECT_EQ(ToUtf8(ScopeListText(Mode::Sequential)), "Name Only\r\nName & Extension");
  EXPECT_EQ(ToUtf8(RangeListText(Mode::Conditional1)),
            "First Match Only\r\nLast Match Only\r\nAll Matches\r\nAll Except First & Last");
  EXPECT_EQ(ToUtf8(RangeListText(Mode::Sequential)), "First Match Only\r\nLast Match Only");
}

}  // namespace
