// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/SizeText.h"

#include <cstdio>

#include "host/Paths.h"
#include "host/Process.h"

namespace {

// Each byte becomes one unit of the same value, which is enough for the ASCII digits, dots and
// signs the number formats here produce.
std::u16string Widen(const char* ascii) {
  std::u16string out;
  for (; *ascii; ++ascii) out += static_cast<char16_t>(static_cast<unsigned char>(*ascii));
  return out;
}

template <class... Args>
std::u16string Format(const char* format, Args... args) {
  // 128 bytes hold every number format used in this file; snprintf would cut a longer text rather
  // than run past the buffer.
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return Widen(buffer);
}

// "1.50" -> "1.5", "1.0" -> "1", "512.000000" -> "512".
void DropTrailingZeros(std::u16string& number) {
  // Without a dot the zeros are integer digits: "512" must stay "512", not become "51".
  if (number.find(u'.') == std::u16string::npos) return;
  while (!number.empty() && number.back() == u'0') number.pop_back();
  // A fraction that was all zeros leaves a bare dot: "1.0" becomes "1." and then "1".
  if (!number.empty() && number.back() == u'.') number.pop_back();
}

constexpr double kKiB = 1024.0;
constexpr double kMiB = kKiB * 1024.0;
constexpr double kGiB = kMiB * 1024.0;
constexpr double kTiB = kGiB * 1024.0;

}  // namespace

std::int64_t FormatSizeText(std::int64_t size, std::u16string_view unitWord, std::u16string& destination) {
  if (size == 0) {
    destination = u"0 ";
    destination += unitWord;
    return static_cast<std::int64_t>(destination.size());
  }
  std::u16string unit(unitWord);
  // The unit word is used only in the plain byte branch below; the larger units have fixed names.
  if (!unit.empty() && unit[0] == u'B') unit = size == 1 ? u"Byte" : u"Bytes";
  const double value = static_cast<double>(size);
  // The thresholds are binary multiples: 1536 bytes gives 1536 / 1024 = 1.5, printed "1.5 KB", and
  // 2359296 bytes gives "2.25 MB".
  if (value >= kTiB) {
    destination = Format("%.2f", value / kTiB) + u" TB";
  } else if (value >= kGiB) {
    destination = Format("%.2f", value / kGiB) + u" GB";
  } else if (value >= kMiB) {
    destination = Format("%.2f", value / kMiB) + u" MB";
  } else if (value >= kKiB) {
    destination = Format("%.1f", value / kKiB) + u" KB";
  } else {
    destination = Format("%lld", static_cast<long long>(size)) + u' ' + unit;
  }
  return static_cast<std::int64_t>(destination.size());
}

std::int64_t FormatSizeShort(double size, std::u16string& destination) {
  std::u16string number;
  const char16_t* unit = u"";
  // Only positive sizes are trimmed; zero takes the fixed "0 KB" branch.
  bool trim = size > 0;
  if (size >= kGiB) {
    number = Format("%.2f", size / kGiB);
    unit = u"G";
  } else if (size >= kMiB) {
    number = Format("%.1f", size / kMiB);
    unit = u"M";
  } else if (size >= kKiB) {
    const double k = size / kKiB;
    unit = u"K";
    // Below 10 KB one decimal is shown. From there on the count is cut to a whole number, so 15000
    // bytes (14.65 KB) gives "14 KB", which has no fraction to trim.
    if (k < 10) {
      number = Format("%.1f", k);
    } else {
      number = Format("%d", static_cast<int>(k));
      trim = false;
    }
  } else if (size == 0) {
    number = u"0";
    unit = u"K";
  } else {
    // Below 1 KB, %f gives "512.000000", which trimming turns into "512 B".
    number = Format("%f", size);
  }
  if (trim) DropTrailingZeros(number);
  destination = number + u' ' + unit + u'B';
  return static_cast<std::int64_t>(destination.size());
}

std::u16string VersionTextOfWords(std::uint32_t ms, std::uint32_t ls) {
  std::u16string text = Format("%u.%u", ms >> 16, ms & 0xFFFF);
  if ((ls & 0xFFFF) != 0) {
    text += Format(".%u.%u", ls >> 16, ls & 0xFFFF);
  } else if ((ls >> 16) != 0) {
    text += Format(".%u", ls >> 16);
  }
  return text;
}

bool OwnVersionText(std::u16string& destination) {
  // The patch number goes into the high half of the low word with d = 0, so the ".c" branch adds
  // it, and a patch of 0 leaves "major.minor".
  destination = VersionTextOfWords((TAVIRUNE_VERSION_MAJOR << 16) | TAVIRUNE_VERSION_MINOR,
                                   static_cast<std::uint32_t>(TAVIRUNE_VERSION_PATCH) << 16);
  return true;
}

bool VersionText(std::u16string_view path, std::u16string& destination) {
  // Only a path naming the program's own executable has a version; for any other path destination
  // is left as it was.
  if (path.empty() || !host::SamePath(path, host::ExecutablePath())) return false;
  return OwnVersionText(destination);
}
