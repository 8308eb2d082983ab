// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/CommandTable.h"

#include <array>
#include <wx/defs.h>
#include <wx/stockitem.h>

namespace {

// One command's menu description; its position in kRows, not a field, gives the command its id
// through CommandTable::IdOf.
struct Row {
  const char* text;  // null: built from the stock label of stockId
  int stockId;
  CommandTable::Menu menu;
  // icon: whether the menu item gets an icon; check: whether it is a check item.
  bool icon;
  bool check;
  int defaultKey;
};

using M = CommandTable::Menu;

// Rows must stay in the order of the cmd enum, which counts up from kFirstId, so row i is command
// kFirstId + i; e.g. row 22 is Preferences, id 3022. A row beyond kCount does not compile.
constexpr std::array<Row, CommandTable::kCount> kRows{{
    {"&New Directory", 0, M::File, true, false, 0},
    {nullptr, wxID_EXIT, M::File, true, false, 0},
    {"Undo &Multiple...", 0, M::Commands, true, false, 0},
    {"Undo &Single...", 0, M::Commands, true, false, 0},
    {"D&elist Selected", 0, M::Commands, true, false, WXK_DELETE},
    {"Copy File/Directory &Name", 0, M::Commands, true, false, 0},
    {"Clear &Input Text", 0, M::Commands, true, false, WXK_F8},
    {"&Preview Result", 0, M::Commands, true, false, WXK_F9},
    {"&Run Associated...", 0, M::Edit, true, false, 0},
    {"&Open With Text Editor...", 0, M::Edit, true, false, 0},
    {"Refresh &Directory/File List", 0, M::EditRefresh, true, false, WXK_F5},
    {"Refresh &Backward Directory History", 0, M::EditRefresh, false, false, 0},
    {"Refresh &Forward Directory History", 0, M::EditRefresh, false, false, 0},
    {"&Copy To Directory...", 0, M::Edit, true, false, 0},
    {"&Move To Directory...", 0, M::Edit, true, false, 0},
    {"&Delete From Disk...", 0, M::Edit, true, false, 0},
    {"&Explore Here", 0, M::Edit, true, false, 0},
    {"&Properties...", 0, M::Edit, true, false, 0},
    {"View &Directory Input Box", 0, M::View, false, true, 0},
    {"View &Tool Bar", 0, M::View, false, true, 0},
    {"View &Status Bar", 0, M::View, false, true, 0},
    {"View &Candidates List Toolbar", 0, M::View, false, true, 0},
    {nullptr, wxID_PREFERENCES, M::Options, true, false, 0},
    {"Set List Font...", 0, M::Options, false, false, 0},
    {"&Directory Mode", 0, M::Options, true, true, 0},
    {"Stay On &Top", 0, M::Options, true, true, 0},
    {nullptr, wxID_HELP, M::Help, true, false, WXK_F1},
    {"&Credits...", 0, M::Help, false, false, 0},
    {"About wxWidgets...", 0, M::Help, false, false, 0},
    {nullptr, wxID_ABOUT, M::Help, true, false, 0},
}};

}  // namespace

const wxString& CommandTable::Text(int index) {
  // A function-local static filled on the first call, so the toolkit must be running by then for
  // the stock labels; later calls return references into the same array.
  static const std::array<wxString, kCount> texts = [] {
    std::array<wxString, kCount> t;
    for (int i = 0; i < kCount; ++i) {
      const Row& r = kRows[i];
      // A stock row gets the stock label, requested with no flags, and "..." appended; e.g. the
      // wxID_EXIT row becomes the stock exit label with an ellipsis.
      t[i] = r.text ? wxString::FromUTF8(r.text) : wxGetStockLabel(r.stockId, wxSTOCK_NOFLAGS) + "...";
    }
    return t;
  }();
  // at() throws std::out_of_range outside 0..kCount-1, so a -1 from IndexOf must be checked before
  // calling.
  return texts.at(index);
}

// Like Text, these accessors use at() and throw on an index outside the table.
CommandTable::Menu CommandTable::MenuOf(int index) { return kRows.at(index).menu; }
bool CommandTable::HasIcon(int index) { return kRows.at(index).icon; }
bool CommandTable::IsCheckItem(int index) { return kRows.at(index).check; }
int CommandTable::DefaultKey(int index) { return kRows.at(index).defaultKey; }
