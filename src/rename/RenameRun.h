// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rename run: validates the options, computes the new name of every
// candidate into a preview (preview phase), and renames the checked rows on
// disk (execution phase), keeping the undo record and the failure list.
#include <cstdint>
#include <string>
#include <string_view>

#include "rename/RenameOptions.h"

#include "rename/FailureList.h"
#include "rename/UndoRecord.h"

class BatchJournal;
class PreviewList;
class RenameUi;
class RenameWorkspace;

enum class RenamePhase { Preview, Execution };

namespace renamerun {
inline constexpr std::int64_t kAbandoned = -1;
inline constexpr std::int64_t kCancelled = -2;
inline constexpr std::int64_t kRefused = -3;

inline constexpr std::u16string_view kPreviewCaption = u"Preview Rename Results";
inline constexpr std::u16string_view kExecutionCaption = u"Rename &Now";
// The characters no name may hold, in the order the refusal lists them.
inline constexpr std::u16string_view kInvalidNameChars = u"\\/:*?\"<>|";
inline constexpr std::u16string_view kInvalidCharsMessage =
    u"The following chararacters are not allowed for a file path or a directory name:\n\n\\/:*?\"<>|";
inline constexpr std::u16string_view kControlCharsMessage =
    u"Control characters (a line feed, a tab, an escape and the like) are not allowed for a file path or a directory "
    u"name.";
// Whether text holds one of the nine characters, also in the private-use
// form (U+F000 + the character) in which host names show them.
bool HasRefusedNameChar(std::u16string_view text);
// Whether text holds a C0 control character or DEL.
bool HasControlChar(std::u16string_view text);
// The characters a regular expression's To text writes as they stand: its
// escapes (\\U, \\x{41}) and ${...} references left out.
std::u16string ReplacementLiterals(std::u16string_view text);

// A To text that refers to a group the pattern does not have, or ends in a
// lone backslash; PCRE2's reason follows.
inline constexpr std::u16string_view kReplacementMessage = u"The To text cannot be used with this pattern: ";
inline constexpr std::u16string_view kPatternLimitReason =
    u"the regular expression took too long on this name (PCRE2's match limit)";
}  // namespace renamerun

class RenameRun {
public:
  RenameRun(RenameUi& ui, RenameWorkspace& workspace);

  // Runs one phase. Result: the number of rows placed in the preview or of
  // entries renamed; kAbandoned when the user quit at the directory check (or
  // the journal could not be written); kRefused when the options did not pass
  // validation or there was nothing to work on.
  std::int64_t ComputeRenames(PreviewList& preview, RenamePhase phase);

  // Renames the checked rows of a list whose new names the user wrote
  // (edited as text) in the current directory: the execution phase without
  // options to check. Same result values, undo record and journal.
  std::int64_t ExecuteRows(PreviewList& rows);

  UndoRecord& Undo() { return undo_; }
  const UndoRecord& Undo() const { return undo_; }
  // The directory the last preview was computed in.
  const std::u16string& PreviewDirectory() const { return previewDirectory_; }
  // Failed disk renames of the last execution phase.
  std::int64_t LastFailureCount() const { return lastFailureCount_; }
  // Whether the user cancelled the last execution phase before its end.
  bool LastRunCancelled() const { return lastCancelled_; }

  // Whether the undo record keeps the names of a batch. A front end that
  // undoes through the journal alone leaves it empty and saves the memory.
  void SetKeepUndoRecord(bool keep) { keepUndoRecord_ = keep; }
  // With a journal: a batch that renames more entries than this keeps
  // only their count in the undo record, and the names are read back from
  // the journal to undo it.
  void SetUndoNamesLimit(std::int64_t pairs) { undoNamesLimit_ = pairs; }
  // A journal to keep each batch in (not owned; null for none).
  void SetJournal(BatchJournal* journal) { journal_ = journal; }
  // The file name treated as the running program's own (default: the name
  // of the executable of this process).
  void SetExecutableName(std::u16string name) { executableName_ = std::move(name); }

private:
  bool Validate(RenamePhase phase, std::u16string_view caption, const RenameControlValues& values);
  std::int64_t Execute(PreviewList& preview, std::int64_t count);
  void FinishRun(RenamePhase phase, std::int64_t result, const std::u16string& fromText,
                 const std::u16string& toText);

  RenameUi& ui_;
  RenameWorkspace& workspace_;
  UndoRecord undo_;
  FailureList failures_;
  std::u16string previewDirectory_;
  std::u16string executableName_;
  BatchJournal* journal_ = nullptr;
  bool keepUndoRecord_ = true;
  std::int64_t undoNamesLimit_ = UndoRecord::kAllNames;
  std::int64_t lastFailureCount_ = 0;
  bool lastCancelled_ = false;
};
