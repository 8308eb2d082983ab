// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/LetterCase.h"

#include <algorithm>

#include <unicode/ubrk.h>
#include <unicode/ustring.h>

namespace {

static_assert(sizeof(UChar) == sizeof(char16_t));

const UChar* In(std::u16string_view text) { return reinterpret_cast<const UChar*>(text.data()); }

constexpr const char* kRootLocale = "";

}  // namespace

LetterCase LetterCaseFromPosition(int position) {
  return position >= 1 && position <= 4 ? static_cast<LetterCase>(position) : LetterCase::Unchanged;
}

struct LetterCaser::Iterators {
  UBreakIterator* words = nullptr;
  UBreakIterator* sentences = nullptr;
  ~Iterators() {
    if (words) ubrk_close(words);
    if (sentences) ubrk_close(sentences);
  }
  // Opened on first use: most runs need neither.
  UBreakIterator* Get(UBreakIteratorType type) {
    UBreakIterator*& slot = type == UBRK_WORD ? words : sentences;
    if (slot == nullptr) {
      UErrorCode status = U_ZERO_ERROR;
      slot = ubrk_open(type, kRootLocale, nullptr, 0, &status);
      if (U_FAILURE(status)) slot = nullptr;
    }
    return slot;
  }
};

LetterCaser::LetterCaser() : it_(std::make_unique<Iterators>()) {}
LetterCaser::~LetterCaser() = default;

bool LetterCaser::Apply(LetterCase letterCase, std::u16string& text) {
  if (letterCase == LetterCase::Unchanged || text.empty()) return true;
  // Most names are plain ASCII, where upper and lower case are one letter
  // for one letter and need no context: mapped here, the same as ICU would.
  if ((letterCase == LetterCase::Upper || letterCase == LetterCase::Lower) &&
      std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
    const bool upper = letterCase == LetterCase::Upper;
    for (char16_t& c : text) {
      if (upper && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 0x20);
      else if (!upper && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
    }
    return true;
  }
  UBreakIterator* breaks = nullptr;
  if (letterCase == LetterCase::Title || letterCase == LetterCase::Sentence) {
    // Sentence case is title case by sentences: the first letter of each
    // sentence in title case, every other letter in lower case.
    breaks = it_->Get(letterCase == LetterCase::Title ? UBRK_WORD : UBRK_SENTENCE);
    if (breaks == nullptr) return false;
  }
  // A few characters grow (ß to SS, ŉ to ʼN): room for that up front, and
  // once more with what ICU says it needs.
  std::size_t room = text.size() + text.size() / 2 + 8;
  for (int attempt = 0; attempt < 2; ++attempt) {
    out_.resize(room);
    UErrorCode status = U_ZERO_ERROR;
    const auto capacity = static_cast<int32_t>(room);
    const auto length = static_cast<int32_t>(text.size());
    auto* dest = reinterpret_cast<UChar*>(out_.data());
    int32_t n = 0;
    switch (letterCase) {
      case LetterCase::Lower: n = u_strToLower(dest, capacity, In(text), length, kRootLocale, &status); break;
      case LetterCase::Upper: n = u_strToUpper(dest, capacity, In(text), length, kRootLocale, &status); break;
      case LetterCase::Title:
      case LetterCase::Sentence: n = u_strToTitle(dest, capacity, In(text), length, breaks, kRootLocale, &status); break;
      case LetterCase::Unchanged: return true;
    }
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      room = static_cast<std::size_t>(n);
      continue;
    }
    if (U_FAILURE(status)) return false;
    out_.resize(static_cast<std::size_t>(n));
    text.swap(out_);
    return true;
  }
  return false;
}
