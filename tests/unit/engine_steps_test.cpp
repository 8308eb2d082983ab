// SPDX-License-Identifier: GPL-3.0-or-later
// The long steps of a rename cancelled by the user at a chosen entry, on real
// files with a real journal: a cancelled preview yields no preview, a
// cancelled batch leaves the disk, the undo record and the journal agreeing
// and Undo Multiple returns all of it, a cancelled undo leaves the rest to
// undo and a second one finishes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/VrnStrW.h"
#include "host/Paths.h"
#include "rename/PreviewRow.h"
#include "rename/RenameCommand.h"
#include "rename/RenameJournal.h"
#include "rename/RenameRun.h"
#include "rename/RenameUi.h"
#include "rename/RenameWorkspace.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Answers every question yes, and cancels one step at one entry: the first
// time that step (the innermost one) reports `cancelAt` entries done.
class CancellingUi : public RenameUi {
public:
  int Message(MessageKind, int style, std::u16string_view text, std::u16string_view) override {
    messages.emplace_back(text);
    return (style & msg::kYes) ? msg::kYes : msg::kOk;
  }
  void SetStatus(int field, std::u16string_view text) override { status[field] = std::u16string(text); }
  RenameControlValues ReadControls() override { return controls; }

  void BeginStep(RenameStep step, std::int64_t total) override {
    open.push_back(step);
    begun.push_back({step, total, static_cast<int>(open.size())});
  }
  bool StepDone(std::int64_t done, std::u16string_view) override {
    EXPECT_FALSE(open.empty()) << "progress outside a step";
    if (open.empty() || fired || open.back() != cancelStep || done != cancelAt) return true;
    fired = true;
    return false;
  }
  void EndStep() override {
    ASSERT_FALSE(open.empty()) << "a step ended twice";
    open.pop_back();
  }

  RenameControlValues controls;
  RenameStep cancelStep = RenameStep::Rename;
  std::int64_t cancelAt = -1;
  bool fired = false;
  std::vector<RenameStep> open;
  struct Begun {
    RenameStep step;
    std::int64_t total;
    int depth;  // 1 for an outermost step
  };
  std::vector<Begun> begun;
  std::vector<std::u16string> messages;
  std::map<int, std::u16string> status;
};

// The candidates: the directory's files by name.
class DirWorkspace : public RenameWorkspace {
public:
  explicit DirWorkspace(const fs::path& dir) : dir_(dir) { Load(); }
  void Load() {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir_)) found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    names_.clear();
    for (const auto& n : found) names_.emplace_back(FromUtf8(n));
  }
  std::int64_t CandidateCount() const override { return static_cast<std::int64_t>(names_.size()); }
  const VrnStrW& CandidateName(std::int64_t i) const override { return names_[static_cast<std::size_t>(i)]; }
  std::int64_t FindCandidate(std::u16string_view name) const override {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i].View() == name) return static_cast<std::int64_t>(i);
    return -1;
  }
  bool DirectoryMode() const override { return false; }
  // The preview's rows keep names of their own; the listing stays as it was read.
  void RelistCandidates() override { ++relists; }
  bool FilterSelected() const override { return true; }
  std::u16string CurrentDirectory() const override { return host::PathToInternal(dir_.string()); }
  bool ChangeDirectory(std::u16string_view) override { return false; }

  int relists = 0;

private:
  fs::path dir_;
  std::vector<VrnStrW> names_;
};

using Snapshot = std::map<std::string, std::string>;

class StepsTest : public ::testing::Test {
protected:
  static constexpr int kFiles = 12;

  StepsTest() : journal(host::PathToInternal((state.path() / "tavirune").string())) {
    journal.SetStepReport(&ui);
  }

  // a01 ... a12, each holding its own name; renamed to b01 ... b12.
  void MakeCommonBatch() {
    for (int i = 1; i <= kFiles; ++i) dir.MakeFile(Name("a", i), "bytes of " + Name("a", i));
    ui.controls.modePage = static_cast<int>(RenameMode::Common);
    ui.controls.fromText = u"a";
    ui.controls.toText = u"b";
  }
  static std::string Name(const std::string& prefix, int i) {
    return prefix + (i < 10 ? "0" : "") + std::to_string(i);
  }
  Snapshot Take() const {
    Snapshot s;
    for (const auto& e : fs::directory_iterator(dir.path()))
      s[e.path().filename().string()] = testenv::ReadFileBytes(e.path());
    return s;
  }
  static std::vector<std::string> Pairs(const UndoRecord& r) {
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < r.Count(); ++i) out.push_back(ToUtf8(r.OldName(i)) + ">" + ToUtf8(r.NewName(i)));
    return out;
  }
  // What a later process finds to undo in the journal.
  std::vector<std::string> JournalPairs() const {
    UndoRecord r;
    RenameJournal later(journal.Folder());
    later.LoadUndo(r);
    return Pairs(r);
  }
  bool Pending() const { return fs::exists(state.path() / "tavirune" / "pending-batch"); }

  // Preview and execution as the program runs them; true when the preview was confirmed.
  RenameCommandOutcome RenameAll(RenameRun& run) {
    PreviewRows rows;
    return RunRenameCommand(run, ui, rows, [](std::int64_t) { return renamecommand::kRenameNow; });
  }

  testenv::TempDir state, dir;
  CancellingUi ui;
  RenameJournal journal;
};

