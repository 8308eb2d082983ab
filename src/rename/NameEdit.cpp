// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/NameEdit.h"

#include <algorithm>
#include <unordered_map>

#include "rename/RenameRun.h"

namespace nameedit {
namespace {

std::u16string Decimal(std::int64_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

std::u16string LinePrefix(std::int64_t line) { return u"Line " + Decimal(line) + u": "; }

}  // namespace

// "a\nb\n" gives "a" and "b", "a\n\n" gives "a" and one empty line, and "\n" gives a single empty
// line; the views point into text and live only as long as it does.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  // Empty text has no lines at all, unlike "\n", which holds one empty line.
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

std::u16string LineProblem(std::int64_t line, std::u16string_view name, std::u16string_view oldName) {
  if (name.empty()) return LinePrefix(line) + u"the new name is empty.";
  // The characters of name that oldName does not already hold as often.
  std::unordered_map<char16_t, std::int64_t> kept;
  // Counting each character makes this a multiset difference: old "a:b" and new "a:b:c" leave ":c"
  // added, so the second colon is refused while the first is kept.
  for (char16_t c : oldName) ++kept[c];
  std::u16string added;
  for (char16_t c : name) {
    auto it = kept.find(c);
    if (it != kept.end() && it->second > 0)
      --it->second;
    else
      added += c;
  }
  if (renamerun::HasRefusedNameChar(added))
    return LinePrefix(line) + u"a name cannot hold any of the characters \\ / : * ? \" < > |";
  if (renamerun::HasControlChar(added))
    return LinePrefix(line) + u"a name cannot hold control characters (a tab, an escape and the like).";
  if (name == u"." || name == u"..") return LinePrefix(line) + u"\".\" and \"..\" cannot be names.";
  return {};
}

std::vector<Step> OrderRenames(const std::vector<std::pair<std::u16string, std::u16string>>& renames,
                               const std::function<std::u16string()>& temporaryName) {
  const std::size_t n = renames.size();
  std::unordered_map<std::u16string_view, std::size_t> byOld;
  for (std::size_t i = 0; i < n; ++i) byOld.emplace(renames[i].first, i);
  // The rename that must give up row i's new name first, or n.
  auto blocker = [&](std::size_t i) {
    // A rename whose new name is its own old name waits for no one.
    auto it = byOld.find(renames[i].second);
    return it == byOld.end() || it->second == i ? n : it->second;
  };
  enum : char { kNew, kOnPath, kDone };
  std::vector<char> state(n, kNew);
  std::vector<Step> steps;
  steps.reserve(n);
  std::vector<std::size_t> path;
  auto emit = [&](std::size_t i) {
    steps.push_back({renames[i].first, renames[i].second, static_cast<std::int64_t>(i)});
    state[i] = kDone;
  };
  for (std::size_t start = 0; start < n; ++start) {
    if (state[start] != kNew) continue;
    path.clear();
    std::size_t k = start;
    // Follows blockers until a chain ends (n), reaches a rename already emitted, or comes back to
    // one on this path.
    while (k < n && state[k] == kNew) {
      state[k] = kOnPath;
      path.push_back(k);
      k = blocker(k);
    }
    std::size_t stop = 0;  // path[stop..] runs from the end of the path back
    std::u16string temporary;
    // Swap a->b (0) and b->a (1): the path is 0,1 and blocker(1) is 0, so stop is 0 and the steps
    // are a->temporary, b->a, temporary->b.
    if (k < n && state[k] == kOnPath) {
      // path from k on is a cycle: k steps aside first.
      stop = static_cast<std::size_t>(std::find(path.begin(), path.end(), k) - path.begin());
      temporary = temporaryName();
      steps.push_back({renames[k].first, temporary, static_cast<std::int64_t>(k)});
    }
    // Emits from the path's end back towards its start, leaving k out when it stepped aside; the
    // chain a->b, b->c gives b->c, then a->b.
    for (std::size_t p = path.size(); p-- > stop + (temporary.empty() ? 0 : 1);) emit(path[p]);
    if (!temporary.empty()) {
      steps.push_back({temporary, renames[k].second, static_cast<std::int64_t>(k)});
      state[k] = kDone;
    }
    // The renames that led into the cycle come last, nearest it first, once the names they need
    // are free.
    for (std::size_t p = stop; p-- > 0;) emit(path[p]);
  }
  return steps;
}

}  // namespace nameedit
