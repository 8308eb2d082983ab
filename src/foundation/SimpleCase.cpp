// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/SimpleCase.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// Two-level table: the high byte of a unit picks a block of 256 mappings.
// Most blocks map every unit to itself and share block 0, so the table stays
// a few kilobytes instead of 128 KiB.
class UpperTable {
public:
  UpperTable() {
    blocks_.emplace_back();  // slot 0 stands for "every unit maps to itself"
    locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    for (unsigned hi = 0; hi < 256; ++hi) {
      std::array<char16_t, 256> block{};
      bool identity = true;
      for (unsigned lo = 0; lo < 256; ++lo) {
        const unsigned c = hi << 8 | lo;
        block[lo] = static_cast<char16_t>(c);
        unsigned u = c;
        if (c < 0xD800 || c > 0xDFFF) {
          if (loc != static_cast<locale_t>(nullptr)) {
            u = static_cast<unsigned>(towupper_l(static_cast<wint_t>(c), loc));
          } else if (c >= u'a' && c <= u'z') {
            u = c - 0x20;  // no Unicode locale at all: ASCII letters still fold
          }
        }
        // A mapping that leaves the BMP or lands on a surrogate would change
        // the length of the text; such units keep their own form.
        if (u <= 0xFFFF && (u < 0xD800 || u > 0xDFFF) && u != c) {
          block[lo] = static_cast<char16_t>(u);
          identity = false;
        }
      }
      if (identity) {
        index_[hi] = kIdentity;
      } else {
        index_[hi] = static_cast<std::uint8_t>(blocks_.size());
        blocks_.push_back(block);
      }
    }
    if (loc != static_cast<locale_t>(nullptr)) freelocale(loc);
  }

  char16_t Map(char16_t c) const {
    const std::uint8_t b = index_[c >> 8];
    return b == kIdentity ? c : blocks_[b][c & 0xFF];
  }

private:
  static constexpr std::uint8_t kIdentity = 0;
  std::array<std::uint8_t, 256> index_{};
  std::vector<std::array<char16_t, 256>> blocks_;
};

const UpperTable& Table() {
  static const UpperTable table;
  return table;
}

}  // namespace

char16_t SimpleUpper(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  return Table().Map(c);
}

void SimpleUpperInto(std::u16string_view text, char16_t* out) {
  const UpperTable& table = Table();
  for (const char16_t c : text) {
    if (c < 0x80)
      *out++ = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    else
      *out++ = table.Map(c);
  }
}
