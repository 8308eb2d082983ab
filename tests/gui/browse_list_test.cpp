// SPDX-License-Identifier: GPL-3.0-or-later
// The candidate list and the filter box on real directories.
#include <fstream>
#include <regex>

#include "browse_fixture.h"
#include "controls/WxText.h"
#include "foundation/Message.h"

namespace browsetest {
namespace {

using Names = std::vector<std::u16string>;

class CandidateListTest : public BrowseTest {
protected:
  void SetUp() override {
    BrowseTest::SetUp();
    // The names cover an upper-case extension, a name with no extension, and shtml and xhtm, which
    // contain "htm" without being exactly "htm".
    for (auto n : {"a.htm", "b.html", "c.shtml", "noext", "D.TXT", "e.txt", "f.xhtm"}) tmp.MakeFile(n, "x");
    tmp.MakeDir("sub");
    ASSERT_TRUE(Go(tmp.path()));
  }
  // Returns the row holding this text, appending it as a new row when the box does not have it
  // yet.
  int FilterRow(std::u16string_view text) {
    const int row = frame->filters->FindString(ToWx(text));
    if (row != wxNOT_FOUND) return row;
    return frame->filters->Append(ToWx(text));
  }
  // Selects the row and applies it; with force false an unchanged filter may keep the current
  // list.
  void Pick(std::u16string_view text, bool force = false) {
    const int row = FilterRow(text);
    frame->filters->SetSelection(row);
    frame->filters->ApplyFilter(row, force);
  }
};

TEST_F(CandidateListTest, FiltersTable) {
  struct Case {
    std::u16string filter;
    Names rows;
  };
  // Rows come in name order ignoring case, which is why D.TXT sits between c.shtml and e.txt.
  // Items match a whole extension regardless of case, so "htm" admits neither c.shtml nor f.xhtm.
  // "?" stands for one character, an empty item between ";;" admits nothing, and a "*" item admits
  // everything.
  const Case cases[] = {
      {u"*", {u"a.htm", u"b.html", u"c.shtml", u"D.TXT", u"e.txt", u"f.xhtm", u"noext"}},
      {u"htm;html", {u"a.htm", u"b.html"}},
      {u"HTM;HTML", {u"a.htm", u"b.html"}},
      {u"txt", {u"D.TXT", u"e.txt"}},
      {u"h?m", {u"a.htm"}},
      {u"htm;;txt", {u"a.htm", u"D.TXT", u"e.txt"}},
      {u"zip", {}},
      {u"*;txt", {u"a.htm", u"b.html", u"c.shtml", u"D.TXT", u"e.txt", u"f.xhtm", u"noext"}},
  };
  for (const auto& c : cases) {
    Pick(c.filter);
    EXPECT_EQ(Rows(), c.rows) << ToUtf8(c.filter);
    // The count label tracks the number of rows after each filter.
    EXPECT_EQ(frame->count->GetLabel(), wxString::Format("%zu", c.rows.size())) << ToUtf8(c.filter);
  }
}

// "TXT" counts as the same filter as "txt", so without force no new NotifyListLoaded is recorded;
// force true adds exactly one.
TEST_F(CandidateListTest, PickingTheActiveFilterDoesNotReloadUnlessForced) {
  Pick(u"txt");
  const int loads = frame->CountOf(vrn::NotifyListLoaded);
  Pick(u"TXT");  // the same pattern list in other letter case
  EXPECT_EQ(frame->CountOf(vrn::NotifyListLoaded), loads);
  Pick(u"txt", true);
  EXPECT_EQ(frame->CountOf(vrn::NotifyListLoaded), loads + 1);
}

TEST_F(CandidateListTest, FilterLengthLimit) {
  // 2048 characters: "txt" and many two-letter items.
  std::u16string longest = u"txt";
  while (longest.size() + 3 <= 2048) longest += u";zz";
  while (longest.size() < 2048) longest += u"z";
  // Worked out: 3 + 681 × 3 = 2046, then two "z" make 2048, so the last item is "zzzz".
  ASSERT_EQ(longest.size(), 2048u);
  Pick(longest);
  // At 2048 characters the filter must be taken without any message.
  for (const auto& m : shown) ADD_FAILURE() << ToUtf8(m.text) << " / " << ToUtf8(m.caption);
  EXPECT_EQ(Rows(), (Names{u"D.TXT", u"e.txt"}));

  // A known filter is set first, so the rejected one can be seen to leave it in place.
  Pick(u"htm");
  // At 2049 characters there is exactly one message, and the rows still show the "htm" result.
  Pick(longest + u"z");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, u"Error applying filters: Too many extensions!");
  EXPECT_EQ(shown[0].caption, u"Change Filter");
  EXPECT_EQ(Rows(), (Names{u"a.htm"}));  // the previous filter stays
}

// These eight are what ResetFilters in the fixture leaves. Row 0, "*", is selected and the list
// pattern is "*.*".
TEST_F(CandidateListTest, DefaultFilters) {
  const Names expected = {u"*", u"txt", u"exe", u"htm;html", u"xml", u"cpp", u"css",
                          u"png;jpg;jpeg;gif;bmp;ico;cur;tif;tiff;ani;pcx;pnm;tga;xpm"};
  EXPECT_EQ(frame->filters->Filters(), expected);
  EXPECT_EQ(frame->filters->GetSelection(), 0);
  EXPECT_EQ(frame->files->PatternList(), u"*.*");
}

// Directory mode lists only sub-folders, including dot-named ones, in two columns instead of four.
TEST_F(CandidateListTest, DirectoryModeListsSubDirectoriesWithTwoColumns) {
  tmp.MakeDir(".hidden");
  frame->files->SetDirectoryMode(true);
  EXPECT_EQ(frame->files->GetColumnCount(), 2);
  EXPECT_EQ(Rows(), (Names{u".hidden", u"sub"}));
  const auto* hidden = frame->files->GetRecordAt(0);
  ASSERT_NE(hidden, nullptr);
  // Either hidden picture is accepted here because the starting background colour is not fixed by
  // the test.
  EXPECT_TRUE(hidden->imageIndex == VrnFileListViewABC::kImgHiddenLight ||
              hidden->imageIndex == VrnFileListViewABC::kImgHiddenDark);
  EXPECT_EQ(frame->files->GetRecordAt(1)->imageIndex, VrnFileListViewABC::kImgFolder);
  // A dark background takes the dark hidden-folder picture.
  frame->files->SetBackgroundColour(wxColour(20, 20, 20));
  EXPECT_EQ(frame->files->GetRecordAt(0)->imageIndex, VrnFileListViewABC::kImgHiddenDark);
  frame->files->SetBackgroundColour(wxColour(255, 255, 255));
  EXPECT_EQ(frame->files->GetRecordAt(0)->imageIndex, VrnFileListViewABC::kImgHiddenLight);

  // The test reloads after setting ExcludeHidden before checking rows.
  frame->files->ExcludeHidden = true;
  frame->files->ReloadList();
  EXPECT_EQ(Rows(), (Names{u"sub"}));
  // The filter is kept for file mode and does not apply here.
  Pick(u"txt");
  EXPECT_EQ(Rows(), (Names{u"sub"}));
  frame->files->SetDirectoryMode(false);
  EXPECT_EQ(frame->files->GetColumnCount(), 4);
  EXPECT_EQ(Rows(), (Names{u"D.TXT", u"e.txt"}));
}

// Each mode keeps its own widths. 222 set in file mode comes back after a trip through directory
// mode, and ColumnWidth(true, 1) reads directory mode's 99 while file mode is shown.
TEST_F(CandidateListTest, ColumnWidthsAreRememberedPerMode) {
  frame->files->SetColumnWidth(0, 222);
  frame->files->SetDirectoryMode(true);
  // Columns never set take the defaults, scaled to the list's font.
  EXPECT_EQ(frame->files->GetColumnWidth(0), frame->files->DefaultColumnWidth(150));
  frame->files->SetColumnWidth(1, 99);
  frame->files->SetDirectoryMode(false);
  EXPECT_EQ(frame->files->GetColumnWidth(0), 222);
  EXPECT_EQ(frame->files->GetColumnWidth(1), frame->files->DefaultColumnWidth(70));
  EXPECT_EQ(frame->files->GetColumnWidth(2), frame->files->DefaultColumnWidth(90));
  EXPECT_EQ(frame->files->ColumnWidth(true, 1), 99);
}

// With no rows the count label reads "0" in black.
TEST_F(CandidateListTest, EmptyListRowText) {
  Pick(u"zip");
  ASSERT_EQ(frame->files->Count(), 0);
  EXPECT_EQ(frame->count->GetLabel(), "0");
  EXPECT_EQ(frame->count->GetForegroundColour(), *wxBLACK);
}

class SortTest : public BrowseTest {};

// The sizes are 3000, 1536 and 1 bytes, so size order differs from name order.
TEST_F(SortTest, SortingTwiceReversesAndAnotherColumnStartsAscending) {
  tmp.MakeFile("big.txt", std::string(3000, 'x'));
  tmp.MakeFile("Mid.png", std::string(1536, 'x'));
  tmp.MakeFile("small.zip", "x");
  ASSERT_TRUE(Go(tmp.path()));
  auto& list = *frame->files;
  EXPECT_EQ(Rows(), (Names{u"big.txt", u"Mid.png", u"small.zip"}));

  struct Step {
    int column;
    Names rows;
    bool descending;
  };
  // The list starts sorted by name, ascending. Sorting the current column again reverses it, and a
  // new column starts ascending: small (1), Mid (1536), big (3000).
  const Step steps[] = {
      {0, {u"small.zip", u"Mid.png", u"big.txt"}, true},   // the sort column again: reversed
      {0, {u"big.txt", u"Mid.png", u"small.zip"}, false},  // and back
      {1, {u"small.zip", u"Mid.png", u"big.txt"}, false},  // size, ascending
      {1, {u"big.txt", u"Mid.png", u"small.zip"}, true},
      {2, {}, false},  // type: whatever the names say, ascending by type text
  };
  for (const auto& s : steps) {
    // Each SortByColumn records one NotifyListSorted whose value is the column.
    const int sorted = frame->CountOf(vrn::NotifyListSorted);
    list.SortByColumn(s.column);
    EXPECT_EQ(frame->CountOf(vrn::NotifyListSorted), sorted + 1);
    EXPECT_EQ(frame->notices.back().value, s.column);
    // The false argument reads file mode's sort state.
    EXPECT_EQ(list.SortColumn(false), s.column);
    EXPECT_EQ(list.SortDescending(false), s.descending);
    if (!s.rows.empty()) {
      EXPECT_EQ(Rows(), s.rows) << s.column;
    }
  }
  // Type order: the type texts themselves ascend, ignoring case.
  for (std::int64_t i = 1; i < list.Count(); ++i) {
    const auto a = FromWx(list.GetItemText(i - 1, 2)), b = FromWx(list.GetItemText(i, 2));
    EXPECT_LE(CompareNamesNoCase(a, b), 0) << ToUtf8(a) << " / " << ToUtf8(b);
  }
  // A reload keeps the order.
  list.SortByColumn(1);
  list.SortByColumn(1);
  list.ReloadList();
  EXPECT_EQ(Rows(), (Names{u"big.txt", u"Mid.png", u"small.zip"}));  list.SortByColumn(0);
  // The same two steps on column 0 leave name order descending across the reload.
  list.SortByColumn(0);  // by name, descending
  list.ReloadList();
  EXPECT_EQ(Rows(), (Names{u"small.zip", u"Mid.png", u"big.txt"}));
}

TEST_F(SortTest, TheSelectedEntryStaysSelectedWhereverTheSortMovesIt) {
  tmp.MakeFile("big.txt", std::string(3000, 'x'));
  tmp.MakeFile("Mid.png", std::string(1536, 'x'));
  tmp.MakeFile("small.zip", "x");
  ASSERT_TRUE(Go(tmp.path()));
  auto& list = *frame->files;
  ASSERT_EQ(Rows(), (Names{u"big.txt", u"Mid.png", u"small.zip"}));
  // big.txt is row 0 and gets both selection and focus.
  list.SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  list.SortByColumn(1);  // by size: big.txt moves to the last row
  ASSERT_EQ(Rows(), (Names{u"small.zip", u"Mid.png", u"big.txt"}));
  std::vector<std::u16string> selected;
  // All selected rows are collected, to show that exactly one is selected and that it is still
  // big.txt at its new row.
  for (long i = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
       i = list.GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    selected.push_back(list.GetNameAt(i));
  EXPECT_EQ(selected, (std::vector<std::u16string>{u"big.txt"}));
  EXPECT_EQ(list.GetNameAt(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED)), u"big.txt");
}

// Directory mode has two columns, so sorting by columns 2 or 3 records no notice and keeps the
// sort column at 0.
TEST_F(SortTest, DirectoryModeIgnoresColumnsBeyondItsTwo) {
  frame->files->SetDirectoryMode(true);
  const int sorted = frame->CountOf(vrn::NotifyListSorted);
  frame->files->SortByColumn(2);
  frame->files->SortByColumn(3);
  EXPECT_EQ(frame->CountOf(vrn::NotifyListSorted), sorted);
  EXPECT_EQ(frame->files->SortColumn(true), 0);
}

class RowTextTest : public BrowseTest {};

TEST_F(RowTextTest, SizeTypeAndDateColumns) {
  tmp.MakeFile("photo.png", std::string(1536, 'x'));
  tmp.MakeFile("one.dat", "x");
  ASSERT_TRUE(Go(tmp.path()));
  auto& list = *frame->files;
  ASSERT_EQ(Rows(), (Names{u"one.dat", u"photo.png"}));
  // Size text: 1 byte is "1 Byte" in the singular, and 1536 = 1.5 × 1024 gives "1.5 KB".
  EXPECT_EQ(list.GetItemText(0, 1), "1 Byte");
  EXPECT_EQ(list.GetItemText(1, 1), "1.5 KB");
  EXPECT_FALSE(list.GetItemText(1, 2).empty());
  // Files with different extensions get different type text.
  EXPECT_NE(list.GetItemText(1, 2), list.GetItemText(0, 2));
  const std::string date = list.GetItemText(0, 3).ToStdString();
  EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d\d/\d\d/\d{4} \((Su|Mo|Tu|We|Th|Fr|Sa)\) \d\d:\d\d)"))) << date;
  // Reading the date column leaves the record flagged dateTextReady.
  EXPECT_TRUE(list.GetRecordAt(0)->dateTextReady);
  // An index past the two rows gives a null record, and -1 gives an empty path.
  EXPECT_EQ(list.GetRecordAt(5), nullptr);
  EXPECT_EQ(list.GetFullPathAt(1), list.GetDirNoSep() + u"\\photo.png");
  EXPECT_EQ(list.GetFullPathAt(-1), u"");
}

