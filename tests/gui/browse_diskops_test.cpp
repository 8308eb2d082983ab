// SPDX-License-Identifier: GPL-3.0-or-later
// The disk operations on real directories: Copy and Move To Directory with
// a taken name answered Skip or Cancel, the same-directory warning and
// "Move There On Copy/Move To"; Delete From Disk into the temporary home's
// trash, and on a volume without a trash; New Directory; the progress window.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <fstream>

#include <wx/dirdlg.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include "browse/ui/TransferProgress.h"
#include "controls/WxText.h"
#include "filecmd_fixture.h"
#include "support/ControlsExpect.h"
#include "support/RawNames.h"
#include "support/UiDriver.h"

namespace fs = std::filesystem;
using filecmdtest::FileCommandTest;
using filecmdtest::ExpectBox;
using filecmdtest::Internal;

namespace {

// The folder chooser, answered with a folder (or cancelled); its prompt is kept.
class ExpectFolder : public wxExpectModalBase<wxDirDialog, ExpectFolder> {
public:
  ExpectFolder(const fs::path& folder, wxString* prompt = nullptr, wxString* start = nullptr)
      : folder_(folder), prompt_(prompt), start_(start) {}

protected:
  int OnInvoked(wxDirDialog* dialog) const override {
    if (prompt_) *prompt_ = dialog->GetMessage();
    if (start_) *start_ = dialog->GetPath();
    if (folder_.empty()) return wxID_CANCEL;
    dialog->SetPath(wxString(folder_.c_str(), *wxConvFileName));
    return wxID_OK;
  }

private:
  fs::path folder_;
  wxString* prompt_;
  wxString* start_;
};

// The question about a taken name: Skip (wxID_OK) or Cancel; its text is kept.
class ExpectConflict : public wxExpectModalBase<wxMessageDialog, ExpectConflict> {
public:
  ExpectConflict(int id, std::vector<wxString>* seen) : id_(id), seen_(seen) {}

protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    seen_->push_back(dialog->GetTitle() + "|" + dialog->GetMessage());
    return id_;
  }

private:
  int id_;
  std::vector<wxString>* seen_;
};

// Every regular file below root, relative path -> contents.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    out[rel] = e.is_directory() ? std::string("<dir>") : testenv::ReadFileBytes(e.path());
  }
  return out;
}

class DiskOpsTest : public FileCommandTest {
protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    src = tmp.MakeDir("source");
    dst = tmp.MakeDir("target");
    tmp.MakeFile("source/a.txt", "alpha");
    tmp.MakeFile("source/b.bin", std::string("\0\1\2\xff", 4));
    tmp.MakeFile("source/c.txt", "gamma");
    tmp.MakeFile("source/tree/one.txt", "1");
    tmp.MakeFile("source/tree/deep/two.txt", "22");
    tmp.MakeDir("source/tree/empty");
  }
  fs::path src, dst;
};

}  // namespace

TEST_F(DiskOpsTest, CopyAFileAndATreeLeavesTheListAndSaysAllCopied) {
  harness->GoTo(src);
  harness->Select(u"a.txt");
  wxString prompt, start;
  wxTEST_DIALOG(harness->Disk().CopyOrMove(false), ExpectFolder(dst, &prompt, &start));
  EXPECT_EQ(prompt, "Choose a directory where the chosen item is being copied:");
  // First use, nothing stored: the chooser opens at the parent of the listed folder.
  EXPECT_EQ(start, wxString(tmp.path().c_str()));
  EXPECT_EQ(testenv::ReadFileBytes(dst / "a.txt"), "alpha");
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text, u"All 1 item(s) copied.");
  EXPECT_EQ(answers.shown[0].caption, u"&Copy To Directory...");
  EXPECT_EQ(harness->Rows().size(), 3u);
  EXPECT_EQ(harness->SelectedName(), u"a.txt");

  // Directory mode: a whole tree, byte for byte; the chooser now opens at the
  // remembered folder.
  harness->Files()->SetDirectoryMode(true);
  harness->Select(u"tree");
  wxTEST_DIALOG(harness->Disk().CopyOrMove(false), ExpectFolder(dst, nullptr, &start));
  EXPECT_EQ(start, wxString(dst.c_str()));
  EXPECT_EQ(Tree(dst / "tree"), Tree(src / "tree"));
  EXPECT_TRUE(fs::is_directory(dst / "tree/empty"));
  EXPECT_EQ(harness->Disk().RememberedDestination(), Internal(dst));
}

