// SPDX-License-Identifier: GPL-3.0-or-later
#include "peek/core/TextPeekReader.h"

#include <algorithm>
#include <optional>

#include "foundation/EncodingDetect.h"
#include "foundation/ExtensionList.h"
#include "foundation/SimpleCase.h"
#include "host/CodePages.h"
#include "host/FileHead.h"

namespace peek {
namespace {

constexpr std::uint32_t kHostUtf16Le = 1200;
constexpr char16_t kReplacement = 0xFFFD;

// Bytes of a fixed encoding to text; nullopt when the host cannot decode it.
std::optional<std::u16string> DecodeAs(std::string_view bytes, std::int32_t encoding) {
  auto skip = [&](std::size_t n) { return bytes.substr(std::min(n, bytes.size())); };
  switch (encoding) {
    case enc::kUtf16LeBom:
      return host::MultiByteToUtf16(kHostUtf16Le, skip(2));
    case enc::kUtf16Le:
      return host::MultiByteToUtf16(kHostUtf16Le, bytes);
    case enc::kUtf16BeBom:
    case enc::kUtf16Be: {
      std::string swapped(encoding == enc::kUtf16BeBom ? skip(2) : bytes);
      SwapByteOrder(reinterpret_cast<unsigned char*>(swapped.data()), static_cast<std::int64_t>(swapped.size()));
      return host::MultiByteToUtf16(kHostUtf16Le, swapped);
    }
    case enc::kUtf8Bom:
      return host::MultiByteToUtf16(enc::kUtf8, skip(3));
    default:
      if (encoding <= 0) return std::nullopt;
      return host::MultiByteToUtf16(static_cast<std::uint32_t>(encoding), bytes);
  }
}

// The code page that unidentifiable text is decoded with: the chosen one, or
// the host's ANSI code page when none (or one of the detector's own codes) is
// chosen.
std::int32_t DefaultEncoding(std::int32_t chosen) {
  switch (chosen) {
    case enc::kUnknown:
    case enc::kAnsiUnknown:
    case enc::kRtf:
    case enc::kUtf7Signature:
      return static_cast<std::int32_t>(host::AnsiCodePage());
    default:
      return chosen < 0 ? static_cast<std::int32_t>(host::AnsiCodePage()) : chosen;
  }
}

// Whether bytes are UTF-8 with at least one multi-byte character. A sequence
// cut off by the end of the bytes read still counts.
bool LooksLikeUtf8(std::string_view bytes) {
  bool multiByte = false;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = b[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= n) return multiByte;  // cut off by the end of the read
      const unsigned char t = b[i + k];
      if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return false;
    }
    multiByte = true;
    i += length;
  }
  return multiByte;
}

}  // namespace

std::u16string_view ExtensionOf(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1);
}

bool ExtensionInList(std::u16string_view ext, std::u16string_view list, char16_t separator) {
  return !ext.empty() && TokenInList(ext, list, separator);
}

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && SimpleUpper(a[i]) != SimpleUpper(b[i])) return false;
  return true;
}

DecodedText DecodePeekBytes(std::string_view bytes, std::int32_t encoding, std::int32_t defaultCodePage,
                            std::int32_t lastGood) {
  DecodedText out;
  if (encoding == 0 || encoding == -1) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::int64_t seen = std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()), kDetectBytes);
    encoding = DetectEncoding(data, seen);
    // The detector takes accented letters in UTF-8 (C3 A9) for Korean, or
    // cannot tell 2-byte UTF-8 from other 8-bit text; on this host text is
    // UTF-8 far more often than not, so text that is valid UTF-8 is read so.
    if ((encoding == enc::kKorean || encoding == enc::kAnsiUnknown) &&
        LooksLikeUtf8(bytes.substr(0, static_cast<std::size_t>(seen))))
      encoding = enc::kUtf8;
  }
  out.encoding = encoding;
  if (encoding == enc::kRtf) return out;

  std::optional<std::u16string> text;
  switch (encoding) {
    case enc::kUtf16Le:
    case enc::kUtf16Be:
    case enc::kUtf16LeBom:
    case enc::kUtf16BeBom:
    case enc::kUtf8Bom:
    case enc::kUtf8:
    case enc::kAscii:
    case enc::kJapanese:
    case enc::kKorean:
    case enc::kUtf7:
      text = DecodeAs(bytes, encoding);
      break;
    case enc::kUtf7Signature:
      // The signature is UTF-7's own byte order mark: the text is UTF-7, and
      // the mark (four bytes, five with the "-" that may close it; "+/v9" and
      // the like share their last bits with the first character) is not shown.
      text = DecodeAs(bytes, enc::kUtf7);
      if (text) {
        out.encoding = enc::kUtf7;
        if (!text->empty() && (*text)[0] == 0xFEFF) text->erase(0, 1);
      } else {
        out.encoding = DefaultEncoding(defaultCodePage);
        const auto mark = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto skip = static_cast<std::size_t>(
            EncodingSignatureLength(enc::kUtf7Signature, mark, static_cast<std::int64_t>(bytes.size())));
        text = DecodeAs(bytes.substr(std::min(skip, bytes.size())), out.encoding);
      }
      break;
    default:
      out.encoding = DefaultEncoding(defaultCodePage);
      text = DecodeAs(bytes, out.encoding);
      break;
  }
  if (!text && !bytes.empty() && lastGood > 0 && lastGood != out.encoding && lastGood != enc::kRtf) {
    out.encoding = lastGood;
    text = DecodeAs(bytes, lastGood);
  }
  if (!text) return out;
  std::replace(text->begin(), text->end(), u'\0', kReplacement);
  out.text = std::move(*text);
  out.decoded = true;
  return out;
}

