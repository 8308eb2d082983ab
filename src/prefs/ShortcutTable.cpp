// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/ShortcutTable.h"

#include <cstdio>
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/menuitem.h>

namespace {

struct KeyName {
  int code;
  const char* name;
};

// The classic upper-case accelerator names; the toolkit still parses them.
constexpr KeyName kKeyNames[] = {
    {WXK_DELETE, "DEL"},         {WXK_BACK, "BACK"},         {WXK_INSERT, "INS"},
    {WXK_RETURN, "ENTER"},       {WXK_PAGEUP, "PGUP"},       {WXK_PAGEDOWN, "PGDN"},
    {WXK_LEFT, "LEFT"},          {WXK_RIGHT, "RIGHT"},       {WXK_UP, "UP"},
    {WXK_DOWN, "DOWN"},          {WXK_HOME, "HOME"},         {WXK_END, "END"},
    {WXK_SPACE, "SPACE"},        {WXK_TAB, "TAB"},           {WXK_ESCAPE, "ESC"},
    {WXK_CANCEL, "CANCEL"},      {WXK_CLEAR, "CLEAR"},       {WXK_MENU, "MENU"},
    {WXK_PAUSE, "PAUSE"},        {WXK_CAPITAL, "CAPITAL"},   {WXK_SELECT, "SELECT"},
    {WXK_PRINT, "PRINT"},        {WXK_EXECUTE, "EXECUTE"},   {WXK_SNAPSHOT, "SNAPSHOT"},
    {WXK_HELP, "HELP"},          {WXK_ADD, "ADD"},           {WXK_SEPARATOR, "SEPARATOR"},
    {WXK_SUBTRACT, "SUBTRACT"},  {WXK_DECIMAL, "DECIMAL"},   {WXK_DIVIDE, "DIVIDE"},
    {WXK_NUMLOCK, "NUM_LOCK"},   {WXK_SCROLL, "SCROLL_LOCK"}, {WXK_NUMPAD_SPACE, "KP_SPACE"},
    {WXK_NUMPAD_TAB, "KP_TAB"},  {WXK_NUMPAD_ENTER, "KP_ENTER"}, {WXK_NUMPAD_HOME, "KP_HOME"},
    {WXK_NUMPAD_LEFT, "KP_LEFT"}, {WXK_NUMPAD_UP, "KP_UP"},  {WXK_NUMPAD_RIGHT, "KP_RIGHT"},
    {WXK_NUMPAD_DOWN, "KP_DOWN"}, {WXK_NUMPAD_PAGEUP, "KP_PRIOR"}, {WXK_NUMPAD_PAGEDOWN, "KP_NEXT"},
    {WXK_NUMPAD_END, "KP_END"},  {WXK_NUMPAD_BEGIN, "KP_BEGIN"}, {WXK_NUMPAD_INSERT, "KP_INSERT"},
    {WXK_NUMPAD_DELETE, "KP_DELETE"}, {WXK_NUMPAD_EQUAL, "KP_EQUAL"}, {WXK_NUMPAD_MULTIPLY, "KP_MULTIPLY"},
    {WXK_NUMPAD_ADD, "KP_ADD"},  {WXK_NUMPAD_SEPARATOR, "KP_SEPARATOR"}, {WXK_NUMPAD_SUBTRACT, "KP_SUBTRACT"},
    {WXK_NUMPAD_DECIMAL, "KP_DECIMAL"}, {WXK_NUMPAD_DIVIDE, "KP_DIVIDE"}, {WXK_WINDOWS_LEFT, "WINDOWS_LEFT"},
    {WXK_WINDOWS_RIGHT, "WINDOWS_RIGHT"}, {WXK_WINDOWS_MENU, "WINDOWS_MENU"},
};

}  // namespace

// The tests run in this order: the F-key range up to F24, the keypad digits, the named keys, and
// then the character rule. The character rule rejects codes 0..32, 127, the 0x80..0x9F block and
// any toolkit code at or above WXK_START that the table does not list; 'a' (97) passes.
bool KnownKeyCode(std::int32_t code) {
  if (code >= WXK_F1 && code <= WXK_F24) return true;
  if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) return true;
  for (const KeyName& k : kKeyNames)
    if (k.code == code) return true;
  // A character key: printable, not a control character of either block.
  return code > 32 && code < WXK_START && code != 127 && !(code >= 0x80 && code <= 0x9F);
}

namespace {

wxString KeyText(int code) {
  // Function keys are numbered from 1, so WXK_F1 + 4 gives "F5".
  if (code >= WXK_F1 && code <= WXK_F24) return wxString::Format("F%d", code - WXK_F1 + 1);
  // WXK_NUMPAD0 + 7 gives "KP_7".
  if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) return wxString::Format("KP_%d", code - WXK_NUMPAD0);
  for (const KeyName& k : kKeyNames)
    if (k.code == code) return k.name;
  // A character key is written upper-cased, so 'a' gives "A".
  if (KnownKeyCode(code)) return wxString(wxUniChar(code)).Upper();
  return {};  // no key the toolkit could read back
}