// The folder chooser answered as GTK answers a user's Open: the folder is
// set in the widget as the host's bytes, and the dialog gets the accept
// response, so what wx makes of the name on the way is what the program gets.
class ChooseInWidget : public wxExpectModalBase<wxDirDialog, ChooseInWidget> {
public:
  ChooseInWidget(const fs::path& folder, std::string* openedAt) : folder_(folder), openedAt_(openedAt) {}

protected:
  int OnInvoked(wxDirDialog* dialog) const override {
    auto* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
    const auto current = [chooser] {
      gchar* folder = gtk_file_chooser_get_current_folder(chooser);
      std::string text = folder ? folder : "";
      g_free(folder);
      return text;
    };
    testenv::RunUntil([&] { return !current().empty(); });
    *openedAt_ = current();
    gtk_file_chooser_set_current_folder(chooser, folder_.c_str());
    testenv::RunUntil([&] { return current() == folder_.string(); });
    gtk_dialog_response(GTK_DIALOG(dialog->GetHandle()), GTK_RESPONSE_ACCEPT);
    return wxID_OK;
  }

private:
  fs::path folder_;
  std::string* openedAt_;
};

// A destination folder whose name is not UTF-8 (a Latin-1 byte and a stray
// 0xFF): Copy To and Move To work as anywhere else, and the next chooser
// opens there.
TEST_F(DiskOpsTest, CopyAndMoveIntoAFolderWhoseNameIsNotUtf8) {
  const fs::path odd = tmp.MakeDir("target/caf\xE9 \xFF");
  harness->GoTo(src);
  struct Case {
    bool move;
    std::string name;
    const char16_t* message;
  } cases[] = {{false, "a.txt", u"All 1 item(s) copied."}, {true, "c.txt", u"All 1 item(s) moved."}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move ? "move" : "copy");
    answers.shown.clear();
    harness->Select(std::u16string(c.name.begin(), c.name.end()));
    std::string openedAt;
    wxTEST_DIALOG(harness->Disk().CopyOrMove(c.move), ChooseInWidget(odd, &openedAt));
    if (!first) {
      EXPECT_EQ(openedAt, odd.string());
    }
    first = false;
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].text, c.message);
    EXPECT_TRUE(fs::exists(odd / c.name));
    EXPECT_EQ(fs::exists(src / c.name), !c.move);
    EXPECT_EQ(harness->Disk().RememberedDestination(), Internal(odd));
  }
}

TEST_F(DiskOpsTest, TakenNamesAreNeverReplacedSkipGoesOnCancelStops) {
  tmp.MakeFile("target/a.txt", "mine");
  tmp.MakeFile("target/tree/deep/two.txt", "keep me");
  harness->GoTo(src);
  harness->Select(u"a.txt");
  std::vector<wxString> questions;
  wxTEST_DIALOG(harness->Disk().CopyOrMove(false), ExpectFolder(dst), ExpectConflict(wxID_OK, &questions));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("&Copy To Directory...|The destination already holds an entry of this name:"),
            wxString::npos);
  EXPECT_NE(questions[0].find((dst / "a.txt").string()), wxString::npos);
  EXPECT_EQ(testenv::ReadFileBytes(dst / "a.txt"), "mine");
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text, u"Not all the 1 item(s) are copied.");

  // A tree whose inner name is taken: Cancel stops there; what was there stays.
  harness->Files()->SetDirectoryMode(true);
  harness->Select(u"tree");
  questions.clear();
  wxTEST_DIALOG(harness->Disk().CopyOrMove(true), ExpectFolder(dst), ExpectConflict(wxID_CANCEL, &questions));
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(testenv::ReadFileBytes(dst / "tree/deep/two.txt"), "keep me");
  // The move was not whole: the source keeps everything and its row.
  EXPECT_EQ(testenv::ReadFileBytes(src / "tree/deep/two.txt"), "22");
  EXPECT_EQ(testenv::ReadFileBytes(src / "tree/one.txt"), "1");
  ASSERT_EQ(answers.shown.size(), 2u);
  // What was copied before the Cancel (folders are read in no set order)
  // stays at the destination, and the message counts it.
  const std::size_t copied = Tree(dst / "tree").size() - 2;  // all but deep and deep/two.txt
  std::u16string expected = u"Not all 1 item(s) are moved.";
  if (copied > 0)
    expected += u"\n\n" + FromWx(wxString::Format("%zu", copied)) +
                u" entry(ies) were copied and stay in the destination folder.";
  EXPECT_EQ(answers.shown[1].text, expected);
  EXPECT_EQ(answers.shown[1].caption, u"&Move To Directory...");
  EXPECT_EQ(harness->SelectedName(), u"tree");
}

