// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands on real directories: Copy Name and the clipboard, Run
// Associated and Open With Notepad launching a registered test application
// with odd names, Delist, Refresh, Explore Here and Properties over a stub
// file manager on the session bus, the double-click action and the
// access-denied report.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gio/gio.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/testing.h>

#include "controls/WxText.h"
#include "host/Names.h"
#include "filecmd_fixture.h"
#include "support/FileManagerStub.h"
#include "support/RawNames.h"
#include "support/RecorderApp.h"
#include "support/UiDriver.h"

namespace fs = std::filesystem;
using filecmdtest::FileCommandTest;
using filecmdtest::ExpectBox;
using filecmdtest::Internal;

namespace {

// The recorder is the default for plain text and for folders. It is
// registered before any test asks GIO about applications.
testenv::RecorderApp* gRecorder = nullptr;

class RecorderEnvironment : public testing::Environment {
public:
  void SetUp() override { gRecorder = new testenv::RecorderApp({"text/plain", "inode/directory"}); }
  void TearDown() override {
    delete gRecorder;
    gRecorder = nullptr;
  }
};
const testing::Environment* const kRecorderEnvironment = testing::AddGlobalTestEnvironment(new RecorderEnvironment);

testenv::RecorderApp& Recorder() { return *gRecorder; }

std::string Uri(const fs::path& p) {
  GFile* file = g_file_new_for_path(p.c_str());
  gchar* uri = g_file_get_uri(file);
  std::string out = uri;
  g_free(uri);
  g_object_unref(file);
  return out;
}

wxString ClipboardText() {
  wxString text;
  if (!wxTheClipboard->Open()) return "<cannot open>";
  wxTextDataObject data;
  if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) text = data.GetText();
  wxTheClipboard->Close();
  return text;
}

}  // namespace

TEST_F(FileCommandTest, CopyNamePutsOnlyTheNameOnTheClipboardAndTimesTheStatus) {
  tmp.MakeFile("holiday notes.txt", "x");
  harness->GoTo(tmp.path());
  harness->SelectNone();
  harness->Commands().CopyName();
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text, u"Please select an item whose name is to be copied.");
  EXPECT_EQ(answers.shown[0].caption, u"Copy Name");
  EXPECT_EQ(answers.shown[0].style, msg::kOk | msg::kIconInformation);

  harness->Select(u"holiday notes.txt");
  harness->Commands().CopyName();
  EXPECT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(ClipboardText(), "holiday notes.txt");
  const wxString status = harness->Status(1);
  wxRegEx pattern(R"(^Copied the candidate's name to Clipboard - \[20[0-9]{2}/[0-9]{2}/[0-9]{2}, [0-9]{2}:[0-9]{2}:[0-9]{2}\]$)");
  EXPECT_TRUE(pattern.Matches(status)) << status;
  // A second copy in the same second shows the same text.
  harness->Commands().CopyName();
  EXPECT_EQ(ClipboardText(), "holiday notes.txt");
}

// Every odd name reaches the application as one argument, byte for byte, and
// nothing in it is run.
TEST_F(FileCommandTest, RunAssociatedAndNotepadHandTheExactPathToTheApplication) {
  const std::vector<std::string> names = {
      "with space.txt", "quote\"s and 'apostrophes'.txt", "$(touch x).txt", "-dash.txt", "new\nline.txt",
      std::string("bad\xff\xfe byte.txt"), "semi;colon & amp | bar `tick`.txt",
  };
  for (const auto& n : names) std::ofstream(tmp.path() / n) << "text";
  harness->GoTo(tmp.path());
  for (int command : {3008, 3009}) {
    SCOPED_TRACE(command);
    for (const auto& n : names) {
      SCOPED_TRACE(n);
      Recorder().Clear();
      answers.shown.clear();
      answers.queue = {{msg::kYes}};
      const std::u16string internal = host::NameToInternal(n);
      harness->Select(internal);
      harness->Commands().Run(command);
      if (command == 3008) {
        ASSERT_EQ(answers.shown.size(), 1u);
        EXPECT_EQ(answers.shown[0].text,
                  u"This will open the selected file with its currently associated application\n"
                  u"[Tavirune Test Recorder] :\n\nProceed?");
        EXPECT_EQ(answers.shown[0].caption, u"Run Associated");
        EXPECT_TRUE(answers.shown[0].withCheckBox);
      } else {
        EXPECT_TRUE(answers.shown.empty());
      }
      const auto calls = Recorder().WaitForCalls(1);
      ASSERT_EQ(calls.size(), 1u);
      ASSERT_EQ(calls[0].size(), 1u);
      EXPECT_EQ(calls[0][0], (tmp.path() / n).string());
    }
  }
  // No name was run by anyone: nothing new appeared anywhere near.
  EXPECT_FALSE(fs::exists(tmp.path() / "x"));
  EXPECT_FALSE(fs::exists(testenv::TestHome() / "x"));
  EXPECT_FALSE(fs::exists(Recorder().RecordFolder() / "x"));
  EXPECT_EQ(testenv::RawNames(tmp.path()).size(), names.size());
}

