// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard shortcuts of the thirty menu commands.
//
// A shortcut lives in the menu item's label behind a tab; the toolkit turns
// that text into the item's working accelerator, so no separate accelerator
// table is kept.
#include <array>
#include <cstdint>
#include <string>
#include <wx/string.h>

#include "prefs/CommandTable.h"

class wxMenu;
class wxMenuBar;
class wxMenuItem;

// Modifier bits of ShortcutEntry::flags: the toolkit's wxACCEL_ALT, _CTRL, _SHIFT.
namespace shortcut {
inline constexpr std::int32_t kAlt = 1;
inline constexpr std::int32_t kCtrl = 2;
inline constexpr std::int32_t kShift = 4;
inline constexpr std::size_t kRecordSize = 16;
}  // namespace shortcut

struct ShortcutEntry {
  std::int32_t flags = 0;
  std::int32_t keyCode = 0;  // 0: no shortcut, whatever the flags
  std::int32_t command = 0;  // 3000..3029, 0 while not known
  wxMenuItem* item = nullptr;  // not owned
};

struct ShortcutTable {
  std::array<ShortcutEntry, CommandTable::kCount> entries{};
  ShortcutEntry& operator[](int i) { return entries.at(i); }
  const ShortcutEntry& operator[](int i) const { return entries.at(i); }
};

// Whether a key code names a key a shortcut can have: a function key, a
// keypad digit, a named key, or a printable character.
bool KnownKeyCode(std::int32_t code);

// "Alt+", "Ctrl+", "Shift+" (always in this order), then the key: F1..F12,
// the upper-case name of a named key ("DEL", "PGUP"), "KP_" and a digit for
// keypad digits, else the character. Empty for an entry without a key.
wxString ShortcutText(const ShortcutEntry& entry);

// Reads the shortcut behind the tab of a menu label; false when there is none.
bool ParseShortcutLabel(const wxString& label, std::int32_t& flags, std::int32_t& keyCode);

// Binds entry to item and rewrites the item's label: mnemonic marks and any
// earlier shortcut removed, then a tab and ShortcutText when the entry has a key.
void ApplyShortcutLabel(ShortcutEntry& entry, wxMenuItem* item);

// Entries for the five commands with a default get it, all others none; every
// entry keeps or gets the menu bar's item of its command. With relabel, the
// labels of the entries with a default are rewritten.
void ResetDefaultShortcuts(ShortcutTable& table, wxMenuBar* menuBar, bool relabel);

// The first-start table: built from the menu, defaults set, and all thirty
// labels rewritten, so no label keeps its mnemonic mark.
void InstallDefaultShortcuts(ShortcutTable& table, wxMenuBar* menuBar);

// Removes every shortcut; the item references stay.
void ClearAllShortcuts(ShortcutTable& table);

// -2 when the candidate has no key; else the index of the first entry with the
// same modifiers and the same key (letters compared case-blind); -1 if none.
int FindShortcutConflict(const ShortcutEntry& candidate, const ShortcutTable& table);

// Why a candidate cannot work as a shortcut of the main window, whose lists
// and fields take these keys first: a key that types text (a character or a
// keypad digit, alone or with Shift), or a key that moves or confirms (Tab,
// Enter, Escape, Space, the arrows) whatever the modifiers. Empty when it can.
wxString ShortcutRefusal(const ShortcutEntry& candidate);

// Fills the table from the shortcuts the menu bar's labels carry now.
void BuildShortcutsFromMenu(ShortcutTable& table, wxMenuBar* menuBar);

// Copies source into live and relabels every item of the menu bar from it;
// popup (may be null) has its command items relabelled the same way.
void ApplyShortcutTable(ShortcutTable& live, const ShortcutTable& source, wxMenu* popup);

// Relabels the items of popup whose id is a command id from table.
void RelabelPopupFromTable(const ShortcutTable& table, wxMenu* popup);

// Settings key of entry i: "a" and i in lower-case hex ("a0", "aa", "a10", "a1d").
std::u16string ShortcutKey(int index);

// The 16-byte stored form: flags, key code, command (little-endian), 4 spare bytes.
std::array<std::uint8_t, shortcut::kRecordSize> EncodeShortcut(const ShortcutEntry& entry);
// Reads flags, key code and command; the item stays. False when size is not
// 16. An unknown key code or command reads as none.
bool DecodeShortcut(const std::uint8_t* bytes, std::size_t size, ShortcutEntry& entry);
