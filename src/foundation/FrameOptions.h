// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's option words and integer options, and their stored form.
//
// OptionBits: three 32-bit words of on/off options (settings key "bits").
// OptionInts: thirty signed values (settings key "ints"), -1 until set.
#include <array>
#include <cstddef>
#include <cstdint>

struct OptionBit {
  int word;
  std::uint32_t mask;
};

// The bits the shell itself reads and writes; the preference bits live with
// the preferences dialog.
namespace optbit {
inline constexpr OptionBit kAllowMultipleInstances{0, 0x00040000};
inline constexpr OptionBit kMaximized{0, 0x10000000};
inline constexpr OptionBit kStayOnTop{0, 0x20000000};
inline constexpr OptionBit kViewCandidatesToolbar{0, 0x40000000};
inline constexpr OptionBit kDirectoryMode{0, 0x80000000};
inline constexpr OptionBit kUseGradientButtons{1, 0x00000001};
inline constexpr OptionBit kViewDirInput{1, 0x00000002};
inline constexpr OptionBit kViewToolBar{1, 0x00000004};
inline constexpr OptionBit kViewStatusBar{1, 0x00000008};
inline constexpr OptionBit kGeneralInterposer{1, 0x00000200};
inline constexpr OptionBit kAlwaysUseCustomDigits{1, 0x00001000};
inline constexpr OptionBit kSequentialInterposer{1, 0x00004000};
inline constexpr OptionBit kNoHistoryRefreshResult{2, 0x00000002};
}  // namespace optbit

struct OptionBits {
  static constexpr std::size_t kBytes = 12;
  std::array<std::uint32_t, 3> words{};

  bool Test(OptionBit b) const { return (words.at(b.word) & b.mask) != 0; }
  void Set(OptionBit b, bool on) {
    if (on)
      words.at(b.word) |= b.mask;
    else
      words.at(b.word) &= ~b.mask;
  }
  std::array<std::uint8_t, kBytes> ToBytes() const;
  // Reads as many whole words as bytes holds; the others stay.
  void FromBytes(const std::uint8_t* bytes, std::size_t size);
};

// Indices of OptionInts that the shell and the rename panel use.
namespace optint {
inline constexpr int kScopePosition = 8;
inline constexpr int kRangePosition = 9;
inline constexpr int kStartNumber = 10;
inline constexpr int kIncrement = 11;
inline constexpr int kHowPosition = 12;
inline constexpr int kConditionalPlace = 13;
inline constexpr int kFromIndex = 14;
inline constexpr int kCharCount = 15;
inline constexpr int kModePage = 17;
inline constexpr int kDoubleClickCommand = 18;
inline constexpr int kRangeCommon = 19;
inline constexpr int kRangeSequential = 20;
inline constexpr int kScopeCommon = 21;
inline constexpr int kScopeSequential = 22;
inline constexpr int kMinimumDigits = 23;
inline constexpr int kMaxDirHistory = 24;
inline constexpr int kMaxComboHistory = 25;
inline constexpr int kSashPosition = 26;
inline constexpr int kRepeekSize = 27;
inline constexpr int kInitialPeekSize = 28;
}  // namespace optint

struct OptionInts {
  static constexpr int kCount = 30;
  static constexpr std::size_t kBytes = kCount * 4;
  std::array<std::int32_t, kCount> values;

  OptionInts() { values.fill(-1); }
  std::int32_t& operator[](int i) { return values.at(i); }
  std::int32_t operator[](int i) const { return values.at(i); }
  // Values 0 or below become their defaults (double-click 3008, digits 5,
  // histories 16 and 32, peek sizes 512 KB and 2 KB).
  void ApplyDefaults();
  std::array<std::uint8_t, kBytes> ToBytes() const;
  void FromBytes(const std::uint8_t* bytes, std::size_t size);
};
