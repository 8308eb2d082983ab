// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/Names.h"
#include "host/Paths.h"
#include "host/Shell.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Internal maps through whichever drive map is active; no fixture here, so the host's real mounts
// decide the letter.
std::u16string Internal(const fs::path& p) { return host::PathToInternal(p.string()); }

// A file and a non-empty directory both go into files/ under the test home's Trash, with a
// .trashinfo record in info/ as the freedesktop trash layout has it. A missing entry reports
// NotFound, and an unknown drive reports PathNotFound.
TEST(HostShell, TrashTakesEntriesIntoTheUsersTrash) {
  testenv::TempDir tmp;
  tmp.MakeFile("old notes.txt", "bye");
  tmp.MakeFile("dir/child", "c");
  EXPECT_EQ(host::MoveToTrash(Internal(tmp.path() / "old notes.txt")), host::Error::None);
  EXPECT_EQ(host::MoveToTrash(Internal(tmp.path() / "dir")), host::Error::None);
  EXPECT_FALSE(fs::exists(tmp.path() / "old notes.txt"));
  EXPECT_FALSE(fs::exists(tmp.path() / "dir"));
  // The test's own data folder holds the trash, never the user's.
  const fs::path trash = testenv::TestHome() / ".local/share/Trash";
  EXPECT_EQ(testenv::ReadFileBytes(trash / "files/old notes.txt"), "bye");
  EXPECT_EQ(testenv::ReadFileBytes(trash / "files/dir/child"), "c");
  EXPECT_TRUE(fs::exists(trash / "info/old notes.txt.trashinfo"));
  EXPECT_EQ(host::MoveToTrash(Internal(tmp.path() / "missing")), host::Error::NotFound);
  EXPECT_EQ(host::MoveToTrash(u"Q:\\x"), host::Error::PathNotFound);
}

TEST(HostShell, NoTrashOnASystemRamDiskAndNothingIsLost) {
  const fs::path shm = "/dev/shm";
  // The test is skipped where /dev/shm is absent or not writable. The process id in the file name
  // keeps parallel runs apart.
  if (!fs::is_directory(shm) || access(shm.c_str(), W_OK) != 0) GTEST_SKIP() << "no /dev/shm";
  const fs::path file = shm / ("tavirune-trash-" + std::to_string(getpid()));
  std::ofstream(file) << "keep";
  // NotSupported must come back before anything moves, so the file still holds "keep".
  EXPECT_EQ(host::MoveToTrash(Internal(file)), host::Error::NotSupported);
  EXPECT_EQ(testenv::ReadFileBytes(file), "keep");
  fs::remove(file);
}

TEST(HostShell, PermanentDeleteTakesTheTreeButNeverFollowsLinks) {
  testenv::TempDir tmp;
  tmp.MakeFile("outside/precious", "keep");
  tmp.MakeFile("gone/a/b", "x");
  tmp.MakeFile("gone/file", "y");
  // gone/link is a directory symlink to outside. Deleting gone must remove the link itself and
  // leave outside/precious untouched.
  fs::create_directory_symlink(tmp.path() / "outside", tmp.path() / "gone/link");
  EXPECT_EQ(host::DeletePermanently(Internal(tmp.path() / "gone")), host::Error::None);
  EXPECT_FALSE(fs::exists(tmp.path() / "gone"));
  EXPECT_EQ(testenv::ReadFileBytes(tmp.path() / "outside/precious"), "keep");
  const fs::path single = tmp.MakeFile("single.txt", "z");
  EXPECT_EQ(host::DeletePermanently(Internal(single)), host::Error::None);
  EXPECT_FALSE(fs::exists(single));
  // A missing path reports NotFound.
  EXPECT_EQ(host::DeletePermanently(Internal(tmp.path() / "missing")), host::Error::NotFound);
}

// Where part of a tree cannot be removed (a folder the user may not
// change), everything else still goes, and the count says how many entries
// went, how many stayed, and which stayed first.
TEST(HostShell, PermanentDeleteCountsWhatWentAndWhatStayed) {
  // Root is needed to switch the file-system user id with setfsuid and to chown entries to another
  // owner.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  testenv::TempDir tmp;
  const fs::path tree = tmp.path() / "tree";
  tmp.MakeFile("tree/a", "a");
  tmp.MakeFile("tree/b", "b");
  tmp.MakeFile("tree/sub/c", "c");
  tmp.MakeFile("tree/locked/kept", "kept");
  constexpr uid_t kOther = 65534;
  // lchown changes the entries themselves. Everything except locked and its contents moves to the
  // other user.
  for (const fs::path& p : {tree, tree / "a", tree / "b", tree / "sub", tree / "sub/c"})
    ASSERT_EQ(lchown(p.c_str(), kOther, kOther), 0);
  // tree/locked and what is in it belong to root: the other user cannot
  // empty it, so it stays, and so does tree.
  fs::permissions(tree / "locked", fs::perms(0755));
  // With 0755 the other user cannot write into locked or into the temporary directory. So
  // locked/kept cannot be unlinked, locked stays non-empty, and tree cannot be removed either.
  fs::permissions(tmp.path(), fs::perms(0755));
  host::DeleteCount count;
  // The file-system id is switched back right after the call, so the checks and TempDir's cleanup
  // run as root again.
  setfsuid(kOther);
  const host::Error e = host::DeletePermanently(Internal(tree), &count);
  setfsuid(0);
  EXPECT_EQ(e, host::Error::AccessDenied);
  EXPECT_EQ(count.removed, 4);  // a, b, sub/c, sub
  EXPECT_EQ(count.stayed, 3);   // locked/kept, locked, tree
  // locked/kept is reported as the first to stay, ahead of locked and tree, which puts children
  // before their parents in the count.
  EXPECT_EQ(count.firstStayed, Internal(tree / "locked/kept"));
  EXPECT_FALSE(fs::exists(tree / "a"));
  EXPECT_FALSE(fs::exists(tree / "sub"));
  EXPECT_EQ(testenv::ReadFileBytes(tree / "locked/kept"), "kept");
}