TEST_F(RowTextTest, IconsByExtensionGroup) {
  struct Case {
    const char16_t* name;
    int image;
  };
  // Extensions match whole and regardless of case: "ml" is not taken as the end of "html". A name
  // with no extension, or one ending in a dot, gets the default file picture.
  const Case cases[] = {
      {u"setup.EXE", VrnFileListViewABC::kImgGroup0},
      {u"page.html", VrnFileListViewABC::kImgGroup0 + 1},
      {u"a.ml", VrnFileListViewABC::kImgDefaultFile},  // only the tail of "html"
      {u"pic.Jpeg", VrnFileListViewABC::kImgGroup0 + 2},
      {u"song.flac", VrnFileListViewABC::kImgGroup0 + 4},
      {u"main.h", VrnFileListViewABC::kImgGroup0 + 5},
      {u"notes.txt", VrnFileListViewABC::kImgGroup0 + 6},
      {u"x.tar.gz", VrnFileListViewABC::kImgGroup0 + 7},
      {u"README", VrnFileListViewABC::kImgDefaultFile},
      {u"trailing.", VrnFileListViewABC::kImgDefaultFile},
  };
  for (const auto& c : cases) EXPECT_EQ(frame->files->IconOfName(c.name), c.image) << ToUtf8(c.name);
}

