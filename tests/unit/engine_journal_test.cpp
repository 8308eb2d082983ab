// SPDX-License-Identifier: GPL-3.0-or-later
// The batch journal: what a later process finds to undo after a finished
// batch, after a batch or an undo cut off halfway (chains included), after a
// partial undo, and from a damaged file; and that the plan is on the disk
// before the first rename.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/VrnStrW.h"
#include "host/Paths.h"
#include "host/StateFolder.h"
#include "rename/RenameCommand.h"
#include "rename/RenameUi.h"
#include "rename/PreviewRow.h"
#include "rename/RenameJournal.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

class JournalTest : public ::testing::Test {
protected:
  JournalTest() : journal(host::PathToInternal((state.path() / "deep" / "tavirune").string())) {}

  // Rows old -> new for each pair; the old names live in this fixture.
  void Plan(const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (auto& [o, n] : pairs) {
      olds.push_back(std::make_unique<VrnStrW>(FromUtf8(o)));
      auto row = std::make_unique<PreviewRow>();
      row->oldName.Assign(olds.back()->View());
      row->newName.Assign(FromUtf8(n));
      rows.AppendRow(std::move(row));
      dir.MakeFile(o, "data " + o);
    }
  }
  std::u16string Dir() const { return host::PathToInternal(dir.path().string()); }
  std::vector<std::string> Pairs(const UndoRecord& r) const {
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < r.Count(); ++i) out.push_back(ToUtf8(r.OldName(i)) + ">" + ToUtf8(r.NewName(i)));
    return out;
  }

  // Tells the journal the outcome of each checked row, as a batch does.
  static void Outcomes(RenameJournal& j, const std::vector<bool>& renamed) {
    for (bool r : renamed) j.Processed(r);
  }
  void Move(const std::string& from, const std::string& to) { fs::rename(dir.path() / from, dir.path() / to); }
  // Every name in the directory with its contents.
  std::vector<std::string> Listing() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir.path()))
      out.push_back(e.path().filename().string() + "=" + testenv::ReadFileBytes(e.path()));
    std::sort(out.begin(), out.end());
    return out;
  }

  testenv::TempDir state, dir;
  RenameJournal journal;
  PreviewRows rows;
  std::vector<std::unique_ptr<VrnStrW>> olds;
};

TEST_F(JournalTest, FinishedBatchKeepsOnlyItsSuccesses) {
  Plan({{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}});
  rows.SetChecked(2, false);
  ASSERT_TRUE(journal.BeginBatch(Dir(), true, rows));
  Outcomes(journal, {true, false});
  journal.EndBatch();
  UndoRecord r;
  EXPECT_EQ(journal.LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), std::vector<std::string>{"a1>b1"});
  EXPECT_EQ(r.Directory(), Dir());
  EXPECT_TRUE(r.DirectoryFlag());
  EXPECT_FALSE(r.JournalId().empty());

  // Undone completely: nothing is left to undo.
  ASSERT_EQ(journal.BeginUndo(r), UndoJournal::Start::Tracked);
  journal.Undone(true);
  UndoRecord none;
  journal.EndUndo(none);
  EXPECT_EQ(journal.LoadUndo(r), RenameJournal::Source::None);
  EXPECT_TRUE(r.IsEmpty());
}

TEST_F(JournalTest, CutOffBatchIsCheckedAgainstTheDisk) {
  Plan({{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}, {"a4", "b4"}});
  dir.MakeFile("b4", "someone else's");  // a4 -> b4 could not have happened
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  fs::rename(dir.path() / "a1", dir.path() / "b1");
  fs::rename(dir.path() / "a2", dir.path() / "b2");
  // ... and the process ends here, without EndBatch.
  journal.Unlock();
  UndoRecord r;
  EXPECT_EQ(RenameJournal(journal.Folder()).LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), (std::vector<std::string>{"a1>b1", "a2>b2"}));
}

