// The batch journal: what a later process finds to undo after a finished
// batch, after a batch cut off halfway, and from a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/VrnStrW.h"
#include "host/Paths.h"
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

  testenv::TempDir state, dir;
  RenameJournal journal;
  PreviewRows rows;
  std::vector<std::unique_ptr<VrnStrW>> olds;
};

TEST_F(JournalTest, FinishedBatchKeepsOnlyItsSuccesses) {
  Plan({{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}});
  rows.SetChecked(2, false);
  ASSERT_TRUE(journal.BeginBatch(Dir(), true, rows));
  journal.FirstSuccess();
  journal.EndBatch(rows, {1, 0, 0}, 1);
  UndoRecord r;
  EXPECT_EQ(journal.LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), std::vector<std::string>{"a1>b1"});
  EXPECT_EQ(r.Directory(), Dir());
  EXPECT_TRUE(r.DirectoryFlag());

  journal.Forget(RenameJournal::Source::Last);
  EXPECT_EQ(journal.LoadUndo(r), RenameJournal::Source::None);
  EXPECT_TRUE(r.IsEmpty());
}

TEST_F(JournalTest, CutOffBatchIsCheckedAgainstTheDisk) {
  Plan({{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}, {"a4", "b4"}});
  dir.MakeFile("b4", "someone else's");  // a4 -> b4 could not have happened
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  journal.FirstSuccess();
  fs::rename(dir.path() / "a1", dir.path() / "b1");
  fs::rename(dir.path() / "a2", dir.path() / "b2");
  // ... and the process ends here, without EndBatch.
  UndoRecord r;
  EXPECT_EQ(RenameJournal(journal.Folder()).LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), (std::vector<std::string>{"a1>b1", "a2>b2"}));
}

TEST_F(JournalTest, CutOffBatchOutlivesALaterBatchWithoutSuccess) {
  Plan({{"a1", "b1"}, {"a2", "b2"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  journal.FirstSuccess();
  fs::rename(dir.path() / "a1", dir.path() / "b1");
  // The process ends; a later one runs a batch that renames nothing.
  RenameJournal later(journal.Folder());
  PreviewRows second;
  auto row = std::make_unique<PreviewRow>();
  row->oldName.Assign(u"a2");
  row->newName.Assign(u"b1");
  second.AppendRow(std::move(row));
  ASSERT_TRUE(later.BeginBatch(Dir(), false, second));
  later.EndBatch(second, {0}, 0);
  UndoRecord r;
  EXPECT_EQ(later.LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), std::vector<std::string>{"a1>b1"});
}

TEST_F(JournalTest, CutOffBeforeAnyRenameLeavesTheLastBatch) {
  Plan({{"a1", "b1"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  journal.FirstSuccess();
  fs::rename(dir.path() / "a1", dir.path() / "b1");
  journal.EndBatch(rows, {1}, 1);
  // A second batch is planned and the process ends before its first rename.
  PreviewRows second;
  auto row = std::make_unique<PreviewRow>();
  row->oldName.Assign(u"b1");
  row->newName.Assign(u"c1");
  second.AppendRow(std::move(row));
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, second));
  UndoRecord r;
  EXPECT_EQ(RenameJournal(journal.Folder()).LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), std::vector<std::string>{"a1>b1"});
}

TEST_F(JournalTest, BatchWithoutSuccessLeavesTheLastOne) {
  Plan({{"a1", "b1"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  journal.FirstSuccess();
  journal.EndBatch(rows, {1}, 1);

  PreviewRows second;
  auto row = std::make_unique<PreviewRow>();
  VrnStrW old(u"zz");
  row->oldName.Assign(old.View());
  row->newName.Assign(u"yy");
  second.AppendRow(std::move(row));
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, second));
  journal.EndBatch(second, {0}, 0);

  UndoRecord r;
  EXPECT_EQ(journal.LoadUndo(r), RenameJournal::Source::Last);
  EXPECT_EQ(Pairs(r), std::vector<std::string>{"a1>b1"});
}

TEST_F(JournalTest, DamagedFilesGiveNothingToUndo) {
  Plan({{"a1", "b1"}, {"a2", "b2"}});
  ASSERT_TRUE(journal.BeginBatch(Dir(), false, rows));
  journal.FirstSuccess();
  journal.EndBatch(rows, {1, 1}, 2);
  const fs::path last = state.path() / "deep" / "tavirune" / "last-batch";
  std::string bytes = testenv::ReadFileBytes(last);
  ASSERT_GT(bytes.size(), 20u);
  const std::string damaged[] = {bytes.substr(0, bytes.size() - 3), bytes.substr(0, 7), "garbage", ""};
  for (const std::string& d : damaged) {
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

}  // namespace