TEST_F(DiskOpsTest, TheListedFolderIsRefusedAsDestination) {
  harness->GoTo(src);
  harness->Select(u"a.txt");
  wxTEST_DIALOG(harness->Disk().CopyOrMove(false), ExpectFolder(src));
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text,
            u"The destination and source directories are the same.\n\nPlease choose a different directory.");
  EXPECT_EQ(answers.shown[0].style, msg::kOk | msg::kIconExclamation);
  // Reached through a link it is the same folder too; nothing is touched.
  fs::create_directory_symlink(src, tmp.path() / "link");
  wxTEST_DIALOG(harness->Disk().CopyOrMove(true), ExpectFolder(tmp.path() / "link"));
  ASSERT_EQ(answers.shown.size(), 2u);
  EXPECT_EQ(answers.shown[1].text, answers.shown[0].text);
  EXPECT_EQ(testenv::ReadFileBytes(src / "a.txt"), "alpha");
  // Cancelling the chooser does nothing at all.
  wxTEST_DIALOG(harness->Disk().CopyOrMove(false), ExpectFolder(fs::path()));
  EXPECT_EQ(answers.shown.size(), 2u);
  // Nothing chosen.
  harness->SelectNone();
  harness->Disk().CopyOrMove(false);
  ASSERT_EQ(answers.shown.size(), 3u);
  EXPECT_EQ(answers.shown[2].text, u"Sorry,\n\nbut nothing to do with nothing chosen!");
}

TEST_F(DiskOpsTest, MoveRemovesTheRowOrGoesThereWithMoveThere) {
  harness->GoTo(src);
  // Off: the moved row leaves the list, the next row is selected.
  harness->Select(u"a.txt");
  wxTEST_DIALOG(harness->Disk().CopyOrMove(true), ExpectFolder(dst));
  EXPECT_FALSE(fs::exists(src / "a.txt"));
  EXPECT_EQ(testenv::ReadFileBytes(dst / "a.txt"), "alpha");
  EXPECT_EQ(harness->Rows(), (std::vector<std::u16string>{u"b.bin", u"c.txt"}));
  EXPECT_EQ(harness->SelectedName(), u"b.bin");
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text, u"All 1 item(s) moved.");

  // On: the lists go to the destination with the moved (or copied) entry selected.
  harness->Bits().Set(filecmd::kMoveThere, true);
  harness->Select(u"c.txt");
  wxTEST_DIALOG(harness->Disk().CopyOrMove(true), ExpectFolder(dst));
  EXPECT_EQ(harness->Files()->GetCurrentDirW(), Internal(dst));
  EXPECT_EQ(harness->SelectedName(), u"c.txt");
  harness->GoTo(src);
  harness->Select(u"b.bin");
  wxTEST_DIALOG(harness->Disk().CopyOrMove(false), ExpectFolder(dst));
  EXPECT_EQ(harness->Files()->GetCurrentDirW(), Internal(dst));
  EXPECT_EQ(harness->SelectedName(), u"b.bin");
  EXPECT_EQ(testenv::ReadFileBytes(dst / "b.bin"), testenv::ReadFileBytes(src / "b.bin"));

  // A whole tree moves; its row leaves the list and the directory list.
  harness->Bits().Set(filecmd::kMoveThere, false);
  harness->GoTo(src);
  harness->Files()->SetDirectoryMode(true);
  const auto before = Tree(src / "tree");
  harness->Select(u"tree");
  wxTEST_DIALOG(harness->Disk().CopyOrMove(true), ExpectFolder(dst));
  EXPECT_FALSE(fs::exists(src / "tree"));
  EXPECT_EQ(Tree(dst / "tree"), before);
  EXPECT_LT(harness->Files()->FindByName(u"tree"), 0);
  for (std::size_t i = 0; i < harness->Dirs()->RowCount(); ++i)
    EXPECT_NE(harness->Dirs()->GetPathAt(i), Internal(src / "tree"));
}

