// SPDX-License-Identifier: GPL-3.0-or-later
#define PCRE2_CODE_UNIT_WIDTH 16
#include "rename/NamePattern.h"

#include <pcre2.h>

#include <algorithm>
#include <new>

#include "foundation/Characters.h"

namespace {

static_assert(sizeof(PCRE2_UCHAR) == sizeof(char16_t));

PCRE2_SPTR Units(std::u16string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

std::u16string ErrorMessage(int code) {
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
  std::u16string text = n > 0 ? std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(n))
                              : u"unknown error";
  if (!text.empty() && text[0] >= u'a' && text[0] <= u'z') text[0] = static_cast<char16_t>(text[0] - u'a' + u'A');
  return text;
}

std::u16string Decimal(std::size_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

struct NamePattern::Handles {
  pcre2_code* code = nullptr;
  bool jit = false;
  std::uint32_t groups = 0;  // capture groups in the pattern
  pcre2_match_data* data = nullptr;
  pcre2_match_context* context = nullptr;
  ~Handles() {
    pcre2_match_data_free(data);
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

NamePattern::NamePattern(std::unique_ptr<Handles> handles) : h_(std::move(handles)) {}
NamePattern::~NamePattern() = default;

std::unique_ptr<NamePattern> NamePattern::Compile(std::u16string_view pattern, bool matchCase, CompileError* error) {
  // UTF with Unicode properties (\w, \d and case-less matching know every
  // script); invalid UTF-16 in a subject is simply never matched.
  std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (!matchCase) options |= PCRE2_CASELESS;
  int code = 0;
  PCRE2_SIZE offset = 0;
  auto h = std::make_unique<Handles>();
  h->code = pcre2_compile(Units(pattern), pattern.size(), options, &code, &offset, nullptr);
  if (h->code == nullptr) {
    if (error) {
      error->message = ErrorMessage(code);
      const std::size_t at = std::min<std::size_t>(offset, pattern.size());
      error->position = CharacterCount(pattern.substr(0, at));
    }
    return nullptr;
  }
  // JIT is a speed-up only: without it (no executable memory, another
  // processor) the interpreter gives the same results.
  h->jit = pcre2_jit_compile(h->code, PCRE2_JIT_COMPLETE) == 0;
  pcre2_pattern_info(h->code, PCRE2_INFO_CAPTURECOUNT, &h->groups);
  h->data = pcre2_match_data_create_from_pattern(h->code, nullptr);
  h->context = pcre2_match_context_create(nullptr);
  if (h->data == nullptr || h->context == nullptr) throw std::bad_alloc();
  pcre2_set_match_limit(h->context, kMatchLimit);
  pcre2_set_depth_limit(h->context, kDepthLimit);
  return std::unique_ptr<NamePattern>(new NamePattern(std::move(h)));
}

std::u16string NamePattern::DescribeError(std::u16string_view pattern, const CompileError& error) {
  std::u16string text = error.message;
  text += u" at position ";
  text += Decimal(error.position);
  text += u": `";
  // The pattern with a mark where PCRE2 stopped reading it, pointing back
  // at what it read last.
  const std::size_t at = UnitOffsetOf(pattern, error.position);
  text += pattern.substr(0, at);
  text += u'\u25C0';
  text += pattern.substr(at);
  text += u'`';
  return text;
}

NamePattern::Status NamePattern::ExpandLast(std::u16string_view subject, std::u16string_view replacement) {
  constexpr std::uint32_t kOptions = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY |
                                     PCRE2_SUBSTITUTE_EXTENDED | PCRE2_SUBSTITUTE_UNSET_EMPTY |
                                     PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  const std::size_t at = expanded_.size();
  // Most expansions fit in what the replacement text itself needs, and a
  // little more for its groups.
  std::size_t room = replacement.size() + 64;
  for (int attempt = 0; attempt < 2; ++attempt) {
    expanded_.resize(at + room);
    PCRE2_SIZE length = room;
    const int rc = pcre2_substitute(h_->code, Units(subject), subject.size(), 0, kOptions, h_->data, h_->context,
                                    Units(replacement), replacement.size(),
                                    reinterpret_cast<PCRE2_UCHAR*>(expanded_.data() + at), &length);
    if (rc >= 0) {
      expanded_.resize(at + length);
      return Status::Ok;
    }
    if (rc == PCRE2_ERROR_NOMEMORY) {
      room = length;  // what it needs, with its terminating zero
      continue;
    }
    expanded_.resize(at);
    replacementError_ = ErrorMessage(rc);
    return Status::Replacement;
  }
  expanded_.resize(at);
  replacementError_ = ErrorMessage(PCRE2_ERROR_NOMEMORY);
  return Status::Replacement;
}

void NamePattern::Plan(std::u16string_view replacement) {
  plannedFor_.assign(replacement);
  planned_ = true;
  pieces_.clear();
  simple_ = false;
  const std::u16string_view r(plannedFor_);
  auto literal = [this](std::size_t start, std::size_t length) {
    if (length == 0) return;
    if (!pieces_.empty() && pieces_.back().group < 0 && pieces_.back().start + pieces_.back().length == start)
      pieces_.back().length += length;
    else
      pieces_.push_back({-1, start, length});
  };
  auto group = [this](std::size_t number) {
    if (number > h_->groups) return false;  // PCRE2 tells the user what is wrong
    pieces_.push_back({static_cast<int>(number), 0, 0});
    return true;
  };
  auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  std::size_t i = 0;
  while (i < r.size()) {
    const char16_t c = r[i];
    if (c == u'\\') return;  // an escape: PCRE2's
    if (c != u'$') {
      literal(i++, 1);
      continue;
    }
    if (i + 1 >= r.size()) return;
    const char16_t next = r[i + 1];
    if (next == u'$') {
      literal(i + 1, 1);
      i += 2;
    } else if (isDigit(next)) {
      std::size_t end = i + 1, number = 0;
      while (end < r.size() && isDigit(r[end]) && number < 100000) number = number * 10 + (r[end++] - u'0');
      if (!group(number)) return;
      i = end;
    } else if (next == u'{') {
      const std::size_t close = r.find(u'}', i + 2);
      if (close == std::u16string_view::npos) return;
      const std::u16string_view inner = r.substr(i + 2, close - i - 2);
      if (inner.empty()) return;
      std::size_t number = 0;
      bool digits = true;
      for (char16_t d : inner) {
        if (!isDigit(d) || number >= 100000) digits = false;
        else number = number * 10 + (d - u'0');
      }
      if (!digits) {
        // A name of word characters only; ${1:+a:b} and the like go to PCRE2.
        for (char16_t d : inner)
          if (!(isDigit(d) || d == u'_' || (d >= u'a' && d <= u'z') || (d >= u'A' && d <= u'Z'))) return;
        const std::u16string name(inner);
        const int n = pcre2_substring_number_from_name(h_->code, Units(name));
        if (n < 0) return;
        number = static_cast<std::size_t>(n);
      }
      if (!group(number)) return;
      i = close + 1;
    } else {
      return;
    }
  }
  simple_ = true;
}

void NamePattern::ExpandPlanned(std::u16string_view subject) {
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(h_->data);
  const std::uint32_t pairs = pcre2_get_ovector_count(h_->data);
  for (const Piece& p : pieces_) {
    if (p.group < 0) {
      expanded_.append(plannedFor_, p.start, p.length);
      continue;
    }
    const auto g = static_cast<std::uint32_t>(p.group);
    if (g >= pairs || ov[2 * g] == PCRE2_UNSET) continue;  // a group that took no part: empty
    const std::size_t from = ov[2 * g], to = std::max(ov[2 * g], ov[2 * g + 1]);
    expanded_.append(subject.substr(from, to - from));
  }
}

NamePattern::Status NamePattern::FindAndExpand(std::u16string_view subject, std::u16string_view replacement,
                                               bool firstOnly) {
  matches_.clear();
  expanded_.clear();
  if (!planned_ || replacement != plannedFor_) Plan(replacement);
  std::size_t from = 0;
  std::uint32_t flags = 0;
  while (from <= subject.size()) {
    // The JIT's own entry skips the interpreter's checks; it takes no
    // ANCHORED, which pcre2_match then serves by the interpreter.
    const int rc = h_->jit && flags == 0 ? pcre2_jit_match(h_->code, Units(subject), subject.size(), from, flags, h_->data,
                                             h_->context)
                           : pcre2_match(h_->code, Units(subject), subject.size(), from, flags, h_->data, h_->context);
    if (rc == PCRE2_ERROR_NOMATCH) {
      if (flags == 0) break;
      // No non-empty match where the last one was empty: move on by one
      // character (a surrogate pair is one).
      flags = 0;
      if (from >= subject.size()) break;
      from += (IsHighSurrogate(subject[from]) && from + 1 < subject.size() && IsLowSurrogate(subject[from + 1])) ? 2 : 1;
      continue;
    }
    // The match, depth, heap or JIT stack limit; any other failure of the
    // matcher alike: no new name rather than a wrong one.
    if (rc < 0) return Status::Limit;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(h_->data);
    // \K in a lookahead can give an end before the start; such a match is
    // taken as empty at its start.
    const std::size_t start = ov[0], end = std::max(ov[0], ov[1]);
    Match m{start, end, expanded_.size(), 0};
    if (simple_)
      ExpandPlanned(subject);
    else if (const Status s = ExpandLast(subject, replacement); s != Status::Ok)
      return s;
    m.replacementEnd = expanded_.size();
    matches_.push_back(m);
    if (firstOnly) break;
    from = end;
    // After an empty match, the next may not be empty at the same place.
    flags = start == end ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
  }
  return Status::Ok;
}
