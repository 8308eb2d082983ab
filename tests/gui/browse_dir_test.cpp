// SPDX-License-Identifier: GPL-3.0-or-later
// The directory list, its path label and edit field, the drop target and the
// history commands, on real temporary directories.
#include <wx/menu.h>

#include "browse_fixture.h"
#include "controls/WxText.h"
#include "host/CurrentDirectory.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "foundation/Message.h"

namespace browsetest {
namespace {

using Names = std::vector<std::u16string>;
namespace fs = std::filesystem;

// Each test starts in a fresh temporary root holding the sub-directories A, B, C, Zed, apple and
// the hidden .secret, plus B/inner and the file B/file.txt, with that root already listed and no
// messages recorded.
class DirListTest : public BrowseTest {
protected:
  void SetUp() override {
    BrowseTest::SetUp();
    // The mixed-case names and the dot-prefixed name let the tests check sort order and the
    // hidden-entry exclusion: RowsOfTheCurrentDirectory expects .secret, A, apple, B, C, Zed, so
    // case does not decide the order.
    for (auto d : {"A", "B", "C", "B/inner", ".secret", "Zed", "apple"}) tmp.MakeDir(d);
    tmp.MakeFile("B/file.txt", "x");
    ASSERT_TRUE(Go(tmp.path()));
    // Messages from reaching the start folder are dropped here, so a test that expects exactly one
    // entry in shown counts only its own messages.
    shown.clear();
  }
  std::u16string In(const char* rel) const { return Internal(tmp.path() / rel); }
  std::u16string Cur() const { return frame->dirs->GetCurrentDirW(); }
  // Keeps only rows flagged as sub-directories, so the drive row, the ancestor rows and the
  // current folder's row are left out of the comparison.
  Names SubDirRows() const {
    Names out;
    for (std::size_t i = 0; i < frame->dirs->RowCount(); ++i)
      if (frame->dirs->RowAt(i).IsSubDirectory()) out.push_back(frame->dirs->RowAt(i).name);
    return out;
  }
  // ChangeValue sets the text without a text-changed event; the Enter event is then sent straight
  // through the field's own handler, the same path a real Enter takes, with no focus or simulated
  // keys needed.
  void TypeAndEnter(const std::u16string& text) {
    frame->edit->ChangeValue(ToWx(text));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, frame->edit->GetId());
    enter.SetEventObject(frame->edit);
    frame->edit->GetEventHandler()->ProcessEvent(enter);
  }
  // Both lists are newest first: after visiting A, B, C from the root, the backward list is B, A,
  // root.
  const Names& Back() const { return frame->dirs->History().Entries(HistoryDir::Backward); }
  const Names& Fwd() const { return frame->dirs->History().Entries(HistoryDir::Forward); }
};

TEST_F(DirListTest, RowsOfTheCurrentDirectory) {
  auto& dirs = *frame->dirs;
  EXPECT_EQ(SubDirRows(), (Names{u".secret", u"A", u"apple", u"B", u"C", u"Zed"}));
  const int cur = dirs.CurrentItem();
  ASSERT_GT(cur, 0);
  EXPECT_EQ(dirs.GetSelection(), cur);
  // Row 0 is the drive row, shown as "C:/" but holding the internal path "C:\"; the ancestors
  // follow, and the current folder sits at CurrentItem, just above its sub-directories.
  EXPECT_EQ(dirs.RowAt(0).name, u"C:/");
  EXPECT_EQ(dirs.RowAt(0).flags, dirrow::DriveRow | dirrow::PathRow);
  EXPECT_EQ(dirs.GetPathAt(0), u"C:\\");
  EXPECT_EQ(dirs.GetPathAt(cur), Cur());
  EXPECT_EQ(dirs.GetPathAt(cur - 1), *ParentOfDirectory(Cur()));
  // .secret sorts first among the sub-directories, so it is the row right after the current one,
  // and A comes next.
  const std::size_t hidden = cur + 1;
  EXPECT_EQ(dirs.RowAt(hidden).flags, dirrow::Hidden | dirrow::HiddenSubDir | dirrow::AttrMark);
  EXPECT_EQ(dirs.RowAt(hidden + 1).flags, dirrow::SubDir);
  EXPECT_EQ(dirs.GetPathAt(hidden + 1), In("A"));

  // Turning on the hidden exclusion and refilling drops .secret from the rows.
  dirs.Exclusions().hidden = true;
  dirs.FillList();
  EXPECT_EQ(SubDirRows(), (Names{u"A", u"apple", u"B", u"C", u"Zed"}));
}

TEST_F(DirListTest, SameDirectoryChangesNothing) {
  const int changes = frame->CountOf(vrn::NotifyDirListChanged);
  const Names before = Back();
  // The same folder given plainly, with a trailing backslash or in brackets is still the current
  // one: each call returns false, pushes no history and sends no change notice.
  EXPECT_FALSE(frame->dirs->SetDirectoryW(Cur(), true));
  EXPECT_FALSE(frame->dirs->SetDirectoryW(Cur() + u"\\", true));
  EXPECT_FALSE(frame->dirs->SetDirectoryW(u"[" + Cur() + u"]", true));
  EXPECT_EQ(Back(), before);
  EXPECT_EQ(frame->CountOf(vrn::NotifyDirListChanged), changes);
}

TEST_F(DirListTest, PathTextsLeadToTheirDirectory) {
  struct Case {
    std::u16string typed;
    std::u16string lands;
  };
  const Case cases[] = {
      {In("B") + u"\\*.txt", In("B")},
      {In("B") + u"\\file.txt", In("B")},
      {u"[" + In("C") + u"]", In("C")},
      {In("B") + u"\\inner\\..", In("B")},
  };
  for (const auto& c : cases) {
    // Each case starts from the root so that its target differs from the current folder; otherwise
    // SetDirectoryW would return false as for the same folder.
    Go(tmp.path());
    EXPECT_TRUE(frame->dirs->SetDirectoryW(c.typed, true)) << ToUtf8(c.typed);
    EXPECT_EQ(Cur(), c.lands) << ToUtf8(c.typed);
    EXPECT_EQ(frame->files->GetCurrentDirW(), c.lands) << ToUtf8(c.typed);
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(DirListTest, ChangeNotifiesAndCandidatesFollow) {
  // Notices from SetUp are cleared so that a count of 1 means this single change sent exactly one
  // of each notice.
  frame->notices.clear();
  ASSERT_TRUE(Go(tmp.path() / "B"));
  EXPECT_EQ(frame->CountOf(vrn::NotifyDirListChanged), 1);
  EXPECT_EQ(frame->CountOf(vrn::NotifyDirChanged), 1);
  EXPECT_EQ(frame->files->GetNameAt(0), u"file.txt");
  EXPECT_EQ(frame->edit->GetValue(), wxString::FromUTF8((tmp.path() / "B").string()));  // the host path
  EXPECT_EQ(frame->dirs->GetPreviousDirW(), Internal(tmp.path()));
}

TEST_F(DirListTest, MissingDirectoryShowsAMessageAndStays) {
  const auto before = Cur();
  // A missing folder gives false, exactly one message naming the path in its SetDirW caption, and
  // the current folder stays.
  EXPECT_FALSE(frame->dirs->SetDirectoryW(In("nothere"), true));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, u"Directory Change (VrnDirList::SetDirW)");
  EXPECT_EQ(shown[0].style, msg::kOk | msg::kIconExclamation);
  EXPECT_NE(shown[0].text.find(u"/nothere] !"), std::u16string::npos);
  EXPECT_EQ(Cur(), before);
}

TEST_F(DirListTest, EditFieldTable) {
  struct Case {
    std::u16string typed;
    std::u16string lands;      // empty: stays, with a message
    std::u16string message;
  };
  const std::u16string host = host::Utf8ToUtf16((tmp.path() / "C").string());
  const std::u16string root = host::Utf8ToUtf16(tmp.path().string());
  const std::u16string home = host::Utf8ToUtf16(std::getenv("HOME"));
  const Case cases[] = {
      {host, In("C"), {}},
      {host + u"/", In("C"), {}},                      // a trailing slash
      {u"file://" + host, In("C"), {}},                // pasted from a file manager
      {u"A", In("A"), {}},                             // relative to the current folder
      {u"~", host::FullPath(host::PathToInternal(ToUtf8(home))), {}},
      {u"/", u"C:\\", {}},
      // Typed in the internal form, as an older history holds it.
      {In("A"), In("A"), {}},
      {u"C:", u"C:\\", {}},
      {u"c:\\", u"C:\\", {}},
      // Refused, naming the host path.
      {In("nothere"), {}, u"[" + root + u"/nothere]\n\ndoes not exist !"},
      {host + u"/nothere", {}, u"[" + host + u"/nothere]\n\ndoes not exist !"},
      {u"nonsense", {}, u"[" + root + u"/nonsense]\n\ndoes not exist !"},
  };
  for (const auto& c : cases) {
    Go(tmp.path());
    shown.clear();
    const auto before = Cur();
    TypeAndEnter(c.typed);
    // An empty lands marks a refused case: the folder stays and a single Set Directory message
    // holds the expected text.
    if (c.lands.empty()) {
      EXPECT_EQ(Cur(), before) << ToUtf8(c.typed);
      ASSERT_EQ(shown.size(), 1u) << ToUtf8(c.typed);
      EXPECT_EQ(shown[0].caption, u"Set Directory");
      EXPECT_NE(shown[0].text.find(c.message), std::u16string::npos) << ToUtf8(shown[0].text);
      EXPECT_EQ(frame->edit->GetValue(), ToWx(host::ShownPath(before)));  // the field gets the directory back
    } else {
      EXPECT_EQ(Cur(), c.lands) << ToUtf8(c.typed);
      EXPECT_TRUE(shown.empty()) << ToUtf8(c.typed);
    }
  }
}

// A dropped file leads to the folder that holds it, a dropped folder to itself, and a path that
// does not exist is refused, leaving the current folder as it was.
TEST_F(DirListTest, DroppedFileGoesToItsDirectory) {
  struct Case {
    fs::path dropped;
    std::u16string lands;
    bool accepted;
  };
  const Case cases[] = {
      {tmp.path() / "B" / "file.txt", In("B"), true},
      {tmp.path() / "C", In("C"), true},
      {tmp.path() / "gone" / "x.txt", {}, false},
  };
  for (const auto& c : cases) {
    Go(tmp.path());
    const auto before = Cur();
    wxArrayString names;
    names.Add(wxString::FromUTF8(c.dropped.string()));
    EXPECT_EQ(frame->drop->OnDropFiles(0, 0, names), c.accepted) << c.dropped;
    EXPECT_EQ(Cur(), c.accepted ? c.lands : before) << c.dropped;
  }
}

TEST_F(DirListTest, BackAndForwardThroughTheList) {
  // History is cleared so the lists hold only the folders this test visits.
  frame->dirs->History().Clear();
  for (auto d : {"A", "B", "C"}) ASSERT_TRUE(Go(tmp.path() / d));
  EXPECT_EQ(Back(), (Names{In("B"), In("A"), Internal(tmp.path())}));
  EXPECT_TRUE(Fwd().empty());

  // Stepping back makes B current, moves it off the backward list and puts C, the folder left
  // behind, on the forward list; the file list follows.
  ASSERT_TRUE(frame->dirs->StepHistory(HistoryDir::Backward));
  EXPECT_EQ(Cur(), In("B"));
  EXPECT_EQ(frame->files->GetCurrentDirW(), In("B"));
  EXPECT_EQ(Back(), (Names{In("A"), Internal(tmp.path())}));
  EXPECT_EQ(Fwd(), (Names{In("C")}));

  ASSERT_TRUE(frame->dirs->StepHistory(HistoryDir::Forward));
  EXPECT_EQ(Cur(), In("C"));
  EXPECT_EQ(Back(), (Names{In("B"), In("A"), Internal(tmp.path())}));
  EXPECT_TRUE(Fwd().empty());
  // With the forward list empty, a forward step returns false.
  EXPECT_FALSE(frame->dirs->StepHistory(HistoryDir::Forward));
}

TEST_F(DirListTest, DeletedDirectoryInHistory) {
  frame->dirs->History().Clear();
  ASSERT_TRUE(Go(tmp.path() / "A"));
  ASSERT_TRUE(Go(tmp.path() / "C"));
  fs::remove(tmp.path() / "A");
  // The failed step back to the deleted A leaves A in the backward list, which is why the purge
  // below removes exactly 1 entry and leaves only the root.
  EXPECT_FALSE(frame->dirs->StepHistory(HistoryDir::Backward));  // its own message first
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, u"Directory Change (VrnDirList::SetDirW)");
  bool noResult = false;
  EXPECT_EQ(frame->dirs->PurgeHistory(HistoryDir::Backward, noResult), 1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, u"Removed 1 items from backward directory history list.");
  EXPECT_EQ(Back(), (Names{Internal(tmp.path())}));
}

TEST_F(DirListTest, HistoryMenuChoice) {
  frame->dirs->History().Clear();
  for (auto d : {"A", "B", "C"}) ASSERT_TRUE(Go(tmp.path() / d));
  // Menu ids count up from the base id by position: the backward list is B, A, root, so position 1
  // gets 11124 and shows A's host path; an empty forward list gives no menu.
  auto menu = frame->dirs->BuildHistoryMenu(HistoryDir::Backward, 11123);
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->GetMenuItemCount(), 3u);
  EXPECT_EQ(menu->FindItemByPosition(1)->GetId(), 11124);
  EXPECT_EQ(menu->GetLabelText(11124), wxString::FromUTF8((tmp.path() / "A").string()));
  EXPECT_FALSE(frame->dirs->BuildHistoryMenu(HistoryDir::Forward, 11223));