TEST_F(JournalTest, CutOffBatchOutlivesALaterBatchWithoutSuccess) {
  Plan({{"a1", "b1"}, {"a2", "b2"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  fs::rename(dir.path() / "a1", dir.path() / "b1");
  // The process ends; a later one runs a batch that renames nothing.
  journal.Unlock();
  RenameJournal later(journal.Folder());
  PreviewRows second;
  auto row = std::make_unique<PreviewRow>();
  row->oldName.Assign(u"a2");
  row->newName.Assign(u"b1");
  second.AppendRow(std::move(row));
  // The user was asked and keeps the cut-off batch's names.
  int asked = 0;
  later.SetCutOffQuestion([&](const RenameJournal::CutOff& cut) {
    ++asked;
    EXPECT_EQ(cut.renamed, 1);
    EXPECT_EQ(cut.planned, 2);
    return RenameJournal::CutOffChoice::Keep;
  });
  ASSERT_TRUE(later.BeginBatch(Dir(), false, second));
  EXPECT_EQ(asked, 1);
  Outcomes(later, {false});
  later.EndBatch();
  UndoRecord r;
  EXPECT_EQ(later.LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), std::vector<std::string>{"a1>b1"});
}

// A new batch never starts over a cut-off one unasked: refused (by the
// question or, without one, with a message), it leaves the cut-off batch
// pending, to be undone whole, however often it is tried.
TEST_F(JournalTest, NewBatchIsRefusedOverACutOffOne) {
  Plan({{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  Move("a1", "b1");
  Move("a2", "b2");
  journal.Processed(true);  // the second success was never recorded
  journal.Unlock();

  PreviewRows second;
  auto row = std::make_unique<PreviewRow>();
  row->oldName.Assign(u"a3");
  row->newName.Assign(u"c3");
  second.AppendRow(std::move(row));
  std::vector<std::u16string> shown;
  ScopedMessageFunction record([&](int, std::u16string_view text, std::u16string_view, unsigned char*) {
    shown.emplace_back(text);
    return msg::kOk;
  });
  for (bool withQuestion : {false, true, false}) {
    SCOPED_TRACE(withQuestion);
    RenameJournal later(journal.Folder());
    int asked = 0;
    if (withQuestion)
      later.SetCutOffQuestion([&](const RenameJournal::CutOff& cut) {
        ++asked;
        EXPECT_EQ(cut.renamed, 2);
        EXPECT_EQ(cut.planned, 3);
        EXPECT_EQ(cut.directory, Dir());
        return RenameJournal::CutOffChoice::Refuse;
      });
    shown.clear();
    EXPECT_FALSE(later.BeginBatch(Dir(), false, second));
    EXPECT_EQ(asked, withQuestion ? 1 : 0);
    ASSERT_EQ(shown.size(), withQuestion ? 0u : 1u);
    if (!withQuestion) {
      EXPECT_NE(shown[0].find(u"2 of 3 entries were renamed. Undo it first"), std::u16string::npos);
    }
    // The lock was given back.
    EXPECT_EQ(RenameJournal(journal.Folder()).Lock(false), RenameJournal::LockResult::Taken);
  }
  UndoRecord r;
  EXPECT_EQ(RenameJournal(journal.Folder()).LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), (std::vector<std::string>{"a1>b1", "a2>b2"}));
}

TEST_F(JournalTest, CutOffBeforeAnyRenameLeavesTheLastBatch) {
  Plan({{"a1", "b1"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  fs::rename(dir.path() / "a1", dir.path() / "b1");
  Outcomes(journal, {true});
  journal.EndBatch();
  // A second batch is planned and the process ends before its first rename.
  PreviewRows second;
  auto row = std::make_unique<PreviewRow>();
  row->oldName.Assign(u"b1");
  row->newName.Assign(u"c1");
  second.AppendRow(std::move(row));
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, second));
  journal.Unlock();
  UndoRecord r;
  EXPECT_EQ(RenameJournal(journal.Folder()).LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), std::vector<std::string>{"a1>b1"});
}

TEST_F(JournalTest, BatchWithoutSuccessLeavesTheLastOne) {
  Plan({{"a1", "b1"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  Outcomes(journal, {true});
  journal.EndBatch();

  PreviewRows second;
  auto row = std::make_unique<PreviewRow>();
  VrnStrW old(u"zz");
  row->oldName.Assign(old.View());
  row->newName.Assign(u"yy");
  second.AppendRow(std::move(row));
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, second));
  Outcomes(journal, {false});
  journal.EndBatch();

  UndoRecord r;
  EXPECT_EQ(journal.LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), std::vector<std::string>{"a1>b1"});
}

TEST_F(JournalTest, DamagedFilesGiveNothingToUndo) {
  Plan({{"a1", "b1"}, {"a2", "b2"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  Outcomes(journal, {true, true});
  journal.EndBatch();
  const fs::path last = state.path() / "deep" / "tavirune" / "last-batch";
  std::string bytes = testenv::ReadFileBytes(last);
  ASSERT_GT(bytes.size(), 20u);
  const std::string damaged[] = {bytes.substr(0, bytes.size() - 3), bytes.substr(0, 7), "garbage", ""};
  for (const std::string& d : damaged) {
    fs::remove(last);
    std::ofstream(last, std::ios::binary | std::ios::trunc) << d;
    UndoRecord r;
    EXPECT_EQ(journal.LoadUndo(r), RenameJournal::Source::None) << d.size();
    EXPECT_TRUE(r.IsEmpty());
  }
}

TEST_F(JournalTest, UnwritableFolderRefusesTheBatch) {
  Plan({{"a1", "b1"}});
  dir.MakeFile("blocker", "a file where the folder should be");
  RenameJournal blocked(host::PathToInternal((dir.path() / "blocker" / "tavirune").string()));
  std::vector<std::u16string> shown;
  ScopedMessageFunction record([&](int, std::u16string_view text, std::u16string_view, unsigned char*) {
    shown.emplace_back(text);
    return msg::kOk;
  });
  EXPECT_FALSE(blocked.BeginBatch(Dir(), false, rows));
  EXPECT_EQ(shown.size(), 1u);
}

// The chain p0002 -> p0001, p0003 -> p0002 ... cut off anywhere: every
// entry the batch renamed is found (the recorded blocks and the tail the disk
// tells), and renaming them back gives every file its old name again.
TEST_F(JournalTest, CutOffChainIsSettledInItsOwnOrder) {
  constexpr int kFiles = 2500;
  auto name = [](int i) {
    std::string digits = std::to_string(i);
    return "p" + std::string(5 - digits.size(), '0') + digits;
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int i = 2; i <= kFiles + 1; ++i) pairs.push_back({name(i), name(i - 1)});
  Plan(pairs);
  const std::vector<std::string> before = Listing();
  for (int cut : {1, 7, 1023, 1024, 1500, kFiles}) {
    SCOPED_TRACE(cut);
    RenameJournal running(journal.Folder());
    ASSERT_TRUE(running.BeginBatch(Dir(), false, rows));
    for (int k = 0; k < cut; ++k) {
      Move(pairs[k].first, pairs[k].second);
      running.Processed(true);
    }
    running.Unlock();  // the process ends here

    RenameJournal later(journal.Folder());
    ASSERT_EQ(later.Lock(false), RenameJournal::LockResult::Taken);
    UndoRecord r;
    ASSERT_EQ(later.LoadUndo(r), RenameJournal::Source::Last);
    EXPECT_EQ(r.Count(), cut);
    auto silent = ScopedMessageFunction([](int, std::u16string_view, std::u16string_view, unsigned char*) {
      return msg::kOk;
    });
    struct : RenameUi {
      int Message(MessageKind, int, std::u16string_view, std::u16string_view) override { return msg::kOk; }
      void SetStatus(int, std::u16string_view) override {}
      RenameControlValues ReadControls() override { return {}; }
    } ui;
    EXPECT_EQ(RenameBack(r, ui, &later), cut);
    EXPECT_EQ(Listing(), before);
    EXPECT_EQ(later.LoadUndo(r), RenameJournal::Source::None);
  }
}

// An undo cut off halfway leaves exactly the entries it did not rename back.
TEST_F(JournalTest, CutOffUndoKeepsTheRest) {
  Plan({{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}, {"a4", "b4"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  for (int i = 1; i <= 4; ++i) Move("a" + std::to_string(i), "b" + std::to_string(i));
  Outcomes(journal, {true, true, true, true});
  journal.EndBatch();
  UndoRecord r;
  ASSERT_EQ(journal.LoadUndo(r), RenameJournal::Source::Last);
  ASSERT_EQ(journal.BeginUndo(r), UndoJournal::Start::Tracked);
  // The undo goes last entry first and ends after two of them.
  Move("b4", "a4");
  Move("b3", "a3");
  journal.Unlock();

  RenameJournal later(journal.Folder());
  UndoRecord rest;
  ASSERT_EQ(later.LoadUndo(rest), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(rest), (std::vector<std::string>{"a1>b1", "a2>b2"}));
}

// What an undo could not rename back stays to undo; the next undo finishes.
TEST_F(JournalTest, PartialUndoKeepsWhatFailed) {
  Plan({{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  for (int i = 1; i <= 3; ++i) Move("a" + std::to_string(i), "b" + std::to_string(i));
  Outcomes(journal, {true, true, true});
  journal.EndBatch();
  dir.MakeFile("a2", "newcomer");
  struct : RenameUi {
    int Message(MessageKind, int, std::u16string_view, std::u16string_view) override { return msg::kOk; }
    void SetStatus(int, std::u16string_view) override {}
    RenameControlValues ReadControls() override { return {}; }
  } ui;
  UndoRecord r;
  ASSERT_EQ(journal.LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(RenameBack(r, ui, &journal), 2);
  EXPECT_EQ(Pairs(r), std::vector<std::string>{"a2>b2"});
  UndoRecord again;
  ASSERT_EQ(RenameJournal(journal.Folder()).LoadUndo(again), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(again), std::vector<std::string>{"a2>b2"});

  fs::remove(dir.path() / "a2");
  EXPECT_EQ(RenameBack(again, ui, &journal), 1);
  EXPECT_EQ(journal.LoadUndo(again), RenameJournal::Source::None);
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "a2"), "data a2");
}

// The plan is written, synced and put in place before the first rename.
TEST_F(JournalTest, PlanIsOnTheDiskBeforeTheFirstRename) {
  Plan({{"a1", "b1"}, {"a2", "b2"}});
  const int syncsBefore = host::SyncCountForTesting();
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  // The file's data and the folder entry that names it.
  EXPECT_GE(host::SyncCountForTesting() - syncsBefore, 2);
  const fs::path pending = state.path() / "deep" / "tavirune" / "pending-batch";
  ASSERT_TRUE(fs::is_regular_file(pending));
  const std::string bytes = testenv::ReadFileBytes(pending);
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
  EXPECT_NE(text.find(u"a2"), std::u16string::npos);
  EXPECT_NE(text.find(u"b2"), std::u16string::npos);
  // Nothing but the plan lies in the folder: no temporary file is left.
  int files = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(pending.parent_path())) ++files;
  EXPECT_EQ(files, 1);
  Outcomes(journal, {false, false});
  journal.EndBatch();
}

// One batch at a time: a second journal object finds the lock taken.
TEST_F(JournalTest, SecondBatchFindsTheLockTaken) {
  Plan({{"a1", "b1"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  RenameJournal other(journal.Folder());
  EXPECT_EQ(other.Lock(false), RenameJournal::LockResult::Busy);
  std::vector<std::u16string> shown;
  ScopedMessageFunction record([&](int, std::u16string_view text, std::u16string_view, unsigned char*) {
    shown.emplace_back(text);
    return msg::kOk;
  });
  EXPECT_FALSE(other.BeginBatch(Dir(), false, rows));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(u"Another Tavirune batch is running"), std::u16string::npos);
  Outcomes(journal, {false});
  journal.EndBatch();
  EXPECT_EQ(other.Lock(false), RenameJournal::LockResult::Taken);
}

// A planted link at the journal's names is never followed.
TEST_F(JournalTest, PlantedLinksAreNotFollowed) {
  Plan({{"a1", "b1"}});
  const fs::path folder = state.path() / "deep" / "tavirune";
  fs::create_directories(folder);
  const fs::path victim = dir.MakeFile("victim", "precious");
  for (const char* name : {"pending-batch", "pending-batch.new", "last-batch"})
    fs::create_symlink(victim, folder / name);
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  Move("a1", "b1");
  Outcomes(journal, {true});
  journal.EndBatch();
  EXPECT_EQ(testenv::ReadFileBytes(victim), "precious");
  UndoRecord r;
  ASSERT_EQ(journal.LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), std::vector<std::string>{"a1>b1"});
  EXPECT_EQ(testenv::ReadFileBytes(victim), "precious");
}

// A folder or a file with another link at a journal's name is not the
// journal's: the next batch refuses before it renames anything, and the
// linked file is never written.
TEST_F(JournalTest, ForeignEntriesAtJournalNamesRefuseTheBatch) {
  Plan({{"a1", "b1"}});
  const fs::path folder = state.path() / "deep" / "tavirune";
  const fs::path elsewhere = state.MakeFile("elsewhere", "someone's file");
  const struct {
    const char* name;
    bool directory;
  } cases[] = {{"last-batch", true}, {"pending-batch", true}, {"last-batch", false}, {"pending-batch", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.directory ? " folder" : " link"));
    fs::create_directories(folder);
    if (c.directory)
      fs::create_directory(folder / c.name);
    else
      fs::create_hard_link(elsewhere, folder / c.name);
    std::vector<std::u16string> shown;
    ScopedMessageFunction record([&](int, std::u16string_view text, std::u16string_view, unsigned char*) {
      shown.emplace_back(text);
      return msg::kOk;
    });
    RenameJournal j(journal.Folder());
    EXPECT_FALSE(j.BeginBatch(Dir(), false, rows));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(FromUtf8(c.name)), std::u16string::npos);
    EXPECT_NE(shown[0].find(u"nothing has been renamed"), std::u16string::npos);
    EXPECT_EQ(testenv::ReadFileBytes(elsewhere), "someone's file");
    EXPECT_EQ(j.Lock(false), RenameJournal::LockResult::Taken);  // given back
    j.Unlock();
    fs::remove(folder / c.name);
  }
  // With the names free again the batch goes ahead.
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  Outcomes(journal, {true});
  journal.EndBatch();
}

// A last batch whose file has another link is neither read nor appended to.
TEST_F(JournalTest, LinkedJournalFileIsNotAppendedTo) {
  Plan({{"a1", "b1"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  Move("a1", "b1");
  Outcomes(journal, {true});
  journal.EndBatch();
  UndoRecord r;
  ASSERT_EQ(journal.LoadUndo(r), RenameJournal::Source::Last);
  const fs::path last = state.path() / "deep" / "tavirune" / "last-batch";
  const fs::path other = state.path() / "other";
  fs::create_hard_link(last, other);
  const std::string bytes = testenv::ReadFileBytes(last);
  EXPECT_NE(journal.BeginUndo(r), UndoJournal::Start::Tracked);
  UndoRecord again;
  EXPECT_EQ(RenameJournal(journal.Folder()).LoadUndo(again), RenameJournal::Source::None);
  EXPECT_EQ(testenv::ReadFileBytes(other), bytes);
  EXPECT_TRUE(fs::exists(last));
}

// A journal file larger than its own header allows is damaged, and is found
// so from its first bytes: a sparse file of gigabytes is not read through.
TEST_F(JournalTest, OversizedJournalIsRefusedUnread) {
  Plan({{"a1", "b1"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  Move("a1", "b1");
  Outcomes(journal, {true});
  journal.EndBatch();
  const fs::path last = state.path() / "deep" / "tavirune" / "last-batch";
  const std::string valid = testenv::ReadFileBytes(last);
  auto readBytes = [] {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
      if (key == "rchar:") return value;
    return -1LL;
  };
  for (const std::string& head : {valid, std::string()}) {
    SCOPED_TRACE(head.size());
    fs::remove(last);
    std::ofstream(last, std::ios::binary) << head;
    fs::resize_file(last, 3ull << 30);
    const long long before = readBytes();
    ASSERT_GE(before, 0);
    UndoRecord r;
    EXPECT_EQ(RenameJournal(journal.Folder()).LoadUndo(r), RenameJournal::Source::None);
    EXPECT_LT(readBytes() - before, 1 << 20);
    EXPECT_FALSE(fs::exists(last));  // damaged: removed
  }
}

}  // namespace
