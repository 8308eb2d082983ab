// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/RenameOptions.h"

#include <algorithm>

namespace {

std::int32_t Clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) { return std::clamp(v, lo, hi); }

// A stored value below 0 has never been set: the default applies.
std::int32_t Stored(std::span<const std::int32_t> ints, int index, std::int32_t fallback, std::int32_t lo,
                    std::int32_t hi) {
  // An index past the end of the stored list (a shorter list saved earlier) gets the fallback
  // instead of a read beyond the span.
  if (index < 0 || static_cast<std::size_t>(index) >= ints.size()) return fallback;
  const std::int32_t v = ints[static_cast<std::size_t>(index)];
  // Example with fallback 0, lo 0, hi 3: a stored -1 gives 0, a stored 7 gives 3 and a stored 2
  // stays 2.
  return v < 0 ? fallback : Clamp(v, lo, hi);
}

}  // namespace

std::int32_t RenameOptions::MinimumDigits() const {
  // Without the custom digits the minimum is 1. Otherwise the stored value is clamped again here,
  // so a value below 1 still yields at least 1.
  if (!alwaysUseCustomDigits) return 1;
  return std::clamp(customMinimumDigits, 1, renamelimits::kMinimumDigitsMax);
}

// These counts must agree with the texts that ScopeListText and RangeListText build: Sequential
// offers only the first two items of each list.
int ScopeItemCount(RenameMode mode) { return mode == RenameMode::Sequential ? 2 : 3; }
int RangeItemCount(RenameMode mode) { return mode == RenameMode::Sequential ? 2 : 4; }

std::u16string ScopeListText(RenameMode mode) {
  std::u16string text(renametext::kScopeItemsFirst);
  // Only the modes other than Sequential get the further items, which match the larger counts
  // above.
  if (mode != RenameMode::Sequential) text += renametext::kScopeItemsMore;
  return text;
}

std::u16string RangeListText(RenameMode mode) {
  std::u16string text(renametext::kRangeItemsFirst);
  if (mode != RenameMode::Sequential) text += renametext::kRangeItemsMore;
  return text;
}

RenameScope ScopeCodeFromPosition(int position, bool directoryMode) {
  // In directory mode the scope is always name and extension, whatever the position. Outside it,
  // position 1 is name and extension, 2 is extension only, and anything else (0, negative, beyond
  // 2) is name only.
  if (directoryMode || position == 1) return RenameScope::NameAndExtension;
  if (position == 2) return RenameScope::ExtensionOnly;
  return RenameScope::NameOnly;
}

RenameRange RangeCodeFromPosition(int position, RenameMode mode) {
  // Sequential offers two ranges only, so that each renamed name takes
  // exactly one number.
  if (position >= 1 && position <= 3 && position < RangeItemCount(mode)) return static_cast<RenameRange>(position);
  return RenameRange::FirstMatchOnly;
}

RenameOptions SnapshotRenameOptions(const RenameControlValues& v) {
  using namespace renamelimits;
  RenameOptions o;
  // A page outside 0 to 2 falls back to Common. The range below reads o.mode, so the mode must be
  // set first.
  o.mode = (v.modePage >= 0 && v.modePage <= 2) ? static_cast<RenameMode>(v.modePage) : RenameMode::Common;
  o.fromText = v.fromText;
  o.toText = v.toText;
  o.scope = ScopeCodeFromPosition(v.scopePosition, v.directoryMode);
  o.range = RangeCodeFromPosition(v.rangePosition, o.mode);
  o.startNumber = Clamp(v.startNumber, kStartNumberMin, kStartNumberMax);
  // 0 is turned into 1 before clamping, so a zero increment never reaches the options.
  o.increment = v.increment == 0 ? 1 : Clamp(v.increment, kIncrementMin, kIncrementMax);
  o.numberFirst = v.howPosition == 1;
  // "LZ" is forced on while the custom digits are always used.
  o.leadingZeros = v.leadingZeros || v.alwaysUseCustomDigits;
  // An out-of-range place falls back to Leading, and the interposer position below falls back to
  // both leading and trailing.
  o.conditionalPlace = (v.conditionalPlace >= 0 && v.conditionalPlace <= 2)
                           ? static_cast<ConditionalPlace>(v.conditionalPlace)
                           : ConditionalPlace::Leading;
  o.fromIndex = Clamp(v.fromIndex, kFromIndexMin, kFromIndexMax);
  o.charCount = Clamp(v.charCount, kCharCountMin, kCharCountMax);
  o.useGeneralInterposer = v.useGeneralInterposer;
  o.generalInterposer = v.generalInterposer;
  o.interposerPosition = (v.interposerPosition >= 0 && v.interposerPosition <= 2)
                             ? static_cast<InterposerPosition>(v.interposerPosition)
                             : InterposerPosition::BothLeadingAndTrailing;
  o.useSequentialInterposer = v.useSequentialInterposer;
  o.sequentialInterposer = v.sequentialInterposer;
  o.alwaysUseCustomDigits = v.alwaysUseCustomDigits;
  o.customMinimumDigits =
      v.customMinimumDigits < kMinimumDigitsMin ? kMinimumDigitsDefault : std::min(v.customMinimumDigits, kMinimumDigitsMax);
  o.directoryMode = v.directoryMode;
  o.useRegex = v.useRegex;
  o.matchCase = v.matchCase;
  o.letterCase = LetterCaseFromPosition(v.letterCasePosition);
  return o;
}

StoredRenameSettings RestoreRenameSettings(std::span<const std::int32_t> ints) {
  using namespace renamelimits;
  namespace ri = renameints;
  StoredRenameSettings s;
  // The arguments are index, then fallback for an unset or missing value, then the clamp range.
  s.modePage = Stored(ints, ri::kModePage, 0, 0, 2);
  s.scopePosition = Stored(ints, ri::kScopePosition, 0, 0, 2);
  s.rangePosition = Stored(ints, ri::kRangePosition, 0, 0, 3);
  s.startNumber = Stored(ints, ri::kStartNumber, 0, kStartNumberMin, kStartNumberMax);
  // A stored 0 is an increment the spin cannot show; it means 1 like -1 does.
  s.increment = Stored(ints, ri::kIncrement, 1, kIncrementMin, kIncrementMax);
  s.howPosition = Stored(ints, ri::kHowPosition, 0, 0, 1);
  s.conditionalPlace = Stored(ints, ri::kConditionalPlace, 0, 0, 2);
  // An unset start index becomes the lowest index, not 0.
  s.fromIndex = Stored(ints, ri::kFromIndex, kFromIndexMin, kFromIndexMin, kFromIndexMax);
  s.charCount = Stored(ints, ri::kCharCount, 0, kCharCountMin, kCharCountMax);
  s.rangeCommon = Stored(ints, ri::kRangeCommon, 0, 0, 3);
  s.rangeSequential = Stored(ints, ri::kRangeSequential, 0, 0, 1);
  s.scopeCommon = Stored(ints, ri::kScopeCommon, 0, 0, 2);
  s.scopeSequential = Stored(ints, ri::kScopeSequential, 0, 0, 1);
  // Any stored minimum below 1, "unset" included, becomes 5.
  const std::int32_t digits = Stored(ints, ri::kMinimumDigits, kMinimumDigitsDefault, 0, kMinimumDigitsMax);
  // A stored 0 passes Stored unchanged, since its lower bound is 0, and is replaced here.
  s.customMinimumDigits = digits < kMinimumDigitsMin ? kMinimumDigitsDefault : digits;
  return s;
}