class LoadingWindowTest : public BrowseTest {};

TEST_F(LoadingWindowTest, ShownWhenTheListingLasts) {
  struct Case {
    int files;
    const char* slowSteps;  // microseconds an entry takes, to make a small folder last
    bool shown;
  };
  // 511 quick entries do not bring up the progress window. 300 entries slowed by 1000 microseconds
  // each (about 0.3 s) do.
  for (const Case c : {Case{511, "", false}, Case{300, "1000", true}}) {
    testenv::TempDir dir;
    for (int i = 0; i < c.files; ++i) std::ofstream(dir.path() / ("f" + std::to_string(i) + ".txt"));
    // It is left out by the "txt" filter, so Count equals c.files exactly.
    dir.MakeFile("other.bin");  // not admitted by the filter: not listed
    // Row 1 of the default filters is "txt".
    frame->filters->SetSelection(1);
    frame->filters->ApplyFilter(1, false);  // "txt"
    setenv("TAVIRUNE_SLOW_STEPS", c.slowSteps, 1);
    const bool went = Go(dir.path());
    // The variable is cleared before the assertion, so a failure cannot leave later listings
    // slowed.
    unsetenv("TAVIRUNE_SLOW_STEPS");
    ASSERT_TRUE(went);
    EXPECT_EQ(frame->files->Count(), c.files);
    EXPECT_TRUE(frame->files->ListingComplete());
    EXPECT_EQ(frame->files->LastReloadShowedProgress(), c.shown) << c.files;
    // The list moves off dir before its TempDir goes out of scope at the end of the iteration.
    Go(tmp.path());
  }
}

