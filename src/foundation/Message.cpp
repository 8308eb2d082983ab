// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Message.h"

#include <cstdio>

#include "host/Names.h"

namespace {

// No check box is shown here, so the box always reads as not checked.
int WriteToStandardError(int style, std::u16string_view text, std::u16string_view caption, unsigned char* checkCell) {
  if (checkCell) *checkCell = 0;
  std::fprintf(stderr, "Tavirune - %s: %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
  // Nobody can answer: a question is refused, anything else acknowledged.
  if (style & msg::kNo) return msg::kNo;
  // kNo is tested first: kYesNo answers kNo, and kOk | kCancel answers kCancel.
  if (style & msg::kCancel) return msg::kCancel;
  return msg::kOk;
}

// A function-local static is set up on first use, so ShowCoreMessage works even before anything is
// installed.
MessageFunction& Installed() {
  static MessageFunction fn = WriteToStandardError;
  return fn;
}

}  // namespace

int ShowCoreMessage(int style, std::u16string_view text, std::u16string_view caption, unsigned char* checkCell) {
  return Installed()(style, text, caption, checkCell);
}

MessageFunction SetMessageFunction(MessageFunction fn) {
  MessageFunction previous = std::move(Installed());
  // An empty fn is never stored, so the call in ShowCoreMessage always has a function to call.
  Installed() = fn ? std::move(fn) : MessageFunction(WriteToStandardError);
  return previous;
}

std::string ToUtf8(std::u16string_view text) { return host::Utf16ToUtf8(text); }

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    char32_t c = 0xFFFD;
    // A continuation byte or a lead byte of 0xF8 or above gives n = 0, which fails at once.
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    bool ok = n > 0 && i + n <= text.size();
    char32_t v = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; ok && k < n; ++k) {
      unsigned char cb = static_cast<unsigned char>(text[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      v = (v << 6) | (cb & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin rejects overlong forms (C0 80 gives 0, below 0x80), as well as surrogates and values
    // above 0x10FFFF.
    if (ok && v >= kMin[n] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
      c = v;
      i += n;
    } else {
      // A bad sequence costs one byte and one U+FFFD; e.g. E2 82 at the end of the text gives two
      // U+FFFD.
      i += 1;
    }
    host::AppendUtf16(c, out);
  }
  return out;
}