std::vector<std::size_t> BreakLongRuns(std::u16string& text) {
  constexpr char16_t kZeroWidthSpace = 0x200B;
  const auto breaks = [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == kZeroWidthSpace || c == u'-';
  };
  // The runs to break, as [begin, end) pairs, and how many spaces they take.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  std::size_t added = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (breaks(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !breaks(text[end])) ++end;
    if (end - i > kWrapRun) {
      runs.emplace_back(i, end);
      added += end - i - 1;
    }
    i = end;
  }
  std::vector<std::size_t> inserted;
  if (runs.empty()) return inserted;
  inserted.reserve(added);
  std::u16string out;
  out.reserve(text.size() + added);
  std::size_t copied = 0;
  for (const auto& [begin, end] : runs) {
    out.append(text, copied, begin - copied);
    for (std::size_t i = begin; i < end; ++i) {
      const char16_t c = text[i];
      out += c;
      // Never after the run's last character, nor between the two halves of a surrogate pair.
      if (i + 1 < end && !(c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)) {
        inserted.push_back(out.size());
        out += kZeroWidthSpace;
      }
    }
    copied = end;
  }
  out.append(text, copied, std::u16string::npos);
  text = std::move(out);
  return inserted;
}

TextPeekReader::TextPeekReader() {
  // Initial peeks of the usual sizes read into this buffer without allocating.
  buffer_.reserve(16384);
}

std::int64_t TextPeekReader::Planned(std::int64_t n, bool reload, std::int64_t repeekBytes) const {
  if (reload) return bytesRead_;
  return std::max<std::int64_t>(std::min(n, state_ == kStateRepeeked ? kLastRepeekBytes : repeekBytes), 0);
}

TextPeekReader::Result TextPeekReader::Read(std::u16string_view fullPath, std::u16string_view name, std::int64_t n,
                                            std::int32_t encoding, bool reload, const PeekLimits& limits) {
  Result result;
  n = Planned(n, reload, limits.repeekBytes);
  const int previous = state_;
  state_ = kStateNone;

  ++reads_;
  const host::FileHead head = host::ReadFileHead(fullPath, static_cast<std::uint64_t>(n), buffer_);
  if (head.error != host::Error::None) {
    result.error = head.error;
    result.errorCode = host::Win32ErrorCode(head.error);
    state_ = head.error == host::Error::AccessDenied ? kStateAccessDenied : kStateReadFailed;
    lastName_.clear();
    lastGood_ = -1;
    return result;
  }

  // A file that shrank since it was listed shows what it still holds.
  const std::int64_t got = static_cast<std::int64_t>(head.bytesRead);
  DecodedText decoded = DecodePeekBytes(std::string_view(buffer_.data(), buffer_.size()), encoding,
                                        limits.defaultCodePage, lastGood_);
  encoding_ = decoded.encoding;
  if (decoded.decoded) {
    result.pane = Pane::Replace;
    result.text = std::move(decoded.text);
  } else {
    result.pane = Pane::Clear;
  }
  lastName_ = std::u16string(name);
  lastPath_ = std::u16string(fullPath);
  lastGood_ = encoding_;
  bytesRead_ = got;

  if (got < static_cast<std::int64_t>(head.fileSize)) {
    // A reload reads the same bytes again: it does not move on to the next stage.
    if (reload)
      state_ = previous == kStateNone ? kStateInitial : previous;
    else if (previous == kStateInitial)
      state_ = kStateRepeeked;
    else if (previous == kStateRepeeked)
      state_ = kStateLastRepeek;
    else
      state_ = kStateInitial;
  } else {
    state_ = kStateWhole;
  }
  return result;
}

}  // namespace peek
