// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/RenameCommand.h"

#include <string>
#include <vector>

#include "foundation/Message.h"
#include "host/MoveFile.h"
#include "rename/BatchJournal.h"
#include "rename/PreviewRow.h"
#include "rename/RenameRun.h"
#include "rename/RenameUi.h"
#include "rename/RenameWorkspace.h"

namespace {

std::u16string Decimal(std::int64_t n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

RenameCommandOutcome RunRenameCommand(RenameRun& run, RenameUi& ui, PreviewList& preview,
                                      const std::function<int(std::int64_t rows)>& confirm) {
  RenameCommandOutcome out;
  ui.SetStatus(1, u"");
  ui.SetStatus(2, u"");
  std::int64_t count = run.ComputeRenames(preview, RenamePhase::Preview);
  out.previewCount = count;
  if (count > 0) {
    out.confirmation = confirm(preview.RowCount());
    if (out.confirmation == renamecommand::kRenameNow) {
      std::int64_t r = run.ComputeRenames(preview, RenamePhase::Execution);
      out.executed = true;
      out.executionCount = r;
      if (run.LastRunCancelled()) {
        // What was renamed before the cancel is the last batch, undone as a whole.
        ui.SetStatus(1, r > 0 ? u"Rename cancelled; Undo Multiple returns what was renamed." : u"Rename cancelled.");
      } else if (r > 0) {
        ui.SetStatus(1, u"Rename performed.");
      } else {
        ui.SetStatus(1, u"Rename not performed.");
        if (r == 0) ui.SetStatus(2, u"No item selected for renaming.");
      }
      return out;
    }
    if (out.confirmation == renamecommand::kCancel) count = renamerun::kCancelled;
  }
  if (count == renamerun::kCancelled) {
    ui.SetStatus(2, u"Rename operation canceled.");
    ui.SetStatus(1, u"Rename not performed.");
  } else if (count == 0) {
    ui.Message(MessageKind::SystemBox, msg::kOk | msg::kIconInformation, u"No item identified for re-naming.",
               renamerun::kPreviewCaption);
  }
  return out;
}

std::int64_t RenameBack(UndoRecord& record, RenameUi& ui, UndoJournal* journal, bool* cancelled) {
  if (cancelled) *cancelled = false;
  UndoJournal::Start start = journal ? journal->BeginUndo(record) : UndoJournal::Start::Unavailable;
  if (start == UndoJournal::Start::Busy) return -1;
  if (start == UndoJournal::Start::Gone) {
    // Another process undid this batch or ran a later one over the same
    // journal: renaming back now could move names that batch gave out.
    ui.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
               u"This batch has been undone or followed by another Tavirune batch meanwhile; nothing has been "
               u"renamed back.",
               undotext::kCaption);
    record.Clear();
    ui.SetUndoEnabled(false);
    return -1;
  }
  UndoJournal* tracking = start == UndoJournal::Start::Tracked ? journal : nullptr;

  // Renames back from the last pair to the first, the reverse of the batch:
  // when a later entry took the old name of an earlier one (1 -> 0, then
  // 2 -> 1), going forwards would find that name taken. One that fails (its
  // new name taken or gone meanwhile, its old name in use again) is not
  // undone and stays in the record, as do those a cancel leaves untried.
  const std::int64_t n = record.Count();
  std::vector<bool> keep(static_cast<std::size_t>(n), true);
  std::int64_t done = 0;
  host::DirectoryRenamer renamer(record.Directory());
  {
    ScopedStep step(&ui, RenameStep::RenameBack, n);
    for (std::int64_t i = n - 1; i >= 0; --i) {
      if (!step.Done(n - 1 - i, record.NewName(i))) {
        if (cancelled) *cancelled = true;
        break;
      }
      const bool ok = renamer.ok() && renamer.Rename(record.NewName(i), record.OldName(i)) == host::Error::None;
      if (tracking) tracking->Undone(ok);
      if (!ok) continue;
      keep[static_cast<std::size_t>(i)] = false;
      ++done;
    }
    if (done > 0) record.KeepOnly(keep);
    // The journal keeps the rest before the step ends: a cancel never parts
    // the record from the journal.
    if (tracking) tracking->EndUndo(record);
  }
  return done;
}

std::int64_t UndoMultiple(UndoRecord& record, RenameUi& ui, RenameWorkspace* workspace, UndoJournal* journal) {
  if (record.IsEmpty()) {
    ui.SetUndoEnabled(false);
    return -1;
  }
  const std::int64_t n = record.Count();
  if (ui.Message(MessageKind::Dialog, msg::kYesNo | msg::kIconQuestion, UndoConfirmationText(record),
                 undotext::kCaption) != msg::kYes)
    return -1;

  std::int64_t done = 0;
  bool cancelled = false;
  {
    // The re-listing shows in the same progress display as the renaming back.
    ScopedStep step(&ui, RenameStep::RenameBack, -1);
    done = RenameBack(record, ui, journal, &cancelled);
    if (done < 0) return -1;
    if (record.DirectoryFlag()) ui.RepaintNow();
    if (done > 0 && workspace) {
      // Files renamed back leave the folder tree as it is.
      if (record.DirectoryFlag()) workspace->RefillDirectoryList();
      workspace->RelistCandidates();
    }
  }
  if (done > 0) ui.SetUndoEnabled(!record.IsEmpty());
  if (cancelled) {
    // What was not renamed back stays in the record and the journal.
    ui.Message(MessageKind::Dialog, msg::kOk | msg::kIconInformation,
               u"Undo cancelled after " + Decimal(done) + u" of " + Decimal(n) + u" name(s); Undo Multiple returns the other " +
                   Decimal(record.Count()) + u" later.",
               undotext::kCaption);
  } else if (done > 0) {
    ui.Message(MessageKind::Dialog, msg::kOk | msg::kIconInformation,
               u"Undo successfully done for " + Decimal(done) + u" of " + Decimal(n) + u" name(s).",
               undotext::kCaption);
  } else {
    ui.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
               u"None of total " + Decimal(n) + u" items from the undo list have been renamed.", undotext::kCaption);
  }
  return done;
}

void UndoSingle(RenameUi& ui) { ui.SetUndoSingleEnabled(false); }
