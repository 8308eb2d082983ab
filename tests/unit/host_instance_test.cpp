// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over channel between two starts of the program, and how a path or
// URI from the command line becomes a host path.
#include <gtest/gtest.h>
#include <gio/gio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "host/InstanceChannel.h"
#include "support/TestEnv.h"

namespace {

TEST(CommandLinePath, PathsAndFileUrisBecomeAbsoluteHostPaths) {
  testenv::TempDir dir;
  const std::string base = dir.path().string();
  EXPECT_EQ(host::CommandLineArgumentToHostPath(base + "/a b"), base + "/a b");
  EXPECT_EQ(host::CommandLineArgumentToHostPath("file://" + base + "/a%20b/%C3%BC.txt"), base + "/a b/\xC3\xBC.txt");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(host::CommandLineArgumentToHostPath("rel/x"), std::string(cwd) + "/rel/x");
  // A name that is not UTF-8 keeps its bytes.
  EXPECT_EQ(host::CommandLineArgumentToHostPath(base + "/\xff"), base + "/\xff");
  EXPECT_EQ(host::CommandLineArgumentToHostPath(""), std::nullopt);
}

class HandOverTest : public testing::Test {
protected:
  void SetUp() override { setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1); }
  // Runs the main loop until done() or about three seconds have passed.
  bool Spin(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  testenv::TempDir runtime_;
};

TEST_F(HandOverTest, ALaterStartHandsItsPathAndStartupIdToTheListener) {
  std::vector<host::HandedPath> got;
  host::InstanceListener listener("tavirune-unit", [&](const host::HandedPath& p) { got.push_back(p); });
  ASSERT_TRUE(listener.Listening());
  // Only the user may reach the channel.
  const auto socket = runtime_.path() / "tavirune-unit.handover";
  ASSERT_TRUE(std::filesystem::exists(socket));
  EXPECT_EQ(std::filesystem::status(socket).permissions() & std::filesystem::perms::others_all,
            std::filesystem::perms::none);

  const std::string odd = "/tmp/odd name \xff/file\n2.txt";
  auto sent = std::async(std::launch::async, [&] {
    return host::HandOverToRunningInstance("tavirune-unit", {odd, "launcher-42_TIME1234"});
  });
  ASSERT_TRUE(Spin([&] { return !got.empty(); }));
  EXPECT_TRUE(sent.get());
  EXPECT_EQ(got[0].hostPath, odd);
  EXPECT_EQ(got[0].startupId, "launcher-42_TIME1234");

  auto second = std::async(std::launch::async, [] { return host::HandOverToRunningInstance("tavirune-unit", {"/a", ""}); });
  ASSERT_TRUE(Spin([&] { return got.size() == 2; }));
  EXPECT_TRUE(second.get());
  EXPECT_EQ(got[1].hostPath, "/a");
  EXPECT_EQ(got[1].startupId, "");
}

TEST_F(HandOverTest, NobodyListeningMeansNoHandOverAndAStaleSocketIsReplaced) {
  EXPECT_FALSE(host::HandOverToRunningInstance("tavirune-nobody", {"/a", ""}));
  {
    host::InstanceListener crashed("tavirune-stale", {});
    ASSERT_TRUE(crashed.Listening());
  }
  // A socket file left behind (as by a crash) does not stop the next listener.
  EXPECT_FALSE(std::filesystem::exists(runtime_.path() / "tavirune-stale.handover"));
  { std::ofstream(runtime_.path() / "tavirune-stale.handover") << "left"; }
  std::vector<std::string> got;
  host::InstanceListener next("tavirune-stale", [&](const host::HandedPath& p) { got.push_back(p.hostPath); });
  ASSERT_TRUE(next.Listening());
  auto sent = std::async(std::launch::async, [] { return host::HandOverToRunningInstance("tavirune-stale", {"/b", ""}); });
  ASSERT_TRUE(Spin([&] { return !got.empty(); }));
  EXPECT_TRUE(sent.get());
  EXPECT_EQ(got[0], "/b");
}

// The folder for the lock and the socket: the runtime folder only when it
// is this user's own and nobody else may write to it; else a private folder
// of the program's own, mode 0700.
TEST_F(HandOverTest, SharedOrForeignRuntimeFoldersAreNotUsed) {
  testenv::TempDir cache;
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  const std::string own = (cache.path() / "tavirune-runtime").string();
  testenv::TempDir shared, foreign, linked;
  std::filesystem::permissions(shared.path(), std::filesystem::perms(01777));
  ASSERT_EQ(chown(foreign.path().c_str(), 65534, 65534), 0);
  std::filesystem::remove(linked.path());
  std::filesystem::create_directory_symlink(runtime_.path(), linked.path());
  const struct {
    const char* what;
    std::string runtime;
    std::string expected;
  } cases[] = {
      {"private", runtime_.path().string(), runtime_.path().string()},
      {"writable by all", shared.path().string(), own},
      {"another user's", foreign.path().string(), own},
      {"a link", linked.path().string(), own},
      {"relative", "run", own},
      {"missing", (runtime_.path() / "missing").string(), own},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
    EXPECT_EQ(host::InstanceFolder(), c.expected);
  }
  struct stat st {};
  ASSERT_EQ(lstat(own.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  // In a folder that is not its own, a listener and a later start still
  // find each other, in the private folder.
  setenv("XDG_RUNTIME_DIR", shared.path().c_str(), 1);
  std::vector<std::string> got;
  host::InstanceListener listener("tavirune-shared", [&](const host::HandedPath& p) { got.push_back(p.hostPath); });
  ASSERT_TRUE(listener.Listening());
  EXPECT_TRUE(std::filesystem::exists(own + "/tavirune-shared.handover"));
  EXPECT_FALSE(std::filesystem::exists(shared.path() / "tavirune-shared.handover"));
  auto sent = std::async(std::launch::async, [] { return host::HandOverToRunningInstance("tavirune-shared", {"/c", ""}); });
  ASSERT_TRUE(Spin([&] { return !got.empty(); }));
  EXPECT_TRUE(sent.get());
  unsetenv("XDG_CACHE_HOME");
}

// Runs body in a child process as another user (uid and gid 65534); its
// exit status.
int AsAnotherUser(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(99);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Another user's listener at the socket's path gets nothing from a later
// start; another user's connection to the window's socket is refused.
TEST_F(HandOverTest, AStrangerOnEitherSideIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  // The stranger's listener, moved to where the window's socket would be
  // (as a planted socket would be).
  testenv::TempDir theirs;
  ASSERT_EQ(chown(theirs.path().c_str(), 65534, 65534), 0);
  const std::string planted = (theirs.path() / "s").string();
  int ready[2], heard[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(heard), 0);
  const pid_t stranger = fork();
  if (stranger == 0) {
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(99);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", planted.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) _exit(98);
    chmod(planted.c_str(), 0777);
    if (write(ready[1], "r", 1) != 1) _exit(97);
    for (;;) {
      const int c = accept(fd, nullptr, nullptr);
      char buffer[256];
      ssize_t n;
      while (c >= 0 && (n = read(c, buffer, sizeof buffer)) > 0)
        if (write(heard[1], buffer, static_cast<std::size_t>(n)) != n) _exit(96);
      if (c >= 0) close(c);
    }
  }
  close(ready[1]);
  close(heard[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  const std::string socketPath = (runtime_.path() / "tavirune-planted.handover").string();
  ASSERT_EQ(rename(planted.c_str(), socketPath.c_str()), 0);
  EXPECT_FALSE(host::HandOverToRunningInstance("tavirune-planted", {"/secret/path", ""}));
  kill(stranger, SIGKILL);
  waitpid(stranger, nullptr, 0);
  std::string leaked;
  char buffer[256];
  for (ssize_t n; (n = read(heard[0], buffer, sizeof buffer)) > 0;) leaked.append(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(leaked, "");
  close(ready[0]);
  close(heard[0]);

  // The window's listener and a stranger who can reach its socket (laxer
  // modes than the program sets): the stranger's path is never taken.
  std::vector<std::string> got;
  host::InstanceListener listener("tavirune-window", [&](const host::HandedPath& p) { got.push_back(p.hostPath); });
  ASSERT_TRUE(listener.Listening());
  std::filesystem::permissions(runtime_.path(), std::filesystem::perms(0711));
  const std::string windowSocket = (runtime_.path() / "tavirune-window.handover").string();
  ASSERT_EQ(chmod(windowSocket.c_str(), 0666), 0);
  auto strangerSends = std::async(std::launch::async, [&] {
    return AsAnotherUser([&] {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address {};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", windowSocket.c_str());
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 2;
      const char message[] = "/from/a/stranger";
      if (write(fd, message, sizeof message - 1) < 0) return 3;
      shutdown(fd, SHUT_WR);
      char byte;
      read(fd, &byte, 1);  // until the window closes the connection
      return 0;
    });
  });
  ASSERT_TRUE(Spin([&] { return strangerSends.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_EQ(strangerSends.get(), 0);
  // The user's own start still gets through, and only it.
  auto own = std::async(std::launch::async, [] { return host::HandOverToRunningInstance("tavirune-window", {"/mine", ""}); });
  ASSERT_TRUE(Spin([&] { return !got.empty(); }));
  EXPECT_TRUE(own.get());
  EXPECT_EQ(got, std::vector<std::string>{"/mine"});
}

// A flood of connections: at most a few are served at a time, the others
// are closed at once, an idle one is closed after two seconds, and a real
// start gets through afterwards.
TEST_F(HandOverTest, AConnectionFloodIsCappedAndIdleConnectionsTimeOut) {
  std::vector<std::string> got;
  host::InstanceListener listener("tavirune-flood", [&](const host::HandedPath& p) { got.push_back(p.hostPath); });
  ASSERT_TRUE(listener.Listening());
  const std::string socketPath = (runtime_.path() / "tavirune-flood.handover").string();
  std::vector<int> idle;
  for (int i = 0; i < 200; ++i) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << i;
    idle.push_back(fd);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  auto closed = [](int fd) {
    char byte;
    return recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
  };
  auto count = [&] {
    int n = 0;
    for (int fd : idle) n += closed(fd);
    return n;
  };
  // All but the first few are closed at once (while the loop turns).
  ASSERT_TRUE(Spin([&] { return count() >= 200 - 16; }));
  EXPECT_LE(200 - count(), 16);
  // The served ones said nothing: they go too.
  for (int i = 0; i < 2 && count() < 200; ++i) Spin([&] { return count() == 200; });
  EXPECT_EQ(count(), 200);
  for (int fd : idle) close(fd);
  auto sent = std::async(std::launch::async, [] { return host::HandOverToRunningInstance("tavirune-flood", {"/d", ""}); });
  ASSERT_TRUE(Spin([&] { return !got.empty(); }));
  EXPECT_TRUE(sent.get());
  EXPECT_EQ(got, std::vector<std::string>{"/d"});
}

}  // namespace
