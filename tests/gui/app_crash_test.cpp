// SPDX-License-Identifier: GPL-3.0-or-later
// A batch run in the real program, cut off by SIGKILL in the middle of a
// renumbering chain; the next start asks whether to return the renamed
// entries, and a yes given with a real key press brings every name and every
// file's bytes back, nothing replaced. A session end (SIGTERM) in the middle
// of a long batch stops it, journalled as a whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/uiaction.h>

#include "foundation/FrameOptions.h"
#include "foundation/SettingsStore.h"
#include "foundation/TextState.h"
#include "host/FileIo.h"
#include "host/Paths.h"
#include "support/ProgramSandbox.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;

bool WaitUntil(const std::function<bool()>& done, int ms) { return testenv::WaitWithEvents(done, ms); }

using Place = testenv::ScreenPlace;
std::optional<Place> ShownWindow(const std::string& title) { return testenv::ShownWindow(title); }
std::optional<Place> WaitForWindow(const std::string& title, int ms = 60000) {
  return testenv::WaitForShownWindow(title, ms);
}

// 'T' while the process is stopped, 0 once it is gone.
char ProcessState(pid_t pid) {
  const std::string stat = testenv::ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

class ProgramCrashTest : public testing::Test {
protected:
  void SetUp() override {
    // The toolkit lets children be reaped unseen; this test waits for its own.
    previousChildHandler_ = signal(SIGCHLD, SIG_DFL);
    fs::create_directories(Work());
  }
  void TearDown() override {
    for (pid_t pid : running_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    signal(SIGCHLD, previousChildHandler_);
  }

  fs::path Work() const { return root_.path() / "work"; }
  fs::path Journal() const { return root_.path() / "home/.local/state/tavirune"; }

  // The program opens in the work folder with the Sequential page set to
  // number the names "p" from 1, four digits, and its window at a known place.
  void WriteSettings() {
    SettingsStore store;
    store.SetFilePath(host::PathToInternal((root_.path() / "settings/Tavirune.ini").string()));
    store.Load();
    OptionBits bits;
    bits.Set(optbit::kAlwaysUseCustomDigits, true);
    bits.Set(optbit::kViewStatusBar, true);
    OptionInts ints;
    ints[optint::kModePage] = 1;
    ints[optint::kScopePosition] = 0;
    ints[optint::kRangePosition] = 0;
    ints[optint::kStartNumber] = 1;
    ints[optint::kIncrement] = 1;
    ints[optint::kHowPosition] = 0;
    ints[optint::kMinimumDigits] = 4;
    const auto bitBytes = bits.ToBytes();
    const auto intBytes = ints.ToBytes();
    ASSERT_TRUE(store.PutBlob(2, u"bits", bitBytes.data(), bitBytes.size()));
    ASSERT_TRUE(store.PutBlob(2, u"ints", intBytes.data(), intBytes.size()));
    ASSERT_TRUE(store.SetInt(2, u"1run", 0));
    const std::int32_t rect[4] = {0, 0, 900, 640};
    std::uint8_t rectBytes[16];
    for (int i = 0; i < 4; ++i)
      for (int b = 0; b < 4; ++b) rectBytes[4 * i + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(rect[i]) >> (8 * b));
    ASSERT_TRUE(store.PutBlob(1, u"rt", rectBytes, sizeof rectBytes));
    ASSERT_TRUE(store.Save());

    TextState state;
    state.directory = host::PathToInternal(Work().string());
    state.toText = u"p";
    ASSERT_EQ(host::WriteFileBytes(host::PathToInternal((root_.path() / "settings/Tavirune.str").string()),
                                   EncodeTextState(state)),
              host::Error::None);
  }

  pid_t Start(const std::vector<std::string>& extraEnv) {
    const pid_t pid = root_.Spawn(TAVIRUNE_EXE_PATH, {Work().string()}, extraEnv);
    EXPECT_NE(pid, 0);
    running_.push_back(pid);
    return pid;
  }
  void KillAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    EXPECT_EQ(waitpid(pid, nullptr, 0), pid);
    std::erase(running_, pid);
  }

  // Keys go to whichever window is shown under the pointer.
  void PointAt(const Place& window) { keys_.PointAt(window); }
  void Press(int key, int modifiers = wxMOD_NONE) { keys_.Press(key, modifiers); }

  Snapshot Take() const {
    Snapshot s;
    for (const auto& e : fs::directory_iterator(Work()))
      s[e.path().filename().string()] = testenv::ReadFileBytes(e.path());
    return s;
  }

  testenv::ProgramSandbox root_;
  std::vector<pid_t> running_;
  sighandler_t previousChildHandler_ = SIG_DFL;
  testenv::ScreenKeys keys_;
};

std::string Numbered(int n) {
  std::string digits = std::to_string(n);
  return "p" + std::string(4 - digits.size(), '0') + digits;
}

TEST_F(ProgramCrashTest, KilledBatchIsReturnedAfterTheRestartsQuestion) {
  // p0002 ... p5001 become p0001 ... p5000: every new name but the first is
  // the old name of the entry after it, so the batch is one long chain.
  constexpr int kFiles = 5000;
  for (int i = 2; i < kFiles + 2; ++i) root_.MakeFile("work/" + Numbered(i), "bytes of " + Numbered(i));
  const Snapshot before = Take();
  WriteSettings();

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  const int stopAfter = std::uniform_int_distribution<int>(1, kFiles - 1)(random);
  SCOPED_TRACE("stopped after " + std::to_string(stopAfter) + " renames (seed " + std::to_string(seed) + ")");

  // First run: Preview Result (F9), then Rename Now (Alt+N). The program
  // stops itself after stopAfter renames and is killed there.
  pid_t pid = Start({"TAVIRUNE_STOP_AFTER=" + std::to_string(stopAfter)});
  const auto frame = WaitForWindow("Tavirune.* - File/Directory Rename Utility");
  ASSERT_TRUE(frame) << "the main window did not show";
  PointAt(*frame);
  Press(WXK_F9);
  const auto preview = WaitForWindow("Preview Rename Results");
  ASSERT_TRUE(preview) << "F9 did not open the preview";
  PointAt(*preview);
  Press('N', wxMOD_ALT);
  ASSERT_TRUE(WaitUntil([&] { return ProcessState(pid) == 'T'; }, 120000)) << "the batch did not reach its stop";
  KillAndReap(pid);

  // Cut off in the middle of the chain: exactly the first stopAfter entries
  // carry their new names, nothing was replaced.
  std::vector<std::string> expected;
  for (int i = 1; i < kFiles + 2; ++i)
    if (i != stopAfter + 1) expected.push_back(Numbered(i));
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Take()) names.push_back(name);
  ASSERT_EQ(names, expected);
  ASSERT_TRUE(fs::exists(Journal() / "pending-batch"));

  // Second run: the question about the cut-off batch, answered yes (its
  // default button) with Return; then the outcome, closed with Return.
  pid = Start({});
  const auto question = WaitForWindow("Tavirune - Interrupted Rename");
  ASSERT_TRUE(question) << "the restart asked nothing";
  PointAt(*question);
  Press(WXK_RETURN);
  const auto outcome = WaitForWindow("Tavirune - Undo Multiple");
  ASSERT_TRUE(outcome) << "no outcome was shown";
  EXPECT_EQ(Take(), before);
  PointAt(*outcome);
  Press(WXK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return !ShownWindow("Tavirune - Undo Multiple"); }, 20000));
  EXPECT_FALSE(fs::exists(Journal() / "pending-batch"));

  // Ended as a session end does; the next start asks nothing.
  kill(pid, SIGTERM);
  EXPECT_TRUE(WaitUntil([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 20000));
  std::erase(running_, pid);
  pid = Start({});
  const auto again = WaitForWindow("Tavirune.* - File/Directory Rename Utility");
  ASSERT_TRUE(again);
  WaitUntil([] { return false; }, 1000);
  EXPECT_FALSE(ShownWindow("Tavirune - Interrupted Rename"));
  KillAndReap(pid);
  EXPECT_EQ(Take(), before);
}

