// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/DlgPref.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/treectrl.h>

#include "controls/HelpBook.h"
#include "controls/ScreenArea.h"
#include "controls/wxXiButton.h"
#include "prefs/CommandTable.h"
#include "prefs/PageFilter.h"
#include "prefs/PageGeneral.h"
#include "prefs/PageList.h"
#include "prefs/PageLooks.h"
#include "prefs/PagePeek.h"
#include "prefs/PageSequential.h"
#include "prefs/PageShortcut.h"
#include "host/gui/Accessibility.h"

namespace {

constexpr const char* kPageTitles[DlgPref::kPageCount] = {"General", "Filter", "Sequential", "Shortcut",
                                                          "Peek",    "Looks",  "List"};
// The help book's section of each page.
constexpr const char* kHelpAnchors[DlgPref::kPageCount] = {"general", "filter", "sequential", "shortcut",
                                                           "peek",    "looks",  "list"};
constexpr wxWindowID kButtonIds[4] = {wxID_HELP, wxID_APPLY, wxID_OK, wxID_CANCEL};

}  // namespace

DlgPref::DlgPref(wxWindow* parent, PrefHost& host, const wxPoint& pos, int page)
    : wxDialog(parent, wxID_ANY, CommandTable::Text(CommandTable::IndexOf(cmd::Preferences)), pos, wxSize(700, 500),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      host_(host),
      requested_(pos) {
  gradient_ = host_.PrefBits().Test(optbit::kUseGradientButtons);
  // Its name without the menu's ellipsis.
  wxString name = wxStripMenuCodes(GetTitle());
  name.EndsWith("...", &name);
  host::a11y::Describe(this, host::a11y::Role::Dialog, name);
  auto* box = new wxBoxSizer(wxVERTICAL);
  book_ = new VrnTreebook(this, wxID_ANY);
  pages_ = {new PageGeneral(book_, *this),    new PageFilter(book_, *this), new PageSequential(book_, *this),
            new PageShortcut(book_, *this),   new PagePeek(book_, *this),   new PageLooks(book_, *this),
            new PageList(book_, *this)};
  for (int i = 0; i < kPageCount; ++i) book_->AddPage(pages_[i], kPageTitles[i], false);
  // The drawn tree of pages: a list of their titles to a screen reader, the
  // page shown its selected row.
  if (wxWindow* tree = book_->GetTreeCtrl()) {
    host::a11y::Describe(tree, host::a11y::Role::List, "Pages");
    host::a11y::SetRows(tree, {.count = [this] { return static_cast<int>(book_->GetPageCount()); },
                               .name = [this](int row) { return book_->GetPageText(static_cast<size_t>(row)); },
                               .selected = [this](int row) { return book_->GetSelection() == row; }});
  }
  box->Add(book_, 1, wxEXPAND | wxALL, 6);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddStretchSpacer();
  for (int i = 0; i < 4; ++i) {
    const wxWindowID id = kButtonIds[i];
    const wxString label = wxGetStockLabel(id, wxSTOCK_WITH_MNEMONIC);
    auto* button = new wxXiButton(this, id, label, wxSize(80, -1), gradient_);
    switch (id) {
      case wxID_OK: SetButtonIcon(button, "btn/ok.png"); break;
      case wxID_CANCEL: SetButtonIcon(button, "btn/cancel.png"); break;
      case wxID_HELP: button->SetBitmap(wxArtProvider::GetBitmapBundle(wxART_HELP, wxART_BUTTON, wxSize(16, 16))); break;
      default: button->SetBitmap(wxArtProvider::GetBitmapBundle(wxART_TICK_MARK, wxART_BUTTON, wxSize(16, 16))); break;
    }
    // Wide enough for the icon and the label whatever the font.
    button->SetMinSize(wxSize(std::max(80, button->FittedSize().x + 8), std::max(22, button->FittedSize().y + 4)));
    buttons_[i] = button;
    row->Add(button, 0, wxLEFT, 6);
  }
  box->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
  SetSizer(box);
  SetMinSize(wxSize(600, 420));
  SetSize(wxSize(700, 500));
  if (pos == wxDefaultPosition) {
    CentreOnParent();
  } else {
    Move(pos);
    // A window manager may place a new dialog where it likes whatever place
    // it asked for, and under load it does so late: the dialog goes back to
    // where the user left it (a place off this screen still lies on it).
    HoldPlaceWhenShown(this, [this] { return requested_; }, true);
  }
  Layout();
  SetAffirmativeId(wxID_OK);
  SetEscapeId(wxID_CANCEL);
  ButtonOf(wxID_OK)->SetDefault();
  // Enter in the page tree presses OK too: the tree has nothing to open with it.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    wxWindow* focus = FindFocus();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers() && focus &&
        focus == book_->GetTreeCtrl()) {
      wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
      click.SetEventObject(ButtonOf(wxID_OK));
      ProcessWindowEvent(click);
      return;
    }
    event.Skip();
  });

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, wxID_APPLY);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHelpBook(this, HelpTopic(CurrentPage())); }, wxID_HELP);
  Bind(wxEVT_CLOSE_WINDOW, &DlgPref::OnCloseBox, this);
  book_->Bind(wxEVT_NAVIGATION_KEY, &DlgPref::OnBookNavigation, this);
  SelectPage(page);
  book_->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
    e.Skip();
    if (e.GetEventObject() == book_) OnPageChanged();
  });
}