TEST_F(DiskOpsTest, DeleteGoesIntoTheTrashAndSelectsTheFollowingRow) {
  harness->GoTo(src);
  harness->Select(u"a.txt");
  // No: nothing happens.
  answers.queue = {{msg::kNo}};
  harness->Disk().DeleteFromDisk();
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text,
            u"The chosen item is being deleted physically from disk.\nThis is quite different from just delisting "
            u"it.\n\nProceed?");
  EXPECT_EQ(answers.shown[0].caption, u"Physical File/Directory Deletion");
  EXPECT_TRUE(fs::exists(src / "a.txt"));

  answers.queue = {{msg::kYes}};
  harness->Disk().DeleteFromDisk();
  EXPECT_FALSE(fs::exists(src / "a.txt"));
  const fs::path trash = testenv::TestHome() / ".local/share/Trash";
  EXPECT_EQ(testenv::ReadFileBytes(trash / "files/a.txt"), "alpha");
  EXPECT_NE(testenv::ReadFileBytes(trash / "info/a.txt.trashinfo").find("Path=" + (src / "a.txt").string()),
            std::string::npos);
  EXPECT_EQ(harness->Rows(), (std::vector<std::u16string>{u"b.bin", u"c.txt"}));
  EXPECT_EQ(harness->SelectedName(), u"b.bin");
  EXPECT_EQ(harness->Status(1), "Deleted 1 file item(s) from disk!");

  // The last row: the new last row is selected.
  harness->Select(u"c.txt");
  answers.queue = {{msg::kYes}};
  harness->Disk().DeleteFromDisk();
  EXPECT_EQ(harness->Rows(), (std::vector<std::u16string>{u"b.bin"}));
  EXPECT_EQ(harness->SelectedName(), u"b.bin");

  // Nothing chosen.
  harness->SelectNone();
  answers.shown.clear();
  harness->Disk().DeleteFromDisk();
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text, u"Sorry,\n\nbut nothing to do with nothing!");
}

TEST_F(DiskOpsTest, WithoutATrashThePermanentDeleteIsAskedAndNoKeepsEverything) {
  const fs::path shm = "/dev/shm";
  if (!fs::is_directory(shm) || access(shm.c_str(), W_OK) != 0) GTEST_SKIP() << "no RAM disk to test on";
  const fs::path folder = shm / ("tavirune-delete-" + std::to_string(getpid()));
  fs::create_directories(folder / "gone/inner");
  std::ofstream(folder / "keep.txt") << "keep";
  std::ofstream(folder / "gone/inner/x") << "x";
  harness->GoTo(folder);
  harness->Select(u"keep.txt");
  wxString seen;
  answers.queue = {{msg::kYes}};
  wxTEST_DIALOG(harness->Disk().DeleteFromDisk(), ExpectBox(&seen, wxID_NO));
  EXPECT_EQ(seen,
            "Physical File/Directory Deletion|The volume of the chosen item has no trash: deleting there cannot be "
            "undone.\n\nDelete 1 file item(s) permanently?");
  EXPECT_EQ(testenv::ReadFileBytes(folder / "keep.txt"), "keep");
  EXPECT_EQ(harness->Status(1), "Operation for 1 file item(s) aborted.");
  EXPECT_EQ(harness->SelectedName(), u"keep.txt");

  // Yes deletes a whole tree for good.
  harness->Files()->SetDirectoryMode(true);
  harness->Select(u"gone");
  answers.queue = {{msg::kYes}};
  wxTEST_DIALOG(harness->Disk().DeleteFromDisk(), ExpectBox(&seen, wxID_YES));
  EXPECT_FALSE(fs::exists(folder / "gone"));
  EXPECT_EQ(harness->Status(1), "Deleted 1 directoy item(s) from disk!");
  fs::remove_all(folder);
}

