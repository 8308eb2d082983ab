// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preferences dialog: a tree of seven pages on the left and Help, Apply,
// OK and Cancel below. Pages are built when first shown and apply their
// values on OK or Apply only.
//
// Result codes (ShowModal and ResultCode): 4 OK, 16 Cancel, 32 when the close
// box ends the dialog after Apply, 0 when it ends it before any button.
#include <array>

#include <wx/dialog.h>
#include <wx/treebook.h>

#include "prefs/PrefHost.h"

class PrefPage;
class wxXiButton;

class VrnTreebook : public wxTreebook {
public:
  using wxTreebook::wxTreebook;
};

class DlgPref : public wxDialog {
public:
  enum Page { kGeneral, kFilter, kSequential, kShortcut, kPeek, kLooks, kList, kPageCount };
  enum Result { kNone = 0, kOk = 4, kCancel = 16, kApplied = 32 };

  // pos: the stored position, wxDefaultPosition when none is known.
  DlgPref(wxWindow* parent, PrefHost& host, const wxPoint& pos, int page);

  PrefHost& Host() { return host_; }
  bool Gradient() const { return gradient_; }
  int ResultCode() const { return result_; }
  bool MayClose() const { return mayClose_; }
  // A refused value keeps the dialog open until another page is selected.
  void RefuseClose() { mayClose_ = false; }

  // Selects a page (clamped) and builds and fills it when it is new.
  void SelectPage(int page);
  int CurrentPage() const;
  // 0 not built, 1 built, 2 built and filled.
  int Level(int page) const { return levels_.at(page); }
  PrefPage* PageAt(int page) const { return pages_.at(page); }
  VrnTreebook* Book() const { return book_; }
  // Colours a page's texts with the scheme (its disabled ones greyed).
  void RecolourPage(PrefPage* page);
  wxXiButton* ButtonOf(wxWindowID id) const;

  // The help book's topic of a page, which the Help button opens.
  static wxString HelpTopic(int page);

private:
  void OnPageChanged();
  void ShowPage(int page);
  void ColourPage(int page);
  void FitMinimumToPage(int page);
  void ApplyPages();
  void OnOk();
  void OnApply();
  void OnCancel();
  void OnCloseBox(wxCloseEvent& event);
  void OnBookNavigation(wxNavigationKeyEvent& event);

  PrefHost& host_;
  bool gradient_ = false;
  VrnTreebook* book_ = nullptr;
  std::array<PrefPage*, kPageCount> pages_{};
  std::array<int, kPageCount> levels_{};
  std::array<wxXiButton*, 4> buttons_{};
  int result_ = kNone;
  bool mayClose_ = true;
  wxPoint requested_ = wxDefaultPosition;
};
