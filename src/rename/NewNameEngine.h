// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computation of new names: one old name and the options of a run give
// the new name, or no new name.
//
// The engine owns its scratch storage (working name, folded copies, match
// list, composition buffer, result) and reuses it from name to name, so a
// run over many names allocates only while its buffers grow. One engine
// serves one run at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rename/LetterCase.h"
#include "rename/NamePattern.h"
#include "rename/RenameOptions.h"

// The running numbers of a Sequential run, formatted once before the first
// name. Each renamed name takes the next unused number, so the numbers are
// consecutive over the names that are renamed.
//
// Values are computed in 64 bits: start + i x increment may pass 2^31 - 1
// (start 2147483647 and up), and the numbers then simply continue in decimal
// (2147483648, 2147483649, ...); they never wrap to negative values.
class SequenceNumbers {
public:
  std::int64_t Count() const { return count_; }
  std::int64_t Cursor() const { return cursor_; }
  // Characters of the widest number (or the minimum digits when larger).
  int Width() const { return width_; }
  // Number string i (with the interposer when it takes part).
  std::u16string_view At(std::int64_t i) const;
  // Takes the next unused number. Should a run take more numbers than it
  // announced, the extra ones are formatted on demand and continue the series.
  std::u16string_view Next();

private:
  friend std::optional<SequenceNumbers> BuildSequenceNumbers(std::int64_t count, const RenameOptions& options);
  // Writes number string for value at out (room for stride_ units); returns its length.
  std::size_t Format(std::int64_t value, char16_t* out) const;

  std::int64_t count_ = 0;
  std::int64_t cursor_ = 0;
  std::int64_t start_ = 0;
  std::int64_t increment_ = 1;
  bool numberFirst_ = false;
  bool leadingZeros_ = false;
  std::u16string interposer_;
  int width_ = 1;
  // Number string i starts at i x stride_; lengths_[i] counts its characters
  // besides the interposer (lengths_ stays empty when every string fills its
  // slot, as with leading zeros).
  std::size_t stride_ = 0;
  std::unique_ptr<char16_t[]> text_;
  std::vector<std::uint8_t> lengths_;
  std::u16string extra_;  // a number past the announced count
};

// The numbers for a run over count candidates, or none when count <= 0 (or
// when the largest value would not fit in 64 bits).
std::optional<SequenceNumbers> BuildSequenceNumbers(std::int64_t count, const RenameOptions& options);

// The To text, wrapped in the general interposer when that is on (not in
// Sequential mode, whose numbers are wrapped per name instead).
std::u16string BuildInsertText(const RenameOptions& options);

// Why the last ComputeNewName gave no new name.
enum class NameFailure {
  None,
  NotRenamed,    // nothing to replace, a cut past the end, or the name came out as it was
  PatternLimit,  // the regular expression hit its match or depth limit on this name
  Pattern,       // the regular expression does not compile
  Replacement,   // the To text of a regular expression cannot be expanded
  RefusedChar,   // the new name would hold one of the nine characters no name may hold
  ControlChar,   // the new name would hold a control character
};

class NewNameEngine {
public:
  NewNameEngine();
  ~NewNameEngine();

  // Computes the new name of oldName. insertText is given only when the To
  // text is not empty; numbers only in Sequential mode. On success the new
  // name is Result(); an empty result means no new name either.
  bool ComputeNewName(std::u16string_view oldName, const RenameOptions& options, const std::u16string* insertText,
                      SequenceNumbers* numbers);
  std::u16string_view Result() const { return result_; }
  NameFailure LastFailure() const { return failure_; }
  // PCRE2's message for a Replacement failure.
  std::u16string_view FailureDetail() const;

  // --- The steps, on the working name ---
  void SetWorkingName(std::u16string_view name) { working_.assign(name); }
  std::u16string_view WorkingName() const { return working_; }

  // Replaces the matches of the From text selected by the range (Common and
  // Sequential modes). Fails when nothing is to be replaced.
  bool ReplaceMatches(const RenameOptions& options, const std::u16string* insertText, SequenceNumbers* numbers);

  // Positions of the From text in name, rightmost first; empty when there is
  // none. Case-insensitive unless matchCase, leftmost-first, never
  // overlapping: aa in aaaa is found at 2 and 0. Names of any length are
  // searched whole.
  const std::vector<std::int64_t>& FindMatches(std::u16string_view name, std::u16string_view fromText,
                                               bool matchCase = false);

  // Deletes count characters at pos, cut at the end; returns the new length,
  // or -1 when the working name is empty, pos is at or past its end, or count
  // is not positive.
  std::int64_t DeleteChars(std::int64_t pos, std::int64_t count);
  // Inserts text at pos; a position at or past the end appends.
  void InsertText(std::int64_t pos, std::u16string_view text);

private:
  bool ConditionalEdit(const RenameOptions& options, const std::u16string* insertText);
  bool ReplacePatternMatches(const RenameOptions& options, const std::u16string* insertText,
                             SequenceNumbers* numbers);
  // Builds the Sequential replacement for one match in compose_.
  void ComposeSequential(const RenameOptions& options, std::u16string_view toText, std::u16string_view number);

  std::u16string working_;
  std::u16string foldedName_;
  std::u16string foldedFrom_;
  std::u16string foldedFromSource_;  // the From text foldedFrom_ was made from
  bool foldedFromCase_ = false;       // ... and whether letter case was kept
  std::unique_ptr<NamePattern> pattern_;
  std::u16string patternSource_;  // the From text pattern_ was compiled from
  bool patternCase_ = false;
  LetterCaser caser_;
  NameFailure failure_ = NameFailure::None;
  std::vector<std::int64_t> matches_;
  std::u16string compose_;
  std::u16string result_;
  std::u16string next_;  // the next result, swapped in on success
  std::u16string scratch_;
};
