// SPDX-License-Identifier: GPL-3.0-or-later
// Shortcuts of the thirty menu commands on a real menu bar.
#include <gtest/gtest.h>
#include <memory>
#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "app/MainMenuBar.h"
#include "prefs/CommandTable.h"
#include "prefs/ShortcutTable.h"

namespace {

class ShortcutMenuTest : public testing::Test {
protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "shortcuts");
    frame_->SetMenuBar(BuildMainMenuBar());
  }
  void TearDown() override { frame_->Destroy(); }
  wxMenuBar* Bar() { return frame_->GetMenuBar(); }
  wxString Label(int id) { return Bar()->FindItem(id)->GetItemLabel(); }

  wxFrame* frame_ = nullptr;
};

// After InstallDefaultShortcuts the five commands that have a default key show it after a tab,
// commands without one show their bare text, and every '&' mnemonic is gone from every label.
TEST_F(ShortcutMenuTest, FirstStartGivesTheFiveDefaultsAndStripsEveryMnemonic) {
  ShortcutTable table;
  InstallDefaultShortcuts(table, Bar());
  const std::pair<int, const char*> expected[] = {
      {cmd::DelistSelected, "Delist Selected\tDEL"}, {cmd::ClearText, "Clear Input Text\tF8"},
      {cmd::PreviewResult, "Preview Result\tF9"},   {cmd::RefreshLists, "Refresh Directory/File List\tF5"},
      {cmd::Help, "Help...\tF1"},                    {cmd::NewDirectory, "New Directory"},
      {cmd::StayOnTop, "Stay On Top"},              {cmd::Quit, "Quit..."}};
  for (const auto& [id, label] : expected) EXPECT_EQ(Label(id), label) << id;
  // Each table entry points at its own menu item; an entry's command is filled only when
  // CommandTable::DefaultKey gives it a nonzero key, otherwise both command and key stay 0.
  for (int i = 0; i < CommandTable::kCount; ++i) {
    const wxString label = Label(CommandTable::IdOf(i));
    EXPECT_EQ(label.Find('&'), wxNOT_FOUND) << label;
    EXPECT_EQ(table[i].item, Bar()->FindItem(CommandTable::IdOf(i)));
    const bool hasDefault = CommandTable::DefaultKey(i) != 0;
    EXPECT_EQ(table[i].command, hasDefault ? CommandTable::IdOf(i) : 0) << i;
    EXPECT_EQ(table[i].keyCode, CommandTable::DefaultKey(i)) << i;
  }
  // The label text is what makes the key work: the item carries the accelerator.
  std::unique_ptr<wxAcceleratorEntry> accel(Bar()->FindItem(cmd::PreviewResult)->GetAccel());
  ASSERT_TRUE(accel);
  EXPECT_EQ(accel->GetKeyCode(), WXK_F9);
  // Flags 0 means the F9 accelerator needs no modifier.
  EXPECT_EQ(accel->GetFlags(), 0);
}

TEST_F(ShortcutMenuTest, RelabellingReplacesAnEarlierShortcutAndClearingRemovesIt) {
  ShortcutTable table;
  InstallDefaultShortcuts(table, Bar());
  // ApplyShortcutTable is given the installed table and an edited copy; entry 4 gets Ctrl+Shift+D
  // and entry 6 loses its key, and both item pointers are kept.
  ShortcutTable edited = table;
  edited[4] = {shortcut::kCtrl | shortcut::kShift, 'D', 0, edited[4].item};
  edited[6].keyCode = 0;  // Clear Input Text loses F8
  // A popup built with the same ids and mnemonic labels is relabelled too, so the check below
  // shows the '&' stripped there as well as on the bar.
  wxMenu popup;
  popup.Append(cmd::DelistSelected, "D&elist Selected\tDEL");
  popup.Append(cmd::ClearText, "Clear &Input Text\tF8");
  ApplyShortcutTable(table, edited, &popup);
  EXPECT_EQ(Label(cmd::DelistSelected), "Delist Selected\tCtrl+Shift+D");
  EXPECT_EQ(Label(cmd::ClearText), "Clear Input Text");
  EXPECT_EQ(popup.FindItem(cmd::DelistSelected)->GetItemLabel(), "Delist Selected\tCtrl+Shift+D");
  EXPECT_EQ(popup.FindItem(cmd::ClearText)->GetItemLabel(), "Clear Input Text");
  EXPECT_EQ(table[4].command, cmd::DelistSelected);

  // Clearing zeroes every key and command but leaves each item pointer in place.
  ClearAllShortcuts(table);
  for (const ShortcutEntry& e : table.entries) {
    EXPECT_EQ(e.keyCode, 0);
    EXPECT_EQ(e.command, 0);
    EXPECT_NE(e.item, nullptr);
  }
}

