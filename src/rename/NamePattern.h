// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A regular expression for the From text: PCRE2's 16-bit library on the
// program's own UTF-16 names, with Unicode properties, JIT where the machine
// has it, and limits that stop a pattern which would backtrack for ever on
// one name.
//
// A name may hold lone surrogates (bytes that were not UTF-8): they never
// match anything, and the text around them is matched as usual.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NamePattern {
public:
  // Why a pattern was refused: PCRE2's message and where it stopped reading.
  struct CompileError {
    std::u16string message;  // begins with a capital letter, no final stop
    std::size_t position = 0;  // in characters from the start of the pattern
  };

  // Compiles pattern; null when it does not compile, with the reason in *error.
  static std::unique_ptr<NamePattern> Compile(std::u16string_view pattern, bool matchCase, CompileError* error);
  // "Missing closing parenthesis at position 10: `(IMG_(\d+)◀`", the pattern
  // shown with a marker where PCRE2 stopped.
  static std::u16string DescribeError(std::u16string_view pattern, const CompileError& error);

  ~NamePattern();
  NamePattern(const NamePattern&) = delete;
  NamePattern& operator=(const NamePattern&) = delete;

  enum class Status {
    Ok,
    Limit,        // the match or depth limit stopped the search
    Replacement,  // the To text cannot be expanded (an unknown group, a stray backslash)
  };

  struct Match {
    std::size_t start = 0, end = 0;  // code units of the subject
    std::size_t replacementStart = 0, replacementEnd = 0;  // in Replacements()
  };

  // Finds the matches in subject, left to right, never overlapping; after an
  // empty match the search moves on by one character. With firstOnly the
  // search stops at the first. Each match's expansion of replacement (groups
  // $1 ${name} $0, case forcing \U \L \u \l \E) is kept in Replacements().
  Status FindAndExpand(std::u16string_view subject, std::u16string_view replacement, bool firstOnly);
  const std::vector<Match>& Matches() const { return matches_; }
  std::u16string_view Replacements() const { return expanded_; }
  // PCRE2's message for the last Replacement status.
  const std::u16string& ReplacementError() const { return replacementError_; }

  // Match and depth limits (set so that one name costs at most about a
  // tenth of a second).
  static constexpr std::uint32_t kMatchLimit = 2'000'000;
  static constexpr std::uint32_t kDepthLimit = 5'000;

private:
  struct Handles;
  explicit NamePattern(std::unique_ptr<Handles> handles);
  Status ExpandLast(std::u16string_view subject, std::u16string_view replacement);
  // A To text of plain characters and group references ($1 ${2} ${name} $0
  // $$) is expanded here from the match's offsets; anything else (case
  // forcing, escapes, conditions) by PCRE2's own substitution.
  void Plan(std::u16string_view replacement);
  void ExpandPlanned(std::u16string_view subject);

  struct Piece {
    int group = -1;  // -1: the literal text
    std::size_t start = 0, length = 0;  // of the literal, in plannedFor_
  };
  std::u16string plannedFor_;
  bool planned_ = false;
  bool simple_ = false;
  std::vector<Piece> pieces_;

  std::unique_ptr<Handles> h_;
  std::vector<Match> matches_;
  std::u16string expanded_;
  std::u16string replacementError_;
};
