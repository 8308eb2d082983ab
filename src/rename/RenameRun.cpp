// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/RenameRun.h"

#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "foundation/Message.h"
#include "foundation/SimpleCase.h"
#include "host/MoveFile.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "host/Process.h"
#include "rename/BatchJournal.h"
#include "rename/NamePattern.h"
#include "rename/NewNameEngine.h"
#include "rename/PreviewRow.h"
#include "rename/RenameUi.h"
#include "rename/RenameWorkspace.h"

namespace {

// Builds before + decimal digits of n + after, widening each ASCII digit of std::to_string to one
// UTF-16 unit; for example ("Renamed ", 3, " item(s).") gives "Renamed 3 item(s).".
std::u16string WithNumber(std::u16string_view before, std::int64_t n, std::u16string_view after) {
  std::string digits = std::to_string(n);
  std::u16string text(before);
  text.append(digits.begin(), digits.end());
  text += after;
  return text;
}

// Compares one code unit at a time after SimpleUpper, so texts of different lengths are never
// equal. Validate uses it when Match Case is off.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (SimpleUpper(a[i]) != SimpleUpper(b[i])) return false;
  return true;
}

// Keeps what follows the last backslash of the executable path, or the whole path when it has
// none. An empty result makes ComputeRenames skip the own-file check (ownIndex -1).
std::u16string OwnExecutableName() {
  std::u16string path = host::ExecutablePath();
  std::size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// Adds a backslash only when the directory does not already end in one, so "C:\" and "C:\dir" both
// join cleanly. An empty directory gives "\" + name.
std::u16string JoinPath(std::u16string_view directory, std::u16string_view name) {
  std::u16string path(directory);
  if (path.empty() || path.back() != u'\\') path += u'\\';
  path += name;
  return path;
}

}  // namespace

// Folds the private-use range U+F000 to U+F07F back onto ASCII before the lookup. For example,
// U+F03A becomes ':' and is refused like a plain colon.
bool renamerun::HasRefusedNameChar(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0xF000 && c <= 0xF07F) c = static_cast<char16_t>(c - 0xF000);
    if (kInvalidNameChars.find(c) != std::u16string_view::npos) return true;
  }
  return false;
}

// Collects only the characters the replacement writes literally, so that HasRefusedNameChar does
// not reject syntax such as the backslash or braces of a reference.
std::u16string renamerun::ReplacementLiterals(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\') {
      // Together with the loop's own ++i this drops both the backslash and the character after it.
      // A trailing lone backslash ends the loop.
      ++i;  // the escaped character is syntax, not text
      continue;
    }
    if (text[i] == u'$' && i + 1 < text.size() && text[i + 1] == u'{') {
      // ${name} or ${1:+yes:no}, braces nested: skipped whole.
      int depth = 0;
      // Counts braces from the opening one, so "${1:+a{b}:c}" is skipped up to its last brace. An
      // unclosed "${" drops the rest of the text.
      for (; i < text.size(); ++i) {
        if (text[i] == u'{') ++depth;
        else if (text[i] == u'}' && --depth == 0) break;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

bool renamerun::HasControlChar(std::u16string_view text) {
  for (char16_t c : text)
    if (host::IsControlChar(c)) return true;
  return false;
}

// The own executable name is read once here. SetExecutableName may replace it before a run.
RenameRun::RenameRun(RenameUi& ui, RenameWorkspace& workspace)
    : ui_(ui), workspace_(workspace), executableName_(OwnExecutableName()) {}

// Checks run in a fixed order, and the first one that fails shows its message, focuses the input
// to correct and refuses. The status field is cleared only once the text checks pass.
bool RenameRun::Validate(RenamePhase phase, std::u16string_view caption, const RenameControlValues& values) {
  const std::u16string& fromText = values.fromText;
  const std::u16string& toText = values.toText;
  const bool common = values.modePage == static_cast<int>(RenameMode::Common);
  const bool recase = LetterCaseFromPosition(values.letterCasePosition) != LetterCase::Unchanged;
  // From is read in Common and Sequential mode only.
  const bool regex = values.useRegex && values.modePage != static_cast<int>(RenameMode::Conditional1);
  // With a letter case chosen, an empty From re-cases whole names.
  if (common && fromText.empty() && !recase) {
    ui_.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation, u"Nothing to do with a blank string!", caption);
    ui_.Focus(RenameInput::From);
    return false;
  }
  // An empty From is not compiled: it is either refused above or, with a letter case chosen,
  // re-cases whole names.
  if (regex && !fromText.empty()) {
    NamePattern::CompileError error;
    if (!NamePattern::Compile(fromText, values.matchCase, &error)) {
      ui_.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation, NamePattern::DescribeError(fromText, error),
                  caption);
      ui_.Focus(RenameInput::From);
      return false;
    }
  }
  // In the To text of a regular expression escapes (\U) and braces
  // (${1:+a:b}) are syntax; what they write is checked in every new name.
  if (renamerun::HasRefusedNameChar(regex ? renamerun::ReplacementLiterals(toText) : toText)) {
    ui_.Message(MessageKind::SystemBox, msg::kOk | msg::kIconExclamation, renamerun::kInvalidCharsMessage, caption);
    ui_.Focus(RenameInput::To);
    return false;
  }
  // A line feed or an escape in a name breaks every listing that shows it.
  if (renamerun::HasControlChar(toText)) {
    ui_.Message(MessageKind::SystemBox, msg::kOk | msg::kIconExclamation, renamerun::kControlCharsMessage, caption);
    ui_.Focus(RenameInput::To);
    return false;
  }
  // A pattern may change a name whatever its To text; a letter case changes
  // names whose From and To are the same.
  if (common && !regex && !recase &&
      (values.matchCase ? fromText == toText : EqualIgnoringCase(fromText, toText))) {
    ui_.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation, u"No effect with the same strings!", caption);
    ui_.Focus(RenameInput::From);
    return false;
  }
  // The filter check comes last, so text errors are reported even before a filter is chosen.
  ui_.SetStatus(2, u"");
  if (!workspace_.FilterSelected()) {
    ui_.Message(MessageKind::Dialog, msg::kOk | msg::kIconInformation, u"Please choose a file filter first!", caption);
    return false;
  }
  (void)phase;
  return true;
}

