#include "rename/NameEdit.h"

#include "rename/RenameRun.h"

namespace nameedit {
namespace {

std::u16string Decimal(std::int64_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

std::u16string LinePrefix(std::int64_t line) { return u"Line " + Decimal(line) + u": "; }

}  // namespace

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  if (text.empty()) return lines;
  if (text.back() == u'\n') text.remove_suffix(1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::u16string CountProblem(std::int64_t lines, std::int64_t rows) {
  if (lines == rows) return {};
  const std::u16string names = Decimal(rows) + u" name(s), one per line.";
  if (lines > rows) return LinePrefix(rows + 1) + u"one line too many; there are " + names;
  return LinePrefix(lines + 1) + u"missing; there are " + names;
}

std::u16string LineProblem(std::int64_t line, std::u16string_view name) {
  if (name.empty()) return LinePrefix(line) + u"the new name is empty.";
  if (renamerun::HasRefusedNameChar(name))
    return LinePrefix(line) + u"a name cannot hold any of the characters \\ / : * ? \" < > |";
  if (renamerun::HasControlChar(name))
    return LinePrefix(line) + u"a name cannot hold control characters (a tab, an escape and the like).";
  if (name == u"." || name == u"..") return LinePrefix(line) + u"\".\" and \"..\" cannot be names.";
  return {};
}

}  // namespace nameedit
