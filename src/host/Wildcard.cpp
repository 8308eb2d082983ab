// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Wildcard.h"

#include <glib.h>

#include <cstdint>
#include <vector>

namespace host {
namespace {

enum class Tok : std::uint8_t { Literal, Star, DosStar, DosQm, DosDot };

struct Token {
  Tok kind;
  char16_t ch;
};

char16_t Fold(char16_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const gunichar up = g_unichar_toupper(c);
  return up <= 0xFFFF ? static_cast<char16_t>(up) : c;
}

// The Win32 search turns a user's mask into its DOS-compatible form before
// matching: "?" is always the DOS question mark; "." before "*" or "?" or at
// the end becomes the DOS dot (a dot or the end of the name); "*" before a "."
// becomes the DOS star (stops at the name's last dot).
void Compile(std::u16string_view pattern, std::vector<Token>& out) {
  out.clear();
  const std::size_t n = pattern.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = pattern[i];
    const char16_t next = i + 1 < n ? pattern[i + 1] : 0;
    if (c == '?') {
      out.push_back({Tok::DosQm, c});
    } else if (c == '*') {
      out.push_back({next == '.' ? Tok::DosStar : Tok::Star, c});
    } else if (c == '.' && (i + 1 == n || next == '*' || next == '?')) {
      out.push_back({Tok::DosDot, c});
    } else {
      out.push_back({Tok::Literal, Fold(c)});
    }
  }
}

// Adds the states reachable without consuming a character, given the character
// about to be read (0 with atEnd for the end of the name). Epsilon moves only go
// forward, so one pass suffices.
void Close(const std::vector<Token>& p, std::vector<std::uint8_t>& set, char16_t c, bool atEnd) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (!set[i]) continue;
    switch (p[i].kind) {
      case Tok::Star:
      case Tok::DosStar: set[i + 1] = 1; break;
      case Tok::DosQm:
        if (atEnd || c == '.') set[i + 1] = 1;
        break;
      case Tok::DosDot:
        if (atEnd) set[i + 1] = 1;
        break;
      case Tok::Literal: break;
    }
  }
}

}  // namespace

bool HasWildcard(std::u16string_view text) { return text.find_first_of(u"*?") != std::u16string_view::npos; }

bool PatternMatchesAll(std::u16string_view pattern) {
  if (pattern.empty()) return false;
  if (pattern == u"*.*") return true;
  for (char16_t c : pattern)
    if (c != '*') return false;
  return true;
}

bool WildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  if (PatternMatchesAll(pattern)) return true;
  thread_local std::vector<Token> p;
  thread_local std::vector<std::uint8_t> cur, next;
  Compile(pattern, p);
  const std::size_t states = p.size() + 1;
  cur.assign(states, 0);
  next.assign(states, 0);

  const std::size_t lastDot = name.rfind(u'.');
  cur[0] = 1;
  Close(p, cur, name.empty() ? 0 : name[0], name.empty());
  for (std::size_t k = 0; k < name.size(); ++k) {
    const char16_t c = name[k];
    const char16_t fc = Fold(c);
    std::fill(next.begin(), next.end(), 0);
    bool any = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (!cur[i]) continue;
      switch (p[i].kind) {
        case Tok::Literal:
          if (p[i].ch == fc) next[i + 1] = 1, any = true;
          break;
        case Tok::Star: next[i] = 1, any = true; break;
        case Tok::DosStar:
          if (k != lastDot) next[i] = 1, any = true;
          break;
        case Tok::DosQm:
          if (c != '.') next[i + 1] = 1, any = true;
          break;
        case Tok::DosDot:
          if (c == '.') next[i + 1] = 1, any = true;
          break;
      }
    }
    if (!any) return false;
    const bool atEnd = k + 1 == name.size();
    Close(p, next, atEnd ? 0 : name[k + 1], atEnd);
    cur.swap(next);
  }
  return cur[p.size()] != 0;
}

}  // namespace host