// BuildShortcutsFromMenu parses each label's text after the tab into flags and key, so the
// Alt+Ctrl+N written here comes back in entry 5, and entry 0, which has no shortcut text, reads as
// 0.
TEST_F(ShortcutMenuTest, BuildingFromTheMenuReadsTheShortcutsOfTheLabels) {
  Bar()->FindItem(cmd::CopyName)->SetItemLabel("Copy File/Directory &Name\tAlt+Ctrl+N");
  ShortcutTable table;
  BuildShortcutsFromMenu(table, Bar());
  EXPECT_EQ(table[5].flags, shortcut::kAlt | shortcut::kCtrl);
  EXPECT_EQ(table[5].keyCode, 'N');
  EXPECT_EQ(table[5].command, 0);  // filled later, when the label is applied
  EXPECT_EQ(table[0].keyCode, 0);
  for (const ShortcutEntry& e : table.entries) EXPECT_NE(e.item, nullptr);
}

// Each row is a round trip: ShortcutText writes the modifiers as Alt, Ctrl, Shift in that order
// whatever order the bits were joined in, and ParseShortcutLabel reads them back from a label of
// the form "text\tshortcut".
TEST(ShortcutText, NamesKeysTheClassicWayAndTheToolkitReadsThemBack) {
  struct Row {
    int flags, key;
    const char* text;
  };
  const Row rows[] = {
      {0, WXK_DELETE, "DEL"},
      {0, WXK_F8, "F8"},
      {0, WXK_F12, "F12"},
      {shortcut::kShift | shortcut::kAlt | shortcut::kCtrl, 'A', "Alt+Ctrl+Shift+A"},
      {shortcut::kCtrl, WXK_INSERT, "Ctrl+INS"},
      {shortcut::kShift, WXK_RETURN, "Shift+ENTER"},
      {0, WXK_ESCAPE, "ESC"},
      {shortcut::kAlt, WXK_PAGEUP, "Alt+PGUP"},
      {0, WXK_PAGEDOWN, "PGDN"},
      {0, WXK_HOME, "HOME"},
      {0, WXK_LEFT, "LEFT"},
      {shortcut::kCtrl, WXK_SPACE, "Ctrl+SPACE"},
      {shortcut::kCtrl, WXK_TAB, "Ctrl+TAB"},
      {shortcut::kCtrl, WXK_NUMPAD7, "Ctrl+KP_7"},
      {shortcut::kCtrl, '5', "Ctrl+5"},
  };
  for (const Row& r : rows) {
    const ShortcutEntry e{r.flags, r.key, 0, nullptr};
    EXPECT_EQ(ShortcutText(e), r.text);
    // Starting from -1 shows whether the parser really wrote both outputs.
    std::int32_t flags = -1, key = -1;
    ASSERT_TRUE(ParseShortcutLabel(wxString("x\t") + r.text, flags, key)) << r.text;
    EXPECT_EQ(flags, r.flags) << r.text;
    EXPECT_EQ(key, r.key) << r.text;
  }
  // With key 0 there is nothing to name, so even a modifier gives empty text.
  EXPECT_EQ(ShortcutText({shortcut::kCtrl, 0, 0, nullptr}), "");
}

// FindShortcutConflict returns the index of the entry with exactly the same modifiers and the same
// key, letters compared without case; -1 means no clash and -2 means the key is 0.
TEST(ShortcutConflict, ComparesModifiersExactlyAndLettersCaseBlind) {
  ShortcutTable table;
  table[3] = {shortcut::kCtrl, 'A', cmd::UndoSingle, nullptr};
  table[7] = {0, WXK_F9, cmd::PreviewResult, nullptr};
  table[9] = {shortcut::kCtrl, 'a', cmd::OpenWithNotepad, nullptr};
  struct Row {
    int flags, key, expected;
  };
  const Row rows[] = {
      {shortcut::kCtrl, 'a', 3},
      {shortcut::kCtrl, 'A', 3},
      {shortcut::kCtrl | shortcut::kShift, 'A', -1},
      {0, 'A', -1},
      {0, WXK_F9, 7},
      {shortcut::kAlt, WXK_F9, -1},
      {shortcut::kCtrl, 0, -2},
      {0, 0, -2},
  };
  for (const Row& r : rows)
    EXPECT_EQ(FindShortcutConflict({r.flags, r.key, 0, nullptr}, table), r.expected) << r.flags << " " << r.key;
}

