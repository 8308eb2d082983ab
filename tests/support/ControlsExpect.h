// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers for the program's own dialogs in GUI tests:
//   wxTEST_DIALOG(ShowMessage(...), wxExpectModal<DlgVrnMsg>(wxID_YES));
//   wxTEST_DIALOG(InputQuery(...), wxExpectModal<DlgInputQuery>(wxID_OK, "typed"));
// The dialog is built but not shown; the answer presses its button the way a
// click does. An inspect function may look at (or act on) the dialog first.
#include <functional>
#include <optional>

#include <wx/testing.h>
#include <wx/textctrl.h>

#include "controls/DlgInputQuery.h"
#include "controls/DlgVrnMsg.h"

template <>
class wxExpectModal<DlgVrnMsg> : public wxExpectModalBase<DlgVrnMsg> {
public:
  explicit wxExpectModal(wxWindowID button, std::function<void(DlgVrnMsg&)> inspect = {})
      : button_(button), inspect_(std::move(inspect)) {}

protected:
  int OnInvoked(DlgVrnMsg* dialog) const override {
    if (inspect_) inspect_(*dialog);
    return dialog->Press(button_);
  }

private:
  wxWindowID button_;
  std::function<void(DlgVrnMsg&)> inspect_;
};

template <>
class wxExpectModal<DlgInputQuery> : public wxExpectModalBase<DlgInputQuery> {
public:
  // typed: the text the user leaves in the field (none: leave it as shown).
  explicit wxExpectModal(wxWindowID button, std::optional<wxString> typed = std::nullopt,
                         std::function<void(DlgInputQuery&)> inspect = {})
      : button_(button), typed_(std::move(typed)), inspect_(std::move(inspect)) {}

protected:
  int OnInvoked(DlgInputQuery* dialog) const override {
    if (inspect_) inspect_(*dialog);
    if (typed_) dialog->Field()->ChangeValue(*typed_);
    return button_;
  }

private:
  wxWindowID button_;
  std::optional<wxString> typed_;
  std::function<void(DlgInputQuery&)> inspect_;
};
