// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Letter case of names: full Unicode case mapping and word and sentence
// boundaries, from ICU, on the program's UTF-16 text. Mapping uses the root
// locale, so a name comes out the same whatever the user's language (no
// Turkish dotless i on an English name).
#include <memory>
#include <string>
#include <string_view>

// The "Letter Case" choice, by list position.
enum class LetterCase : int { Unchanged = 0, Lower = 1, Upper = 2, Title = 3, Sentence = 4 };

namespace renametext {
inline constexpr std::u16string_view kLetterCaseLabel = u"Letter Case :";
inline constexpr std::u16string_view kLetterCaseItems[] = {u"Unchanged", u"lower case", u"UPPER CASE", u"Title Case",
                                                          u"Sentence case"};
}  // namespace renametext

// Position to choice; anything outside the list is Unchanged.
LetterCase LetterCaseFromPosition(int position);

// Maps text to a letter case. Keeps its break iterators from call to call:
// one per run, not shared between threads.
class LetterCaser {
public:
  LetterCaser();
  ~LetterCaser();
  LetterCaser(const LetterCaser&) = delete;
  LetterCaser& operator=(const LetterCaser&) = delete;

  // Replaces text by its letter-cased form (the length may change: ß is SS
  // in upper case). Characters outside every script, lone surrogates among
  // them, stay as they are. Returns false only when ICU fails, text unchanged.
  bool Apply(LetterCase letterCase, std::u16string& text);

private:
  struct Iterators;
  std::unique_ptr<Iterators> it_;
  std::u16string out_;
};