TEST_F(FileCommandTest, RunAssociatedAsksTheRightQuestionAndRemembersTheAnswer) {
  tmp.MakeFile("setup.exe", "MZ");
  tmp.MakeFile("README", "r");
  tmp.MakeFile("notes.txt", "n");
  harness->GoTo(tmp.path());
  Recorder().Clear();

  struct Case {
    std::u16string name;
    std::u16string question;
  };
  const Case cases[] = {
      {u"setup.exe", u"Run the selected executable file?"},
      {u"README", u"No association identified for open command for it!\n\nProceed anyway?"},
  };
  for (const auto& c : cases) {
    answers.shown.clear();
    answers.queue = {{msg::kNo}};
    harness->Select(c.name);
    harness->Commands().RunAssociated();
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].text, c.question);
    EXPECT_EQ(answers.shown[0].style, msg::kYesNo | msg::kIconQuestion);
  }
  EXPECT_TRUE(Recorder().WaitForCalls(1, std::chrono::milliseconds(300)).empty());

  // Yes with the box ticked: from then on no question, and a not-associated
  // entry is silently left alone.
  Recorder().Clear();
  answers.shown.clear();
  answers.queue = {{msg::kYes, true}};
  harness->Select(u"notes.txt");
  harness->Commands().RunAssociated();
  EXPECT_TRUE(harness->Bits().Test(filecmd::kNoRunConfirm));
  EXPECT_EQ(Recorder().WaitForCalls(1).size(), 1u);
  answers.shown.clear();
  harness->Commands().RunAssociated();
  EXPECT_EQ(Recorder().WaitForCalls(2).size(), 2u);
  harness->Select(u"README");
  harness->Commands().RunAssociated();
  EXPECT_TRUE(answers.shown.empty());

  // Nothing selected: the message, then row 0 is selected.
  harness->SelectNone();
  harness->Commands().RunAssociated();
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].caption, u"Run Associated");
  EXPECT_EQ(harness->Selected(), 0);
}

TEST_F(FileCommandTest, NotepadAsksAboutFilesAbove512KbOnly) {
  std::ofstream(tmp.path() / "exact.txt") << std::string(524288, 'a');
  std::ofstream(tmp.path() / "over.txt") << std::string(524289, 'a');
  harness->GoTo(tmp.path());
  const std::u16string question = u"Size of the file is over 512 KB.\r\n\r\nOpern it with the text editor anyway?";

  Recorder().Clear();
  harness->Select(u"exact.txt");
  harness->Commands().OpenWithNotepad();
  EXPECT_TRUE(answers.shown.empty());
  EXPECT_EQ(Recorder().WaitForCalls(1).size(), 1u);

  // No: nothing opens. Yes: it opens. Neither is remembered without the tick.
  Recorder().Clear();
  harness->Select(u"over.txt");
  answers.queue = {{msg::kNo}};
  harness->Commands().OpenWithNotepad();
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text, question);
  EXPECT_EQ(answers.shown[0].caption, u"Open with Text Editor");
  answers.queue = {{msg::kYes}};
  harness->Commands().OpenWithNotepad();
  EXPECT_EQ(answers.shown.size(), 2u);
  const auto calls = Recorder().WaitForCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::vector<std::string>{(tmp.path() / "over.txt").string()});

  // A remembered No puts a status text instead of asking.
  answers.queue = {{msg::kNo, true}};
  harness->Commands().OpenWithNotepad();
  EXPECT_EQ(answers.shown.size(), 3u);
  harness->Commands().OpenWithNotepad();
  EXPECT_EQ(answers.shown.size(), 3u);
  EXPECT_EQ(harness->Status(1), "The user has chosen not to open a file of that size with the text editor.");
  EXPECT_EQ(Recorder().WaitForCalls(2, std::chrono::milliseconds(300)).size(), 1u);
}