TEST(ShortcutStorage, KeysAreLowerCaseHexAndRecordsKeepTheirFields) {
  // The key is "a" plus the index in lowercase hex, for example 29 is 0x1d and gives "a1d".
  const std::pair<int, std::u16string> keys[] = {{0, u"a0"}, {9, u"a9"}, {10, u"aa"}, {15, u"af"},
                                                 {16, u"a10"}, {29, u"a1d"}};
  for (const auto& [index, key] : keys) EXPECT_TRUE(ShortcutKey(index) == key) << index;

  const ShortcutEntry entry{shortcut::kCtrl | shortcut::kShift, WXK_F5, cmd::RefreshLists, nullptr};
  const auto bytes = EncodeShortcut(entry);
  // The record starts with flags, key and command as 32-bit little-endian words; flags Ctrl|Shift
  // give 6 here.
  const std::uint8_t head[12] = {6, 0, 0, 0, WXK_F5 & 0xFF, WXK_F5 >> 8, 0, 0, 0xC2, 0x0B, 0, 0};
  EXPECT_TRUE(std::equal(head, head + 12, bytes.begin()));
  ShortcutEntry back;
  ASSERT_TRUE(DecodeShortcut(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.flags, entry.flags);
  EXPECT_EQ(back.keyCode, entry.keyCode);
  EXPECT_EQ(back.command, entry.command);
  // A buffer holding only those twelve bytes is refused, so a valid record must be longer than the
  // three words.
  EXPECT_FALSE(DecodeShortcut(bytes.data(), 12, back));
}

// Stored records with key codes no key has (a damaged or foreign settings
// file): each such entry alone loses its shortcut, without the toolkit's
// assertion, and every other entry keeps its own; the labels stay readable.
TEST_F(ShortcutMenuTest, UnknownKeyCodesAreDroppedForTheirEntryAlone) {
  // The counter is static so the capture-free lambda can reach it, and it is reset because the
  // static outlives a single run.
  static int asserts = 0;
  asserts = 0;
  wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++asserts; });
  // The destructor puts the default handler back even when an ASSERT leaves the test early.
  struct Restore {
    ~Restore() { wxSetDefaultAssertHandler(); }
  } restore;
  const struct {
    int index;
    std::int32_t flags, key, command;
    const char* label;  // what the item shows afterwards
  } rows[] = {
      {0, shortcut::kCtrl, 0x7FFF0000, cmd::Quit, "Quit..."},
      {4, 0, 5000, cmd::DelistSelected, "Delist Selected"},
      {6, shortcut::kAlt, 0x9B, cmd::ClearText, "Clear Input Text"},
      {7, 0, -1, cmd::PreviewResult, "Preview Result"},
      {8, shortcut::kCtrl | shortcut::kShift, 'R', cmd::RefreshLists, "Refresh Directory/File List\tCtrl+Shift+R"},
      {2, shortcut::kCtrl, 'K', 12345, nullptr},  // a command that is none of ours
  };
  ShortcutTable table;
  InstallDefaultShortcuts(table, Bar());
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    const auto bytes = EncodeShortcut({r.flags, r.key, r.command, nullptr});
    ShortcutEntry entry;
    ASSERT_TRUE(DecodeShortcut(bytes.data(), bytes.size(), entry));
    // Decoding keeps a key only if KnownKeyCode accepts it, otherwise the key becomes 0 and the
    // label below shows no shortcut.
    EXPECT_EQ(entry.keyCode, KnownKeyCode(r.key) ? r.key : 0);
    // An unknown command decodes to 0, so there is no menu item to relabel.
    if (r.command == 12345) {
      EXPECT_EQ(entry.command, 0);
      continue;
    }
    ApplyShortcutLabel(entry, Bar()->FindItem(r.command));
    EXPECT_EQ(Label(r.command), r.label);
  }
  // Entries not in the file keep their defaults.
  EXPECT_EQ(Label(cmd::Help), "Help...\tF1");
  // None of the bad codes may reach the toolkit's accelerator parsing and trigger its assertion.
  EXPECT_EQ(asserts, 0);
}

// Text returns the stock label with its mnemonic, as entry 4 shows; the '&' is stripped only when
// the labels are installed on the menu.
TEST(CommandTableTexts, StockTextsEndInThreeDots) {
  EXPECT_EQ(CommandTable::Text(1), "Quit...");
  EXPECT_EQ(CommandTable::Text(22), "Preferences...");
  EXPECT_EQ(CommandTable::Text(26), "Help...");
  EXPECT_EQ(CommandTable::Text(29), "About...");
  EXPECT_EQ(CommandTable::Text(4), "D&elist Selected");
}

}  // namespace