// A batch of the command line cut off while the program runs: the
// program's next batch does not start over it. It asks as at start-up;
// answered yes, the cut-off batch is returned and the new one not begun.
TEST_F(ProgramCrashTest, ABatchCutOffMeanwhileIsAskedAboutBeforeTheNextOne) {
  constexpr int kFiles = 300;
  for (int i = 2; i < kFiles + 2; ++i) root_.MakeFile("work/" + Numbered(i), "bytes of " + Numbered(i));
  const Snapshot before = Take();
  WriteSettings();
  pid_t pid = Start({});
  const auto frame = WaitForWindow("Tavirune.* - File/Directory Rename Utility");
  ASSERT_TRUE(frame) << "the main window did not show";
  // The window may show before the program has looked for a cut-off batch
  // (a slow start, as in a sanitizer build); a batch cut off before that
  // look is asked about at start-up, which is another case. A preview opened
  // and closed by keys means the start-up is over.
  PointAt(*frame);
  Press(WXK_F9);
  const auto firstPreview = WaitForWindow("Preview Rename Results");
  ASSERT_TRUE(firstPreview) << "F9 did not open the preview";
  PointAt(*firstPreview);
  Press(WXK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return !ShownWindow("Preview Rename Results"); }, 20000));
  ASSERT_EQ(Take(), before);

  // The command line renames p... to q... in the same folder and is cut off.
  {
    // The command line is built beside the program.
    const std::string cliPath = (fs::path(TAVIRUNE_EXE_PATH).parent_path() / "tavirune-cli").string();
    const pid_t cli = root_.Spawn(cliPath, {"rename", "--from", "p", "--to", "q", Work().string()},
                                  {"TAVIRUNE_CLI_STOP_AFTER=40"}, {.out = "/dev/null", .err = {}});
    ASSERT_NE(cli, 0);
    int status = 0;
    ASSERT_EQ(waitpid(cli, &status, 0), cli);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 137);
  }
  ASSERT_TRUE(fs::exists(Journal() / "pending-batch"));
  const Snapshot cut = Take();
  ASSERT_NE(cut, before);

  // Refresh (F5), Preview Result (F9), Rename Now (Alt+N): the question.
  PointAt(*frame);
  Press(WXK_F5);
  Press(WXK_F9);
  const auto preview = WaitForWindow("Preview Rename Results");
  ASSERT_TRUE(preview) << "F9 did not open the preview";
  PointAt(*preview);
  Press('N', wxMOD_ALT);
  const auto question = WaitForWindow("Tavirune - Interrupted Rename");
  ASSERT_TRUE(question) << "the batch started without asking";
  EXPECT_EQ(Take(), cut);  // nothing renamed before the answer
  PointAt(*question);
  Press(WXK_RETURN);
  const auto outcome = WaitForWindow("Tavirune - Undo Multiple");
  ASSERT_TRUE(outcome) << "no outcome was shown";
  EXPECT_EQ(Take(), before);
  PointAt(*outcome);
  Press(WXK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return !ShownWindow("Tavirune - Undo Multiple"); }, 20000));
  EXPECT_FALSE(fs::exists(Journal() / "pending-batch"));
  KillAndReap(pid);
  EXPECT_EQ(Take(), before);
}