TEST_F(FileCommandTest, DelistTakesTheRowOffTheListOnly) {
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) tmp.MakeFile(n, n);
  harness->GoTo(tmp.path());
  harness->Select(u"b.txt");
  harness->Commands().Delist();
  EXPECT_EQ(harness->Rows(), (std::vector<std::u16string>{u"a.txt", u"c.txt"}));
  EXPECT_EQ(harness->SelectedName(), u"c.txt");
  EXPECT_TRUE(fs::exists(tmp.path() / "b.txt"));
  // The last row: the new last row is selected.
  harness->Commands().Delist();
  EXPECT_EQ(harness->Rows(), (std::vector<std::u16string>{u"a.txt"}));
  EXPECT_EQ(harness->SelectedName(), u"a.txt");
  EXPECT_TRUE(answers.shown.empty());
  // A single row stays.
  harness->Commands().Delist();
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text, u"Needs at least one rename candidate !");
  EXPECT_EQ(answers.shown[0].caption, u"Delist Rename Candidate");
  EXPECT_EQ(harness->Rows().size(), 1u);
  // Nothing selected: the message, then row 0 is selected.
  harness->SelectNone();
  harness->Commands().Delist();
  ASSERT_EQ(answers.shown.size(), 2u);
  EXPECT_EQ(answers.shown[1].text, u"Please choose one to be delisted from the target candidate list.");
  EXPECT_EQ(harness->Selected(), 0);
}

TEST_F(FileCommandTest, RefreshListsWhatIsOnDiskAndKeepsTheSelectedName) {
  tmp.MakeFile("b.txt");
  tmp.MakeFile("d.txt");
  harness->GoTo(tmp.path());
  harness->Select(u"d.txt");
  tmp.MakeFile("a.txt");
  tmp.MakeDir("sub");
  harness->Commands().Refresh();
  EXPECT_EQ(harness->Rows(), (std::vector<std::u16string>{u"a.txt", u"b.txt", u"d.txt"}));
  EXPECT_EQ(harness->SelectedName(), u"d.txt");
  bool subListed = false;
  for (std::size_t i = 0; i < harness->Dirs()->RowCount(); ++i)
    subListed = subListed || harness->Dirs()->GetPathAt(i) == Internal(tmp.path() / "sub");
  EXPECT_TRUE(subListed);
}

TEST_F(FileCommandTest, ExploreAndPropertiesAskTheFileManagerOverTheBus) {
  tmp.MakeFile("photo one.jpg", "j");
  tmp.MakeDir("inner");
  harness->GoTo(tmp.path());
  {
    testenv::FileManagerStub stub;
    ASSERT_TRUE(stub.Owned());
    // The candidate list has the focus: the entry is shown selected.
    harness->Select(u"photo one.jpg");
    harness->Files()->SetFocus();
    harness->Commands().ExploreHere();
    // Deleted meanwhile: its folder instead.
    fs::remove(tmp.path() / "photo one.jpg");
    harness->Commands().ExploreHere();
    // The directory list has the focus: its selected row.
    harness->Dirs()->SetFocus();
    harness->Commands().ExploreHere();
    harness->Commands().ShowProperties();
    EXPECT_EQ(harness->Status(1), "Loaded directoy properties page.");
    tmp.MakeFile("photo one.jpg", "j");
    harness->Commands().Refresh();
    harness->Select(u"photo one.jpg");
    harness->Files()->SetFocus();
    harness->Commands().ShowProperties();
    EXPECT_EQ(harness->Status(1), "Loaded file properties page.");

    const auto calls = stub.Calls();
    ASSERT_EQ(calls.size(), 5u);
    const std::string file = Uri(tmp.path() / "photo one.jpg"), dir = Uri(tmp.path());
    EXPECT_EQ(calls[0].method, "ShowItems");
    EXPECT_EQ(calls[0].uris, std::vector<std::string>{file});
    EXPECT_EQ(calls[1].method, "ShowFolders");
    EXPECT_EQ(calls[1].uris, std::vector<std::string>{dir});
    EXPECT_EQ(calls[2].method, "ShowFolders");
    EXPECT_EQ(calls[2].uris, std::vector<std::string>{dir});
    EXPECT_EQ(calls[3].method, "ShowItemProperties");
    EXPECT_EQ(calls[3].uris, std::vector<std::string>{dir});
    EXPECT_EQ(calls[4].method, "ShowItemProperties");
    EXPECT_EQ(calls[4].uris, std::vector<std::string>{file});
    EXPECT_TRUE(answers.shown.empty());
  }
  // Without a file manager on the bus the folder is opened instead.
  Recorder().Clear();
  harness->Select(u"photo one.jpg");
  harness->Files()->SetFocus();
  harness->Commands().ExploreHere();
  const auto calls = Recorder().WaitForCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::vector<std::string>{tmp.path().string()});
  EXPECT_TRUE(answers.shown.empty());
}

