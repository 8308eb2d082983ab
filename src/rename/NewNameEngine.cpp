// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/NewNameEngine.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "foundation/Characters.h"
#include "foundation/NameCheck.h"
#include "foundation/SimpleCase.h"
#include "host/Names.h"

namespace {

constexpr char16_t kDot = u'.';

// Writes the decimal text of value at out, zero-padded to padTo characters
// (a sign stays in front of the zeros); returns the number of units written.
std::size_t WriteDecimal(std::int64_t value, int padTo, char16_t* out) {
  char16_t digits[24];
  int n = 0;
  // Work on the magnitude as unsigned so that the most negative value works too.
  std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  do {
    digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  char16_t* p = out;
  if (value < 0) *p++ = u'-';
  for (int i = n + (value < 0 ? 1 : 0); i < padTo; ++i) *p++ = u'0';
  while (n > 0) *p++ = digits[--n];
  return static_cast<std::size_t>(p - out);
}

int DecimalLength(std::int64_t value) {
  char16_t text[24];
  return static_cast<int>(WriteDecimal(value, 0, text));
}

void Wrap(InterposerPosition position, std::u16string_view interposer, std::u16string_view inner,
          std::u16string& out) {
  out.clear();
  if (position != InterposerPosition::Trailing) out += interposer;
  out += inner;
  if (position != InterposerPosition::Leading) out += interposer;
}

}  // namespace

// ---------------------------------------------------------------------------
// SequenceNumbers

std::size_t SequenceNumbers::Format(std::int64_t value, char16_t* out) const {
  char16_t* p = out;
  if (!numberFirst_) p = std::copy(interposer_.begin(), interposer_.end(), p);
  p += WriteDecimal(value, leadingZeros_ ? width_ : 0, p);
  if (numberFirst_) p = std::copy(interposer_.begin(), interposer_.end(), p);
  return static_cast<std::size_t>(p - out);
}

std::u16string_view SequenceNumbers::At(std::int64_t i) const {
  if (i < 0 || i >= count_) return {};
  const auto index = static_cast<std::size_t>(i);
  return {text_.get() + index * stride_, lengths_.empty() ? stride_ : interposer_.size() + lengths_[index]};
}

std::u16string_view SequenceNumbers::Next() {
  const std::int64_t i = cursor_++;
  if (i < count_) return At(i);
  std::int64_t value = 0;
  if (__builtin_mul_overflow(i, increment_, &value) || __builtin_add_overflow(value, start_, &value))
    value = std::numeric_limits<std::int64_t>::max();
  extra_.resize(interposer_.size() + static_cast<std::size_t>(width_) + 24);
  extra_.resize(Format(value, extra_.data()));
  return extra_;
}

std::optional<SequenceNumbers> BuildSequenceNumbers(std::int64_t count, const RenameOptions& options) {
  if (count <= 0) return std::nullopt;
  SequenceNumbers s;
  s.count_ = count;
  s.start_ = options.startNumber;
  s.increment_ = options.increment == 0 ? 1 : options.increment;
  s.numberFirst_ = options.numberFirst;
  s.leadingZeros_ = options.leadingZeros;
  std::int64_t last = 0;
  if (__builtin_mul_overflow(count - 1, s.increment_, &last) || __builtin_add_overflow(last, s.start_, &last))
    return std::nullopt;
  // The widest text is that of the largest value; the first one is looked at
  // too so that a negative start cannot come out wider than the width.
  s.width_ = std::max({DecimalLength(last), DecimalLength(s.start_), static_cast<int>(options.MinimumDigits())});
  if (!options.toText.empty() && options.useSequentialInterposer && !options.sequentialInterposer.empty())
    s.interposer_ = options.sequentialInterposer;

  // Every string fits a slot of the widest one. With leading zeros they all
  // fill it; without, each keeps its own length.
  const auto n = static_cast<std::size_t>(count);
  s.stride_ = s.interposer_.size() + static_cast<std::size_t>(s.width_);
  if (n > std::numeric_limits<std::size_t>::max() / s.stride_) return std::nullopt;
  s.text_ = std::make_unique_for_overwrite<char16_t[]>(n * s.stride_);
  const bool sameLength = s.leadingZeros_;
  if (!sameLength) s.lengths_.resize(n);
  std::int64_t value = s.start_;
  char16_t* slot = s.text_.get();
  for (std::size_t i = 0; i < n; ++i, value += s.increment_, slot += s.stride_) {
    const std::size_t length = s.Format(value, slot);
    if (!sameLength) s.lengths_[i] = static_cast<std::uint8_t>(length - s.interposer_.size());
  }
  return s;
}

std::u16string BuildInsertText(const RenameOptions& options) {
  if (options.useGeneralInterposer && !options.generalInterposer.empty() && options.mode != RenameMode::Sequential) {
    std::u16string text;
    Wrap(options.interposerPosition, options.generalInterposer, options.toText, text);
    return text;
  }
  return options.toText;
}

namespace {

// A host name shows the characters \\ : * ? " < > | that a name may not
// hold in their private-use form (U+F000 + the character); matching takes
// both forms as the character the user sees and types.
void FoldHostForms(char16_t* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t c = text[i];
    if (c >= 0xF000 && c <= 0xF07F && kInvalidPathChars.find(static_cast<char16_t>(c - 0xF000)) != std::u16string_view::npos)
      text[i] = static_cast<char16_t>(c - 0xF000);
  }
}

// The matches a range picks out of count (at least one), counted from the
// left: [first, last); none when the range needs more matches than there are.
std::optional<std::pair<std::size_t, std::size_t>> PickedByRange(RenameRange range, std::size_t count) {
  switch (range) {
    case RenameRange::FirstMatchOnly: return std::pair<std::size_t, std::size_t>{0, 1};
    case RenameRange::LastMatchOnly: return std::pair<std::size_t, std::size_t>{count - 1, count};
    case RenameRange::AllMatches: break;
    case RenameRange::AllExceptFirstAndLast:
      if (count < 3) return std::nullopt;
      return std::pair<std::size_t, std::size_t>{1, count - 1};
  }
  return std::pair<std::size_t, std::size_t>{0, count};
}

bool IsReservedChar(char16_t c) { return c < 0x80 && kInvalidPathChars.find(c) != std::u16string_view::npos; }

// A character a typed To text may not hold: a control character, one of the
// nine, or one of the nine in the private-use form of host names.
bool IsRefusedChar(char16_t c) {
  // Letters and digits, most of any name, are never refused.
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return false;
  if (host::IsControlChar(c)) return true;
  if (c >= 0x80) return c >= 0xF000 && c <= 0xF07F && IsReservedChar(static_cast<char16_t>(c - 0xF000));
  return IsReservedChar(c);
}

// Back to the host form: a reserved character that a group copied from a
// (folded) name is the name's own character again. A slash has no host form.
void UnfoldHostForms(std::u16string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (text[i] != u'/' && IsReservedChar(text[i])) text[i] = static_cast<char16_t>(0xF000 + text[i]);
}

// The first refused character of newName that oldName does not hold: the
// expansion of a regular expression may write characters that a typed To
// text could not hold (\x{2F}); characters the old name already had are its own.
char16_t IntroducedRefusedChar(std::u16string_view oldName, std::u16string_view newName) {
  for (char16_t c : newName)
    if (IsRefusedChar(c) && oldName.find(c) == std::u16string_view::npos) return c;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// NewNameEngine

NewNameEngine::NewNameEngine() = default;
NewNameEngine::~NewNameEngine() = default;

std::u16string_view NewNameEngine::FailureDetail() const {
  return pattern_ && failure_ == NameFailure::Replacement ? std::u16string_view(pattern_->ReplacementError())
                                                           : std::u16string_view();
}

const std::vector<std::int64_t>& NewNameEngine::FindMatches(std::u16string_view name, std::u16string_view fromText,
                                                            bool matchCase) {
  matches_.clear();
  if (name.empty() || fromText.empty() || fromText.size() > name.size()) return matches_;

  if (fromText != foldedFromSource_ || matchCase != foldedFromCase_) {
    foldedFromSource_.assign(fromText);
    foldedFromCase_ = matchCase;
    foldedFrom_.assign(fromText);
    if (!matchCase) SimpleUpperInto(fromText, foldedFrom_.data());
    FoldHostForms(foldedFrom_.data(), foldedFrom_.size());
  }
  if (foldedName_.size() < name.size()) foldedName_.resize(name.size());
  if (matchCase) std::copy(name.begin(), name.end(), foldedName_.begin());
  else SimpleUpperInto(name, foldedName_.data());
  FoldHostForms(foldedName_.data(), name.size());

  const std::u16string_view haystack(foldedName_.data(), name.size());
  const std::u16string_view needle(foldedFrom_);
  for (std::size_t pos = haystack.find(needle); pos != std::u16string_view::npos;) {
    // A match never starts or ends inside a surrogate pair.
    if (SplitsPair(haystack, pos) || SplitsPair(haystack, pos + needle.size())) {
      pos = haystack.find(needle, pos + 1);
      continue;
    }
    matches_.push_back(static_cast<std::int64_t>(pos));
    pos = haystack.find(needle, pos + needle.size());
  }
  std::reverse(matches_.begin(), matches_.end());
  return matches_;
}

std::int64_t NewNameEngine::DeleteChars(std::int64_t pos, std::int64_t count) {
  const auto length = static_cast<std::int64_t>(working_.size());
  if (length == 0 || pos < 0 || pos >= length || count <= 0) return -1;
  working_.erase(static_cast<std::size_t>(pos), static_cast<std::size_t>(std::min(count, length - pos)));
  return static_cast<std::int64_t>(working_.size());
}

void NewNameEngine::InsertText(std::int64_t pos, std::u16string_view text) {
  if (text.empty()) return;
  const auto length = static_cast<std::int64_t>(working_.size());
  working_.insert(static_cast<std::size_t>(std::clamp<std::int64_t>(pos, 0, length)), text);
}

void NewNameEngine::ComposeSequential(const RenameOptions& options, std::u16string_view toText,
                                      std::u16string_view number) {
  next_.clear();
  if (options.numberFirst) {
    next_ += number;
    next_ += toText;
  } else {
    next_ += toText;
    next_ += number;
  }
  if (options.useGeneralInterposer && !options.generalInterposer.empty())
    Wrap(options.interposerPosition, options.generalInterposer, next_, compose_);
  else
    compose_.swap(next_);
}

bool NewNameEngine::ReplaceMatches(const RenameOptions& options, const std::u16string* insertText,
                                   SequenceNumbers* numbers) {
  const bool sequential = options.mode == RenameMode::Sequential;
  if (sequential && numbers == nullptr) return false;  // no number to give

  const std::u16string_view from = options.fromText;
  if (options.useRegex && !from.empty()) return ReplacePatternMatches(options, insertText, numbers);
  if (!from.empty()) FindMatches(working_, from, options.matchCase);
  else matches_.clear();

  if (matches_.empty()) {
    // Only Sequential with an empty From text goes on: the number replaces the
    // whole working name.
    if (!sequential || !from.empty()) return false;
    ComposeSequential(options, options.toText, numbers->Next());
    working_.assign(compose_);
    return true;
  }

  // matches_ is rightmost first: front() is the rightmost, back() the leftmost.
  const auto picked = PickedByRange(options.range, matches_.size());
  if (!picked) return false;
  const std::size_t first = matches_.size() - picked->second;
  const std::size_t last = matches_.size() - picked->first;  // one past

  // Right to left, so that an edit never moves a position still to be processed.
  for (std::size_t i = first; i < last; ++i) {
    std::u16string_view replacement;
    if (sequential) {
      ComposeSequential(options, options.toText, numbers->Next());
      replacement = compose_;
    } else {
      replacement = insertText != nullptr ? std::u16string_view(*insertText) : std::u16string_view(options.toText);
    }
    working_.replace(static_cast<std::size_t>(matches_[i]), from.size(), replacement);
  }
  return true;
}

bool NewNameEngine::ReplacePatternMatches(const RenameOptions& options, const std::u16string* insertText,
                                          SequenceNumbers* numbers) {
  const bool sequential = options.mode == RenameMode::Sequential;
  if (!pattern_ || options.fromText != patternSource_ || options.matchCase != patternCase_) {
    patternSource_ = options.fromText;
    patternCase_ = options.matchCase;
    pattern_ = NamePattern::Compile(patternSource_, patternCase_, nullptr);
  }
  if (!pattern_) {
    failure_ = NameFailure::Pattern;
    return false;
  }
  // Matched as the user sees the name: the reserved characters of host names
  // in their own form, so that a pattern's ":" finds them. Few names hold
  // any; the others are matched as they are.
  std::u16string_view subject(working_);
  if (std::any_of(working_.begin(), working_.end(), [](char16_t c) { return c >= 0xF000 && c <= 0xF07F; })) {
    foldedName_.assign(working_);
    FoldHostForms(foldedName_.data(), foldedName_.size());
    subject = foldedName_;
  }
  switch (pattern_->FindAndExpand(subject, options.toText, options.range == RenameRange::FirstMatchOnly)) {
    case NamePattern::Status::Ok: break;
    case NamePattern::Status::Limit: failure_ = NameFailure::PatternLimit; return false;
    case NamePattern::Status::Replacement: failure_ = NameFailure::Replacement; return false;
  }
  const auto& found = pattern_->Matches();
  if (found.empty()) return false;

  // found is left to right.
  const auto picked = PickedByRange(options.range, found.size());
  if (!picked) return false;
  const auto [first, last] = *picked;
  const bool wrap = !sequential && insertText != nullptr && options.useGeneralInterposer &&
                    !options.generalInterposer.empty();
  const std::u16string_view expansions = pattern_->Replacements();
  std::u16string& out = scratch_;
  out.clear();
  std::size_t copied = 0;
  for (std::size_t i = first; i < last; ++i) {
    const NamePattern::Match& m = found[i];
    out.append(working_, copied, m.start - copied);
    const std::u16string_view expanded =
        expansions.substr(m.replacementStart, m.replacementEnd - m.replacementStart);
    const std::size_t at = out.size();
    if (sequential) {
      ComposeSequential(options, expanded, numbers->Next());
      out += compose_;
    } else if (wrap) {
      Wrap(options.interposerPosition, options.generalInterposer, expanded, compose_);
      out += compose_;
    } else {
      out += expanded;
    }
    UnfoldHostForms(out, at);
    copied = m.end;
  }
  out.append(working_, copied, std::u16string::npos);
  working_.swap(out);
  return true;
}

bool NewNameEngine::ConditionalEdit(const RenameOptions& options, const std::u16string* insertText) {
  // Counts and the index are in characters: a surrogate pair is one.
  const auto m = static_cast<std::int64_t>(CharacterCount(working_));
  std::int64_t n = options.charCount;
  const std::int64_t k = options.fromIndex;
  if (n < 0) return false;

  std::int64_t start = 0;
  if (options.conditionalPlace == ConditionalPlace::FromIndex) {
    const std::int64_t o = k - 1;
    if (o < 0 || o >= m) return false;  // index before the start or past the end
    if (o + n >= m) {
      // Cut to the end, but never the whole working name from index 1.
      if (k <= 1) return false;
      n = m - o;
    }
    start = o;
  } else {
    // The whole name may not vanish; a name or extension part may.
    if (n > m || (n == m && options.scope == RenameScope::NameAndExtension)) return false;
    start = options.conditionalPlace == ConditionalPlace::Leading ? 0 : m - n;
  }

  const auto unitStart = static_cast<std::int64_t>(UnitOffsetOf(working_, static_cast<std::size_t>(start)));
  const auto unitEnd = static_cast<std::int64_t>(UnitOffsetOf(working_, static_cast<std::size_t>(start + n)));
  if (n > 0 && DeleteChars(unitStart, unitEnd - unitStart) < 0) return false;
  if (insertText != nullptr) InsertText(unitStart, *insertText);
  return true;
}

bool NewNameEngine::ComputeNewName(std::u16string_view oldName, const RenameOptions& options,
                                   const std::u16string* insertText, SequenceNumbers* numbers) {
  // The result is built in next_ and swapped in at the end, so oldName may
  // even be a view of the previous result.
  failure_ = NameFailure::NotRenamed;
  const auto fail = [this] {
    result_.clear();
    return false;
  };
  if (oldName.empty()) return fail();

  const std::size_t dot = oldName.rfind(kDot);
  const bool hasDot = dot != std::u16string_view::npos;
  const std::u16string_view base = hasDot ? oldName.substr(0, dot) : oldName;
  const std::u16string_view extension = hasDot ? oldName.substr(dot + 1) : std::u16string_view();

  switch (options.scope) {
    case RenameScope::NameAndExtension: working_.assign(oldName); break;
    case RenameScope::NameOnly: working_.assign(base); break;
    case RenameScope::ExtensionOnly: working_.assign(extension); break;
  }

  const bool recaseOnly = options.letterCase != LetterCase::Unchanged && options.mode == RenameMode::Common &&
                          options.fromText.empty();
  const bool edited = recaseOnly                                     ? true
                      : options.mode == RenameMode::Conditional1 ? ConditionalEdit(options, insertText)
                                                                 : ReplaceMatches(options, insertText, numbers);
  if (!edited) return fail();
  if (options.letterCase != LetterCase::Unchanged && !caser_.Apply(options.letterCase, working_)) return fail();

  next_.clear();
  switch (options.scope) {
    case RenameScope::NameAndExtension: next_ += working_; break;
    case RenameScope::NameOnly:
      next_ += working_;
      // A trailing dot of the old name (an empty extension) is dropped.
      if (!extension.empty()) {
        next_ += kDot;
        next_ += extension;
      }
      break;
    case RenameScope::ExtensionOnly:
      // A name without a dot gets one: its whole name is the base.
      next_ += base;
      next_ += kDot;
      next_ += working_;
      break;
  }
  if (options.useRegex || options.letterCase != LetterCase::Unchanged) {
    // A name that comes out as it was is not offered for renaming.
    if (next_ == oldName) return fail();
    if (const char16_t c = IntroducedRefusedChar(oldName, next_)) {
      failure_ = host::IsControlChar(c) ? NameFailure::ControlChar : NameFailure::RefusedChar;
      return fail();
    }
  }
  failure_ = NameFailure::None;
  result_.swap(next_);
  return true;
}