// Without a trash, a tree the user may only partly remove: what can go
// goes, and the message counts both and names the first entry that stayed.
TEST_F(DiskOpsTest, APartlyDeletedTreeIsToldAsSuch) {
  const fs::path shm = "/dev/shm";
  if (!fs::is_directory(shm) || access(shm.c_str(), W_OK) != 0) GTEST_SKIP() << "no RAM disk to test on";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const fs::path folder = shm / ("tavirune-partly-" + std::to_string(getpid()));
  fs::create_directories(folder / "gone/locked");
  std::ofstream(folder / "gone/a") << "a";
  std::ofstream(folder / "gone/b") << "b";
  std::ofstream(folder / "gone/locked/kept") << "kept";
  // gone and its files are the other user's; gone/locked stays root's.
  for (const fs::path& p : {folder / "gone", folder / "gone/a", folder / "gone/b"})
    ASSERT_EQ(lchown(p.c_str(), 65534, 65534), 0);
  harness->GoTo(folder);
  harness->Files()->SetDirectoryMode(true);
  harness->Select(u"gone");
  wxString seen;
  answers.queue = {{msg::kYes}};
  answers.shown.clear();
  setfsuid(65534);
  wxTEST_DIALOG(harness->Disk().DeleteFromDisk(), ExpectBox(&seen, wxID_YES));
  setfsuid(0);
  EXPECT_FALSE(fs::exists(folder / "gone/a"));
  EXPECT_FALSE(fs::exists(folder / "gone/b"));
  EXPECT_EQ(testenv::ReadFileBytes(folder / "gone/locked/kept"), "kept");
  ASSERT_EQ(answers.shown.size(), 2u);
  EXPECT_EQ(answers.shown[1].text, u"2 entry(ies) were deleted, 3 could not be and stay on the disk; the first that "
                                   u"stayed is [" + FromWx(wxString::FromUTF8((folder / "gone/locked/kept").string())) +
                                   u"].\n\nAccess was denied.");
  fs::remove_all(folder);
}

TEST_F(DiskOpsTest, NewDirectoryAsksAgainForBadNamesAndTakesAnExistingOne) {
  harness->GoTo(src);
  wxTEST_DIALOG(harness->Disk().NewDirectory(), wxExpectModal<DlgInputQuery>(wxID_OK, "what?"),
                wxExpectModal<DlgInputQuery>(wxID_OK, ""), wxExpectModal<DlgInputQuery>(wxID_OK, "Fresh Folder"));
  ASSERT_EQ(answers.shown.size(), 2u);
  EXPECT_EQ(answers.shown[0].text,
            u"The following chararacters are not allowed for a file path or a directory name:\n\n\\/:*?\"<>|");
  EXPECT_EQ(answers.shown[0].caption, u"Create New Directory");
  EXPECT_EQ(answers.shown[1].text, u"Nothing to do with an empty string.");
  EXPECT_TRUE(fs::is_directory(src / "Fresh Folder"));
  const int row = harness->Dirs()->GetSelection();
  ASSERT_GE(row, 0);
  EXPECT_EQ(harness->Dirs()->GetPathAt(static_cast<std::size_t>(row)), Internal(src / "Fresh Folder"));

  // An existing name counts as success: no message, and it is selected.
  wxTEST_DIALOG(harness->Disk().NewDirectory(), wxExpectModal<DlgInputQuery>(wxID_OK, "tree"));
  EXPECT_EQ(answers.shown.size(), 2u);
  EXPECT_EQ(harness->Dirs()->GetPathAt(static_cast<std::size_t>(harness->Dirs()->GetSelection())),
            Internal(src / "tree"));
  // Directory mode lists the new directory as a candidate at once.
  harness->Files()->SetDirectoryMode(true);
  wxTEST_DIALOG(harness->Disk().NewDirectory(), wxExpectModal<DlgInputQuery>(wxID_OK, "zeta"));
  EXPECT_GE(harness->Files()->FindByName(u"zeta"), 0);
  // Cancel does nothing.
  wxTEST_DIALOG(harness->Disk().NewDirectory(), wxExpectModal<DlgInputQuery>(wxID_CANCEL, "never"));
  EXPECT_FALSE(fs::exists(src / "never"));
}