wxXiButton* DlgPref::ButtonOf(wxWindowID id) const {
  for (wxXiButton* b : buttons_)
    if (b && b->GetId() == id) return b;
  return nullptr;
}

wxString DlgPref::HelpTopic(int page) {
  return wxString("prefs.html#") + kHelpAnchors[std::clamp(page, 0, kPageCount - 1)];
}

int DlgPref::CurrentPage() const { return book_->GetSelection() < 0 ? 0 : book_->GetSelection(); }

void DlgPref::SelectPage(int page) {
  page = std::clamp(page, 0, kPageCount - 1);
  if (book_->GetSelection() != page) book_->ChangeSelection(page);
  ShowPage(page);
}

void DlgPref::OnBookNavigation(wxNavigationKeyEvent& event) {
  // The book is no container of its own: without this, Tab leaves the tree
  // for the buttons and never reaches the controls of the page shown.
  wxWindow* from = event.GetCurrentFocus();
  wxWindow* tree = book_->GetTreeCtrl();
  wxWindow* page = book_->GetCurrentPage();
  if (event.IsWindowChange() || !page) {
    event.Skip();
    return;
  }
  const bool fromPage = from && (from == page || page->IsDescendant(from));
  if (from == tree && event.GetDirection()) {
    page->SetFocusFromKbd();  // its first control
    return;
  }
  if (fromPage && !event.GetDirection()) {
    tree->SetFocusFromKbd();
    return;
  }
  if (fromPage || from == tree) {
    // On to the buttons (or back from the tree to them): the dialog goes on from the book.
    event.SetCurrentFocus(book_);
    HandleWindowEvent(event);
    return;
  }
  event.Skip();
}

void DlgPref::OnPageChanged() { ShowPage(CurrentPage()); }

void DlgPref::ShowPage(int page) {
  if (levels_[page] == 0) {
    pages_[page]->Build();
    levels_[page] = 1;
    // The book worked out its Tab order while the page was empty, which left
    // the page out of it: it is worked out again now the page has controls.
    pages_[page]->MoveAfterInTabOrder(book_->GetTreeCtrl());
  }
  if (levels_[page] < 2) {
    pages_[page]->Fill();
    levels_[page] = 2;
  }
  ColourPage(page);
  FitMinimumToPage(page);
  // A page the book has not sized yet is laid out when it gets its size.
  const wxSize size = pages_[page]->GetSize();
  if (size.x > 0 && size.y > 0) pages_[page]->Layout();
  mayClose_ = true;
}

void DlgPref::FitMinimumToPage(int page) {
  // The dialog's minimum shows the whole page: fonts and themes differ, so
  // the page's own needs decide. Only a screen too small for it leaves the
  // page to scroll.
  wxSizer* sizer = pages_[page]->GetSizer();
  const wxSize client = pages_[page]->GetClientSize();
  if (!sizer) return;
  if (client.x <= 0 || client.y <= 0) {
    // Not sized by the book yet: once it is.
    CallAfter([this, page] {
      if (pages_[page]->GetClientSize().x > 0) FitMinimumToPage(page);
    });
    return;
  }
  const wxSize size = GetSize(), least = GetMinSize();
  const wxSize atLeast(client.x - (size.x - least.x), client.y - (size.y - least.y));
  const wxSize need = sizer->GetMinSize();
  if (need.x <= atLeast.x && need.y <= atLeast.y) return;
  const wxRect area = FrameArea(this, WorkAreaOf(this));
  // Never more than the work area (a small screen, a large scale): the
  // dialog stays wholly on the screen.
  const wxSize newLeast(std::min(least.x + std::max(0, need.x - atLeast.x), area.width),
                        std::min(least.y + std::max(0, need.y - atLeast.y), area.height));
  SetMinSize(newLeast);
  if (size.x < newLeast.x || size.y < newLeast.y)
    SetSize(wxSize(std::max(size.x, newLeast.x), std::max(size.y, newLeast.y)));
}

void DlgPref::ColourPage(int page) {
  const colours::Scheme& scheme = host_.ColourScheme();
  const auto [fg, bg] = prefpage::PaneColoursOf(scheme);
  pages_[page]->SetBackgroundColour(bg);
  pages_[page]->SetForegroundColour(fg);
  prefpage::ColourTexts(pages_[page], fg, bg);
  pages_[page]->ColourLists(scheme);
  pages_[page]->Refresh();
}

void DlgPref::RecolourPage(PrefPage* page) {
  for (int i = 0; i < kPageCount; ++i)
    if (pages_[i] == page && levels_[i] > 0) ColourPage(i);
}

void DlgPref::ApplyPages() {
  for (int i = 0; i < kPageCount; ++i)
    if (levels_[i] == 2) pages_[i]->Apply();
}

void DlgPref::OnOk() {
  result_ = kOk;
  ApplyPages();
  if (mayClose_) {
    SetReturnCode(kOk);
    EndDialog(kOk);
    return;
  }
  result_ = kNone;
}

void DlgPref::OnApply() {
  result_ = kApplied;
  ApplyPages();
  host_.RefreshPanes();
  // The pages shown take the scheme that was just applied.
  ColourPage(CurrentPage());
}

void DlgPref::OnCancel() {
  result_ = kCancel;
  SetReturnCode(kCancel);
  EndDialog(kCancel);
}

void DlgPref::OnCloseBox(wxCloseEvent& event) {
  if (result_ == kNone || result_ == kCancel || mayClose_) {
    SetReturnCode(result_);
    EndDialog(result_);
    return;
  }
  result_ = kNone;
  event.Veto();
}
