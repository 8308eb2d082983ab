// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Shortcut": the thirty commands with their shortcuts, edited on a working
// table that OK or Apply hands to the main window.
#include <memory>

#include "prefs/PrefPage.h"
#include "prefs/ShortcutTable.h"

class wxButton;
class wxListCtrl;

class PageShortcut : public PrefPage {
public:
  using PrefPage::PrefPage;
  ~PageShortcut() override;
  void Build() override;
  void Fill() override;
  void Apply() override;

  wxListCtrl* List() const { return list_; }
  wxButton* ResetButton() const { return reset_; }
  wxButton* ClearButton() const { return clear_; }
  const ShortcutTable& Working() const { return working_; }
  // Opens the Change Shortcut dialog for a row, as activating it does.
  void EditRow(long row);

private:
  void FillList();
  void ResetShortcuts();
  void ClearShortcuts();

  wxListCtrl* list_ = nullptr;
  wxButton* reset_ = nullptr;
  wxButton* clear_ = nullptr;
  ShortcutTable working_;
};