  // Jumping straight to A leaves only C, the folder left, on the forward list; B is not added
  // there.
  EXPECT_EQ(frame->dirs->ChooseHistoryEntry(HistoryDir::Backward, 1), DirHistory::MenuResult::Moved);
  EXPECT_EQ(Cur(), In("A"));
  EXPECT_EQ(Fwd(), (Names{In("C")}));
}

TEST_F(DirListTest, ParentDirectory) {
  ASSERT_TRUE(Go(tmp.path() / "B" / "inner"));
  frame->dirs->SetSelection(frame->dirs->CurrentItem());
  // An empty result means the move up succeeded, and the folder left (B/inner) becomes the newest
  // backward entry.
  EXPECT_TRUE(frame->dirs->GoParent().empty());
  EXPECT_EQ(Cur(), In("B"));
  EXPECT_EQ(Back().front(), In("B/inner"));

  // From row 0 there is no parent: GoParent returns the text it shows in an information box, and
  // the current folder stays B.
  frame->dirs->SetSelection(0);
  EXPECT_EQ(frame->dirs->GoParent(), u"Reached the root [/].");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, u"Parent Directory");
  EXPECT_EQ(shown[0].style, msg::kOk | msg::kIconInformation);
  EXPECT_EQ(Cur(), In("B"));
}