// Folds letter case so that FindShortcutConflict treats 'a' and 'A' as one key. ASCII letters are
// shifted directly; other characters below WXK_START take the first character of their upper-case
// form; every other code comes back unchanged.
int UpperKey(int code) {
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  if (code > 127 && code < WXK_START) return static_cast<int>(wxString(wxUniChar(code)).Upper()[0].GetValue());
  return code;
}

// Stores v least significant byte first whatever the host's byte order; going through uint32_t
// makes negative values round-trip bit for bit, e.g. 0x0102 becomes 02 01 00 00.
void PutLe32(std::uint8_t* p, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// The inverse of PutLe32: byte i is shifted into bits 8*i, so 02 01 00 00 reads back as 0x0102.
std::int32_t GetLe32(const std::uint8_t* p) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

}  // namespace

// A missing or unknown key gives an empty text, which makes ApplyShortcutLabel leave the label
// without a tab. For example, flags kCtrl|kShift with key 'S' gives "Ctrl+Shift+S".
wxString ShortcutText(const ShortcutEntry& entry) {
  if (entry.keyCode == 0 || !KnownKeyCode(entry.keyCode)) return {};
  wxString text;
  if (entry.flags & shortcut::kAlt) text += "Alt+";
  if (entry.flags & shortcut::kCtrl) text += "Ctrl+";
  if (entry.flags & shortcut::kShift) text += "Shift+";
  return text + KeyText(entry.keyCode);
}

// Both outputs are zeroed first, so a false result always leaves 0/0. Only the three modifier bits
// of the parsed flags are kept.
bool ParseShortcutLabel(const wxString& label, std::int32_t& flags, std::int32_t& keyCode) {
  flags = 0;
  keyCode = 0;
  if (label.Find('\t') == wxNOT_FOUND) return false;
  wxAcceleratorEntry accel;
  if (!accel.FromString(label) || accel.GetKeyCode() == 0) return false;
  flags = accel.GetFlags() & (shortcut::kAlt | shortcut::kCtrl | shortcut::kShift);
  keyCode = accel.GetKeyCode();
  return true;
}

// A null item leaves the entry unchanged too. Otherwise the entry takes the item's id as its
// command. The old shortcut is stripped before the new one is appended, so an entry without a key
// ends with a bare label.
void ApplyShortcutLabel(ShortcutEntry& entry, wxMenuItem* item) {
  if (!item) return;
  entry.command = item->GetId();
  entry.item = item;
  wxString label = wxStripMenuCodes(item->GetItemLabel(), wxStrip_Mnemonics | wxStrip_Accel);
  if (const wxString text = ShortcutText(entry); !text.empty()) label += "\t" + text;
  item->SetItemLabel(label);
}

// With a null menuBar, each entry keeps the item it already holds. An entry without a default also
// loses its command. With relabel, only the entries that have a default are rewritten; the other
// labels stay as they are.
void ResetDefaultShortcuts(ShortcutTable& table, wxMenuBar* menuBar, bool relabel) {
  for (int i = 0; i < CommandTable::kCount; ++i) {
    wxMenuItem* item = menuBar ? menuBar->FindItem(CommandTable::IdOf(i)) : table[i].item;
    const int key = CommandTable::DefaultKey(i);
    table[i] = key ? ShortcutEntry{0, key, CommandTable::IdOf(i), item} : ShortcutEntry{0, 0, 0, item};
    if (key && relabel) ApplyShortcutLabel(table[i], item);
  }
}

// BuildShortcutsFromMenu must run first to bind the items; the reset then fills in the defaults.
// ApplyShortcutLabel overwrites command with the item id, which is why command is saved and
// restored around it.
void InstallDefaultShortcuts(ShortcutTable& table, wxMenuBar* menuBar) {
  BuildShortcutsFromMenu(table, menuBar);
  ResetDefaultShortcuts(table, menuBar, false);
  for (ShortcutEntry& e : table.entries) {
    if (!e.item) continue;
    const std::int32_t command = e.command;
    ApplyShortcutLabel(e, e.item);
    e.command = command;  // entries without a default keep command 0
  }
}

// The item pointers are kept, so a later ApplyShortcutLabel can still reach the menu.
void ClearAllShortcuts(ShortcutTable& table) {
  for (ShortcutEntry& e : table.entries) {
    e.flags = 0;
    e.keyCode = 0;
    e.command = 0;
  }
}

// The flags must match exactly, so Ctrl+A does not conflict with Ctrl+Shift+A, while Ctrl+a does
// conflict with Ctrl+A. An entry already in the table matches itself.
int FindShortcutConflict(const ShortcutEntry& candidate, const ShortcutTable& table) {
  if (candidate.keyCode == 0) return -2;
  const int key = UpperKey(candidate.keyCode);
  for (int i = 0; i < CommandTable::kCount; ++i) {
    const ShortcutEntry& e = table[i];
    if (e.keyCode != 0 && e.flags == candidate.flags && UpperKey(e.keyCode) == key) return i;
  }
  return -1;
}