TEST(HostShell, DefaultApplicationComesFromTheDesktopDatabase) {
  // A viewer registered in the test's own data and configuration folders.
  const fs::path home = testenv::TestHome();
  // The .desktop entry goes into the test home's data folder and mimeapps.list into its
  // configuration folder. Lookup by extension is expected to ignore case, and an unknown or empty
  // extension gives nullopt.
  fs::create_directories(home / ".local/share/applications");
  std::ofstream(home / ".local/share/applications/tavirune-test-viewer.desktop")
      << "[Desktop Entry]\nType=Application\nName=Tavirune Test Viewer\nExec=/bin/true %f\nMimeType=image/png;\n";
  std::ofstream(home / ".config/mimeapps.list") << "[Default Applications]\nimage/png=tavirune-test-viewer.desktop\n";
  EXPECT_EQ(host::DefaultApplicationName(u"png"), std::u16string(u"Tavirune Test Viewer"));
  EXPECT_EQ(host::DefaultApplicationName(u"PNG"), std::u16string(u"Tavirune Test Viewer"));
  EXPECT_EQ(host::DefaultApplicationName(u"zzqq"), std::nullopt);
  EXPECT_EQ(host::DefaultApplicationName(u""), std::nullopt);
}

TEST(HostShell, MissingEntriesAreReportedBeforeAnythingStarts) {
  testenv::TempDir tmp;
  tmp.MakeFile("file.txt");
  const std::u16string missing = Internal(tmp.path() / "missing.txt");
  EXPECT_EQ(host::OpenWithDefaultApplication(missing), host::LaunchResult::NotFound);
  EXPECT_EQ(host::OpenFolder(missing), host::LaunchResult::NotFound);
  EXPECT_EQ(host::ShowFolder(missing), host::LaunchResult::NotFound);
  // ShowFolder and OpenFolder need a directory, so an existing plain file also counts as NotFound,
  // as does a UNC path.
  EXPECT_EQ(host::ShowFolder(Internal(tmp.path() / "file.txt")), host::LaunchResult::NotFound);
  EXPECT_EQ(host::OpenFolder(Internal(tmp.path() / "file.txt")), host::LaunchResult::NotFound);
  EXPECT_EQ(host::ShowInFileManager(missing), host::LaunchResult::NotFound);
  EXPECT_EQ(host::ShowProperties(missing), host::LaunchResult::NotFound);
  EXPECT_EQ(host::OpenInTextEditor(missing), host::LaunchResult::NotFound);
  EXPECT_EQ(host::OpenWithDefaultApplication(u"\\\\server\\share\\x"), host::LaunchResult::NotFound);
  // ShellExecuteCode follows the ShellExecute convention: values above 32 mean success, and
  // NotFound gives 2.
  EXPECT_EQ(host::ShellExecuteCode(host::LaunchResult::NotFound), 2);
  EXPECT_GT(host::ShellExecuteCode(host::LaunchResult::Ok), 32);
  EXPECT_LE(host::ShellExecuteCode(host::LaunchResult::Failed), 32);
}

// Arguments reach the program one by one, exactly, with no shell reading them.
TEST(HostShell, SpawnPassesEachArgumentUntouched) {
  testenv::TempDir tmp;
  const fs::path fifo = tmp.path() / "out";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<std::string> args = {"a b", "x;rm -rf nothing", "$(echo no)", "'q\"", "caf\xC3\xA9 \xFF", "*"};
  // sh -c takes the FIFO path as $0 and the remaining arguments as positional parameters. The loop
  // prints each one on its own line. None of the arguments holds a newline, so lines map one to
  // one, including the metacharacters and invalid UTF-8.
  std::vector<std::string> argv = {"/bin/sh", "-c", "for a; do printf '%s\\n' \"$a\"; done > \"$0\"", fifo.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  ASSERT_TRUE(host::SpawnDetached(argv));
  // Reading blocks until the program has written everything and closed the pipe.
  std::ifstream in(fifo);
  // Opening the FIFO waits for the writer, and getline ends when the script closes its side.
  std::vector<std::string> received;
  for (std::string line; std::getline(in, line);) received.push_back(line);
  EXPECT_EQ(received, args);
  // Spawning reports failure both for an empty argument list and for a program that cannot be
  // executed.
  EXPECT_FALSE(host::SpawnDetached({}));
  EXPECT_FALSE(host::SpawnDetached({"/nonexistent/tavirune-no-such-program"}));
}

}  // namespace
