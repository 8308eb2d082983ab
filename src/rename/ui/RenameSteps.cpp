// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/ui/RenameSteps.h"

#include "controls/StepProgress.h"

RenameSteps::RenameSteps(std::function<wxWindow*()> parent) : parent_(std::move(parent)) {}

// Ends every step still open, innermost first, so no progress window outlives the object.
RenameSteps::~RenameSteps() {
  while (!open_.empty()) EndStep();
}

wxString RenameSteps::Caption(RenameStep step) {
  switch (step) {
    case RenameStep::Preview:
    case RenameStep::Clashes: return "Preview Rename Results";
    case RenameStep::Plan:
    case RenameStep::Rename: return "Rename Now";
    case RenameStep::RenameBack: return "Undo Multiple";
    case RenameStep::Journal: return "Rename Journal";
    case RenameStep::Apply: return "Edit as Text";
  }
  return wxString();
}

wxString RenameSteps::Doing(RenameStep step) {
  switch (step) {
    case RenameStep::Preview: return "Computing the new names";
    case RenameStep::Clashes: return "Looking for new names that will be taken";
    case RenameStep::Plan: return "Writing down the plan of the batch";
    case RenameStep::Rename: return "Renaming";
    case RenameStep::RenameBack: return "Returning the names";
    case RenameStep::Journal: return "Keeping the rename journal";
    case RenameStep::Apply: return "Taking the edited names";
  }
  return wxString();
}

// The journal is kept whole, and accepted edits are taken whole.
bool RenameSteps::Stoppable(RenameStep step) { return step != RenameStep::Journal && step != RenameStep::Apply; }

void RenameSteps::BeginStep(RenameStep step, std::int64_t total) {
  Open open;
  // Only the outermost step asks for the parent window; a nested step passes null and shares the
  // outer step's window.
  open.progress = std::make_unique<StepProgress>(open_.empty() ? parent_() : nullptr, Caption(step));
  open.progress->Phase(Doing(step), total);
  open.stoppable = Stoppable(step);
  open_.push_back(std::move(open));
}

bool RenameSteps::StepDone(std::int64_t done, std::u16string_view entry) {
  // With no step open this always answers go on. Otherwise it goes on only if the innermost window
  // was not cancelled and no cancel was passed to it from a step it held.
  if (open_.empty()) return true;
  Open& open = open_.back();
  const bool goOn = open.progress->Update(done, entry);
  return goOn && !open.cancelPending;
}

void RenameSteps::EndStep() {
  if (open_.empty()) return;
  // Example: Cancel pressed during Journal, which runs inside Rename. Journal cannot stop and
  // keeps going; when it ends, Rename's cancelPending is set, so Rename's next StepDone returns
  // false.
  const bool passOn = !open_.back().stoppable && (open_.back().progress->Cancelled() || open_.back().cancelPending);
  open_.pop_back();
  // A cancel the step could not take is the step around it's.
  if (passOn && !open_.empty()) open_.back().cancelPending = true;
}
