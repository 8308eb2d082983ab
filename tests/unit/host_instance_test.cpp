// The hand-over channel between two starts of the program, and how a path or
// URI from the command line becomes a host path.
#include <gtest/gtest.h>
#include <gio/gio.h>
#include <unistd.h>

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

}  // namespace
