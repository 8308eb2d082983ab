// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <random>
#include <fstream>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/Names.h"
#include "host/Paths.h"
#include "host/Transfer.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

std::u16string Internal(const fs::path& p) { return host::PathToInternal(p.string()); }
std::u16string FromUtf8Name(const std::string& name) { return host::NameToInternal(name); }

// Records what the operation asked and answers as told.
class Recorder : public host::TransferObserver {
public:
  host::ConflictChoice answer = host::ConflictChoice::Skip;
  int cancelAfterReports = -1;  // cancel at this progress report (-1: never)
  std::vector<std::u16string> conflicts;
  int reports = 0;
  std::uint64_t lastDone = 0, lastTotal = 0;

  bool Progress(std::u16string_view, std::uint64_t done, std::uint64_t total) override {
    EXPECT_LE(done, total);
    lastDone = done;
    lastTotal = total;
    return cancelAfterReports < 0 || ++reports <= cancelAfterReports;
  }
  host::ConflictChoice OnConflict(std::u16string_view target) override {
    conflicts.emplace_back(target);
    return answer;
  }
};

class HostTransfer : public testing::Test {
protected:
  void SetUp() override {
    tmp_.MakeFile("src/a.txt", "alpha");
    tmp_.MakeFile("src/b.txt", "bravo");
    tmp_.MakeFile("src/dir/child", "child");
    tmp_.MakeFile("src/dir/deeper/leaf\xFF", "leaf");
    fs::create_symlink("a.txt", tmp_.path() / "src/link");
    tmp_.MakeDir("dst");
  }
  host::TransferOutcome Run(host::TransferKind kind, std::vector<std::u16string> names, const fs::path& dst) {
    return host::TransferEntries(kind, Internal(tmp_.path() / "src"), names, Internal(dst), recorder_);
  }
  std::string Read(const std::string& rel) { return testenv::ReadFileBytes(tmp_.path() / rel); }

  testenv::TempDir tmp_;
  Recorder recorder_;
};

TEST_F(HostTransfer, CopiesFilesTreesAndLinks) {
  const auto out = Run(host::TransferKind::Copy, {u"a.txt", u"dir", u"link"}, tmp_.path() / "dst");
  EXPECT_EQ(out.completed, 3);
  EXPECT_TRUE(out.AllDone(3));
  EXPECT_EQ(Read("dst/a.txt"), "alpha");
  EXPECT_EQ(Read("dst/dir/child"), "child");
  EXPECT_EQ(Read("dst/dir/deeper/leaf\xFF"), "leaf");
  EXPECT_TRUE(fs::is_symlink(tmp_.path() / "dst/link"));
  EXPECT_EQ(fs::read_symlink(tmp_.path() / "dst/link"), "a.txt");
  EXPECT_EQ(Read("src/dir/child"), "child");  // a copy leaves the sources
  EXPECT_EQ(recorder_.lastDone, recorder_.lastTotal);
  EXPECT_EQ(recorder_.lastTotal, 5u + 5u + 4u);  // the link counts nothing
}

TEST_F(HostTransfer, TakenNamesAreAskedAboutAndNeverReplaced) {
  tmp_.MakeFile("dst/b.txt", "theirs");
  tmp_.MakeFile("dst/dir/child", "their child");
  const auto out = Run(host::TransferKind::Copy, {u"a.txt", u"b.txt", u"dir"}, tmp_.path() / "dst");
  EXPECT_EQ(out.completed, 1);
  EXPECT_EQ(out.skipped, 2);  // b.txt, and dir which is not whole
  EXPECT_FALSE(out.cancelled);
  EXPECT_EQ(recorder_.conflicts.size(), 2u);
  EXPECT_EQ(Read("dst/b.txt"), "theirs");
  EXPECT_EQ(Read("dst/dir/child"), "their child");
  EXPECT_EQ(Read("dst/dir/deeper/leaf\xFF"), "leaf");  // the rest of the tree still comes
  EXPECT_EQ(Read("dst/a.txt"), "alpha");
}

TEST_F(HostTransfer, CancelAtAConflictStopsTheRest) {
  tmp_.MakeFile("dst/a.txt", "theirs");
  recorder_.answer = host::ConflictChoice::Cancel;
  const auto out = Run(host::TransferKind::Move, {u"a.txt", u"b.txt"}, tmp_.path() / "dst");
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.completed, 0);
  EXPECT_EQ(Read("dst/a.txt"), "theirs");
  EXPECT_FALSE(fs::exists(tmp_.path() / "dst/b.txt"));
  EXPECT_EQ(Read("src/a.txt"), "alpha");
  EXPECT_EQ(Read("src/b.txt"), "bravo");
}