// Names that cannot make a new folder there: "." and ".." are refused as
// invalid names and asked again, nothing made and the listed folder kept;
// a name a file holds is refused with that reason.
TEST_F(DiskOpsTest, NewDirectoryRefusesDotNamesAndANameAFileHolds) {
  const std::u16string invalid =
      u"The following chararacters are not allowed for a file path or a directory name:\n\n\\/:*?\"<>|";
  struct Case {
    const char* typed;
    std::u16string message;
    bool askedAgain;
  } cases[] = {
      {".", invalid, true},
      {"..", invalid, true},
      {"a.txt", u"Error creating the directory!\n\nA file of that name is already there.", false},
  };
  harness->GoTo(src);
  const auto before = Tree(tmp.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    answers.shown.clear();
    if (c.askedAgain) {
      wxTEST_DIALOG(harness->Disk().NewDirectory(), wxExpectModal<DlgInputQuery>(wxID_OK, c.typed),
                    wxExpectModal<DlgInputQuery>(wxID_CANCEL, c.typed));
    } else {
      wxTEST_DIALOG(harness->Disk().NewDirectory(), wxExpectModal<DlgInputQuery>(wxID_OK, c.typed));
    }
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].text, c.message);
    EXPECT_EQ(answers.shown[0].caption, u"Create New Directory");
    EXPECT_EQ(Tree(tmp.path()), before);
    EXPECT_EQ(harness->Dirs()->GetCurrentDirW(), Internal(src));
  }
}

// No file manager on the bus and no application for folders: Explore Here
// fails opening a folder (the listed one, or the one holding the chosen
// entry), and the reason speaks of folders, not of file types.
TEST_F(DiskOpsTest, ExploreHereWithNothingToOpenFoldersSaysSoForAFolder) {
  if (GAppInfo* app = g_app_info_get_default_for_type("inode/directory", FALSE)) {
    g_object_unref(app);
    GTEST_SKIP() << "this machine has an application for folders";
  }
  harness->GoTo(src);
  harness->Select(u"a.txt");
  for (const bool fromCandidates : {false, true}) {
    SCOPED_TRACE(fromCandidates ? "candidate list" : "directory list");
    answers.shown.clear();
    wxWindow* focus = fromCandidates ? static_cast<wxWindow*>(harness->Files()) : harness->Dirs();
    ASSERT_TRUE(testenv::FocusOn(focus));
    harness->Commands().ExploreHere();
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].text,
              u"Cannot explore from there right now.\n\nReason: No file manager or other application is set to open "
              u"folders.");
    EXPECT_EQ(answers.shown[0].caption, u"Explore Here");
  }
}

// A click on Cancel reaches the copy at its next piece of work.
TEST_F(DiskOpsTest, ProgressWindowShowsTheEntryAndCancelStopsTheWork) {
  TransferProgress progress(harness->Frame(), host::TransferKind::Copy, "&Copy To Directory...");
  progress.ShowNow();
  const std::u16string entry = Internal(src / "a.txt");
  std::this_thread::sleep_for(TransferProgress::kRefreshInterval);
  ASSERT_TRUE(progress.Progress(entry, 1536, 4096));
  EXPECT_EQ(progress.EntryText()->GetLabel(), wxString::FromUTF8((src / "a.txt").string()));  // the host path
  EXPECT_NE(progress.BytesText()->GetLabel().find(" of "), wxString::npos);
  EXPECT_EQ(progress.Gauge()->GetValue(), 375);

  wxUIActionSimulator sim;
  const wxRect r = progress.CancelButton()->GetScreenRect();
  sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
  sim.MouseClick();
  bool going = true;
  for (int i = 0; i < 200 && going; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    going = progress.Progress(entry, 2048, 4096);
  }
  EXPECT_FALSE(going);
  EXPECT_TRUE(progress.CancelRequested());
}
