// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommands.h"

#include <cstdio>
#include <optional>

#include "browse/FilterPatterns.h"
#include "cli/CliEdit.h"
#include "cli/CliPreview.h"
#include "cli/CliUi.h"
#include "cli/CliWorkspace.h"
#include "foundation/Message.h"
#include "host/Directory.h"
#include "host/Paths.h"
#include "rename/PreviewRow.h"
#include "rename/RenameCommand.h"
#include "rename/RenameJournal.h"
#include "rename/RenameRun.h"

namespace cli {
namespace {

bool LooksInternal(std::string_view path) {
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return drive || path.starts_with("\\\\");
}

// DIR as the user gave it: an internal path ("C:\x") or a host path.
std::u16string InternalDirectory(const std::string& given) {
  if (LooksInternal(given)) return host::FullPath(DecodeArgument(given));
  return host::PathToInternal(given);
}

std::optional<CliWorkspace> OpenWorkspace(const Request& request, CliUi& ui) {
  std::optional<std::u16string> patterns = filter::BuildPatternList(request.filter);
  if (!patterns) {
    ui.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation, filter::kTooManyExtensions,
               filter::kChangeFilterCaption);
    return std::nullopt;
  }
  CandidateFilter f;
  f.directoryMode = request.directoryMode;
  f.patternList = *patterns;
  f.excludeHidden = request.excludeHidden;
  f.excludeSystem = request.excludeSystem;
  f.excludeReadOnly = request.excludeReadOnly;
  f.excludeCompressed = request.excludeCompressed;
  f.excludeEncrypted = request.excludeEncrypted;
  f.detailsNeeded = false;  // the commands print and rename names only
  std::u16string directory = InternalDirectory(request.directory);
  std::optional<CliWorkspace> ws;
  if (!directory.empty() && host::IsDirectory(directory)) {
    ws.emplace(directory, std::move(f));
    if (!ws->Load()) ws.reset();
  }
  if (!ws) {
    ui.Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
               u"Cannot change the current directory to [" + DecodeArgument(request.directory) + u"] !",
               u"Change Directory (TVrnFileListViewW::SetDirCW)");
  }
  return ws;
}

// One batch or undo at a time: waits for the journal's lock (saying so), or
// with --no-wait gives up at once. A journal that cannot be opened is left
// to the batch, which refuses to start without it.
bool LockJournal(RenameJournal& journal, const Request& request) {
  const RenameJournal::LockResult r =
      journal.Lock(!request.noWait, [] { PrintError(u"waiting for another Tavirune batch to finish"); });
  if (r != RenameJournal::LockResult::Busy) return true;
  PrintError(u"Another Tavirune batch is running.");
  return false;
}

std::u16string Decimal(std::int64_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// Host paths in messages; a batch cut off earlier is undone before another
// batch may take its place.
void PrepareJournal(RenameJournal& journal) {
  journal.SetPathShower(HostPathText);
  journal.SetCutOffQuestion([](const RenameJournal::CutOff& cut) {
    PrintError(u"A rename batch in " + HostPathText(cut.directory) + u" was cut off before it ended: " +
               Decimal(cut.renamed) + u" of " + Decimal(cut.planned) +
               u" entries were renamed. Run \"tavirune-cli undo\" first to return them to their old names; "
               u"nothing has been renamed.");
    return RenameJournal::CutOffChoice::Refuse;
  });
}

int List(const Request& request, CliUi& ui) {
  std::optional<CliWorkspace> ws = OpenWorkspace(request, ui);
  if (!ws) return exitcode::kNothing;
  for (std::int64_t i = 0; i < ws->CandidateCount(); ++i) ui.PrintName(ws->CandidateName(i).View());
  return exitcode::kDone;
}

int PreviewOrRename(const Request& request, CliUi& ui) {
  const bool renaming = request.command == Command::Rename;
  RenameJournal journal(RenameJournal::DefaultFolder());
  PrepareJournal(journal);
  // The lock comes before the listing, so a batch running meanwhile cannot
  // change the names this one plans with.
  if (renaming && !LockJournal(journal, request)) return exitcode::kNothing;
  std::optional<CliWorkspace> ws = OpenWorkspace(request, ui);
  if (!ws) return exitcode::kNothing;
  RenameRun run(ui, *ws);
  if (renaming) run.SetJournal(&journal);
  // tavirune-cli undo reads the journal: no copy of the names in memory.
  run.SetKeepUndoRecord(false);
  CliPreview preview;
  preview.Reserve(static_cast<std::size_t>(ws->CandidateCount()));
  RenameCommandOutcome out = RunRenameCommand(run, ui, preview, [&](std::int64_t) {
    if (renaming) return renamecommand::kRenameNow;
    for (std::int64_t r = 0; r < preview.RowCount(); ++r)
      ui.PrintPair(preview.OldNameAt(r), preview.NewNameAt(r));
    return 0;  // a preview only looks
  });
  if (out.previewCount <= 0) return ui.UncomputedCount() > 0 ? exitcode::kFailures : exitcode::kNothing;
  if (run.LastFailureCount() > 0 || ui.UncomputedCount() > 0) return exitcode::kFailures;
  if (!renaming) return exitcode::kDone;
  return out.executionCount > 0 ? exitcode::kDone : exitcode::kNothing;
}

int Edit(const Request& request, CliUi& ui) {
  std::optional<CliWorkspace> ws = OpenWorkspace(request, ui);
  if (!ws) return exitcode::kNothing;
  return EditNames(request, ui, *ws, [&](RenameJournal& journal) {
    PrepareJournal(journal);
    return LockJournal(journal, request);
  });
}

int Undo(const Request& request, CliUi& ui) {
  RenameJournal journal(RenameJournal::DefaultFolder());
  journal.SetPathShower(HostPathText);
  if (!LockJournal(journal, request)) return exitcode::kNothing;
  UndoRecord record;
  RenameJournal::Source source = journal.LoadUndo(record);
  if (source == RenameJournal::Source::None) {
    PrintError(u"Nothing to undo.");
    return exitcode::kNothing;
  }
  const std::int64_t total = record.Count();
  const std::int64_t done = UndoMultiple(record, ui, nullptr, &journal);
  if (done < 0) return exitcode::kNothing;
  return done == total ? exitcode::kDone : exitcode::kFailures;
}

}  // namespace

int RunCommand(const Request& request) {
  CliUi ui(request);
  // Messages of the core that bypass the run's user go to standard error too.
  ScopedMessageFunction messages([](int style, std::u16string_view text, std::u16string_view, unsigned char* check) {
    if (check) *check = 0;
    PrintError(text);
    return (style & msg::kYes) ? msg::kYes : msg::kOk;
  });
  int status = exitcode::kNothing;
  switch (request.command) {
    case Command::List: status = List(request, ui); break;
    case Command::Preview:
    case Command::Rename: status = PreviewOrRename(request, ui); break;
    case Command::Undo: status = Undo(request, ui); break;
    case Command::Edit: status = Edit(request, ui); break;
  }
  std::fflush(stdout);
  return status;
}

}  // namespace cli
