// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vocabulary of one rename: modes, scope and range choices with their list
// texts and internal codes, the sequential and conditional settings, and the
// snapshot the computation works on. The rename run takes the snapshot once
// at the start of a run and never looks at the controls again.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/FrameOptions.h"
#include "rename/LetterCase.h"

// The selected page of the mode notebook.
enum class RenameMode : int { Common = 0, Sequential = 1, Conditional1 = 2 };

// Internal scope codes. The list shows them in another order (see
// ScopeCodeFromPosition): "Name Only" is list position 0 but code 1.
enum class RenameScope : int { NameAndExtension = 0, NameOnly = 1, ExtensionOnly = 2 };

// List position and internal code are the same.
enum class RenameRange : int { FirstMatchOnly = 0, LastMatchOnly = 1, AllMatches = 2, AllExceptFirstAndLast = 3 };

// Where Conditional 1 cuts and inserts.
enum class ConditionalPlace : int { Leading = 0, Trailing = 1, FromIndex = 2 };

// Where the general interposer wraps the replacing text.
enum class InterposerPosition : int { BothLeadingAndTrailing = 0, Leading = 1, Trailing = 2 };

namespace renametext {
// Page captions of the mode notebook, by RenameMode.
inline constexpr std::u16string_view kModePages[] = {u"Common", u"Sequential", u"Conditional 1"};
inline constexpr std::u16string_view kScopeLabel = u"Rename Scope :";
inline constexpr std::u16string_view kRangeLabel = u"Rename Range :";
// The lists are filled from these texts, items separated by CR LF. The
// Sequential page shows only the first text of each pair.
inline constexpr std::u16string_view kScopeItemsFirst = u"Name Only\r\nName & Extension";
inline constexpr std::u16string_view kScopeItemsMore = u"\r\nExtension Only";
inline constexpr std::u16string_view kRangeItemsFirst = u"First Match Only\r\nLast Match Only";
inline constexpr std::u16string_view kRangeItemsMore = u"\r\nAll Matches\r\nAll Except First & Last";
// "How" list of the Sequential page, by position.
inline constexpr std::u16string_view kHowItems[] = {u"Str + No", u"No + Str"};
// Place list of the Conditional 1 page, by ConditionalPlace.
inline constexpr std::u16string_view kPlaceItems[] = {u"Leading", u"Trailing", u"From Index"};
// "1 - Interposer Position :" preference, by InterposerPosition.
inline constexpr std::u16string_view kInterposerPositionItems[] = {u"Both Leading & Trailing", u"Leading",
                                                                  u"Trailing"};
// Check boxes beside From, with their mnemonics.
inline constexpr std::u16string_view kRegexBox = u"Regular e&xpression";
inline constexpr std::u16string_view kMatchCaseBox = u"&Match Case";
}  // namespace renametext

namespace renameids {
inline constexpr int kConditionalPlace = 11029;
inline constexpr int kFromCombo = 11033;
inline constexpr int kToCombo = 11034;
inline constexpr int kSwapButton = 11035;
inline constexpr int kScopeList = 11037;
inline constexpr int kRangeList = 11038;
inline constexpr int kStartNumberSpin = 11039;
inline constexpr int kIncrementSpin = 11040;
inline constexpr int kHowList = 11041;
inline constexpr int kFromIndexSpin = 11042;
inline constexpr int kCharCountSpin = 11043;
}  // namespace renameids

// Value ranges of the controls that set the options.
namespace renamelimits {
inline constexpr std::int32_t kStartNumberMin = 0;
inline constexpr std::int32_t kStartNumberMax = 2147483647;
inline constexpr std::int32_t kIncrementMin = 1;
inline constexpr std::int32_t kIncrementMax = 32767;
inline constexpr std::int32_t kFromIndexMin = 1;
inline constexpr std::int32_t kFromIndexMax = 4096;
inline constexpr std::int32_t kCharCountMin = 0;
inline constexpr std::int32_t kCharCountMax = 4096;
inline constexpr std::int32_t kMinimumDigitsMin = 1;
inline constexpr std::int32_t kMinimumDigitsMax = 20;
inline constexpr std::int32_t kMinimumDigitsDefault = 5;
}  // namespace renamelimits