// The stand-in above must be the only file manager on the bus: the tests'
// bus starts none of the services installed on the machine (a real file
// manager would take org.freedesktop.FileManager1 first).
TEST(PrivateSessionBusTest, OffersNoServiceInstalledOnTheMachine) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  ASSERT_NE(bus, nullptr) << (error ? error->message : "");
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "ListActivatableNames", nullptr,
                                                G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  ASSERT_NE(reply, nullptr) << (error ? error->message : "");
  std::vector<std::string> names;
  GVariantIter* iter = nullptr;
  const gchar* name = nullptr;
  g_variant_get(reply, "(as)", &iter);
  while (g_variant_iter_next(iter, "&s", &name)) names.emplace_back(name);
  g_variant_iter_free(iter);
  g_variant_unref(reply);
  g_object_unref(bus);
  EXPECT_EQ(names, std::vector<std::string>{"org.freedesktop.DBus"});
}

TEST_F(FileCommandTest, DoubleClickRunsTheChosenCommandOrSaysNoneIsChosen) {
  tmp.MakeFile("a.txt");
  harness->GoTo(tmp.path());
  harness->Ints()[optint::kDoubleClickCommand] = 3005;
  harness->Commands().Run(filecmd::kDoubleClickAction);
  EXPECT_EQ(harness->ran, std::vector<int>{3005});
  // A command that is not one of the double-click choices.
  harness->Ints()[optint::kDoubleClickCommand] = 3007;
  wxString seen;
  wxTEST_DIALOG(harness->Commands().Run(filecmd::kDoubleClickAction), ExpectBox(&seen, wxID_OK));
  EXPECT_EQ(seen, "Double Click on Candidates List|No double-click command has beeen specified yet for Candidates List!");
  EXPECT_EQ(harness->ran.size(), 1u);
}

TEST_F(FileCommandTest, AccessDeniedReportTellsOnceThenUsesTheStatusBar) {
  const fs::path file = tmp.MakeFile("locked.txt", "x");
  const wxString command = "Peek Text";
  // Another error: only its code, in field 2.
  EXPECT_FALSE(harness->Commands().ReportAccessDenied(command, 0, Internal(tmp.path() / "missing.txt")));
  EXPECT_EQ(harness->Status(2), "Last Error Code : 2");
  EXPECT_FALSE(harness->Commands().ReportAccessDenied(command, 0, Internal(file)));
  EXPECT_TRUE(answers.shown.empty());
  // Denied: the message with the box; ticked, later denials go to field 1.
  answers.queue = {{msg::kOk, true}};
  EXPECT_TRUE(harness->Commands().ReportAccessDenied(command, 5, Internal(file)));
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].caption, u"Peek Text");
  EXPECT_TRUE(answers.shown[0].withCheckBox);
  EXPECT_EQ(answers.shown[0].style, msg::kOk | msg::kIconExclamation);
  EXPECT_TRUE(harness->Commands().ReportAccessDenied(command, 5, Internal(file)));
  EXPECT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(harness->Status(1), "Access denied opening --->");
  // Found out by opening the file (root reads anything).
  if (geteuid() != 0) {
    chmod(file.c_str(), 0);
    harness->SetStatus(1, "");
    EXPECT_TRUE(harness->Commands().ReportAccessDenied(command, 0, Internal(file)));
    EXPECT_EQ(harness->Status(1), "Access denied opening --->");
  }
}

TEST_F(FileCommandTest, NothingChosenMessages) {
  harness->GoTo(tmp.path());
  Recorder().Clear();
  harness->Commands().OpenWithNotepad();
  harness->Files()->SetFocus();
  harness->Commands().ShowProperties();
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text, u"Sorry,\n\nbut nothing to do with nothing!");
  EXPECT_EQ(answers.shown[0].caption, u"Open with Text Editor");
  // Properties of the folder itself when no entry is chosen: without a file
  // manager on the bus the folder it is in opens, and the status says so,
  // not that a properties page was loaded.
  EXPECT_EQ(harness->Status(1), "No file manager showed the file properties: opened the folder holding it.");
  auto calls = Recorder().WaitForCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::vector<std::string>{tmp.path().parent_path().string()});
  // The same from the directory list.
  Recorder().Clear();
  ASSERT_TRUE(testenv::FocusOn(harness->Dirs()));
  harness->Commands().ShowProperties();
  EXPECT_EQ(harness->Status(1), "No file manager showed the directory properties: opened the folder holding it.");
  calls = Recorder().WaitForCalls(1);
  ASSERT_EQ(calls.size(), 1u);
}
