// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the colour settings importer. Besides not
// crashing, a file it accepts must give the same colours again after being
// written out and read back, and a refused file must leave the result alone.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "prefs/ColourFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  colours::ImportedScheme got;
  got.values.fill(0x5A5A5A);
  if (!colours::DecodeColourFile(bytes, got)) {
    for (std::int32_t v : got.values)
      if (v != 0x5A5A5A) std::abort();
    for (bool present : got.present)
      if (present) std::abort();
    return 0;
  }
  colours::Scheme scheme = colours::DefaultScheme();
  for (int slot = 0; slot < colours::kSlots; ++slot) {
    if (got.values[slot] < 0 || got.values[slot] > 0xFFFFFF) std::abort();
    if (got.present[slot]) scheme[slot] = got.values[slot];
  }
  colours::ImportedScheme again;
  if (!colours::DecodeColourFile(colours::EncodeColourFile(scheme), again)) std::abort();
  for (int slot = 0; slot < colours::kSlots; ++slot) {
    if (!again.present[slot]) std::abort();
    const std::int32_t expected = scheme[slot] == colours::kTransparent ? 0 : scheme[slot];
    if (again.values[slot] != expected) std::abort();
  }
  return 0;
}