// Where a step is cancelled, and what was done by then.
struct CancelCase {
  const char* what;
  RenameStep step;
  std::int64_t at;       // the entries done when Cancel is pressed
  std::int64_t renamed;  // the entries renamed by then
};

TEST_F(StepsTest, CancelledBatchIsJournalledAsAWholeAndUndoneCompletely) {
  const CancelCase cases[] = {
      {"while the plan is written", RenameStep::Plan, 5, 0},
      {"before the first entry", RenameStep::Rename, 0, 0},
      {"after the first entry", RenameStep::Rename, 1, 1},
      {"in the middle", RenameStep::Rename, kFiles / 2, kFiles / 2},
      {"before the last entry", RenameStep::Rename, kFiles - 1, kFiles - 1},
  };
  MakeCommonBatch();
  const Snapshot before = Take();
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.what);
    ui.cancelStep = c.step;
    ui.cancelAt = c.at;
    ui.fired = false;
    DirWorkspace ws(dir.path());
    RenameRun run(ui, ws);
    run.SetJournal(&journal);
    const RenameCommandOutcome out = RenameAll(run);
    EXPECT_TRUE(ui.fired);
    EXPECT_TRUE(ui.open.empty()) << "a step was left open";
    EXPECT_EQ(out.previewCount, kFiles);
    EXPECT_TRUE(out.executed);
    EXPECT_EQ(run.LastRunCancelled(), c.step == RenameStep::Rename);

    // The disk: exactly the first entries carry their new names, every file its bytes.
    Snapshot expected;
    for (int i = 1; i <= kFiles; ++i) {
      const bool renamed = i <= c.renamed;
      expected[Name(renamed ? "b" : "a", i)] = "bytes of " + Name("a", i);
    }
    EXPECT_EQ(Take(), expected);

    // The undo record and the journal name the same entries; nothing is left pending.
    std::vector<std::string> pairs;
    for (int i = 1; i <= c.renamed; ++i) pairs.push_back(Name("a", i) + ">" + Name("b", i));
    if (c.renamed > 0) {
      EXPECT_EQ(Pairs(run.Undo()), pairs);
    }
    EXPECT_EQ(JournalPairs(), pairs);
    EXPECT_FALSE(Pending());
    if (c.step == RenameStep::Rename) {
      EXPECT_EQ(ui.status[2], c.renamed > 0 ? u"Cancelled after renaming " + FromUtf8(std::to_string(c.renamed)) +
                                                  u" item(s)."
                                            : u"Cancelled before renaming any item.");
    }

    // Undo Multiple returns all of it, and the journal has nothing more.
    ui.cancelAt = -1;
    if (c.renamed > 0) {
      EXPECT_EQ(UndoMultiple(run.Undo(), ui, nullptr, &journal), c.renamed);
      EXPECT_TRUE(run.Undo().IsEmpty());
    }
    EXPECT_EQ(Take(), before);
    EXPECT_TRUE(JournalPairs().empty());
  }
}