// The snapshot the new-name computation works on.
struct RenameOptions {
  RenameMode mode = RenameMode::Common;
  std::u16string fromText{};
  std::u16string toText{};
  RenameScope scope = RenameScope::NameOnly;
  RenameRange range = RenameRange::FirstMatchOnly;
  std::int32_t startNumber = 0;
  std::int32_t increment = 1;
  bool numberFirst = false;   // "No + Str"
  bool leadingZeros = false;  // "LZ"
  ConditionalPlace conditionalPlace = ConditionalPlace::Leading;
  std::int32_t fromIndex = 1;  // 1-based
  std::int32_t charCount = 0;
  bool useGeneralInterposer = false;
  std::u16string generalInterposer{};  // entry 0 of its history, empty when the history is
  InterposerPosition interposerPosition = InterposerPosition::BothLeadingAndTrailing;
  bool useSequentialInterposer = false;
  std::u16string sequentialInterposer{};  // entry 0 of its history, empty when the history is
  bool alwaysUseCustomDigits = false;
  std::int32_t customMinimumDigits = renamelimits::kMinimumDigitsDefault;
  bool directoryMode = false;
  // From is a regular expression (and To may refer to its groups).
  bool useRegex = false;
  // Finds match letter case exactly; off, they ignore it.
  bool matchCase = false;
  // Applied to the scope's part after the mode's own edit.
  LetterCase letterCase = LetterCase::Unchanged;

  // Digits every sequence number has at least: the custom minimum when it is
  // always used, else 1.
  std::int32_t MinimumDigits() const;
};

// The raw state of the controls and preferences, as the rename panel or the
// command line holds it: list positions rather than codes.
struct RenameControlValues {
  int modePage = 0;
  std::u16string fromText{};
  std::u16string toText{};
  int scopePosition = 0;
  int rangePosition = 0;
  std::int32_t startNumber = 0;
  std::int32_t increment = 1;
  int howPosition = 0;
  bool leadingZeros = false;
  int conditionalPlace = 0;
  std::int32_t fromIndex = 1;
  std::int32_t charCount = 0;
  bool useGeneralInterposer = false;
  std::u16string generalInterposer{};
  int interposerPosition = 0;
  bool useSequentialInterposer = false;
  std::u16string sequentialInterposer{};
  bool alwaysUseCustomDigits = false;
  std::int32_t customMinimumDigits = renamelimits::kMinimumDigitsDefault;
  bool directoryMode = false;
  bool useRegex = false;
  bool matchCase = false;
  int letterCasePosition = 0;
};

// Scope list position to internal code: 1 whole name, 2 extension, anything
// else the name without its extension. Directory renaming always works on
// the whole name.
RenameScope ScopeCodeFromPosition(int position, bool directoryMode);
// Range list position to code; positions the mode's list does not show
// count as 0 (the Sequential list holds only the first two).
RenameRange RangeCodeFromPosition(int position, RenameMode mode);

// Turns the control values into the snapshot of one run. Values outside their
// control's range are brought into it; an increment of 0 becomes 1.
RenameOptions SnapshotRenameOptions(const RenameControlValues& values);

// Indices into the integer settings ("ints") that keep the rename options
// from one run of the program to the next: the frame's own table.
namespace renameints = optint;

// The rename settings as restored at start. A stored value below 0 (every
// integer setting starts at -1) means the field's default; other values are
// brought into their control's range.
struct StoredRenameSettings {
  int modePage = 0;
  int scopePosition = 0;
  int rangePosition = 0;
  std::int32_t startNumber = 0;
  std::int32_t increment = 1;
  int howPosition = 0;
  int conditionalPlace = 0;
  std::int32_t fromIndex = 1;
  std::int32_t charCount = 0;
  int rangeCommon = 0;
  int rangeSequential = 0;
  int scopeCommon = 0;
  int scopeSequential = 0;
  std::int32_t customMinimumDigits = renamelimits::kMinimumDigitsDefault;
};

// ints holds the integer settings; indices beyond its end count as unset.
StoredRenameSettings RestoreRenameSettings(std::span<const std::int32_t> ints);

// Number of list items the scope and range lists show on a page.
int ScopeItemCount(RenameMode mode);
int RangeItemCount(RenameMode mode);
// The CR LF separated text that fills the list on a page.
std::u16string ScopeListText(RenameMode mode);
std::u16string RangeListText(RenameMode mode);