// A session that ends while Rename Now works through a long batch: the
// batch stops after the entry at hand instead of running to its end, the
// program ends soon, and the journal holds the batch as a whole (not cut
// off): the next start asks nothing, and the command line's undo returns
// every name.
TEST_F(ProgramCrashTest, SessionEndStopsALongBatchJournalledAsAWhole) {
  constexpr int kFiles = 3000;
  for (int i = 2; i < kFiles + 2; ++i) root_.MakeFile("work/" + Numbered(i), "bytes of " + Numbered(i));
  const Snapshot before = Take();
  WriteSettings();
  // Every entry of every step takes a millisecond: the batch takes seconds.
  pid_t pid = Start({"TAVIRUNE_SLOW_STEPS=1000"});
  const auto frame = WaitForWindow("Tavirune.* - File/Directory Rename Utility");
  ASSERT_TRUE(frame) << "the main window did not show";
  PointAt(*frame);
  Press(WXK_F9);
  const auto preview = WaitForWindow("Preview Rename Results");
  ASSERT_TRUE(preview) << "F9 did not open the preview";
  PointAt(*preview);
  Press('N', wxMOD_ALT);
  ASSERT_TRUE(WaitForWindow("Tavirune - Rename Now\\.\\.\\.")) << "Rename Now showed no progress";
  // Once the renaming has begun (the plan is written first).
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Work() / Numbered(1)); }, 60000)) << "nothing was renamed";
  kill(pid, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 20000))
      << "the program went on after the session ended";
  std::erase(running_, pid);

  // The first entries of the chain carry their new names, nothing was replaced.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Take()) names.push_back(name);
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kFiles));
  int renamed = 0;
  while (renamed < kFiles && names[static_cast<std::size_t>(renamed)] == Numbered(renamed + 1)) ++renamed;
  EXPECT_GT(renamed, 0);
  EXPECT_LT(renamed, kFiles) << "the batch ran to its end";
  EXPECT_FALSE(fs::exists(Journal() / "pending-batch"));
  ASSERT_TRUE(fs::exists(Journal() / "last-batch"));

  // The next start has nothing cut off to ask about.
  pid = Start({});
  ASSERT_TRUE(WaitForWindow("Tavirune.* - File/Directory Rename Utility"));
  WaitUntil([] { return false; }, 1000);
  EXPECT_FALSE(ShownWindow("Tavirune - Interrupted Rename"));
  KillAndReap(pid);

  // The command line undoes the batch whole.
  const std::string cliPath = (fs::path(TAVIRUNE_EXE_PATH).parent_path() / "tavirune-cli").string();
  const pid_t cli = root_.Spawn(cliPath, {"undo"}, {}, {.out = "/dev/null", .err = "/dev/null"});
  ASSERT_NE(cli, 0);
  int status = 0;
  ASSERT_EQ(waitpid(cli, &status, 0), cli);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Take(), before);
}

}  // namespace