// A chain (p02 -> p01, p03 -> p02, ...) renamed back only in its own reverse
// order: a cancelled undo keeps exactly the entries it did not reach, in the
// record and in the journal, and the next undo returns them.
TEST_F(StepsTest, CancelledUndoKeepsTheRestUndoableAndASecondUndoFinishes) {
  const CancelCase cases[] = {
      {"before the first entry", RenameStep::RenameBack, 0, 0},
      {"after the first entry", RenameStep::RenameBack, 1, 1},
      {"in the middle", RenameStep::RenameBack, kFiles / 2, kFiles / 2},
      {"before the last entry", RenameStep::RenameBack, kFiles - 1, kFiles - 1},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
    for (int i = 2; i <= kFiles + 1; ++i) dir.MakeFile(Name("p", i), "bytes of " + Name("p", i));
    const Snapshot before = Take();
    DirWorkspace ws(dir.path());
    RenameRun run(ui, ws);
    run.SetJournal(&journal);
    PreviewRows rows;
    for (int i = 2; i <= kFiles + 1; ++i) {
      auto row = std::make_unique<PreviewRow>();
      row->oldName.Assign(FromUtf8(Name("p", i)));
      row->newName.Assign(FromUtf8(Name("p", i - 1)));
      rows.AppendRow(std::move(row));
    }
    ui.cancelAt = -1;
    ASSERT_EQ(run.ExecuteRows(rows), kFiles);

    ui.cancelStep = c.step;
    ui.cancelAt = c.at;
    ui.fired = false;
    ui.messages.clear();
    // Undone last entry first: the cancel leaves the first kFiles - renamed entries.
    EXPECT_EQ(UndoMultiple(run.Undo(), ui, &ws, &journal), c.renamed);
    EXPECT_TRUE(ui.fired);
    EXPECT_TRUE(ui.open.empty()) << "a step was left open";
    std::vector<std::string> rest;
    for (int i = 2; i <= kFiles + 1 - c.renamed; ++i) rest.push_back(Name("p", i) + ">" + Name("p", i - 1));
    EXPECT_EQ(Pairs(run.Undo()), rest);
    EXPECT_EQ(JournalPairs(), rest);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages.back().find(u"Undo cancelled after " + FromUtf8(std::to_string(c.renamed))),
              std::u16string::npos)
        << ToUtf8(ui.messages.back());
    Snapshot expected;
    for (int i = 2; i <= kFiles + 1; ++i) {
      const bool back = i > kFiles + 1 - c.renamed;
      expected[Name("p", back ? i : i - 1)] = "bytes of " + Name("p", i);
    }
    EXPECT_EQ(Take(), expected);

    // The second undo returns the rest.
    ui.cancelAt = -1;
    EXPECT_EQ(UndoMultiple(run.Undo(), ui, &ws, &journal), kFiles - c.renamed);
    EXPECT_TRUE(run.Undo().IsEmpty());
    EXPECT_TRUE(JournalPairs().empty());
    EXPECT_EQ(Take(), before);
  }
}

// A cancelled preview is no preview: nothing to confirm, the status says so,
// nothing is renamed or journalled.
TEST_F(StepsTest, CancelledPreviewAsksNothingAndRenamesNothing) {
  MakeCommonBatch();
  const Snapshot before = Take();
  for (const std::int64_t at : {std::int64_t{0}, std::int64_t{kFiles / 2}, std::int64_t{kFiles - 1}}) {
    SCOPED_TRACE("cancelled at " + std::to_string(at));
    ui.cancelStep = RenameStep::Preview;
    ui.cancelAt = at;
    ui.fired = false;
    DirWorkspace ws(dir.path());
    RenameRun run(ui, ws);
    run.SetJournal(&journal);
    PreviewRows rows;
    const RenameCommandOutcome out = RunRenameCommand(run, ui, rows, [](std::int64_t) {
      ADD_FAILURE() << "a cancelled preview was offered for renaming";
      return renamecommand::kRenameNow;
    });
    EXPECT_TRUE(ui.fired);
    EXPECT_TRUE(ui.open.empty());
    EXPECT_EQ(out.previewCount, renamerun::kCancelled);
    EXPECT_FALSE(out.executed);
    EXPECT_EQ(ui.status[2], u"Rename operation canceled.");
    EXPECT_EQ(ui.status[1], u"Rename not performed.");
    EXPECT_EQ(Take(), before);
    EXPECT_TRUE(JournalPairs().empty());
  }
}

// Every long step reports inside one begun for it, and the steps of a batch
// and its undo come in the order the user sees them.
TEST_F(StepsTest, StepsNestAsTheProgressShowsThem) {
  MakeCommonBatch();
  DirWorkspace ws(dir.path());
  RenameRun run(ui, ws);
  run.SetJournal(&journal);
  ASSERT_EQ(RenameAll(run).executionCount, kFiles);
  ASSERT_EQ(UndoMultiple(run.Undo(), ui, &ws, &journal), kFiles);
  std::vector<std::string> steps;
  for (const auto& b : ui.begun)
    steps.push_back(std::to_string(static_cast<int>(b.step)) + "@" + std::to_string(b.depth));
  // The plan is written inside the renaming (one window for both); the undo
  // reads the last batch (the file, then its entries), renames back and
  // rewrites what is left, all inside the step that re-lists afterwards.
  auto at = [](RenameStep step, int depth) { return std::to_string(static_cast<int>(step)) + "@" + std::to_string(depth); };
  const std::vector<std::string> expected{at(RenameStep::Preview, 1),    at(RenameStep::Rename, 1),
                                          at(RenameStep::Plan, 2),       at(RenameStep::RenameBack, 1),
                                          at(RenameStep::Journal, 2),    at(RenameStep::Journal, 2),
                                          at(RenameStep::RenameBack, 2),
                                          at(RenameStep::Journal, 3)};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(ui.begun.front().total, kFiles);
  EXPECT_EQ(ws.relists, 2);
}

}  // namespace
