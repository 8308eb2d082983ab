// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rename command around the two phases of a run: preview, let the user
// confirm, execute, and tell the outcome. The confirmation is the caller's
// (the preview dialog in the program, a plain yes on the command line).
#include <cstdint>
#include <functional>

class PreviewList;
class RenameRun;
class RenameUi;
class RenameWorkspace;
class UndoJournal;
class UndoRecord;

struct RenameCommandOutcome {
  std::int64_t previewCount = 0;    // the preview phase's result
  int confirmation = 0;             // what the confirmation returned (0 when it was not asked)
  std::int64_t executionCount = 0;  // the execution phase's result, when it ran
  bool executed = false;
};

namespace renamecommand {
inline constexpr int kRenameNow = 4;  // the confirmation's "Rename &Now"
inline constexpr int kCancel = 16;
}  // namespace renamecommand

// confirm receives the number of rows of the preview and returns kRenameNow,
// kCancel, or anything else when the user closed it without a choice.
RenameCommandOutcome RunRenameCommand(RenameRun& run, RenameUi& ui, PreviewList& preview,
                                      const std::function<int(std::int64_t rows)>& confirm);

// Undo Multiple: asks, then renames the recorded entries back and tells the
// outcome. What could not be renamed back stays in the record (and in the
// journal, when given), to undo later. Returns the number renamed back, or
// -1 when there was nothing to undo, the user said no or the journal refused.
std::int64_t UndoMultiple(UndoRecord& record, RenameUi& ui, RenameWorkspace* workspace,
                          UndoJournal* journal = nullptr);

// The renaming back of Undo Multiple, without the question: last entry first
// (the reverse of the batch), keeping in record what failed. Returns the
// number renamed back, or -1 when the journal refused. Cancelled (through the
// ui's step report), it stops after the entry at hand; the entries not tried
// stay in record and the journal, and cancelled is set.
std::int64_t RenameBack(UndoRecord& record, RenameUi& ui, UndoJournal* journal, bool* cancelled = nullptr);

// Undo Single: no operation records a single rename, so it only disables itself.
void UndoSingle(RenameUi& ui);
