// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliEdit.h"

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliUi.h"
#include "cli/CliWorkspace.h"
#include "host/EditorProcess.h"
#include "host/MoveFile.h"
#include "host/Names.h"
#include "rename/ClashCheck.h"
#include "rename/NameEdit.h"
#include "rename/PreviewRow.h"
#include "rename/RenameJournal.h"
#include "rename/RenameRun.h"

namespace cli {
namespace {

std::u16string Decimal(std::int64_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// The run's user while the options' names are computed: messages as usual,
// but no status texts (the editor is what comes next).
class QuietUi : public RenameUi {
public:
  explicit QuietUi(CliUi& ui) : ui_(ui) {}
  int Message(MessageKind kind, int style, std::u16string_view text, std::u16string_view caption) override {
    return ui_.Message(kind, style, text, caption);
  }
  void SetStatus(int, std::u16string_view) override {}
  RenameControlValues ReadControls() override { return ui_.ReadControls(); }
  void NamesNotComputed(const std::vector<UncomputedName>& names) override { ui_.NamesNotComputed(names); }

private:
  CliUi& ui_;
};

bool OptionsGiven(const Request& r) {
  return !r.fromText.empty() || !r.toText.empty() || r.mode != 0 || r.letterCase != 0;
}

// The lines of the file, split at line feeds; a final line feed ends the
// last line.
std::vector<std::string_view> SplitBytes(std::string_view bytes) {
  std::vector<std::string_view> lines;
  if (bytes.empty()) return lines;
  if (bytes.back() == '\n') bytes.remove_suffix(1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      return lines;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

int EditNames(const Request& request, CliUi& ui, CliWorkspace& workspace,
              const std::function<bool(RenameJournal&)>& lock) {
  const std::int64_t count = workspace.CandidateCount();
  if (count <= 0) {
    PrintError(u"No rename target names are listed.");
    return exitcode::kNothing;
  }

  // What each line starts as: the options' new name, else the name itself.
  std::vector<std::u16string> start(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) start[static_cast<std::size_t>(i)] = workspace.CandidateName(i).View();
  if (OptionsGiven(request)) {
    QuietUi quiet(ui);
    RenameRun preview(quiet, workspace);
    PreviewRows rows;
    if (preview.ComputeRenames(rows, RenamePhase::Preview) < 0) return exitcode::kNothing;
    // The rows come in list order, so they meet their candidates walking both.
    std::int64_t r = 0;
    for (std::int64_t i = 0; i < count && r < rows.RowCount(); ++i)
      if (rows.RowAt(r)->oldName.View() == workspace.CandidateName(i).View())
        start[static_cast<std::size_t>(i)] = rows.RowAt(r++)->newName.View();
  }

  std::vector<std::string> written(static_cast<std::size_t>(count));
  std::string file;
  for (std::int64_t i = 0; i < count; ++i) {
    std::string& line = written[static_cast<std::size_t>(i)];
    line = host::NameToHost(start[static_cast<std::size_t>(i)]);
    if (line.find('\n') != std::string::npos) {
      PrintError(u"Line " + Decimal(i + 1) + u": the name \"" + host::DisplayName(workspace.CandidateName(i).View()) +
                 u"\" holds a line break, so the names cannot be edited one per line.");
      return exitcode::kNothing;
    }
    file += line;
    file += '\n';
  }

  host::TempFile temp("tavirune-edit-", ".txt", file);
  if (!temp.ok()) {
    PrintError(u"Cannot write the temporary file for the editor.");
    return exitcode::kNothing;
  }
  const std::vector<std::string> command = host::TerminalEditorCommand(temp.HostPath());
  int interrupted = 0;
  const int status = host::RunAndWait(command, &interrupted);
  if (interrupted != 0) {
    // Ended while the editor ran: the editor went with it; so does its file.
    temp.Remove();
    PrintError(u"Interrupted; nothing renamed.");
    host::EndBySignal(interrupted);
  }
  if (status != 0) {
    PrintError(status < 0 ? u"The editor \"" + DecodeArgument(command[0]) + u"\" could not be started; nothing renamed."
                          : u"The editor ended with status " + Decimal(status) + u"; nothing renamed.");
    return exitcode::kNothing;
  }
  // Edited names need a few bytes more than the names at most; anything far
  // beyond is not an edit of this list.
  const std::uint64_t cap = static_cast<std::uint64_t>(file.size()) * 4 + 64 * 1024;
  std::string editedBytes;
  switch (temp.Read(cap, editedBytes)) {
    case host::TempFile::ReadResult::Ok: break;
    case host::TempFile::ReadResult::TooLarge:
      PrintError(u"The edited file is too large; nothing renamed.");
      return exitcode::kNothing;
    case host::TempFile::ReadResult::Unreadable:
      PrintError(u"Cannot read the edited file back (it must stay a regular file); nothing renamed.");
      return exitcode::kNothing;
  }
  const std::optional<std::string> edited = std::move(editedBytes);

  // Every refusal is told, and then nothing is renamed.
  const std::vector<std::string_view> lines = SplitBytes(*edited);
  std::u16string problem = nameedit::CountProblem(static_cast<std::int64_t>(lines.size()), count);
  if (!problem.empty()) {
    PrintError(problem);
    PrintError(u"Nothing renamed.");
    return exitcode::kNothing;
  }
  host::DirectoryRenamer directory(workspace.CurrentDirectory());
  const long longestName = directory.LongestName();
  std::vector<std::pair<std::u16string, std::u16string>> renames;
  std::vector<std::int64_t> lineOfRename;
  bool refused = false;
  for (std::int64_t i = 0; i < count; ++i) {
    std::string_view line = lines[static_cast<std::size_t>(i)];
    const std::string& before = written[static_cast<std::size_t>(i)];
    // An editor that writes CRLF line ends: the CR ends the line too.
    if (line != before && line.ends_with('\r')) line.remove_suffix(1);
    const VrnStrW& oldName = workspace.CandidateName(i);
    std::u16string newName;
    if (line == before) {
      newName = start[static_cast<std::size_t>(i)];
    } else {
      problem = nameedit::LineProblem(i + 1, DecodeArgument(line), DecodeArgument(host::NameToHost(oldName.View())));
      if (problem.empty() && static_cast<long>(line.size()) > longestName)
        problem = u"Line " + Decimal(i + 1) + u": the new name is " + Decimal(static_cast<std::int64_t>(line.size())) +
                  u" bytes long; the file system allows " + Decimal(longestName) + u" at most.";
      if (!problem.empty()) {
        PrintError(problem);
        refused = true;
        continue;
      }
      newName = host::NameToInternal(line);
    }
    if (newName == oldName.View()) continue;
    renames.emplace_back(std::u16string(oldName.View()), std::move(newName));
    lineOfRename.push_back(i + 1);
  }
  if (refused) {
    PrintError(u"Nothing renamed.");
    return exitcode::kNothing;
  }
  if (renames.empty()) {
    PrintError(u"No name was changed.");
    return exitcode::kNothing;
  }

  // Names swapped or rotated among the entries go through a temporary name;
  // chains run from their end. The journal keeps every step, so undo takes
  // the same way back.
  int temporaries = 0;
  const std::vector<nameedit::Step> steps = nameedit::OrderRenames(renames, [&] {
    for (;;) {
      const std::u16string name = u".tavirune-swap-" + Decimal(getpid()) + u"-" + Decimal(++temporaries);
      if (!directory.Exists(name)) return name;
    }
  });
  PreviewRows rows;
  std::vector<std::int64_t> lineOfRow;
  for (const nameedit::Step& step : steps) {
    auto row = std::make_unique<PreviewRow>();
    row->oldName.Assign(step.oldName);
    row->newName.Assign(step.newName);
    rows.AppendRow(std::move(row));
    lineOfRow.push_back(lineOfRename[static_cast<std::size_t>(step.rename)]);
  }

  RenameJournal journal(RenameJournal::DefaultFolder());
  if (!request.dryRun && !lock(journal)) return exitcode::kNothing;

  // Lines that will fail because their name is taken are told first; the
  // renames then fail safely, as any taken name does.
  if (std::optional<DirectoryNames> names = DirectoryNames::Read(workspace.CurrentDirectory())) {
    const RowClashes clashes = FindClashes(*names, rows);
    for (const RowClashes::Entry& clash : clashes.Entries()) {
      const std::u16string line = u"Line " + Decimal(lineOfRow[static_cast<std::size_t>(clash.row)]) + u": ";
      if (clash.clash.kind == ClashKind::Taken)
        PrintError(line + std::u16string(clashtext::kTaken));
      else
        PrintError(line + u"Same new name as line " +
                   Decimal(lineOfRow[static_cast<std::size_t>(clash.clash.otherRow)]));
    }
  }

  if (request.dryRun) {
    for (const auto& [oldName, newName] : renames) ui.PrintPair(oldName, newName);
    return exitcode::kDone;
  }
  RenameRun run(ui, workspace);
  run.SetJournal(&journal);
  const std::int64_t renamed = run.ExecuteRows(rows);
  // A swap whose other half failed leaves an entry under its temporary
  // name: say so, and how to get it back (the journal has both steps).
  for (const nameedit::Step& step : steps) {
    if (!step.oldName.starts_with(u".tavirune-swap-") || !directory.Exists(step.oldName)) continue;
    PrintError(u"Line " + Decimal(lineOfRename[static_cast<std::size_t>(step.rename)]) + u": the entry was left as \"" +
               host::DisplayName(step.oldName) + u"\"; \"tavirune-cli undo\" gives it its old name back.");
  }
  if (run.LastFailureCount() > 0) return exitcode::kFailures;
  return renamed > 0 ? exitcode::kDone : exitcode::kNothing;
}

}  // namespace cli
