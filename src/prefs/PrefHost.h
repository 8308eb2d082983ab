// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the preferences dialog edits and how its changes take effect: the
// main window implements this, a test may implement it with a recorder.
//
// The dialog reads the current values when a page is first shown and writes
// them back only on OK or Apply; the apply calls below make the change felt
// (lists reload, labels change, colours are painted).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/FrameOptions.h"
#include "prefs/ColourFile.h"
#include "prefs/ShortcutTable.h"

class wxMenuBar;

class PrefHost {
public:
  virtual ~PrefHost() = default;

  virtual OptionBits& PrefBits() = 0;
  virtual OptionInts& PrefInts() = 0;
  // The menu bar whose items the shortcut page lists and whose icons it shows.
  virtual wxMenuBar* PrefMenuBar() = 0;

  // General
  virtual bool ConfirmInPlaceEdit() const = 0;
  virtual void SetConfirmInPlaceEdit(bool on) = 0;
  // OptionInts[18] holds the command already; the menus learn of it.
  virtual void ApplyDoubleClickCommand(int command) = 0;
  virtual void ApplyDirHistoryMax(int count) = 0;
  // count below 1: no limit. Trims the interposer histories to it as well.
  virtual void ApplyComboHistoryMax(int count) = 0;
  // Most recent first; entry 0 is the interposer in effect.
  virtual std::vector<std::u16string>& InterposerHistory(bool general) = 0;
  virtual std::int32_t& InterposerPositionRef() = 0;

  // Filter
  virtual std::vector<std::u16string> FilterList() const = 0;
  virtual int FilterSelection() const = 0;
  virtual void ApplyFilterList(const std::vector<std::u16string>& filters, int selection) = 0;

  // Sequential
  virtual void ApplyAlwaysCustomDigits(bool on) = 0;

  // Shortcut
  virtual const ShortcutTable& Shortcuts() const = 0;
  virtual void ApplyShortcuts(const ShortcutTable& table) = 0;

  // Peek
  virtual std::u16string& TextPeekExtensions() = 0;
  virtual std::int32_t& PeekCodePage() = 0;
  virtual std::uint32_t& ImageExtensionBits() = 0;
  // After ImageExtensionBits changed.
  virtual void RebuildImageExtensions() = 0;
  // Switches the text (true) or image peek on or off at once.
  virtual void ApplyPeekEnabled(bool text, bool on) = 0;

  // Looks
  virtual colours::Scheme& ColourScheme() = 0;
  virtual void ApplyColourScheme() = 0;
  virtual void ApplyGradientButtons(bool on) = 0;

  // List: the five exclusions (hidden, system, read-only, compressed,
  // encrypted) of the directory list (true) or the candidate list.
  virtual void ApplyExclusions(bool dirList, const std::array<bool, 5>& exclude) = 0;

  // After OK or Apply.
  virtual void RefreshPanes() = 0;
};
