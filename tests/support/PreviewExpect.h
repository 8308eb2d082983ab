// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the rename preview dialog in GUI tests:
//   wxTEST_DIALOG(OnRenameCommand(), wxExpectModal<DlgRenPreview>([](DlgRenPreview* d) { ...; return kRenameNow; }));
// The function may look at or change the rows first; what it returns is the
// dialog's result.
#include <functional>

#include <wx/testing.h>

#include "rename/ui/DlgRenPreview.h"

template <>
class wxExpectModal<DlgRenPreview> : public wxExpectModalBase<DlgRenPreview> {
public:
  explicit wxExpectModal(std::function<int(DlgRenPreview*)> act) : act_(std::move(act)) {}

protected:
  int OnInvoked(DlgRenPreview* dialog) const override { return act_(dialog); }

private:
  std::function<int(DlgRenPreview*)> act_;
};
