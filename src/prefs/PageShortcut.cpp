// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/PageShortcut.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "controls/TextScale.h"
#include "controls/wxXiButton.h"
#include "host/gui/Accessibility.h"
#include "prefs/DlgChangeShortcut.h"
#include "prefs/DlgPref.h"

namespace {

// Builds a button with a 16 x 16 stock icon and a minimum size padded around its natural size. A
// natural 120 x 20 gives 130 x 24, and 120 x 16 gives 130 x 22 through the 22-pixel floor.
wxXiButton* PageButton(wxWindow* parent, const wxString& label, const wxArtID& art, bool gradient) {
  auto* button = new wxXiButton(parent, wxID_ANY, label, wxSize(-1, -1), gradient);
  button->SetBitmap(wxArtProvider::GetBitmapBundle(art, wxART_BUTTON, wxSize(16, 16)));
  // Ten pixels wider than the label and icon need.
  const wxSize natural = button->FittedSize();
  button->SetMinSize(wxSize(natural.x + 10, std::max(22, natural.y + 4)));
  return button;
}

}  // namespace

PageShortcut::~PageShortcut() = default;

void PageShortcut::Build() {
  auto* page = new wxBoxSizer(wxVERTICAL);
  list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_THEME);
  // The widths hold the longest command and shortcut at any text size.
  list_->InsertColumn(0, "Command", wxLIST_FORMAT_LEFT, TextScaled(this, 256));
  list_->InsertColumn(1, "Shortcut", wxLIST_FORMAT_LEFT, TextScaled(this, 128));
  // The menu icons of the commands that have one, in command order: 16 x 16
  // pictures as bundles, so that the list draws each from the pixels its
  // scale asks for.
  wxVector<wxBitmapBundle> icons;
  wxMenuBar* bar = Host().PrefMenuBar();
  // An icon is pushed for each command with HasIcon, in command order, so image k belongs to the
  // k-th such command. FillList counts the same way to find it.
  for (int i = 0; i < CommandTable::kCount; ++i) {
    if (!CommandTable::HasIcon(i)) continue;
    const wxMenuItem* item = bar ? bar->FindItem(CommandTable::IdOf(i)) : nullptr;
    wxBitmapBundle icon = item ? item->GetBitmapBundle() : wxBitmapBundle();
    // A missing bar, item or bundle, or a bundle whose default size is not 16 x 16, all get the
    // blank. This keeps one image per HasIcon command.
    if (!icon.IsOk() || icon.GetDefaultSize() != wxSize(16, 16)) {
      // Check items carry no picture on this toolkit: a blank keeps the positions.
      wxImage blank(16, 16);
      // Every pixel fully transparent, so the row shows an empty space.
      blank.InitAlpha();
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) blank.SetAlpha(x, y, 0);
      icon = wxBitmapBundle::FromImage(blank);
    }
    icons.push_back(icon);
  }
  list_->SetSmallImages(icons);
  page->Add(list_, 1, wxEXPAND | wxALL, 6);
  // The list takes the focus in its window of rows (beside the header, which
  // never does): that is what a screen reader meets.
  for (wxWindow* child : list_->GetChildren())
    if (child->AcceptsFocus()) host::a11y::Describe(child, host::a11y::Role::List, "Shortcuts");

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  reset_ = PageButton(this, "Reset Default Shortcuts...", wxART_UNDO, Gradient());
  clear_ = PageButton(this, "Clear All Shortcuts...", wxART_DELETE, Gradient());
  row->Add(reset_, 0, wxRIGHT, 6);
  row->Add(clear_, 0);
  page->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
  SetSizer(page);

  reset_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetShortcuts(); });
  clear_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ClearShortcuts(); });
  // Activating a row (double click or Enter) opens the shortcut editor for it.
  list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { EditRow(e.GetIndex()); });
}

