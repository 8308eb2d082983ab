// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/FrameOptions.h"

namespace {

// Bytes go least significant first whatever the host's byte order, so the stored form is the same
// on every host.
void PutLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetLe32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

std::array<std::uint8_t, OptionBits::kBytes> OptionBits::ToBytes() const {
  std::array<std::uint8_t, kBytes> out{};
  for (std::size_t i = 0; i < words.size(); ++i) PutLe32(out.data() + 4 * i, words[i]);
  return out;
}

void OptionBits::FromBytes(const std::uint8_t* bytes, std::size_t size) {
  // Stops at the first word the bytes do not hold in full, and reads nothing when bytes is null.
  for (std::size_t i = 0; i < words.size() && bytes && 4 * i + 4 <= size; ++i) words[i] = GetLe32(bytes + 4 * i);
}

void OptionInts::ApplyDefaults() {
  // A value above 0 is kept; the -1 of an unset value and a stored 0 both get the default.
  const std::pair<int, std::int32_t> defaults[] = {
      {optint::kDoubleClickCommand, 3008}, {optint::kMinimumDigits, 5},     {optint::kMaxDirHistory, 16},
      {optint::kMaxComboHistory, 32},      {optint::kRepeekSize, 524288},  {optint::kInitialPeekSize, 2048}};
  for (const auto& [index, value] : defaults)
    if (values[index] <= 0) values[index] = value;
}

std::array<std::uint8_t, OptionInts::kBytes> OptionInts::ToBytes() const {
  std::array<std::uint8_t, kBytes> out{};
  // A negative value goes out as its two's-complement bits and comes back unchanged through the
  // cast in FromBytes.
  for (int i = 0; i < kCount; ++i) PutLe32(out.data() + 4 * i, static_cast<std::uint32_t>(values[i]));
  return out;
}

void OptionInts::FromBytes(const std::uint8_t* bytes, std::size_t size) {
  for (int i = 0; i < kCount && bytes && 4u * i + 4 <= size; ++i)
    values[i] = static_cast<std::int32_t>(GetLe32(bytes + 4 * i));
}