TEST_F(HostTransfer, MovesWithinAVolume) {
  const auto out = Run(host::TransferKind::Move, {u"a.txt", u"dir"}, tmp_.path() / "dst");
  EXPECT_EQ(out.completed, 2);
  EXPECT_FALSE(fs::exists(tmp_.path() / "src/a.txt"));
  EXPECT_FALSE(fs::exists(tmp_.path() / "src/dir"));
  EXPECT_EQ(Read("dst/dir/deeper/leaf\xFF"), "leaf");
}

TEST_F(HostTransfer, MovesAcrossVolumesByCopyingThenRemoving) {
  const fs::path shm = "/dev/shm";
  struct stat a {}, b {};
  if (stat(tmp_.path().c_str(), &a) != 0 || stat(shm.c_str(), &b) != 0 || a.st_dev == b.st_dev ||
      access(shm.c_str(), W_OK) != 0)
    GTEST_SKIP() << "no second writable volume";
  const fs::path dst = shm / ("tavirune-transfer-" + std::to_string(getpid()));
  fs::create_directory(dst);
  fs::create_directory(dst / "b.txt");  // taken: b.txt must stay where it is
  const auto out = Run(host::TransferKind::Move, {u"dir", u"b.txt"}, dst);
  EXPECT_EQ(out.completed, 1);
  EXPECT_EQ(out.skipped, 1);
  EXPECT_EQ(testenv::ReadFileBytes(dst / "dir/deeper/leaf\xFF"), "leaf");
  EXPECT_FALSE(fs::exists(tmp_.path() / "src/dir"));
  EXPECT_EQ(Read("src/b.txt"), "bravo");
  fs::remove_all(dst);
}

TEST_F(HostTransfer, CancelDuringACopyLeavesNoHalfFile) {
  tmp_.MakeFile("src/big.bin", std::string(8 << 20, 'x'));
  recorder_.cancelAfterReports = 0;
  const auto out = Run(host::TransferKind::Copy, {u"big.bin", u"a.txt"}, tmp_.path() / "dst");
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.completed, 0);
  // Never a half file: a copy that a file system finishes in one step (a
  // reflink) may stand whole, anything else is taken away again.
  if (fs::exists(tmp_.path() / "dst/big.bin")) {
    EXPECT_EQ(fs::file_size(tmp_.path() / "dst/big.bin"), 8u << 20);
  }
  EXPECT_FALSE(fs::exists(tmp_.path() / "dst/a.txt"));
  EXPECT_EQ(fs::file_size(tmp_.path() / "src/big.bin"), 8u << 20);
}

TEST_F(HostTransfer, RefusesWhatCannotBeDone) {
  // A directory into itself.
  auto out = host::TransferEntries(host::TransferKind::Copy, Internal(tmp_.path() / "src"), {u"dir"},
                                   Internal(tmp_.path() / "src/dir/deeper"), recorder_);
  EXPECT_EQ(out.failed, 1);
  EXPECT_EQ(out.firstError, host::Error::InvalidName);
  EXPECT_FALSE(fs::exists(tmp_.path() / "src/dir/deeper/dir"));
  // A missing name among good ones.
  out = Run(host::TransferKind::Copy, {u"missing", u"a.txt"}, tmp_.path() / "dst");
  EXPECT_EQ(out.failed, 1);
  EXPECT_EQ(out.completed, 1);
  EXPECT_EQ(out.firstError, host::Error::NotFound);
  // A missing destination.
  out = Run(host::TransferKind::Move, {u"b.txt"}, tmp_.path() / "nowhere");
  EXPECT_EQ(out.firstError, host::Error::PathNotFound);
  EXPECT_EQ(out.completed, 0);
  EXPECT_EQ(Read("src/b.txt"), "bravo");
}

}  // namespace