void PageShortcut::Fill() {
  // The page edits a copy of the host's table. Nothing reaches the host until Apply, so Cancel
  // leaves the shortcuts as they were.
  working_ = Host().Shortcuts();
  BuildShortcutsFromMenu(working_, Host().PrefMenuBar());
  FillList();
}

void PageShortcut::FillList() {
  list_->DeleteAllItems();
  int iconIndex = 0;
  for (int i = 0; i < CommandTable::kCount; ++i) {
    // iconIndex advances for every HasIcon command, even one skipped below for having no menu
    // item, so indexes stay aligned with the images made in Build.
    const int icon = CommandTable::HasIcon(i) ? iconIndex++ : -1;
    const ShortcutEntry& entry = working_[i];
    // A command without a menu item gets no row, so a row number need not equal the command index.
    // SetItemData keeps the command index for EditRow.
    if (!entry.item) continue;
    const long row = list_->InsertItem(list_->GetItemCount(), entry.item->GetItemLabelText(), icon);
    list_->SetItem(row, 1, entry.keyCode != 0 ? ShortcutText(entry) : wxString());
    list_->SetItemData(row, i);
  }
  // Every command whole, its picture beside it, whatever the font.
  list_->SetColumnWidth(0, wxLIST_AUTOSIZE);
  // After autosizing, the column is never narrower than 256 scaled pixels.
  list_->SetColumnWidth(0, std::max(list_->GetColumnWidth(0), TextScaled(list_, 256)));
}

void PageShortcut::EditRow(long row) {
  if (row < 0 || row >= list_->GetItemCount()) return;
  const int index = static_cast<int>(list_->GetItemData(row));
  // Loops only so that an invalid entry reopens the dialog. Every other outcome returns.
  for (;;) {
    ShortcutEntry candidate;
    {
      // The dialog lives in its own block, so it is destroyed before the table is changed or an
      // error box is shown.
      DlgChangeShortcut dialog(&Dialog(), list_->GetItemText(row), working_[index], working_, Gradient());
      if (dialog.ShowModal() != wxID_OK) return;
      candidate = dialog.Candidate();
    }
    ShortcutEntry& entry = working_[index];
    // Any key code set: the key and its modifier flags are taken over.
    if (candidate.keyCode != 0) {
      entry.flags = candidate.flags;
      entry.keyCode = candidate.keyCode;
      list_->SetItem(row, 1, ShortcutText(entry));
      return;
    }
    // Modifiers with no key are refused, and the dialog opens again.
    if (candidate.flags != 0) {
      prefpage::Ask(&Dialog(), Gradient(), wxOK | wxICON_ERROR,
                    "Error!\n\nNo normal key has been assigned.\n\nPlease retry!", "Change Shortcut");
      continue;
    }
    // Neither key nor modifiers: the entry is emptied, command included, and its shortcut cell is
    // cleared.
    entry.flags = entry.keyCode = entry.command = 0;
    list_->SetItem(row, 1, wxString());
    return;
  }
}

void PageShortcut::ResetShortcuts() {
  if (prefpage::Ask(&Dialog(), Gradient(), wxYES_NO | wxICON_QUESTION,
                    "Discard all the current shortcuts and reset them all\nwith the application's default values?",
                    "Default Shortcuts") != wxYES)
    return;
  // Only the working table is reset. The host sees the defaults only on Apply.
  ResetDefaultShortcuts(working_, Host().PrefMenuBar(), false);
  FillList();
}

void PageShortcut::ClearShortcuts() {
  if (prefpage::Ask(&Dialog(), Gradient(), wxYES_NO | wxICON_QUESTION,
                    "Remove all the current shortcuts?\n\nNo shortcut is being assigned to any item.",
                    "Clear Shortcuts") != wxYES)
    return;
  ClearAllShortcuts(working_);
  FillList();
}

// Hands the whole working table to the host, including any rows left untouched.
void PageShortcut::Apply() { Host().ApplyShortcuts(working_); }