class RemovalTest : public BrowseTest {};

TEST_F(RemovalTest, RemoveRowsLeavesFilesOnDisk) {
  for (auto n : {"a", "b", "c", "d"}) tmp.MakeFile(n);
  ASSERT_TRUE(Go(tmp.path()));
  auto& list = *frame->files;
  // RemoveAt takes the row out of the list only; the count label follows with 3.
  EXPECT_TRUE(list.RemoveAt(1));
  EXPECT_EQ(Rows(), (Names{u"a", u"c", u"d"}));
  EXPECT_EQ(frame->count->GetLabel(), "3");
  // Nothing is selected yet, so nothing is removed.
  EXPECT_FALSE(list.RemoveSelected());
  // 99 is past the last row and selects row 2, d.
  list.SelectNear(99);
  std::vector<std::int64_t> sel;
  EXPECT_EQ(list.GetSelectedIndices(sel), 1);
  EXPECT_EQ(sel, std::vector<std::int64_t>{2});
  EXPECT_TRUE(list.RemoveSelected());
  EXPECT_EQ(Rows(), (Names{u"a", u"c"}));
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "b"));
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "d"));
  // Name lookup ignores case ("C" finds row 1), and a removed row is not found (-1).
  EXPECT_EQ(list.FindByName(u"C"), 1);
  EXPECT_EQ(list.FindByName(u"b"), -1);

  list.SelectNear(1);
  // The rows are read from disk again, so b and d return. The selection follows c from row 1 to
  // row 2.
  list.RefreshKeepSelection();  // reads b and d again, keeps c selected
  EXPECT_EQ(Rows(), (Names{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(list.NextSelected(-1), 2);
}

TEST_F(RemovalTest, SetDirCWSameDirectoryInOtherSpelling) {
  tmp.MakeFile("x.txt");
  ASSERT_TRUE(Go(tmp.path()));
  auto& list = *frame->files;
  const int loads = frame->CountOf(vrn::NotifyListLoaded);
  // With a trailing separator it names the same directory, so no reload happens unless the second
  // argument forces one.
  EXPECT_TRUE(list.SetDirCW(list.GetCurrentDirW() + u"\\", false, false));
  EXPECT_EQ(frame->CountOf(vrn::NotifyListLoaded), loads);
  EXPECT_TRUE(list.SetDirCW(list.GetCurrentDirW(), true, false));
  EXPECT_EQ(frame->CountOf(vrn::NotifyListLoaded), loads + 1);

  // With the third argument true, a missing directory shows one message and the old rows stay.
  EXPECT_FALSE(list.SetDirCW(list.GetCurrentDirW() + u"\\missing", false, true));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, u"Change Directory (TVrnFileListViewW::SetDirCW)");
  EXPECT_EQ(Rows(), (Names{u"x.txt"}));
}

}  // namespace
}  // namespace browsetest
