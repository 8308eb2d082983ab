// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/CodePages.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "host/Names.h"

namespace host {
namespace {

constexpr std::uint32_t kUtf8 = 65001;
constexpr char16_t kReplacement = 0xFFFD;

// Maps a code page number to an iconv encoding name; any number not listed becomes "CP" plus the
// number, e.g. 932 gives "CP932", and whether iconv knows that name only shows when it is opened.
std::string IconvName(std::uint32_t cp) {
  switch (cp) {
    case 65000: return "UTF-7";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    default: return "CP" + std::to_string(cp);
  }
}

// Byte width of one code unit of the narrow side (UTF-16 input must be skipped by units).
std::size_t UnitSize(std::uint32_t cp) { return cp == 1200 || cp == 1201 ? 2 : 1; }

// Conversion descriptors, opened once per thread and code page.
class IconvCache {
public:
  // Descriptors that failed to open are cached as (iconv_t)-1 and are skipped here, since only
  // real descriptors may be closed.
  ~IconvCache() {
    for (auto& [key, cd] : map_)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  // toUtf16 selects the direction; returns (iconv_t)-1 for an unknown code page.
  iconv_t Get(std::uint32_t cp, bool toUtf16) {
    // The key pairs the code page with the direction, so decoding and encoding 1252 get separate
    // descriptors.
    const auto key = std::make_pair(cp, toUtf16);
    auto it = map_.find(key);
    if (it == map_.end()) {
      const std::string name = IconvName(cp);
      iconv_t cd = toUtf16 ? iconv_open("UTF-16LE", name.c_str()) : iconv_open(name.c_str(), "UTF-16LE");
      // A failed open is stored as well, so an unknown code page is not reopened on every call.
      it = map_.emplace(key, cd).first;
    }
    // The reset clears any shift state an earlier call left behind, so each conversion starts from
    // the initial state.
    if (it->second != reinterpret_cast<iconv_t>(-1)) iconv(it->second, nullptr, nullptr, nullptr, nullptr);
    return it->second;
  }

private:
  std::map<std::pair<std::uint32_t, bool>, iconv_t> map_;
};

IconvCache& Cache() {
  // Descriptors carry conversion state, so each thread opens and owns its own, closed when the
  // thread ends.
  thread_local IconvCache cache;
  return cache;
}

std::uint32_t Resolve(std::uint32_t cp) { return cp == 0 ? AnsiCodePage() : cp; }

// Lower-cased first, so codesets such as "UTF-8" and "utf8" both match.
bool LooksUtf8(const char* name) {
  if (!name) return false;
  std::string s(name);
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
}

}  // namespace

std::uint32_t AnsiCodePage() {
  // Passing nullptr only queries the current LC_CTYPE locale without changing it.
  const char* ctype = std::setlocale(LC_CTYPE, nullptr);
  if (ctype && std::strcmp(ctype, "C") != 0 && std::strcmp(ctype, "POSIX") != 0)
    return LooksUtf8(nl_langinfo(CODESET)) ? kUtf8 : 1252;
  // The locale was not taken from the environment (yet): read what it would be.
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LooksUtf8(v) ? kUtf8 : 1252;
  }
  // No locale in the process or the environment: 1252 is the fallback.
  return 1252;
}

bool IsCodePageSupported(std::uint32_t codePage) {
  codePage = Resolve(codePage);
  // UTF-8 never goes through iconv, so it counts as supported without opening a descriptor.
  return codePage == kUtf8 || Cache().Get(codePage, true) != reinterpret_cast<iconv_t>(-1);
}

std::optional<std::u16string> MultiByteToUtf16(std::uint32_t codePage, std::string_view bytes) {
  codePage = Resolve(codePage);
  if (codePage == kUtf8) return Utf8ToUtf16(bytes);
  iconv_t cd = Cache().Get(codePage, true);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

  std::u16string out;
  // Room for one UTF-16 unit per input byte plus slack; should the buffer still fill up, E2BIG
  // makes the loop flush it and continue.
  std::string buffer(bytes.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  const std::size_t unit = UnitSize(codePage);
  // Copies only whole UTF-16 units: the written byte count is halved.
  auto flush = [&](char* start, char* end) {
    const std::size_t n = static_cast<std::size_t>(end - start) / 2;
    const std::size_t old = out.size();
    out.resize(old + n);
    std::memcpy(out.data() + old, start, n * 2);
  };
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // errno is saved before flush, whose allocation may change it.
    const int err = errno;
    flush(buffer.data(), outPtr);
    // Success or a full buffer: the output is already flushed and the remaining input goes round
    // again.
    if (r != static_cast<std::size_t>(-1) || err == E2BIG) continue;
    // Windows substitutes where iconv stops: one replacement per bad unit,
    // and one for an incomplete sequence at the end (EINVAL).
    out.push_back(kReplacement);
    // EILSEQ skips one code unit, two bytes for UTF-16 and one otherwise, then decoding resumes;
    // EINVAL skips all remaining input, ending the loop.
    const std::size_t skip = err == EILSEQ ? std::min(unit, inLeft) : inLeft;
    in += skip;
    inLeft -= skip;
  }
  char* outPtr = buffer.data();
  std::size_t outLeft = buffer.size();
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // ends a pending shift state (UTF-7)
  flush(buffer.data(), outPtr);
  return out;
}

std::optional<std::string> Utf16ToMultiByte(std::uint32_t codePage, std::u16string_view text) {
  codePage = Resolve(codePage);
  if (codePage == kUtf8) return Utf16ToUtf8(text);
  iconv_t cd = Cache().Get(codePage, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

  std::string out;
  std::string buffer(text.size() * 4 + 16, '\0');
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
  // iconv counts input in bytes: two per UTF-16 unit.
  std::size_t inLeft = text.size() * 2;
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int err = errno;
    out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
    if (r != static_cast<std::size_t>(-1) || err == E2BIG) continue;
    // A character the code page lacks (or a lone surrogate): "?" as Windows writes it.
    out.push_back('?');
    const char16_t c = *reinterpret_cast<const char16_t*>(in);
    // A high surrogate followed by its pair is skipped as one 4-byte character, so a character
    // outside the code page yields a single "?"; anything else skips 2 bytes.
    const std::size_t skip = (err == EILSEQ && c >= 0xD800 && c <= 0xDBFF && inLeft >= 4) ? 4 : 2;
    const std::size_t n = std::min(skip, inLeft);
    in += n;
    inLeft -= n;
  }
  char* outPtr = buffer.data();
  std::size_t outLeft = buffer.size();
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
  return out;
}

}  // namespace host
