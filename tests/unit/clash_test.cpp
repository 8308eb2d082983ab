// SPDX-License-Identifier: GPL-3.0-or-later
// Which preview rows would fail because their new name is taken when their
// turn comes: tables of directories and rows, and a real directory read once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/VrnStrW.h"
#include "host/Paths.h"
#include "rename/ClashCheck.h"
#include "rename/PreviewRow.h"
#include "rename/RenameUi.h"
#include "support/TestEnv.h"

namespace {

struct Row {
  std::u16string oldName;
  std::u16string newName;
  bool checked = true;
};

PreviewRows MakeRows(const std::vector<Row>& table) {
  PreviewRows rows;
  for (const Row& r : table) {
    auto row = std::make_unique<PreviewRow>();
    row->oldName.Assign(r.oldName);
    row->newName.Assign(r.newName);
    row->checked = r.checked;
    rows.AppendRow(std::move(row));
  }
  return rows;
}

DirectoryNames MakeDirectory(const std::vector<std::u16string>& names, bool caseSensitive) {
  DirectoryNames directory(caseSensitive);
  for (const auto& n : names) directory.Add(n);
  return directory;
}

// Expected per row: "" no clash, "taken", or "same N" (N 1-based, as shown).
std::string Describe(const RowClash& c) {
  switch (c.kind) {
    case ClashKind::None: return "";
    case ClashKind::Taken: return "taken";
    case ClashKind::SameNewName: return "same " + std::to_string(c.otherRow + 1);
  }
  return "?";
}

struct ClashCase {
  const char* what;
  std::vector<std::u16string> directory;
  bool caseSensitive;
  std::vector<Row> rows;
  std::vector<std::string> expected;
};

TEST(ClashCheck, RowsInOrderAgainstTheNamesStillThereWhenTheirTurnComes) {
  const ClashCase cases[] = {
      {"swap: b exists while a is renamed, and a is still there when b's turn comes",
       {u"a", u"b"}, true, {{u"a", u"b"}, {u"b", u"a"}}, {"taken", "taken"}},
      {"chain: the earlier row frees the name the later row takes",
       {u"a", u"b"}, true, {{u"b", u"c"}, {u"a", u"b"}}, {"", ""}},
      {"chain the other way round: b is renamed only after a needs its name",
       {u"a", u"b"}, true, {{u"a", u"b"}, {u"b", u"c"}}, {"taken", ""}},
      {"two rows to one new name: the second clashes",
       {u"a", u"b", u"c"}, true, {{u"a", u"x"}, {u"b", u"y"}, {u"c", u"x"}}, {"", "", "same 1"}},
      {"an entry outside the batch holds the name",
       {u"a", u"b", u"x.txt"}, true, {{u"a", u"x.txt"}, {u"b", u"y.txt"}}, {"taken", ""}},
      {"case-only rename on a case-sensitive file system",
       {u"readme", u"other"}, true, {{u"readme", u"README"}}, {""}},
      {"case-sensitive: another entry differing in case is a different name",
       {u"a", u"B"}, true, {{u"a", u"b"}}, {""}},
      {"case-sensitive: two new names differing in case are two names",
       {u"a", u"b"}, true, {{u"a", u"X"}, {u"b", u"x"}}, {"", ""}},
      {"case-insensitive: a case-only rename keeps its own entry",
       {u"readme"}, false, {{u"readme", u"README"}}, {""}},
      {"case-insensitive: an entry differing in case holds the name",
       {u"a", u"B"}, false, {{u"a", u"b"}}, {"taken"}},
      {"case-insensitive: new names differing in case are one name",
       {u"a", u"b"}, false, {{u"a", u"X"}, {u"b", u"x"}}, {"", "same 1"}},
      {"an unchecked row is not renamed and keeps its name",
       {u"a", u"b"}, true, {{u"a", u"c", false}, {u"b", u"a"}}, {"", "taken"}},
      {"a row that fails keeps its old name for the rows after it",
       {u"a", u"b", u"x"}, true, {{u"a", u"x"}, {u"b", u"a"}}, {"taken", "taken"}},
      {"a name freed and taken again, then wanted a third time",
       {u"a", u"b", u"c"}, true, {{u"a", u"z"}, {u"b", u"a"}, {u"c", u"a"}}, {"", "", "same 2"}},
      {"rotation through a free name",
       {u"1", u"2", u"3"}, true, {{u"3", u"4"}, {u"2", u"3"}, {u"1", u"2"}}, {"", "", ""}},
      {"a row that loses a free name to an earlier row keeps its old name",
       {u"a", u"b", u"c"}, true, {{u"a", u"x"}, {u"b", u"x"}, {u"c", u"b"}}, {"", "same 1", "taken"}},
      {"a row that takes a free name frees its old one for a later row",
       {u"a", u"b", u"c"}, true, {{u"a", u"x"}, {u"c", u"a"}, {u"b", u"c"}}, {"", "", ""}},
      {"one entry's name wanted by several rows, freed between them",
       {u"a", u"b", u"c", u"d"}, true, {{u"b", u"a"}, {u"a", u"y"}, {u"c", u"a"}, {u"d", u"a"}},
       {"taken", "", "", "same 3"}},
      {"names of every length up to two words",
       {u"abcd", u"abcde", u"abcdefgh", u"abcdefghi"}, true,
       {{u"abcd", u"abcdefgh"}, {u"abcde", u"abcdefghi"}, {u"abcdefgh", u"p"}, {u"abcdefghi", u"pq"}},
       {"taken", "taken", "", ""}},
      {"case-insensitive: longer names differing in case in every word",
       {u"Holiday Photo 01.JPG", u"other"}, false, {{u"other", u"holiday photo 01.jpg"}}, {"taken"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DirectoryNames directory = MakeDirectory(c.directory, c.caseSensitive);
    const PreviewRows rows = MakeRows(c.rows);
    const RowClashes clashes = FindClashes(directory, rows);
    std::int64_t count = 0;
    for (std::size_t r = 0; r < c.expected.size(); ++r) {
      const std::int64_t row = static_cast<std::int64_t>(r);
      EXPECT_EQ(Describe(clashes.At(row)), c.expected[r]) << "row " << r + 1;
      EXPECT_EQ(clashes.Find(row) != nullptr, !c.expected[r].empty()) << "row " << r + 1;
      count += c.expected[r].empty() ? 0 : 1;
    }
    EXPECT_EQ(clashes.Count(), count);
    // Only the clashing rows are listed, in row order.
    for (std::size_t i = 1; i < clashes.Entries().size(); ++i)
      EXPECT_LT(clashes.Entries()[i - 1].row, clashes.Entries()[i].row);
  }
}

std::u16string Numbered(int i) {
  const std::string digits = std::to_string(i);
  return u"IMG_" + std::u16string(digits.begin(), digits.end());
}

// What renaming the rows one by one does to a set of names: the slow,
// obvious account the check must agree with.
std::vector<std::string> Simulate(const std::vector<std::u16string>& directory, bool caseSensitive,
                                  const std::vector<Row>& table) {
  auto key = [caseSensitive](std::u16string name) {
    if (!caseSensitive)
      for (char16_t& c : name)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return name;
  };
  std::map<std::u16string, int> holder;  // name -> row that gave it, -1 for an entry from before
  for (const auto& n : directory) holder[key(n)] = -1;
  std::vector<std::string> out;
  for (std::size_t r = 0; r < table.size(); ++r) {
    const Row& row = table[r];
    out.emplace_back();
    if (!row.checked || key(row.oldName) == key(row.newName)) continue;
    if (const auto it = holder.find(key(row.newName)); it != holder.end()) {
      out.back() = it->second < 0 ? "taken" : "same " + std::to_string(it->second + 1);
      continue;
    }
    holder.erase(key(row.oldName));
    holder[key(row.newName)] = static_cast<int>(r);
  }
  return out;
}

TEST(ClashCheck, AgreesWithRenamingOneByOne) {
  // Few short names, so rows often want names that entries or other rows
  // have, free or give back; letters of both cases for the case rules.
  const std::u16string letters = u"abAB";
  std::mt19937 random(17);
  auto name = [&] {
    std::u16string n(1 + random() % 2, u'a');
    for (char16_t& c : n) c = letters[random() % letters.size()];
    return n;
  };
  for (int round = 0; round < 3000; ++round) {
    const bool caseSensitive = round % 2 == 0;
    // Entries are distinct names on their file system.
    std::vector<std::u16string> directory;
    std::set<std::u16string> keys;
    for (int i = 0, n = 1 + static_cast<int>(random() % 8); i < n; ++i) {
      std::u16string e = name();
      std::u16string k = e;
      if (!caseSensitive)
        for (char16_t& c : k)
          if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      if (keys.insert(k).second) directory.push_back(e);
    }
    // Each row renames a different entry.
    std::vector<std::u16string> olds = directory;
    std::shuffle(olds.begin(), olds.end(), random);
    std::vector<Row> table;
    for (std::size_t i = 0, n = 1 + random() % olds.size(); i < n; ++i)
      table.push_back({olds[i], name(), random() % 6 != 0});

    const RowClashes clashes = FindClashes(MakeDirectory(directory, caseSensitive), MakeRows(table));
    const std::vector<std::string> expected = Simulate(directory, caseSensitive, table);
    std::string seen, wanted;
    for (std::size_t r = 0; r < table.size(); ++r) {
      seen += "[" + Describe(clashes.At(static_cast<std::int64_t>(r))) + "]";
      wanted += "[" + expected[r] + "]";
    }
    ASSERT_EQ(seen, wanted) << "round " << round;
  }
}

TEST(ClashCheck, AgreesWithRenamingOneByOneInLargeBatches) {
  // Batches of thousands of rows: their hashes fill the check's filters, so
  // that rows whose names merely look alike to them are told apart, and
  // names shared by rows far apart are found.
  std::mt19937 random(29);
  for (const int size : {3000, 40000}) {
    for (const bool caseSensitive : {true, false}) {
      std::vector<std::u16string> directory;
      for (int i = 0; i < size; ++i) directory.push_back(Numbered(i));
      std::vector<std::u16string> olds = directory;
      std::shuffle(olds.begin(), olds.end(), random);
      // New names from a pool a little larger than the folder: some are
      // entries' names, many are wanted by more than one row.
      std::vector<Row> table;
      for (int i = 0; i < size; ++i) {
        std::u16string n = Numbered(static_cast<int>(random() % static_cast<unsigned>(size + size / 2)));
        if (!caseSensitive && random() % 4 == 0) n[0] = u'i';
        table.push_back({olds[static_cast<std::size_t>(i)], n, random() % 10 != 0});
      }
      const RowClashes clashes = FindClashes(MakeDirectory(directory, caseSensitive), MakeRows(table));
      const std::vector<std::string> expected = Simulate(directory, caseSensitive, table);
      std::int64_t count = 0;
      for (std::size_t r = 0; r < table.size(); ++r) {
        ASSERT_EQ(Describe(clashes.At(static_cast<std::int64_t>(r))), expected[r])
            << "row " << r + 1 << " of " << size << (caseSensitive ? "" : ", case ignored");
        count += expected[r].empty() ? 0 : 1;
      }
      EXPECT_EQ(clashes.Count(), count);
    }
  }
}

TEST(ClashCheck, ReasonsAndCountLabel) {
  EXPECT_EQ(clashtext::Reason({ClashKind::Taken, -1}), u"Name taken by an existing entry");
  EXPECT_EQ(clashtext::Reason({ClashKind::SameNewName, 11}), u"Same new name as row 12");
  EXPECT_EQ(clashtext::Reason({}), u"");
  EXPECT_EQ(clashtext::CountLabel(1), u"1 clash(es)");
  EXPECT_EQ(clashtext::CountLabel(40), u"40 clash(es)");
}

TEST(ClashCheck, NamesOfARealDirectoryAreReadOnce) {
  testenv::TempDir dir;
  dir.MakeFile("photo 1.jpg");
  dir.MakeFile(".hidden");
  dir.MakeDir("Sub Folder");
  dir.MakeFile(std::string("bad\xff") + "name");
  const std::u16string internal = host::PathToInternal(dir.path().string());
  std::optional<DirectoryNames> names = DirectoryNames::Read(internal);
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(names->Count(), 4);
  // The temporary folder's file system tells case apart.
  EXPECT_TRUE(names->CaseSensitive());
  for (const auto& n : {u"photo 1.jpg", u".hidden", u"Sub Folder", u"bad\xDCFFname"}) EXPECT_TRUE(names->Contains(n));
  EXPECT_FALSE(names->Contains(u"PHOTO 1.jpg"));
  EXPECT_FALSE(names->Contains(u"photo 1"));

  EXPECT_FALSE(DirectoryNames::Read(internal + u"\\missing").has_value());
}

// Sets a file's or folder's modification time an hour back, as if the
// user had left it alone since.
void AgeAnHour(const std::filesystem::path& path) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST(ClashCheck, NamesAListingMetStandInForReadingWhileTheDirectoryIsUnchanged) {
  testenv::TempDir dir;
  dir.MakeFile("on disk.txt");
  AgeAnHour(dir.path());
  const std::u16string internal = host::PathToInternal(dir.path().string());

  // A listing's names, marked so that taking them shows from a reading.
  auto listing = [&](std::u16string_view marker, std::uint64_t stamp, std::u16string directory) {
    auto names = std::make_shared<DirectoryNames>();
    names->Add(u"on disk.txt");
    names->Add(marker);
    return ListedNames{std::move(directory), stamp, std::move(names)};
  };
  const std::uint64_t stamp = DirectoryNamesCache::SettledStamp(internal);
  ASSERT_NE(stamp, 0u);

  DirectoryNamesCache cache;
  const ListedNames other = listing(u"listed for another folder", stamp, internal + u"\\other");
  const ListedNames unknown = listing(u"listed while the folder was changing", 0, internal);
  const ListedNames listed = listing(u"listed", stamp, internal);
  for (const ListedNames* wrong : {&other, &unknown}) {
    DirectoryNamesCache fresh;
    const auto names = fresh.Get(internal, wrong);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->Count(), 1);  // read from the disk
  }
  auto names = cache.Get(internal, &listed);
  ASSERT_TRUE(names);
  EXPECT_TRUE(names->Contains(u"listed"));
  EXPECT_EQ(names->Count(), 2);

  // The folder changes: the listing no longer stands for it, the disk does.
  dir.MakeFile("new.txt");
  names = cache.Get(internal, &listed);
  ASSERT_TRUE(names);
  EXPECT_FALSE(names->Contains(u"listed"));
  EXPECT_TRUE(names->Contains(u"new.txt"));
  EXPECT_EQ(names->Count(), 2);
  // Changed moments ago, so a listing made now is not kept either.
  EXPECT_EQ(DirectoryNamesCache::SettledStamp(internal), 0u);
}

TEST(ClashCheck, ManyNamesAllFound) {
  DirectoryNames directory;
  for (int i = 0; i < 5000; ++i) directory.Add(Numbered(i));
  for (int i = 0; i < 5000; i += 7) EXPECT_TRUE(directory.Contains(Numbered(i))) << i;
  EXPECT_FALSE(directory.Contains(Numbered(5000)));
  EXPECT_FALSE(directory.Contains(u""));
}

// The check cancelled in either pass finds nothing and says so; not
// cancelled, a report changes nothing of what it finds.
TEST(ClashCheck, CancelledCheckFindsNothingAndSaysSo) {
  // 200 rows: row 150 wants the name of an entry that stays, so the settling
  // pass runs as far as it.
  std::vector<std::u16string> directory;
  std::vector<Row> table;
  for (int i = 0; i < 200; ++i) {
    const std::u16string old = u"f" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                               FromUtf8(std::to_string(i));
    directory.push_back(old);
    table.push_back({old, old + u"-new"});
  }
  directory.push_back(u"kept");
  table[150].newName = u"kept";
  const DirectoryNames names = MakeDirectory(directory, true);
  const PreviewRows rows = MakeRows(table);

  struct Canceller : StepReport {
    int begun = 0;
    int cancelIn = 0;  // 1: the pass in row order, 2: the settling inside it; 0: never
    void BeginStep(RenameStep step, std::int64_t) override {
      EXPECT_EQ(step, RenameStep::Clashes);
      ++begun;
    }
    bool StepDone(std::int64_t done, std::u16string_view) override { return !(begun == cancelIn && done >= 64); }
  };
  for (int cancelIn : {0, 1, 2}) {
    SCOPED_TRACE(cancelIn);
    Canceller report;
    report.cancelIn = cancelIn;
    bool cancelled = true;
    const RowClashes clashes = FindClashes(names, rows, &report, &cancelled);
    EXPECT_EQ(cancelled, cancelIn != 0);
    EXPECT_EQ(report.begun, cancelIn == 1 ? 1 : 2);
    EXPECT_EQ(clashes.Count(), cancelIn == 0 ? 1 : 0);
    EXPECT_EQ(clashes.At(150).kind, cancelIn == 0 ? ClashKind::Taken : ClashKind::None);
  }
}

}  // namespace
