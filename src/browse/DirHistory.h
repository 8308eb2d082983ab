// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The backward and forward directory lists of the browser.
//
// A plain class, so the history rules are tested without a window. The
// directory list owns one and supplies the two things only it knows: how to
// go to a directory, and whether two paths name the same directory.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class HistoryDir { Backward, Forward };

class DirHistory {
public:
  using SamePathFn = std::function<bool(std::u16string_view, std::u16string_view)>;
  // Goes to a directory; true when the directory changed.
  using GoFn = std::function<bool(std::u16string_view)>;

  static constexpr int kDefaultMax = 16;
  static constexpr int kMinMax = 1;
  static constexpr int kMaxMax = 100;

  // samePath decides whether two entries are the same directory (a list never
  // holds one twice); empty means exact text comparison.
  explicit DirHistory(SamePathFn samePath = {});

  // Records the directory that was current before a change: newest first,
  // never twice, at most the maximum. The forward list is left alone.
  void PushBackward(std::u16string_view dir);

  // Inserts dir at the front of the list unless the list already holds it.
  // No length bound: used for restored settings and menu moves.
  bool AddHistoryEntry(HistoryDir which, std::u16string_view dir);

  // Clamps to 1..100 and trims both lists to it.
  void SetHistoryMax(int count);
  int HistoryMax() const { return max_; }

  // Back or Forward from current. go is called at most once, with the entry
  // to enter. True when the directory changed.
  bool StepHistory(HistoryDir direction, std::u16string_view current, const GoFn& go);

  enum class MenuResult {
    Nothing,    // empty entry or index out of range
    Moved,      // went there; lists updated
    IsCurrent,  // the entry is the current directory
    Failed,     // could not go there; the entry was removed
  };
  // The user picked entry index of list which from its menu. go must record
  // history itself (it runs with history on), so PushBackward is not called here.
  MenuResult ChooseMenuEntry(HistoryDir which, std::size_t index, std::u16string_view current, const GoFn& go);

  // Removes every entry keep() refuses; returns how many went.
  std::int64_t Purge(HistoryDir which, const std::function<bool(std::u16string_view)>& keep);

  const std::vector<std::u16string>& Entries(HistoryDir which) const {
    return which == HistoryDir::Backward ? backward_ : forward_;
  }
  bool Contains(HistoryDir which, std::u16string_view dir) const;
  bool RemoveEntry(HistoryDir which, std::u16string_view dir);
  void Clear();

private:
  std::vector<std::u16string>& ListOf(HistoryDir which) { return which == HistoryDir::Backward ? backward_ : forward_; }
  static std::vector<std::u16string>::iterator FindIn(std::vector<std::u16string>& list, std::u16string_view dir,
                                                      const SamePathFn& same);
  static void TrimTo(std::vector<std::u16string>& list, std::size_t count);

  SamePathFn same_;
  std::vector<std::u16string> backward_;  // index 0 = most recent
  std::vector<std::u16string> forward_;
  int max_ = kDefaultMax;
};

// The status text of a failed Back or Forward step, also shown for an empty history menu.
std::u16string_view NoMoreHistoryText(HistoryDir which);
// The caption of the history menu's messages.
std::u16string_view HistoryMenuCaption(HistoryDir which);

// Tells the user how many entries a purge removed, unless none were or the
// user has asked not to be told (noResult); the message's "don't show again"
// box sets noResult.
void ReportHistoryPurge(HistoryDir which, std::int64_t removed, bool& noResult);

// The directory Parent Directory goes to from current: the text before its
// last separator (a trailing one ignored), a bare drive getting its "\".
// None at a drive root, for an empty path and where two separators meet.
std::optional<std::u16string> ParentOfDirectory(std::u16string_view current);
