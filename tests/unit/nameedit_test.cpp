// New names edited as text: lines, counts and the lines that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rename/NameEdit.h"

namespace {

TEST(NameEdit, LinesSplitAtLineFeedsAndAFinalLineFeedEndsTheLastLine) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\n", {u"a"}},
      {u"a\nb", {u"a", u"b"}},
      {u"a\nb\n", {u"a", u"b"}},
      {u"a\n\nb", {u"a", u"", u"b"}},
      {u"a\n\n", {u"a", u""}},
      {u"\n", {u""}},
      {u" lead\t-dash \n", {u" lead\t-dash "}},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string_view> got = nameedit::SplitLines(c.text);
    std::vector<std::u16string> lines(got.begin(), got.end());
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(NameEdit, CountMismatchNamesTheFirstMissingOrExtraLine) {
  EXPECT_EQ(nameedit::CountProblem(3, 3), u"");
  EXPECT_EQ(nameedit::CountProblem(4, 3), u"Line 4: one line too many; there are 3 name(s), one per line.");
  EXPECT_EQ(nameedit::CountProblem(2, 3), u"Line 3: missing; there are 3 name(s), one per line.");
  EXPECT_EQ(nameedit::CountProblem(0, 1), u"Line 1: missing; there are 1 name(s), one per line.");
}

TEST(NameEdit, LineProblems) {
  const struct {
    std::u16string name;
    std::u16string problem;
  } cases[] = {
      {u"photo 1.jpg", u""},
      {u"-leading dash", u""},
      {u"..hidden", u""},
      {u"", u"Line 7: the new name is empty."},
      {u".", u"Line 7: \".\" and \"..\" cannot be names."},
      {u"..", u"Line 7: \".\" and \"..\" cannot be names."},
      {u"a\tb", u"Line 7: a name cannot hold control characters (a tab, an escape and the like)."},
      {u"esc\x1b[0m", u"Line 7: a name cannot hold control characters (a tab, an escape and the like)."},
      {u"a\uF03Ab", u"Line 7: a name cannot hold any of the characters \\ / : * ? \" < > |"},
  };
  for (const auto& c : cases) EXPECT_EQ(nameedit::LineProblem(7, c.name), c.problem) << std::string(c.name.begin(), c.name.end());
  for (char16_t bad : std::u16string(u"\\/:*?\"<>|")) {
    const std::u16string name = std::u16string(u"a") + bad + u"b";
    EXPECT_EQ(nameedit::LineProblem(2, name), u"Line 2: a name cannot hold any of the characters \\ / : * ? \" < > |")
        << static_cast<int>(bad);
  }
}

}  // namespace
