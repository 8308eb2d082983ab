// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the rename run needs from the person in front of it: messages and
// questions, the status bar, the keyboard focus on an input, the undo
// command's state, the histories. The main window implements it with its
// dialogs and status bar, the command line with standard error, tests with a
// recorder that answers from a script.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rename/RenameOptions.h"

class VrnStrW;

// A candidate the preview left out because its new name could not be
// computed, and why.
struct UncomputedName {
  std::u16string name;
  std::u16string_view reason;
};

// The long steps of a run, each going through many entries; a front end
// may show how far one has come and offer to cancel it.
enum class RenameStep {
  Preview,      // computing the new names
  Clashes,      // finding the rows whose new name will be taken
  Plan,         // writing the batch's plan into the journal
  Rename,       // renaming on disk
  RenameBack,   // Undo Multiple renaming back
  Journal,      // reading or rewriting the journal
  Apply,        // taking edited names into the preview
};

// Told of the progress of long steps. A step that can stop safely before its
// end asks after every entry whether to go on; one that cannot (the journal
// keeping what was done) goes on whatever the answer. The defaults do
// nothing, so a front end without a progress display runs as before.
class StepReport {
public:
  virtual ~StepReport() = default;
  // A step begins that goes through total entries (negative: not known).
  // Steps may nest: one that begins inside another ends first.
  virtual void BeginStep(RenameStep /*step*/, std::int64_t /*total*/) {}
  // done entries of the innermost step are done, entry being the one at hand
  // (may be empty). False once the user has cancelled the step.
  virtual bool StepDone(std::int64_t /*done*/, std::u16string_view /*entry*/ = {}) { return true; }
  virtual void EndStep() {}
};

// Begins a step on a report (which may be null) and ends it however the
// scope is left.
class ScopedStep {
public:
  ScopedStep(StepReport* report, RenameStep step, std::int64_t total) : report_(report) {
    if (report_) report_->BeginStep(step, total);
  }
  ~ScopedStep() { End(); }
  ScopedStep(const ScopedStep&) = delete;
  ScopedStep& operator=(const ScopedStep&) = delete;
  bool Done(std::int64_t done, std::u16string_view entry = {}) { return !report_ || report_->StepDone(done, entry); }
  void End() {
    if (report_) report_->EndStep();
    report_ = nullptr;
  }

private:
  StepReport* report_;
};

// The inputs of the rename panel that a refused run points the user at.
enum class RenameInput { From, To };

// Message dialog of the program (its caption gets "Tavirune - " in front)
// or the system's own message box (the caption stands alone).
enum class MessageKind { Dialog, SystemBox };

class RenameUi : public StepReport {
public:

  // Shows a message or asks a question; style and result are msg:: values.
  virtual int Message(MessageKind kind, int style, std::u16string_view text, std::u16string_view caption) = 0;
  // Status bar field 1 (outcome) or 2 (counts and details).
  virtual void SetStatus(int field, std::u16string_view text) = 0;
  // The control values of the rename panel and the preferences, read once
  // at the start of a run.
  virtual RenameControlValues ReadControls() = 0;

  // Moves the keyboard focus to an input, when it is shown and enabled.
  virtual void Focus(RenameInput) {}
  // Enables or disables the Undo Multiple command.
  virtual void SetUndoEnabled(bool) {}
  // Enables or disables the Undo Single command.
  virtual void SetUndoSingleEnabled(bool) {}
  // Adds the From and To texts to the histories of their drop-downs.
  virtual void AddToHistories(std::u16string_view /*fromText*/, std::u16string_view /*toText*/) {}
  // Shows the list of entries that could not be renamed (one full path per
  // line, forward slashes), unless the user asked not to see it.
  virtual void ShowFailureList(std::u16string_view /*text*/) {}
  // One entry was renamed on disk, in the order of the preview rows.
  virtual void Renamed(std::u16string_view /*oldName*/, std::u16string_view /*newName*/) {}
  // Candidates whose new name could not be computed (a regular expression
  // stopped by its limit); the preview goes on with the others.
  virtual void NamesNotComputed(const std::vector<UncomputedName>& /*names*/) {}
  // The windows should repaint at once (directory names changed).
  virtual void RepaintNow() {}
};