namespace {

TEST_F(HostTransfer, MoveMergesIntoADirectoryOfTheSameName) {
  tmp_.MakeFile("dst/dir/child", "their child");
  tmp_.MakeFile("dst/dir/own", "own");
  auto out = Run(host::TransferKind::Move, {u"dir"}, tmp_.path() / "dst");
  // Not whole: the source stays, nothing of theirs is touched.
  EXPECT_EQ(out.skipped, 1);
  EXPECT_EQ(Read("dst/dir/child"), "their child");
  EXPECT_EQ(Read("dst/dir/own"), "own");
  EXPECT_EQ(Read("dst/dir/deeper/leaf\xFF"), "leaf");
  EXPECT_EQ(Read("src/dir/child"), "child");
  // Without the taken name the merge is whole and the source goes.
  fs::remove(tmp_.path() / "dst/dir/child");
  fs::remove_all(tmp_.path() / "dst/dir/deeper");
  out = Run(host::TransferKind::Move, {u"dir"}, tmp_.path() / "dst");
  EXPECT_EQ(out.completed, 1);
  EXPECT_FALSE(fs::exists(tmp_.path() / "src/dir"));
  EXPECT_EQ(Read("dst/dir/child"), "child");
  EXPECT_EQ(Read("dst/dir/own"), "own");
}

}  // namespace

namespace {

TEST_F(HostTransfer, NothingMovesOntoItself) {
  tmp_.MakeDir("src/empty");
  fs::create_directory_symlink(tmp_.path() / "src", tmp_.path() / "srclink");
  for (const fs::path& dst : {tmp_.path() / "src", tmp_.path() / "srclink"}) {
    const auto out = Run(host::TransferKind::Move, {u"empty", u"a.txt"}, dst);
    EXPECT_EQ(out.failed, 2);
    EXPECT_EQ(out.firstError, host::Error::Exists);
  }
  EXPECT_TRUE(fs::is_directory(tmp_.path() / "src/empty"));
  EXPECT_EQ(Read("src/a.txt"), "alpha");
  // Nor into itself through a link.
  fs::create_directory_symlink(tmp_.path() / "src/dir", tmp_.path() / "dst/dirlink");
  const auto out = Run(host::TransferKind::Copy, {u"dir"}, tmp_.path() / "dst/dirlink/deeper");
  EXPECT_EQ(out.failed, 1);
  EXPECT_FALSE(fs::exists(tmp_.path() / "src/dir/deeper/dir"));
}

}  // namespace