// Validation runs in both phases. Execution takes its row count from the preview, so an empty
// preview is not refused here; Execute simply renames nothing.
std::int64_t RenameRun::ComputeRenames(PreviewList& preview, RenamePhase phase) {
  const bool previewing = phase == RenamePhase::Preview;
  const std::u16string_view caption = previewing ? renamerun::kPreviewCaption : renamerun::kExecutionCaption;

  RenameControlValues values = ui_.ReadControls();
  values.directoryMode = workspace_.DirectoryMode();
  if (!Validate(phase, caption, values)) return renamerun::kRefused;

  const std::int64_t count = previewing ? workspace_.CandidateCount() : preview.RowCount();
  if (previewing && count <= 0) {
    ui_.Message(MessageKind::Dialog, msg::kOk | msg::kIconInformation,
                u"No rename target names are listed.\n\nPlease try choosing another filter for listing candidates.",
                caption);
    return renamerun::kRefused;
  }

  // The snapshot is made only after validation, so the computation never sees values that were
  // refused.
  const RenameOptions options = SnapshotRenameOptions(values);
  // Only the preview records its directory; Execute later compares it with the current one.
  if (previewing) previewDirectory_ = workspace_.CurrentDirectory();
  // The preview's progress counts from here: the look-ups and tables below
  // take a while on a huge folder too.
  ScopedStep step(previewing ? &ui_ : nullptr, RenameStep::Preview, count);

  const std::int64_t ownIndex = executableName_.empty() ? -1 : workspace_.FindCandidate(executableName_);
  // With the program's own file as the only candidate, the step is closed before the dialog. The
  // loop then skips that file and the preview stays empty.
  if (previewing && ownIndex >= 0 && count == 1) {
    step.End();
    ui_.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
                u"Cannot rename this application executable file itself !", caption);
  }

  std::int64_t result = 0;
  failures_.Clear();
  if (previewing) {
    std::optional<SequenceNumbers> numbers;
    // Sequence numbers are built only for Sequential mode; the other modes pass null to the
    // engine.
    if (options.mode == RenameMode::Sequential) numbers = BuildSequenceNumbers(count, options);
    const std::u16string insertText = BuildInsertText(options);
    // An empty To text passes no insert text at all, rather than a pointer to an empty string.
    const std::u16string* insert = options.toText.empty() ? nullptr : &insertText;
    NewNameEngine engine;
    preview.BeginAppend();
    // The list is thawed again however the loop ends.
    struct EndAppend {
      PreviewList& list;
      // Runs on every exit, including the cancel and refused returns inside the loop.
      ~EndAppend() { list.EndAppend(); }
    } endAppend{preview};
    std::vector<UncomputedName> uncomputed;
    for (std::int64_t i = 0; i < count; ++i) {
      const VrnStrW& name = workspace_.CandidateName(i);
      // Cancelled, the rows so far are no preview: none is shown.
      if (!step.Done(i, name.View())) return renamerun::kCancelled;
      if (i == ownIndex) continue;
      if (!engine.ComputeNewName(name.View(), options, insert, numbers ? &*numbers : nullptr)) {
        switch (engine.LastFailure()) {
          // A match-limit failure costs only this candidate; it is listed and shown once after the
          // loop.
          case NameFailure::PatternLimit:
            uncomputed.push_back({std::u16string(name.View()), renamerun::kPatternLimitReason});
            break;
          // A bad reference in To fails on every name alike, so the whole run is refused at the
          // first one.
          case NameFailure::Replacement:
            step.End();
            ui_.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
                        std::u16string(renamerun::kReplacementMessage) + std::u16string(engine.FailureDetail()) + u".",
                        caption);
            ui_.Focus(RenameInput::To);
            return renamerun::kRefused;
          case NameFailure::RefusedChar:
          case NameFailure::ControlChar:
            // As a To text that holds them: the run is refused.
            step.End();
            ui_.Message(MessageKind::SystemBox, msg::kOk | msg::kIconExclamation,
                        engine.LastFailure() == NameFailure::RefusedChar ? renamerun::kInvalidCharsMessage
                                                                         : renamerun::kControlCharsMessage,
                        caption);
            ui_.Focus(RenameInput::To);
            return renamerun::kRefused;
          // Any other failure silently leaves this candidate out of the preview.
          default: break;
        }
        continue;
      }
      // An empty new name is never added as a row.
      if (engine.Result().empty()) continue;
      const std::int64_t index = preview.AppendCandidate(name, engine.Result(), workspace_.CandidateRecordAt(i));
      // A negative index means the row was not added, and it is not counted.
      if (index < 0) continue;
      ++result;
      if (const PreviewRow* row = preview.RowAt(index)) workspace_.LinkNewName(i, &row->newName);
    }
    // Reports the last entry as done so the progress ends full before the step closes.
    step.Done(count);
    step.End();
    // The names that could not be computed are reported only after the step has ended.
    if (!uncomputed.empty()) ui_.NamesNotComputed(uncomputed);
  } else {
    result = Execute(preview, count);
    // Abandoned runs skip FinishRun, so the status, undo command and histories stay as they were.
    if (result == renamerun::kAbandoned) return result;
  }
  FinishRun(phase, result, values.fromText, values.toText);
  return result;
}

