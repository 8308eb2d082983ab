// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window side of the long steps of a rename: each step the run begins
// gets a StepProgress (a step begun inside another shares its window), with
// the step's caption and what it does. Cancel stops the innermost step that
// can stop; a cancel pressed while a step that cannot (rewriting the journal)
// runs is passed on to the step around it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <wx/string.h>

#include "rename/RenameUi.h"

class StepProgress;
class wxWindow;

class RenameSteps : public StepReport {
public:
  // parent: the window the steps work for (asked at each outermost step; null
  // for the application's top window).
  explicit RenameSteps(std::function<wxWindow*()> parent);
  ~RenameSteps() override;
  RenameSteps(const RenameSteps&) = delete;
  RenameSteps& operator=(const RenameSteps&) = delete;

  void BeginStep(RenameStep step, std::int64_t total) override;
  bool StepDone(std::int64_t done, std::u16string_view entry = {}) override;
  void EndStep() override;

  // The caption of a step's window and what it does.
  static wxString Caption(RenameStep step);
  static wxString Doing(RenameStep step);
  // Whether a step stops when the user cancels it.
  static bool Stoppable(RenameStep step);

private:
  struct Open {
    std::unique_ptr<StepProgress> progress;
    bool stoppable = true;
    bool cancelPending = false;
  };
  std::function<wxWindow*()> parent_;
  std::vector<Open> open_;
};