namespace {

TEST_F(HostTransfer, CopiesKeepModeAndModificationTime) {
  const fs::path src = tmp_.path() / "src/a.txt";
  chmod(src.c_str(), 0640);
  const struct timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, src.c_str(), times, 0), 0);
  chmod((tmp_.path() / "src/dir").c_str(), 0750);
  const auto out = Run(host::TransferKind::Copy, {u"a.txt", u"dir"}, tmp_.path() / "dst");
  ASSERT_TRUE(out.AllDone(2));
  struct stat st {};
  ASSERT_EQ(stat((tmp_.path() / "dst/a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
  EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
  ASSERT_EQ(stat((tmp_.path() / "dst/dir").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
}

// Folders keep their modification times too, every level of a tree, on a
// copy and on a move across volumes (which copies); set last, after what
// was made inside them.
TEST_F(HostTransfer, CopiesAndMovesAcrossVolumesKeepFolderTimes) {
  const struct timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
  for (const char* dir : {"src/dir", "src/dir/deeper"})
    ASSERT_EQ(utimensat(AT_FDCWD, (tmp_.path() / dir).c_str(), times, 0), 0);
  std::vector<fs::path> destinations{tmp_.path() / "dst"};
  const fs::path shm = "/dev/shm";
  struct stat a {}, b {};
  const bool otherVolume = stat(tmp_.path().c_str(), &a) == 0 && stat(shm.c_str(), &b) == 0 &&
                           a.st_dev != b.st_dev && access(shm.c_str(), W_OK) == 0;
  const fs::path away = shm / ("tavirune-times-" + std::to_string(getpid()));
  for (const host::TransferKind kind : {host::TransferKind::Copy, host::TransferKind::Move}) {
    if (kind == host::TransferKind::Move && !otherVolume) continue;
    const fs::path dst = kind == host::TransferKind::Copy ? tmp_.path() / "dst" : away;
    SCOPED_TRACE(dst.string());
    fs::create_directories(dst);
    ASSERT_TRUE(Run(kind, {u"dir"}, dst).AllDone(1));
    for (const char* dir : {"dir", "dir/deeper"}) {
      struct stat st {};
      ASSERT_EQ(stat((dst / dir).c_str(), &st), 0) << dir;
      EXPECT_EQ(st.st_mtim.tv_sec, 1234567890) << dir;
      EXPECT_EQ(st.st_mtim.tv_nsec, 123456789) << dir;
    }
  }
  fs::remove_all(away);
}

// A transfer stopped part-way (cancelled, or failed) says how many entries
// it copied that stay at the destination: they are not taken back.
TEST_F(HostTransfer, AStoppedTransferCountsTheCopiesItLeft) {
  // Cancelled at the fourth report: a.txt, then dir (a folder and child) were
  // copied and reported before.
  recorder_.cancelAfterReports = 3;
  auto out = Run(host::TransferKind::Copy, {u"a.txt", u"dir", u"b.txt"}, tmp_.path() / "dst");
  EXPECT_TRUE(out.cancelled);
  std::int64_t onDisk = 0;
  for (auto it = fs::recursive_directory_iterator(tmp_.path() / "dst"); it != fs::recursive_directory_iterator(); ++it)
    ++onDisk;
  EXPECT_GT(onDisk, 0);
  EXPECT_EQ(out.copiedEntries, onDisk);

  // A failure below a folder: what was copied of it stays and is counted.
  if (geteuid() != 0) {
    fs::remove_all(tmp_.path() / "dst");
    tmp_.MakeDir("dst");
    recorder_ = Recorder();
    const fs::path locked = tmp_.MakeFile("src/dir/locked", "x");
    chmod(locked.c_str(), 0);
    out = Run(host::TransferKind::Copy, {u"dir"}, tmp_.path() / "dst");
    chmod(locked.c_str(), 0600);
    EXPECT_EQ(out.failed, 1);
    // dir, dir/child, dir/deeper, dir/deeper/leaf
    EXPECT_EQ(out.copiedEntries, 4);
    EXPECT_TRUE(fs::exists(tmp_.path() / "dst/dir/deeper/leaf\xFF"));
  }
  // A move within a volume renames: nothing is a copy.
  recorder_ = Recorder();
  out = Run(host::TransferKind::Move, {u"a.txt"}, tmp_.MakeDir("elsewhere"));
  ASSERT_TRUE(out.AllDone(1));
  EXPECT_EQ(out.copiedEntries, 0);
}

// Bytes come through whole in chunks: a file larger than one chunk, and an
// empty one.
TEST_F(HostTransfer, CopiesLargeAndEmptyFilesByteForByte) {
  std::string big(3 * (1 << 20) + 12345, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 3);
  tmp_.MakeFile("src/big.bin", big);
  tmp_.MakeFile("src/empty", "");
  const auto out = Run(host::TransferKind::Copy, {u"big.bin", u"empty"}, tmp_.path() / "dst");
  ASSERT_TRUE(out.AllDone(2));
  EXPECT_EQ(Read("dst/big.bin"), big);
  EXPECT_TRUE(fs::exists(tmp_.path() / "dst/empty"));
  EXPECT_EQ(fs::file_size(tmp_.path() / "dst/empty"), 0u);
  EXPECT_EQ(recorder_.lastDone, big.size());
}

// A copy or a move killed (SIGKILL) at a random point never leaves a part
// under a real name: each name in the destination is a whole copy or not
// there; the next transfer finds no name taken by a part, completes, and
// takes away the parts the killed one left.
TEST_F(HostTransfer, KilledTransferLeavesNoPartUnderARealName) {
  std::string big(24 << 20, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + (i >> 12));
  tmp_.MakeFile("src/big.bin", big);
  tmp_.MakeFile("src/small.txt", "small");
  tmp_.MakeFile("src/tree/inner.bin", big.substr(0, 3 << 20));
  const std::vector<std::u16string> names = {u"small.txt", u"big.bin", u"tree"};
  const std::map<std::string, std::string> whole = {
      {"small.txt", "small"}, {"big.bin", big}, {"tree/inner.bin", big.substr(0, 3 << 20)}};

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::printf("seed %u\n", seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  // What the destination holds: real names (with their bytes) and parts.
  auto look = [&](const fs::path& dst, std::map<std::string, std::string>& real, int& parts) {
    real.clear();
    parts = 0;
    for (auto& e : fs::recursive_directory_iterator(dst)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(".tavirune-part-", 0) == 0) {
        ++parts;
        continue;
      }
      if (e.is_regular_file()) real[fs::relative(e.path(), dst).string()] = testenv::ReadFileBytes(e.path());
    }
  };

  // Copies into this volume, then moves to another one (a RAM disk) when
  // there is one: a move across volumes copies each file the same way.
  const fs::path shm = "/dev/shm";
  struct stat here {}, there {};
  const bool otherVolume = stat(tmp_.path().c_str(), &here) == 0 && stat(shm.c_str(), &there) == 0 &&
                           here.st_dev != there.st_dev && access(shm.c_str(), W_OK) == 0;
  const int rounds = otherVolume ? 12 : 8;
  for (int round = 0; round < rounds; ++round) {
    const host::TransferKind kind = round < 8 ? host::TransferKind::Copy : host::TransferKind::Move;
    SCOPED_TRACE((kind == host::TransferKind::Copy ? "copy, round " : "move, round ") + std::to_string(round));
    const fs::path dst = kind == host::TransferKind::Copy
                             ? tmp_.path() / ("dst" + std::to_string(round))
                             : shm / ("tavirune-killed-move-" + std::to_string(getpid()) + "-" + std::to_string(round));
    fs::create_directory(dst);
    // A move takes the sources away: each round starts from all of them.
    for (const auto& [name, bytes] : whole)
      if (!fs::exists(tmp_.path() / "src" / name)) tmp_.MakeFile("src/" + name, bytes);
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(reports[0]);
      struct : host::TransferObserver {
        int fd = -1;
        bool Progress(std::u16string_view, std::uint64_t, std::uint64_t) override {
          const char c = 'p';
          return write(fd, &c, 1) == 1;
        }
        host::ConflictChoice OnConflict(std::u16string_view) override { return host::ConflictChoice::Skip; }
      } reporter;
      reporter.fd = reports[1];
      host::TransferEntries(kind, Internal(tmp_.path() / "src"), names, Internal(dst), reporter);
      _exit(0);
    }
    close(reports[1]);
    // The kill lands after a random number of progress reports (chunks).
    const int after = std::uniform_int_distribution<int>(0, 30)(random);
    char c;
    for (int i = 0; i < after && read(reports[0], &c, 1) == 1; ++i) {
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(reports[0]);

    std::map<std::string, std::string> real;
    int parts = 0;
    look(dst, real, parts);
    for (const auto& [name, bytes] : real) {
      ASSERT_EQ(whole.count(name), 1u) << name;
      EXPECT_TRUE(bytes == whole.at(name)) << name << " is not whole: " << bytes.size() << " bytes";
    }
    EXPECT_LE(parts, 1);
    // Nothing is lost: what a move took from the source is whole at the destination.
    for (const auto& [name, bytes] : whole)
      EXPECT_TRUE(real.count(name) || testenv::ReadFileBytes(tmp_.path() / "src" / name) == bytes) << name;

    // The next transfer (of what a move left at the source): only whole
    // copies are taken names; the parts go.
    std::vector<std::u16string> left;
    for (const auto& n : names)
      if (fs::exists(tmp_.path() / "src" / host::NameToHost(n))) left.push_back(n);
    Recorder again;
    const auto out = host::TransferEntries(kind, Internal(tmp_.path() / "src"), left, Internal(dst), again);
    look(dst, real, parts);
    EXPECT_EQ(real, whole);
    EXPECT_EQ(parts, 0);
    EXPECT_EQ(out.completed + out.skipped, static_cast<int>(left.size()));
    EXPECT_EQ(out.failed, 0);
    if (kind == host::TransferKind::Move) fs::remove_all(dst);
  }
}

// A part another copy is still writing (it holds the part's lock) is not
// taken away by a second transfer into the same folder.
TEST_F(HostTransfer, PartsOfARunningCopyAreLeftAlone) {
  const fs::path dst = tmp_.path() / "dst";
  const fs::path running = dst / ".tavirune-part-1-1-running";
  const fs::path ended = dst / ".tavirune-part-1-2-ended";
  const fs::path theirs = dst / ".tavirune-part-linked";
  std::ofstream(running) << "being written";
  std::ofstream(ended) << "left over";
  tmp_.MakeFile("elsewhere", "someone's");
  fs::create_hard_link(tmp_.path() / "elsewhere", theirs);
  const int fd = open(running.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  // The lock belongs to another open file description, as another process's would.
  const auto out = Run(host::TransferKind::Copy, {u"a.txt"}, dst);
  EXPECT_EQ(out.completed, 1);
  EXPECT_TRUE(fs::exists(running));
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_TRUE(fs::exists(theirs));
  close(fd);
}

// A move to another volume while a writer process appends to a file of the
// moved folder and makes new files in it, until it is killed (SIGKILL) at a
// random point of the move: every byte and every file the writer made is
// afterwards in the destination or still in the source, and the outcome
// counts what stayed.
TEST_F(HostTransfer, MoveAcrossVolumesKeepsWhatWasWrittenMeanwhile) {
  const fs::path shm = "/dev/shm";
  struct stat a {}, b {};
  if (stat(tmp_.path().c_str(), &a) != 0 || stat(shm.c_str(), &b) != 0 || a.st_dev == b.st_dev ||
      access(shm.c_str(), W_OK) != 0)
    GTEST_SKIP() << "no second writable volume";
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::printf("seed %u\n", seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path tree = tmp_.path() / ("src/tree" + std::to_string(round));
    const std::string treeName = tree.filename().string();
    tmp_.MakeFile("src/" + treeName + "/log.txt", "line start\n");
    for (int i = 0; i < 6; ++i)
      tmp_.MakeFile("src/" + treeName + "/big" + std::to_string(i) + ".bin", std::string(4 << 20, char('a' + i)));
    const fs::path dst = shm / ("tavirune-move-" + std::to_string(getpid()) + "-" + std::to_string(round));
    fs::create_directory(dst);

    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      close(reports[0]);
      const std::string log = (tree / "log.txt").string();
      for (int k = 0;; ++k) {
        // Opened by name each time, as a logger that reopens its file does.
        const int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        const std::string line = "line " + std::to_string(k) + "\n";
        if (fd >= 0 && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
          close(fd);
          if (k % 4 == 0) std::ofstream(tree / ("new-" + std::to_string(k))) << k;
          if (write(reports[1], &k, sizeof k) != sizeof k) _exit(1);
        }
        usleep(500);
      }
    }
    close(reports[1]);
    struct Killer : host::TransferObserver {
      pid_t writer = 0;
      int killAt = 0, seen = 0;
      bool Progress(std::u16string_view, std::uint64_t, std::uint64_t) override {
        if (seen++ == killAt) kill(writer, SIGKILL);
        return true;
      }
      host::ConflictChoice OnConflict(std::u16string_view) override { return host::ConflictChoice::Skip; }
    } killer;
    killer.writer = writer;
    killer.killAt = std::uniform_int_distribution<int>(0, 30)(random);
    // Let the writer begin before the move does.
    int first = 0;
    ASSERT_EQ(read(reports[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    const auto out = host::TransferEntries(host::TransferKind::Move, Internal(tmp_.path() / "src"),
                                           {FromUtf8Name(treeName)}, Internal(dst), killer);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    int last = first, k = 0;
    while (read(reports[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k)) last = k;
    close(reports[0]);

    // Every line the writer wrote is in one of the two logs, whole and in order.
    std::string expected = "line start\n";
    for (int i = 0; i <= last; ++i) expected += "line " + std::to_string(i) + "\n";
    const std::string atSource = testenv::ReadFileBytes(tree / "log.txt");
    const std::string atDestination = testenv::ReadFileBytes(dst / treeName / "log.txt");
    // The writer reports a line after writing it: killed between the two, its
    // log holds one whole line more than it reported.
    const std::string oneMore = expected + "line " + std::to_string(last + 1) + "\n";
    const auto whole = [&](const std::string& log) { return log == expected || log == oneMore; };
    EXPECT_TRUE(whole(atSource) || whole(atDestination))
        << "source " << atSource.size() << " bytes, destination " << atDestination.size() << " of "
        << expected.size();
    for (int i = 0; i <= last; i += 4) {
      const std::string name = "new-" + std::to_string(i);
      EXPECT_TRUE(fs::exists(tree / name) || fs::exists(dst / treeName / name)) << name;
    }
    for (int i = 0; i < 6; ++i) {
      const std::string name = "big" + std::to_string(i) + ".bin";
      EXPECT_EQ(fs::file_size(dst / treeName / name), 4u << 20);
      EXPECT_FALSE(fs::exists(tree / name)) << name;  // copied and unchanged: moved
    }
    // What stayed is told.
    if (fs::exists(tree)) {
      EXPECT_EQ(out.partlyMoved, 1);
      EXPECT_GT(out.keptAtSource, 0);
      EXPECT_EQ(out.completed, 0);
    } else {
      EXPECT_EQ(out.completed, 1);
      EXPECT_EQ(out.keptAtSource, 0);
    }
    fs::remove_all(dst);
  }
}

}  // namespace