std::int64_t RenameRun::ExecuteRows(PreviewList& rows) {
  // The preview directory is set to the current one, so Execute's directory check compares that
  // directory with itself and asks nothing.
  previewDirectory_ = workspace_.CurrentDirectory();
  failures_.Clear();
  const std::int64_t result = Execute(rows, rows.RowCount());
  if (result == renamerun::kAbandoned) return result;
  FinishRun(RenamePhase::Execution, result, {}, {});
  return result;
}

std::int64_t RenameRun::Execute(PreviewList& preview, std::int64_t count) {
  // Both results are reset first, so they describe only this execution even when it is abandoned.
  lastFailureCount_ = 0;
  lastCancelled_ = false;
  if (count > 0 && !host::SamePath(previewDirectory_, workspace_.CurrentDirectory())) {
    int answer = ui_.Message(
        MessageKind::Dialog, msg::kYesNo | msg::kIconQuestion,
        u"The directory has changed since the preview has been created. Change the directory to that of the preview "
        u"and proceed (Yes) or quit (No)?",
        renamerun::kExecutionCaption);
    // Any answer but Yes abandons the run before anything is renamed or journaled.
    if (answer != msg::kYes) return renamerun::kAbandoned;
    // When the directory cannot be entered the rows simply fail below: the
    // renames are made relative to the preview's directory either way.
    workspace_.ChangeDirectory(previewDirectory_);
  }
  const std::u16string directory = count > 0 ? previewDirectory_ : workspace_.CurrentDirectory();
  const bool directoryMode = workspace_.DirectoryMode();

  // One step from the plan to the re-listing, all in one progress display.
  ScopedStep step(&ui_, RenameStep::Rename, count);
  // A journal that cannot begin the batch abandons the run, so nothing is renamed without its
  // plan.
  if (journal_ && count > 0 && !journal_->BeginBatch(directory, directoryMode, preview))
    return renamerun::kAbandoned;

  std::int64_t result = 0;
  // Stays at count unless a cancel moves it; lastCancelled_ is derived from it.
  std::int64_t stoppedAt = count;
  host::DirectoryRenamer renamer(directory);
  for (std::int64_t r = 0; r < count; ++r) {
    const std::u16string_view oldName = preview.OldNameAt(r);
    // Cancelled: the entry before was the last one tried.
    if (!step.Done(r, oldName)) {
      stoppedAt = r;
      break;
    }
    // Unchecked rows and rows without an old name are neither tried nor journaled nor counted as
    // planned.
    if (!preview.IsRowChecked(r)) continue;
    const std::u16string_view newName = preview.NewNameAt(r);
    if (oldName.empty()) continue;
    // A renamer that could not open the directory makes every row fail, and each one is listed.
    const bool ok = renamer.ok() && renamer.Rename(oldName, newName) == host::Error::None;
    if (!ok) {
      if (journal_) journal_->Processed(false);
      failures_.Add(JoinPath(directory, oldName));
      continue;
    }
    // The undo record is started only at the first success, so a batch that renamed nothing leaves
    // the previous record in place.
    if (result++ == 0) {
      undo_.Start(directory, directoryMode);
      if (journal_) undo_.SetJournalId(journal_->BatchId());
    }
    // Running out of memory for the undo record does not undo the rename itself; the entry still
    // counts and is still journaled as done.
    try {
      if (keepUndoRecord_) undo_.Add(oldName, newName, journal_ ? undoNamesLimit_ : UndoRecord::kAllNames);
    } catch (const std::bad_alloc&) {
      ui_.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation, u"Error processing undo list!",
                  renamerun::kExecutionCaption);
    }
    ui_.Renamed(oldName, newName);
    if (journal_) journal_->Processed(true);
  }
  lastCancelled_ = stoppedAt < count;
  if (journal_ && count > 0) {
    // The rows a cancel left untried are planned entries that were not
    // renamed: the batch ends as a whole, and what it renamed is undone as one.
    for (std::int64_t r = stoppedAt; r < count; ++r) {
      step.Done(r);
      if (preview.IsRowChecked(r) && !preview.OldNameAt(r).empty()) journal_->Processed(false);
    }
    journal_->EndBatch();
  }

  // Taken before the failure list is cleared below.
  lastFailureCount_ = failures_.Count();
  workspace_.RelistCandidates();
  step.End();
  // Whoever cancelled learns where the batch stands, status bar shown or not.
  if (lastCancelled_) {
    std::int64_t planned = 0;
    // The count is of checked rows with an old name; renaming 3 of 10 such rows gives "Renaming
    // cancelled after 3 of 10 item(s)...".
    for (std::int64_t r = 0; r < count; ++r)
      if (preview.IsRowChecked(r) && !preview.OldNameAt(r).empty()) ++planned;
    ui_.Message(MessageKind::Dialog, msg::kOk | msg::kIconInformation,
                result > 0 ? WithNumber(u"Renaming cancelled after ", result, u" of ") +
                                 WithNumber(u"", planned, u" item(s); Undo Multiple returns them to their old names.")
                           : std::u16string(u"Renaming cancelled before any item was renamed."),
                renamerun::kExecutionCaption);
  }
  if (!failures_.IsEmpty()) {
    ui_.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation, failuretext::Report(failures_.Count()),
                failuretext::kCaption);
    // The text is copied out before clearing, so the list is shown after the record is already
    // empty.
    std::u16string list = failures_.ListText();
    failures_.Clear();
    ui_.ShowFailureList(list);
  }
  // Counts every row, checked or not; with no rows, 0 < 0 is false and no notice is sent.
  if (directoryMode && lastFailureCount_ < count) workspace_.DirectoriesRenamed();
  return result;
}

void RenameRun::FinishRun(RenamePhase phase, std::int64_t result, const std::u16string& fromText,
                          const std::u16string& toText) {
  // The undo command follows the record, which may still hold an earlier batch.
  ui_.SetUndoEnabled(!undo_.IsEmpty());
  failures_.Clear();
  // Results below 1 here are only 0, because the negative results return before FinishRun.
  if (result >= 1) {
    ui_.SetStatus(2, phase == RenamePhase::Preview ? WithNumber(u"", result, u" candidate(s) for renaming.")
                     : lastCancelled_              ? WithNumber(u"Cancelled after renaming ", result, u" item(s).")
                                                   : WithNumber(u"Renamed ", result, u" item(s)."));
  } else {
    ui_.SetStatus(2, phase == RenamePhase::Execution && lastCancelled_ ? u"Cancelled before renaming any item."
                                                                       : u"No match found for renaming.");
  }
  // The texts go into the histories even when nothing matched; ExecuteRows passes empty texts.
  ui_.AddToHistories(fromText, toText);
}