TEST_F(DirListTest, ArrowKeys) {
  auto& dirs = *frame->dirs;
  // Key-down events go straight to the list's handler, so the arrow keys work without keyboard
  // focus.
  auto press = [&](int key) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = key;
    e.SetEventObject(&dirs);
    dirs.GetEventHandler()->ProcessEvent(e);
  };
  // Right on a sub-directory goes into it.
  const int a = dirs.CurrentItem() + 2;  // ".secret", then "A"
  ASSERT_EQ(dirs.RowAt(a).name, u"A");
  dirs.SetSelection(a);
  press(WXK_RIGHT);
  EXPECT_EQ(Cur(), In("A"));
  // Left on the current directory's row goes up and selects the row we came from.
  dirs.SetSelection(dirs.CurrentItem());
  // Left on the current row goes up to the root and selects A, the row it came from.
  press(WXK_LEFT);
  EXPECT_EQ(Cur(), Internal(tmp.path()));
  ASSERT_GE(dirs.GetSelection(), 0);
  EXPECT_EQ(dirs.RowAt(dirs.GetSelection()).name, u"A");
  // Left on a sub-directory selects the current directory's row.
  press(WXK_LEFT);
  EXPECT_EQ(dirs.GetSelection(), dirs.CurrentItem());
  // Right on a path row selects the next row.
  dirs.SetSelection(0);
  // Right on a path row only moves the selection one row down; the folder does not change.
  press(WXK_RIGHT);
  EXPECT_EQ(dirs.GetSelection(), 1);
  EXPECT_EQ(Cur(), Internal(tmp.path()));
}

TEST_F(DirListTest, PathLabelShortensFromTheLeft) {
  ASSERT_TRUE(Go(tmp.path() / "B" / "inner"));
  frame->label->SetSize(wxSize(2000, -1));
  // LinkPathLabel is called again after each resize so the label text is worked out for the new
  // width: 2000 pixels fits the whole host path, while 120 keeps the last component and replaces
  // the front with "...".
  frame->dirs->LinkPathLabel(frame->label);
  EXPECT_EQ(frame->label->GetLabel(), wxString::FromUTF8((tmp.path() / "B" / "inner").string()));
  frame->label->SetSize(wxSize(120, -1));
  frame->dirs->LinkPathLabel(frame->label);
  const wxString shortened = frame->label->GetLabel();
  EXPECT_TRUE(shortened.EndsWith("inner")) << shortened;
  EXPECT_TRUE(shortened.StartsWith("/.../") || shortened.StartsWith(".../") || shortened == "inner") << shortened;
}

}  // namespace
}  // namespace browsetest