// The navigation keys are checked first, so even Ctrl+Tab is refused. Next come the typing keys: a
// printable code or a keypad digit needs Ctrl or Alt, so Shift+A is refused while Alt+A and F5
// pass.
wxString ShortcutRefusal(const ShortcutEntry& candidate) {
  const int key = candidate.keyCode;
  if (key == 0) return {};
  const wxString text = "[" + ShortcutText(candidate) + "]";
  switch (key) {
    case WXK_TAB: case WXK_NUMPAD_TAB: case WXK_RETURN: case WXK_NUMPAD_ENTER: case WXK_ESCAPE:
    case WXK_SPACE: case WXK_NUMPAD_SPACE: case WXK_LEFT: case WXK_RIGHT: case WXK_UP: case WXK_DOWN:
    case WXK_NUMPAD_LEFT: case WXK_NUMPAD_RIGHT: case WXK_NUMPAD_UP: case WXK_NUMPAD_DOWN:
      return text + " cannot be a shortcut: the lists and fields of the main window use this key to move and "
                    "to confirm.\n\nPlease try different one.";
    default: break;
  }
  const bool types = (key > 32 && key < WXK_START && key != 127) || (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9);
  if (types && !(candidate.flags & (shortcut::kCtrl | shortcut::kAlt)))
    return text + " cannot be a shortcut: it types text in the fields of the main window.\n\n"
                  "Please hold Ctrl or Alt with it.";
  return {};
}

// Only item, flags and keyCode are set here; command is left as it was. A missing item or a label
// without a tab leaves the entry with no key.
void BuildShortcutsFromMenu(ShortcutTable& table, wxMenuBar* menuBar) {
  for (int i = 0; i < CommandTable::kCount; ++i) {
    ShortcutEntry& e = table[i];
    e.item = menuBar ? menuBar->FindItem(CommandTable::IdOf(i)) : nullptr;
    e.flags = 0;
    e.keyCode = 0;
    if (e.item) ParseShortcutLabel(e.item->GetItemLabel(), e.flags, e.keyCode);
  }
}

// A copy is relabelled so that the table entry keeps its menu-bar item; ApplyShortcutLabel rebinds
// the entry it is given to the popup's item.
void RelabelPopupFromTable(const ShortcutTable& table, wxMenu* popup) {
  if (!popup) return;
  for (int i = 0; i < CommandTable::kCount; ++i) {
    wxMenuItem* item = popup->FindItem(CommandTable::IdOf(i));
    if (!item) continue;
    ShortcutEntry copy = table[i];
    ApplyShortcutLabel(copy, item);
  }
}

// live takes source's item pointers along with its keys, so those are the items relabelled. The
// popup is done last, from the updated live table.
void ApplyShortcutTable(ShortcutTable& live, const ShortcutTable& source, wxMenu* popup) {
  live = source;
  for (ShortcutEntry& e : live.entries)
    if (e.item) ApplyShortcutLabel(e, e.item);
  RelabelPopupFromTable(live, popup);
}

// Index 29 gives "a1d".
std::u16string ShortcutKey(int index) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "a%x", static_cast<unsigned>(index));
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

// Bytes 12..15 stay zero from the value-initialised array.
std::array<std::uint8_t, shortcut::kRecordSize> EncodeShortcut(const ShortcutEntry& entry) {
  std::array<std::uint8_t, shortcut::kRecordSize> bytes{};
  PutLe32(bytes.data(), entry.flags);
  PutLe32(bytes.data() + 4, entry.keyCode);
  PutLe32(bytes.data() + 8, entry.command);
  return bytes;
}

// entry.item is never touched. Bits other than the three modifiers are dropped. The key check and
// the command check are independent: a bad key clears only the key and its flags, and a bad
// command clears only the command.
bool DecodeShortcut(const std::uint8_t* bytes, std::size_t size, ShortcutEntry& entry) {
  if (!bytes || size != shortcut::kRecordSize) return false;
  entry.flags = GetLe32(bytes) & (shortcut::kAlt | shortcut::kCtrl | shortcut::kShift);
  entry.keyCode = GetLe32(bytes + 4);
  entry.command = GetLe32(bytes + 8);
  // A key code no key has (a damaged or foreign file) is dropped for this
  // entry alone: it has no shortcut; so is a command that is none of ours.
  if (entry.keyCode != 0 && !KnownKeyCode(entry.keyCode)) {
    entry.keyCode = 0;
    entry.flags = 0;
  }
  if (entry.command != 0 && CommandTable::IndexOf(entry.command) < 0) entry.command = 0;
  return true;
}
