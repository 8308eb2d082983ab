// SPDX-License-Identifier: GPL-3.0-or-later
// `tavirune PATH` and the hand-over to a running instance, with the real
// program under Xvfb; and opening a path in a main window of this process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/WxText.h"
#include "foundation/TextState.h"
#include "host/Paths.h"
#include "support/ControlsExpect.h"
#include "support/ProgramSandbox.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

bool WaitUntil(const std::function<bool()>& done, int ms) {
  for (int i = 0; i < ms / 20 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return done();
}

class ProgramStartTest : public testing::Test {
protected:
  void SetUp() override {
    // The toolkit lets children be reaped unseen; these tests want their exit status.
    previousChildHandler_ = signal(SIGCHLD, SIG_DFL);
    for (const char* sub : {"x/inner", "y z"}) fs::create_directories(root_.path() / sub);
    root_.MakeFile("x/a.txt", "a");
    root_.MakeFile("y z/b.txt", "b");
  }
  void TearDown() override {
    for (pid_t pid : running_) {
      if (const pid_t program = ProgramOf(pid, 0)) kill(program, SIGKILL);
      kill(pid, SIGKILL);
    }
    signal(SIGCHLD, previousChildHandler_);
  }

  // Starts the program through sh, which records its exit status in a file
  // (the toolkit in this process may reap children before waitpid sees them).
  // The path arguments reach the program as arguments, never as shell text.
  pid_t Start(const std::vector<std::string>& args, const std::string& statusName = "status") {
    std::vector<std::string> shellArgs = {"-c", "\"$0\" \"$@\"; echo $? > \"$TAVIRUNE_TEST_STATUS\"", TAVIRUNE_EXE_PATH};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    const pid_t pid =
        root_.Spawn("/bin/sh", shellArgs, {"TAVIRUNE_TEST_STATUS=" + (root_.path() / statusName).string()});
    EXPECT_NE(pid, 0);
    running_.push_back(pid);
    return pid;
  }
  // The running instance is ready for a hand-over once its channel exists.
  bool Ready() {
    return WaitUntil([this] { return fs::exists(root_.path() / "runtime/tavirune.handover"); }, 20000);
  }
  // The program's exit status, or -1 when it is still running after ms.
  int WaitExit(const std::string& statusName, int ms) {
    const fs::path file = root_.path() / statusName;
    if (!WaitUntil([&] { return !testenv::ReadFileBytes(file).empty(); }, ms)) return -1;
    const int status = std::stoi(testenv::ReadFileBytes(file));
    fs::remove(file);
    return status;
  }
  // The program itself: sh's only child.
  pid_t ProgramOf(pid_t shell, int ms = 5000) {
    pid_t child = 0;
    WaitUntil([&] {
      const std::string children =
          testenv::ReadFileBytes("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children");
      child = children.empty() ? 0 : std::stoi(children);
      return child != 0;
    }, ms);
    return child;
  }
  // Ends the program as a session end does; the folder it stood in is then
  // in its state file.
  std::u16string StopAndReadFolder(pid_t shell, const std::string& statusName = "status") {
    kill(ProgramOf(shell), SIGTERM);
    EXPECT_EQ(WaitExit(statusName, 20000), 0);
    return DecodeTextState(testenv::ReadFileBytes(root_.path() / "settings/Tavirune.str")).directory;
  }
  std::u16string Internal(const fs::path& p) { return host::PathToInternal(p.string()); }

  testenv::ProgramSandbox root_;
  std::vector<pid_t> running_;
  sighandler_t previousChildHandler_ = SIG_DFL;
};

TEST_F(ProgramStartTest, StartsInTheFolderGivenOrInTheFolderOfTheFileGiven) {
  pid_t pid = Start({(root_.path() / "y z").string()});
  ASSERT_TRUE(Ready());
  EXPECT_EQ(StopAndReadFolder(pid), Internal(root_.path() / "y z"));

  pid = Start({(root_.path() / "x/a.txt").string()});
  ASSERT_TRUE(Ready());
  EXPECT_EQ(StopAndReadFolder(pid), Internal(root_.path() / "x"));

  // A folder whose name is no UTF-8: the toolkit cannot read the argument as
  // text, the program takes its bytes.
  const fs::path odd = root_.path() / "bad\xff name";
  fs::create_directory(odd);
  pid = Start({odd.string()});
  ASSERT_TRUE(Ready());
  EXPECT_EQ(StopAndReadFolder(pid), Internal(odd));
}

TEST_F(ProgramStartTest, ASecondStartWithAPathHandsItToTheRunningWindowAndEndsQuietly) {
  const pid_t first = Start({(root_.path() / "x").string()});
  ASSERT_TRUE(Ready());
  // As a file manager passes it: a file:// URI, escaped.
  Start({"file://" + (root_.path() / "y%20z").string()}, "second");
  EXPECT_EQ(WaitExit("second", 15000), 0);
  // The first instance keeps running and now stands in the handed folder.
  EXPECT_EQ(WaitExit("status", 500), -1);
  EXPECT_EQ(StopAndReadFolder(first), Internal(root_.path() / "y z"));
}

// ---- In this process ----

class OpenPathTest : public testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"b.txt", "a.txt", "c d.txt"}) work_.MakeFile(std::string("dir/") + name, "x");
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Show(true);
  }
  void TearDown() override {
    frame_->Close(true);
    wxTheApp->ProcessPendingEvents();
  }
  VrnFileListView* List() { return frame_->FileList(); }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  MainFrame* frame_ = nullptr;
};

TEST_F(OpenPathTest, AFileIsSelectedInItsFolderAndAMissingPathIsAWarning) {
  ASSERT_TRUE(frame_->OpenPath(host::PathToInternal((work_.path() / "dir/c d.txt").string()), false));
  VrnFileListView* list = List();
  ASSERT_EQ(list->GetSelectedItemCount(), 1);
  const long selected = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  EXPECT_EQ(list->GetNameAt(selected), u"c d.txt");
  EXPECT_EQ(list->GetCurrentDirW(), host::PathToInternal((work_.path() / "dir").string()));

  const fs::path missing = work_.path() / "gone/file.txt";
  const wxString shown = wxString::FromUTF8(missing.string());  // the host path
  wxString text, title;
  bool opened = true;
  wxTEST_DIALOG(opened = frame_->OpenPath(host::PathToInternal(missing.string()), false),
                wxExpectModal<DlgVrnMsg>(wxID_OK, [&](DlgVrnMsg& d) {
                  text = d.Text();
                  title = d.GetTitle();
                }));
  EXPECT_FALSE(opened);
  EXPECT_EQ(title, "Tavirune - Open");
  EXPECT_EQ(text, "The folder or file to open was not found:\n\n[" + shown + "]");
  // It stays where it was.
  EXPECT_EQ(list->GetCurrentDirW(), host::PathToInternal((work_.path() / "dir").string()));
}

}  // namespace
