// SPDX-License-Identifier: GPL-3.0-or-later
// tavirune-cli as a black box on temporary directories: what it lists,
// previews and renames, that undo brings every name back byte for byte, also
// after a batch cut off halfway, and that nothing is ever lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEnv.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
protected:
  // Runs the program with args (no shell); extraEnv entries are "NAME=value".
  // closedOutput: standard output is a pipe nobody reads any more.
  CliResult Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
                bool closedOutput = false) {
    return Wait(Start(args, extraEnv, closedOutput));
  }

  // Starts the program without waiting for it; -1 when it cannot start.
  pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
              bool closedOutput = false) {
    std::vector<std::string> argStore = {TAVIRUNE_CLI_PATH};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The variables set here replace the inherited ones of the same name.
    auto overridden = [&](std::string_view entry) {
      if (entry.rfind("XDG_STATE_HOME=", 0) == 0) return true;
      for (const auto& e : extraEnv)
        if (entry.rfind(e.substr(0, e.find('=') + 1), 0) == 0) return true;
      return false;
    };
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
      if (!overridden(*e)) envStore.emplace_back(*e);
    const bool ownState = std::any_of(extraEnv.begin(), extraEnv.end(),
                                      [](const std::string& e) { return e.rfind("XDG_STATE_HOME=", 0) == 0; });
    if (!ownState) envStore.push_back("XDG_STATE_HOME=" + state.path().string());
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (closedOutput) {
      if (pipe(pipeFds) != 0) ADD_FAILURE() << "pipe";
      close(pipeFds[0]);
      posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, OutPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, ErrPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, TAVIRUNE_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0) close(pipeFds[1]);
    if (rc != 0) {
      ADD_FAILURE() << "cannot start " << TAVIRUNE_CLI_PATH;
      return -1;
    }
    return pid;
  }

  CliResult Wait(pid_t pid) {
    CliResult r;
    if (pid < 0) return r;
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = testenv::ReadFileBytes(OutPath());
    r.err = testenv::ReadFileBytes(ErrPath());
    return r;
  }

  // Runs the program with standard output on a terminal; what it printed there.
  std::string RunOnTerminal(const std::vector<std::string>& args) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "openpty";
      return {};
    }
    std::vector<std::string> argStore = {TAVIRUNE_CLI_PATH};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string stateEnv = "XDG_STATE_HOME=" + state.path().string();
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("XDG_STATE_HOME=", 0) != 0) envp.push_back(*e);
    envp.push_back(stateEnv.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, slave, 1);
    posix_spawn_file_actions_addopen(&actions, 2, ErrPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, TAVIRUNE_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(slave);
    std::string out;
    if (rc == 0) {
      char buf[4096];
      ssize_t n;
      while ((n = read(master, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
      waitpid(pid, nullptr, 0);
    }
    close(master);
    return out;
  }

  fs::path OutPath() const { return io.path() / "out"; }
  fs::path ErrPath() const { return io.path() / "err"; }

  std::string Dir() const { return dir.path().string(); }

  void Make(const std::vector<std::string>& names) {
    for (const auto& n : names) dir.MakeFile(n, "contents of " + n);
  }
  // name -> contents of every file in the directory (sub-directories by name).
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir.path()))
      out[e.path().filename().string()] = e.is_directory() ? "<dir>" : testenv::ReadFileBytes(e.path());
    return out;
  }
  std::set<std::string> Names() const {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(dir.path())) out.insert(e.path().filename().string());
    return out;
  }

  testenv::TempDir dir;
  testenv::TempDir state;
  testenv::TempDir io;
};

// ---- New names through preview and rename ----

struct NameCase {
  std::vector<std::string> args;   // options before DIR
  std::vector<std::string> files;  // made in DIR
  std::string preview;             // expected standard output of preview
  std::vector<std::string> after;  // names in DIR after rename
};

TEST_F(CliTest, NewNamesPreviewedAndRenamed) {
  const NameCase cases[] = {
      {{"--from", "a", "--to", "x", "--range", "all", "--scope", "full"}, {"banana.a"}, "banana.a\tbxnxnx.x\n",
       {"bxnxnx.x"}},
      {{"--from", "a", "--to", "x", "--range", "all"}, {"banana.a"}, "banana.a\tbxnxnx.a\n", {"bxnxnx.a"}},
      {{"--from", "a", "--to", "x", "--scope", "full"}, {"banana.a"}, "banana.a\tbxnana.a\n", {"bxnana.a"}},
      {{"--from", "a", "--to", "x", "--range", "last"}, {"banana.a"}, "banana.a\tbananx.a\n", {"bananx.a"}},
      {{"--from", "a", "--to", "x", "--range", "inner"}, {"banana.txt", "java.txt"}, "banana.txt\tbanxna.txt\n",
       {"banxna.txt", "java.txt"}},
      {{"--from", "ABC", "--to", "Q"}, {"xabcx.txt"}, "xabcx.txt\txQx.txt\n", {"xQx.txt"}},
      {{"--from=ABC", "--to=Q", "--scope=full"}, {"xabcx.txt"}, "xabcx.txt\txQx.txt\n", {"xQx.txt"}},
      {{"--from", "aa", "--to", "b", "--range", "all", "--scope", "full"}, {"aaa"}, "aaa\tba\n", {"ba"}},
      {{"--interposer", "-", "--from", "x", "--to", "y"}, {"axb"}, "axb\ta-y-b\n", {"a-y-b"}},
      {{"--interposer", "-", "--from", "x", "--to", ""}, {"axb"}, "axb\tab\n", {"ab"}},
      {{"--interposer", "-", "--interposer-position", "trailing", "--from", "x", "--to", "y"}, {"axb"},
       "axb\tay-b\n", {"ay-b"}},
      {{"--mode", "conditional", "--place", "leading", "--count", "2"}, {"abcdef.txt"}, "abcdef.txt\tcdef.txt\n",
       {"cdef.txt"}},
      {{"--mode", "conditional", "--place", "trailing", "--count", "2", "--to", "Z"}, {"abcdef.txt"},
       "abcdef.txt\tabcdZ.txt\n", {"abcdZ.txt"}},
      {{"--mode", "conditional", "--place", "index", "--index", "3", "--count", "2", "--to", "_"}, {"abcdef.txt"},
       "abcdef.txt\tab_ef.txt\n", {"ab_ef.txt"}},
      {{"--mode", "conditional", "--place", "index", "--index", "5", "--count", "10"}, {"abcdef.txt"},
       "abcdef.txt\tabcd.txt\n", {"abcd.txt"}},
      {{"--mode", "conditional", "--place", "leading", "--count", "6"}, {"abcdef.txt"}, "abcdef.txt\t.txt\n",
       {".txt"}},
      {{"--mode", "conditional", "--scope", "ext", "--place", "trailing", "--to", "bak"}, {"readme"},
       "readme\treadme.bak\n", {"readme.bak"}},
      {{"--from", "a", "--to", "o"}, {"archive.tar.gz"}, "archive.tar.gz\torchive.tar.gz\n", {"orchive.tar.gz"}},
  };
  for (const auto& c : cases) {
    testenv::TempDir fresh;
    std::vector<std::string> args = {"preview"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    for (const auto& f : c.files) fresh.MakeFile(f, "data " + f);
    args.push_back(fresh.path().string());
    CliResult p = Run(args);
    EXPECT_EQ(p.status, 0) << c.args[1] << " " << p.err;
    EXPECT_EQ(p.out, c.preview) << c.args[1];

    args[0] = "rename";
    CliResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.preview);  // one line per success, as previewed
    std::vector<std::string> now, contents;
    for (auto& e : fs::directory_iterator(fresh.path())) {
      now.push_back(e.path().filename().string());
      contents.push_back(testenv::ReadFileBytes(e.path()));
    }
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, c.after) << c.preview;
    // Every file is still there with its own contents.
    std::vector<std::string> made;
    for (const auto& f : c.files) made.push_back("data " + f);
    std::sort(made.begin(), made.end());
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, made) << c.preview;
  }
}

TEST_F(CliTest, NothingRenamedWhenComputationFails) {
  Make({"abcdef.txt"});
  // Index past the end, and a whole name removed completely: no new name.
  for (const std::vector<std::string>& opts :
       {std::vector<std::string>{"--mode", "conditional", "--place", "index", "--index", "7"},
        std::vector<std::string>{"--mode", "conditional", "--scope", "full", "--count", "10"}}) {
    std::vector<std::string> args = {"rename"};
    args.insert(args.end(), opts.begin(), opts.end());
    args.push_back(Dir());
    CliResult r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("No item identified for re-naming."), std::string::npos) << r.err;
  }
  EXPECT_EQ(Names(), std::set<std::string>{"abcdef.txt"});
}

struct SequentialCase {
  std::vector<std::string> args;
  std::string first, last;
};

TEST_F(CliTest, SequentialNumbersOverTwelveFiles) {
  const SequentialCase cases[] = {
      {{"--lz"}, "pic01.jpg", "pic12.jpg"},
      {{"--lz", "--how", "no-str"}, "01pic.jpg", "12pic.jpg"},
      {{}, "pic1.jpg", "pic12.jpg"},
      {{"--min-digits", "5"}, "pic00001.jpg", "pic00012.jpg"},
      {{"--lz", "--seq-interposer", "_"}, "pic_01.jpg", "pic_12.jpg"},
      {{"--lz", "--seq-interposer", "_", "--how", "no-str"}, "01_pic.jpg", "12_pic.jpg"},
  };
  for (const auto& c : cases) {
    testenv::TempDir fresh;
    for (int i = 0; i < 12; ++i) fresh.MakeFile("shot" + std::string(1, static_cast<char>('a' + i)) + ".jpg", "x");
    std::vector<std::string> args = {"preview", "--mode", "sequential", "--to", "pic", "--start", "1", "--inc", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(fresh.path().string());
    CliResult p = Run(args);
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out.substr(0, p.out.find('\n')), "shota.jpg\t" + c.first);
    std::string lastLine = p.out.substr(p.out.rfind('\n', p.out.size() - 2) + 1);
    EXPECT_EQ(lastLine, "shotl.jpg\t" + c.last + "\n");
    EXPECT_NE(p.err.find("12 candidate(s) for renaming."), std::string::npos);
  }
}

TEST_F(CliTest, SequentialInterposerLeftOutWithoutToText) {
  Make({"a.jpg", "b.jpg"});
  CliResult p = Run({"preview", "--mode", "sequential", "--lz", "--seq-interposer", "_", "--start", "1", Dir()});
  EXPECT_EQ(p.out, "a.jpg\t1.jpg\nb.jpg\t2.jpg\n");
}

TEST_F(CliTest, DirectoryModeRenamesWholeNames) {
  dir.MakeDir("v1.2");
  dir.MakeFile("v1.2/keep.txt", "kept");
  dir.MakeFile("f1.2", "file");
  CliResult r = Run({"rename", "--dirs", "--from", ".", "--to", "_", "--range", "all", Dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "v1.2\tv1_2\n");
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "v1_2" / "keep.txt"), "kept");
  EXPECT_TRUE(fs::exists(dir.path() / "f1.2"));
  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 0) << u.err;
  EXPECT_EQ(Names(), (std::set<std::string>{"f1.2", "v1.2"}));
}

// ---- Listing and filters ----

struct FilterCase {
  std::vector<std::string> options;
  std::string listed;
};

TEST_F(CliTest, FiltersDecideWhatIsListed) {
  Make({"a.htm", "b.html", "c.shtml", "noext", "D.HTM", "e.txt"});
  dir.MakeDir("sub.htm");
  const FilterCase cases[] = {
      {{}, "a.htm\nb.html\nc.shtml\nD.HTM\ne.txt\nnoext\n"},
      {{"--filter", "*"}, "a.htm\nb.html\nc.shtml\nD.HTM\ne.txt\nnoext\n"},
      {{"--filter", "htm;html"}, "a.htm\nb.html\nD.HTM\n"},
      {{"--filter", "HTM;HTML"}, "a.htm\nb.html\nD.HTM\n"},
      {{"--filter", "htm"}, "a.htm\nD.HTM\n"},
      {{"--filter", "htm;;txt"}, "a.htm\nD.HTM\ne.txt\n"},
      {{"--filter", "h?m"}, "a.htm\nD.HTM\n"},
      {{"--filter", "png"}, ""},
      {{"--dirs"}, "sub.htm\n"},
      {{"-0", "--filter", "txt;htm"}, std::string("a.htm\0D.HTM\0e.txt\0", 18)},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"list"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(Dir());
    CliResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.listed) << (c.options.empty() ? "" : c.options.back());
  }
}

TEST_F(CliTest, FilterLengthLimit) {
  Make({"a.txt"});
  std::string longest(2048, 'x');
  EXPECT_EQ(Run({"list", "--filter", longest, Dir()}).status, 0);
  CliResult r = Run({"list", "--filter", longest + "x", Dir()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error applying filters: Too many extensions!"), std::string::npos);
}

TEST_F(CliTest, ExclusionSwitches) {
  Make({".hidden.txt", "shown.txt"});
  EXPECT_EQ(Run({"list", Dir()}).out, ".hidden.txt\nshown.txt\n");
  EXPECT_EQ(Run({"list", "--exclude", "hidden,readonly", Dir()}).out, "shown.txt\n");
}

TEST_F(CliTest, InternalPathAsDirectory) {
  Make({"one.txt"});
  // "C:" is the host root, so C:\tmp\x is /tmp/x.
  std::string internal = "C:" + Dir();
  std::replace(internal.begin(), internal.end(), '/', '\\');
  CliResult r = Run({"list", internal});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "one.txt\n");
}

// ---- Undo ----

TEST_F(CliTest, RenameThenUndoRestoresEveryNameByteForByte) {
  const std::vector<std::string> names = {
      "plain.txt",       "caf\xC3\xA9.txt", "bad\xFF\xFE.bin", "new\nline.txt", "back\\slash.txt",
      "co:lon.txt",      "st*r?.txt",       "q\"uote<>|.txt",  "many.dots.in.name", "\xE2\x9C\x93.check",
  };
  Make(names);
  const auto before = Snapshot();
  CliResult r = Run({"rename", "--from", ".", "--to", "_", "--range", "all", "--scope", "full", Dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Renamed 10 item(s)."), std::string::npos) << r.err;
  EXPECT_EQ(Names().count("plain_txt"), 1u);
  EXPECT_EQ(Names().count("bad\xFF\xFE_bin"), 1u);
  EXPECT_EQ(Names().size(), names.size());

  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 0) << u.err;
  EXPECT_NE(u.err.find("Undo successfully done for 10 of 10 name(s)."), std::string::npos) << u.err;
  EXPECT_EQ(Snapshot(), before);

  // The batch is forgotten once undone.
  CliResult again = Run({"undo"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(Snapshot(), before);
}

// Names go out as the host spells them, whatever bytes they hold.
TEST_F(CliTest, PrintedNamesKeepTheirHostBytes) {
  const std::vector<std::string> names = {
      "plain.txt", "caf\xC3\xA9.txt", "bad\xFF\xFE.bin", "co:lon.txt", "\xE2\x9C\x93.check", "q\"uote<>|.txt",
  };
  Make(names);
  auto lines = [](const std::string& out) {
    std::set<std::string> found;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
      found.insert(out.substr(start, end - start));
    EXPECT_EQ(start, out.size()) << "last line without its end";
    return found;
  };
  CliResult l = Run({"list", Dir()});
  EXPECT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(lines(l.out), std::set<std::string>(names.begin(), names.end()));

  CliResult p = Run({"preview", "--from", ".", "--to", "_", "--range", "all", "--scope", "full", Dir()});
  EXPECT_EQ(p.status, 0) << p.err;
  std::set<std::string> pairs;
  for (std::string n : names) {
    std::string renamed = n;
    std::replace(renamed.begin(), renamed.end(), '.', '_');
    pairs.insert(n + "\t" + renamed);
  }
  EXPECT_EQ(lines(p.out), pairs);
}

TEST_F(CliTest, NulSeparatedPairs) {
  Make({"a b.txt"});
  CliResult r = Run({"preview", "-0", "--from", " ", "--to", "_", Dir()});
  EXPECT_EQ(r.out, std::string("a b.txt\0a_b.txt\0", 16));
}

TEST_F(CliTest, CutOffBatchIsUndoneCompletely) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("file" + std::to_string(1000 + i) + ".dat");
  Make(names);
  const auto before = Snapshot();
  CliResult r = Run({"rename", "--from", "file", "--to", "item", Dir()}, {"TAVIRUNE_CLI_STOP_AFTER=15"});
  EXPECT_EQ(r.status, 137);
  // Fifteen renamed, the rest untouched, nothing lost.
  int renamed = 0;
  for (const auto& n : Names()) renamed += n.rfind("item", 0) == 0;
  EXPECT_EQ(renamed, 15);
  EXPECT_EQ(Names().size(), names.size());

  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 0) << u.err;
  EXPECT_NE(u.err.find("Undo successfully done for 15 of 15 name(s)."), std::string::npos) << u.err;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, CutOffBatchStaysUndoableAfterAFailedBatch) {
  Make({"a1.txt", "a2.txt", "a3.txt", "c1.txt", "c2.txt"});
  const auto before = Snapshot();
  EXPECT_EQ(Run({"rename", "--from", "a", "--to", "b", Dir()}, {"TAVIRUNE_CLI_STOP_AFTER=2"}).status, 137);
  // A batch that would rename nothing (both targets taken) is not even begun.
  EXPECT_EQ(Run({"rename", "--from", "b", "--to", "c", Dir()}).status, 1);
  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 0) << u.err;
  EXPECT_EQ(Snapshot(), before);
}

// A folder or a file with another link at a journal name: the batch is
// refused before it renames anything, and the linked file is not written.
TEST_F(CliTest, ForeignEntriesAtJournalNamesRefuseTheBatch) {
  Make({"a1.txt", "a2.txt"});
  const auto before = Snapshot();
  const fs::path journal = state.path() / "tavirune";
  const fs::path elsewhere = io.MakeFile("elsewhere", "someone's");
  for (const char* name : {"last-batch", "pending-batch"}) {
    for (bool folder : {true, false}) {
      SCOPED_TRACE(std::string(name) + (folder ? " folder" : " link"));
      fs::create_directories(journal);
      if (folder)
        fs::create_directory(journal / name);
      else
        fs::create_hard_link(elsewhere, journal / name);
      CliResult r = Run({"rename", "--from", "a", "--to", "b", Dir()});
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("Cannot write the rename journal: [" + (journal / name).string() + "]"), std::string::npos)
          << r.err;
      EXPECT_EQ(Snapshot(), before);
      EXPECT_EQ(testenv::ReadFileBytes(elsewhere), "someone's");
      fs::remove(journal / name);
    }
  }
  ASSERT_EQ(Run({"rename", "--from", "a", "--to", "b", Dir()}).status, 0);
  ASSERT_EQ(Run({"undo"}).status, 0);
  EXPECT_EQ(Snapshot(), before);
}

// A batch cut off halfway is never replaced by a new one: rename and edit
// refuse, say to undo first and rename nothing, however often they are
// tried; after undo both work again.
TEST_F(CliTest, NoBatchStartsOverACutOffOne) {
  std::vector<std::string> names;
  for (int i = 0; i < 30; ++i) names.push_back("a" + std::to_string(100 + i) + ".txt");
  Make(names);
  Make({"other1.txt", "other2.txt"});
  const auto before = Snapshot();
  ASSERT_EQ(Run({"rename", "--from", "a", "--to", "b", Dir()}, {"TAVIRUNE_CLI_STOP_AFTER=12"}).status, 137);
  const auto cut = Snapshot();
  const fs::path editor = io.MakeFile("editor.sh", "#!/bin/sh\nsed -i -e 's/^other/edited/' \"$1\"\n");
  fs::permissions(editor, fs::perms::owner_all);
  const std::vector<std::vector<std::string>> attempts = {
      {"rename", "--from", "other", "--to", "new", Dir()},
      {"rename", "--from", "other", "--to", "new", Dir()},
      {"edit", "--from", "other", "--to", "new", Dir()},
  };
  for (const auto& args : attempts) {
    SCOPED_TRACE(args[0]);
    CliResult r = Run(args, {"VISUAL=", "EDITOR=" + editor.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("was cut off before it ended: 12 of 30 entries were renamed. Run \"tavirune-cli undo\" "
                         "first"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(Dir()), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(), cut);
  }
  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 0) << u.err;
  EXPECT_NE(u.err.find("Undo successfully done for 12 of 12 name(s)."), std::string::npos) << u.err;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Run({"rename", "--from", "other", "--to", "new", Dir()}).status, 0);
  EXPECT_EQ(Names().count("new1.txt"), 1u);
}

TEST_F(CliTest, RenameCompletesWhenNobodyReadsTheOutput) {
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("long-enough-name-" + std::to_string(10000 + i) + ".dat");
  Make(names);
  CliResult r = Run({"rename", "--from", "long", "--to", "short", Dir()}, {}, true);
  EXPECT_EQ(r.status, 0) << r.err;
  int renamed = 0;
  for (const auto& n : Names()) renamed += n.rfind("short", 0) == 0;
  EXPECT_EQ(renamed, 3000);
}

TEST_F(CliTest, CutOffBatchDoesNotTouchUnrelatedEntries) {
  Make({"a1.txt", "a2.txt", "a3.txt", "b2.txt"});
  // a2 -> b2 will fail (taken); the process stops after the second success.
  CliResult r = Run({"rename", "--from", "a", "--to", "b", Dir()}, {"TAVIRUNE_CLI_STOP_AFTER=2"});
  EXPECT_EQ(r.status, 137);
  EXPECT_EQ(Names(), (std::set<std::string>{"a2.txt", "b1.txt", "b2.txt", "b3.txt"}));
  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 0) << u.err;
  // b2.txt was never renamed by the batch: it stays where it is.
  EXPECT_EQ(Snapshot(), (std::map<std::string, std::string>{{"a1.txt", "contents of a1.txt"},
                                                            {"a2.txt", "contents of a2.txt"},
                                                            {"a3.txt", "contents of a3.txt"},
                                                            {"b2.txt", "contents of b2.txt"}}));
}

TEST_F(CliTest, BatchWithoutSuccessKeepsTheLastRecord) {
  Make({"a1.txt", "a2.txt"});
  ASSERT_EQ(Run({"rename", "--from", "a", "--to", "b", Dir()}).status, 0);
  Make({"c1.txt", "c2.txt"});
  CliResult second = Run({"rename", "--from", "b", "--to", "c", Dir()});
  EXPECT_EQ(second.status, 3);
  EXPECT_NE(second.err.find("Failed renaming 2 name(s)."), std::string::npos) << second.err;
  EXPECT_EQ(second.out, "");
  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 0) << u.err;
  EXPECT_EQ(Names(), (std::set<std::string>{"a1.txt", "a2.txt", "c1.txt", "c2.txt"}));
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "c1.txt"), "contents of c1.txt");
}

// Renumbering p0002 ... p2001 to p0001 ... is a chain: each new name is the
// old name of the entry before. Cut off anywhere, undo brings back all of it.
TEST_F(CliTest, CutOffChainIsUndoneCompletely) {
  std::vector<std::string> names;
  for (int i = 2; i <= 2001; ++i) {
    std::string digits = std::to_string(i);
    names.push_back("p" + std::string(4 - digits.size(), '0') + digits);
  }
  Make(names);
  const auto before = Snapshot();
  const std::vector<std::string> renumber = {"rename", "--mode", "sequential", "--from", "", "--to", "p",
                                             "--start", "1", "--lz", "--scope", "full", Dir()};
  CliResult r = Run(renumber, {"TAVIRUNE_CLI_STOP_AFTER=1234"});
  ASSERT_EQ(r.status, 137) << r.err;
  EXPECT_EQ(Names().count("p1235"), 0u);  // the hole the chain has reached
  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 0) << u.err;
  EXPECT_NE(u.err.find("Undo successfully done for 1234 of 1234 name(s)."), std::string::npos) << u.err;
  EXPECT_EQ(Snapshot(), before);
}

// One batch or undo at a time: --no-wait gives up at once while another
// process holds the journal; without it the command waits and says so.
TEST_F(CliTest, SecondBatchWaitsForTheFirst) {
  Make({"a1.txt", "a2.txt"});
  ASSERT_EQ(Run({"rename", "--from", "a", "--to", "b", Dir()}).status, 0);
  const fs::path journal = state.path() / "tavirune";
  const int fd = open(journal.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"rename", "--no-wait", "--from", "b", "--to", "c", Dir()},
        std::vector<std::string>{"undo", "--no-wait"}}) {
    CliResult r = Run(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("Another Tavirune batch is running."), std::string::npos) << r.err;
  }
  EXPECT_EQ(Names(), (std::set<std::string>{"b1.txt", "b2.txt"}));

  const pid_t undo = Start({"undo"});
  // The waiting undo says why it waits, and renames nothing meanwhile.
  for (int i = 0; i < 500 && testenv::ReadFileBytes(ErrPath()).find("waiting") == std::string::npos; ++i)
    usleep(10000);
  EXPECT_EQ(testenv::ReadFileBytes(ErrPath()), "waiting for another Tavirune batch to finish\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"b1.txt", "b2.txt"}));
  close(fd);  // the lock goes with it
  CliResult u = Wait(undo);
  EXPECT_EQ(u.status, 0) << u.err;
  EXPECT_EQ(Names(), (std::set<std::string>{"a1.txt", "a2.txt"}));
}

// A partial undo keeps what it could not rename back; a later undo does it.
TEST_F(CliTest, PartialUndoKeepsTheRestToUndo) {
  Make({"a1.txt", "a2.txt", "a3.txt"});
  const auto before = Snapshot();
  ASSERT_EQ(Run({"rename", "--from", "a", "--to", "b", Dir()}).status, 0);
  dir.MakeFile("a2.txt", "newcomer");
  CliResult first = Run({"undo"});
  EXPECT_EQ(first.status, 3);
  EXPECT_NE(first.err.find("Undo successfully done for 2 of 3 name(s)."), std::string::npos) << first.err;
  fs::remove(dir.path() / "a2.txt");
  CliResult second = Run({"undo"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.err.find("Undo successfully done for 1 of 1 name(s)."), std::string::npos) << second.err;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Run({"undo"}).status, 1);
}

// Whether this build runs under AddressSanitizer, where each rename costs
// several times what it costs in the packed program.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Crash soak: a 20,000-file renumbering chain and a plain batch, each cut off
// at ten random points (the stop seam and a real SIGKILL), each followed by
// undo: every name and every file's bytes come back, nothing is replaced.
// The sanitizer build, which looks for memory faults rather than for a cut
// at one more point, takes 5,000 files: the cut-off points are spread over
// the whole batch either way.
TEST_F(CliTest, CrashSoak) {
  constexpr int kFiles = kSanitized ? 5000 : 20000;
  std::vector<std::string> names;
  for (int i = 2; i < kFiles + 2; ++i) {
    std::string digits = std::to_string(i);
    // As wide as the renumbering's leading zeros make them: each new name is
    // the old name of the next file.
    names.push_back("p" + std::string(std::to_string(kFiles).size() - digits.size(), '0') + digits);
  }
  for (const auto& n : names) dir.MakeFile(n, "bytes of " + n);
  const auto before = Snapshot();
  const std::vector<std::string> chain = {"rename", "--mode", "sequential", "--from", "", "--to", "p",
                                          "--start", "1", "--lz", "--scope", "full", Dir()};
  const std::vector<std::string> plain = {"rename", "--from", "p", "--to", "q", Dir()};

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  // How long an uncut batch takes, to spread the kills over it.
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Run(plain).status, 0);
  const auto full = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(Run({"undo"}).status, 0);
  ASSERT_EQ(Snapshot(), before);

  for (const auto* batch : {&chain, &plain}) {
    for (int round = 0; round < 10; ++round) {
      const bool kill9 = round % 2 == 1;
      SCOPED_TRACE((batch == &chain ? "chain, round " : "plain, round ") + std::to_string(round));
      if (kill9) {
        const pid_t pid = Start(*batch);
        const auto wait = std::uniform_int_distribution<long long>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(full).count())(random);
        usleep(static_cast<useconds_t>(wait));
        kill(pid, SIGKILL);
        Wait(pid);
      } else {
        const int stop = std::uniform_int_distribution<int>(1, kFiles - 1)(random);
        ASSERT_EQ(Run(*batch, {"TAVIRUNE_CLI_STOP_AFTER=" + std::to_string(stop)}).status, 137);
      }
      EXPECT_EQ(Names().size(), before.size());  // nothing replaced
      CliResult u = Run({"undo"});
      EXPECT_LE(u.status, 1) << u.err;  // 1: the kill came before the first rename
      ASSERT_EQ(Snapshot(), before) << u.err;
    }
  }
}

TEST_F(CliTest, UndoSkipsEntriesWhoseOldNameIsTaken) {
  Make({"a1.txt", "a2.txt"});
  ASSERT_EQ(Run({"rename", "--from", "a", "--to", "b", Dir()}).status, 0);
  dir.MakeFile("a1.txt", "newcomer");
  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 3);
  EXPECT_NE(u.err.find("Undo successfully done for 1 of 2 name(s)."), std::string::npos) << u.err;
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "a1.txt"), "newcomer");
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "b1.txt"), "contents of a1.txt");
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "a2.txt"), "contents of a2.txt");
}

// ---- Host names, control characters, host paths ----

// The From text matches names as the host shows them: ":" in a host name.
TEST_F(CliTest, FromMatchesHostCharacters) {
  Make({"a:b.txt", "c*d?.txt"});
  CliResult r = Run({"rename", "--from", ":", "--to", "_", Dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "a:b.txt\ta_b.txt\n");
  r = Run({"rename", "--from", "*", "--to", "", "--range", "all", Dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Names(), (std::set<std::string>{"a_b.txt", "cd?.txt"}));
}

// A To text with a control character is refused; names holding one are
// printed escaped on a terminal and raw into a pipe or with -0.
TEST_F(CliTest, ControlCharactersRefusedAndEscapedOnATerminal) {
  Make({"tab\tname.txt"});
  for (const char* to : {"x\ny", "\x1b[31m", "a\tb"}) {
    CliResult r = Run({"rename", "--from", "tab", "--to", to, Dir()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Control characters"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Names(), std::set<std::string>{"tab\tname.txt"});

  EXPECT_EQ(Run({"list", Dir()}).out, "tab\tname.txt\n");
  EXPECT_EQ(Run({"list", "-0", Dir()}).out, std::string("tab\tname.txt\0", 13));
  EXPECT_EQ(RunOnTerminal({"list", Dir()}), "tab\\tname.txt\r\n");
  EXPECT_EQ(RunOnTerminal({"preview", "--from", "name", "--to", "n", Dir()}),
            "tab\\tname.txt\ttab\\tn.txt\r\n");
}

// Messages name host paths, and give no advice for another system.
TEST_F(CliTest, MessagesNameHostPaths) {
  Make({"a1.txt", "a2.txt", "x2.txt"});
  CliResult r = Run({"rename", "--from", "a", "--to", "x", Dir()});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("\n" + Dir() + "/a2.txt\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("C:/"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Windows"), std::string::npos) << r.err;

  const fs::path blocker = io.path() / "blocker";
  dir.MakeFile("b1.txt");
  std::ofstream(blocker) << "a file where the state folder should be";
  CliResult j = Run({"rename", "--from", "b1", "--to", "c1", Dir()}, {"XDG_STATE_HOME=" + blocker.string()});
  EXPECT_NE(j.status, 0);
  EXPECT_NE(j.err.find("Cannot write the rename journal in " + blocker.string() + "/tavirune;"), std::string::npos)
      << j.err;
  EXPECT_EQ(j.err.find("C:"), std::string::npos) << j.err;
}

// ---- Failures, refusals and usage ----

TEST_F(CliTest, TakenTargetIsReportedAndKept) {
  Make({"a1.txt", "a2.txt", "a3.txt", "x2.txt"});
  const auto before = Snapshot();
  CliResult r = Run({"rename", "--from", "a", "--to", "x", Dir()});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "a1.txt\tx1.txt\na3.txt\tx3.txt\n");
  EXPECT_NE(r.err.find("Failed renaming 1 name(s)."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("/a2.txt\n"), std::string::npos) << r.err;
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "x2.txt"), "contents of x2.txt");
  EXPECT_EQ(Names().size(), before.size());
  ASSERT_EQ(Run({"undo"}).status, 0);
  EXPECT_EQ(Snapshot(), before);
}

struct RefusalCase {
  std::vector<std::string> args;
  int status;
  std::string message;
};

TEST_F(CliTest, RefusalsAndUsageErrors) {
  Make({"abc.txt"});
  const RefusalCase cases[] = {
      {{"preview", "--from", "", "--to", "x"}, 1, "Nothing to do with a blank string!"},
      {{"rename", "--from", "a", "--to", "x/y"}, 1, "The following chararacters are not allowed"},
      {{"rename", "--from", "abc", "--to", "ABC"}, 1, "No effect with the same strings!"},
      {{"preview", "--from", "zzz", "--to", "y"}, 1, "No item identified for re-naming."},
      {{"preview", "--mode", "bogus"}, 2, "Usage:"},
      {{"preview", "--mode", "sequential", "--range", "all"}, 2, "Usage:"},
      {{"preview", "--start", "-1"}, 2, "Usage:"},
      {{"preview", "--index", "0"}, 2, "Usage:"},
      {{"preview", "--exclude", "hidden,bogus"}, 2, "Usage:"},
      {{"preview", "--from"}, 2, "Usage:"},
      {{"frobnicate"}, 2, "Usage:"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    if (c.status != 2 || args[0] == "preview") args.push_back(Dir());
    CliResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.message << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Run({}).status, 2);
  EXPECT_EQ(Run({"undo", Dir()}).status, 2);
  EXPECT_EQ(Run({"list"}).status, 2);
  EXPECT_EQ(Names(), std::set<std::string>{"abc.txt"});
}

TEST_F(CliTest, MissingDirectory) {
  CliResult r = Run({"list", (dir.path() / "nowhere").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Cannot change the current directory to ["), std::string::npos) << r.err;
}

TEST_F(CliTest, NothingToUndo) {
  CliResult r = Run({"undo"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
}

// ---- Names edited as text ----

// An editor for the edit command: a script that runs sed on the file it is
// given and keeps a copy of what it was shown.
class EditTest : public CliTest {
protected:
  std::string Editor(const std::string& sedProgram, int exitStatus = 0) {
    const fs::path script = io.path() / ("editor" + std::to_string(++editors_) + ".sh");
    std::string text = "#!/bin/sh\ncp \"$1\" '" + (io.path() / "shown").string() + "'\n";
    if (!sedProgram.empty()) text += "sed -i -e '" + sedProgram + "' \"$1\" || exit 9\n";
    text += "exit " + std::to_string(exitStatus) + "\n";
    io.MakeFile(script.filename().string(), text);
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }
  CliResult Edit(const std::string& editor, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"edit"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(Dir());
    return Run(args, {"VISUAL=", "EDITOR=" + editor});
  }
  std::string Shown() const { return testenv::ReadFileBytes(io.path() / "shown"); }

private:
  int editors_ = 0;
};

TEST_F(EditTest, SpacesLeadingDashesAndInvalidUtf8RoundTrip) {
  Make({"a b.txt", "-dash.txt", std::string("bad\xff") + "name", "keep.txt"});
  const auto before = Snapshot();
  const std::string editor = Editor("s/^a b/A  B /; s/^-dash/--dash two/; s/name$/NAME/");

  CliResult dry = Edit(editor, {"--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(Snapshot(), before);
  std::set<std::string> pairs;
  for (std::size_t at = 0, end; (end = dry.out.find('\n', at)) != std::string::npos; at = end + 1)
    pairs.insert(dry.out.substr(at, end - at));
  EXPECT_EQ(pairs, (std::set<std::string>{"a b.txt\tA  B .txt", "-dash.txt\t--dash two.txt",
                                          std::string("bad\xff") + "name\tbad\xff" + "NAME"}));

  CliResult r = Edit(editor);
  EXPECT_EQ(r.status, 0) << r.err;
  // Every candidate was shown, one per line in list order, in its own bytes.
  std::set<std::string> shown;
  for (std::size_t at = 0, end; (end = Shown().find('\n', at)) != std::string::npos; at = end + 1)
    shown.insert(Shown().substr(at, end - at));
  EXPECT_EQ(shown, (std::set<std::string>{"a b.txt", "-dash.txt", std::string("bad\xff") + "name", "keep.txt"}));
  EXPECT_EQ(Names(), (std::set<std::string>{"A  B .txt", "--dash two.txt", std::string("bad\xff") + "NAME", "keep.txt"}));
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "--dash two.txt"), "contents of -dash.txt");

  // undo brings the edited batch back byte for byte.
  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 0) << u.err;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(EditTest, LetterCaseAloneAndAPatternAreTheOptionsRename) {
  Make({"my song.mp3", "IMG_7.jpg"});
  CliResult r = Edit(Editor(""), {"--case", "title", "--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Shown(), "Img_7.jpg\nMy Song.mp3\n");
  EXPECT_EQ(r.out, "IMG_7.jpg\tImg_7.jpg\nmy song.mp3\tMy Song.mp3\n");
  r = Edit(Editor(""), {"--regex", "--from", "^IMG_(\\d+)$", "--to", "photo $1", "--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Shown(), "photo 7.jpg\nmy song.mp3\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"my song.mp3", "IMG_7.jpg"}));
}

TEST_F(EditTest, TheOptionsRenameComesFirstAndUnchangedLinesKeepIt) {
  Make({"photo_1.jpg", "photo_2.jpg", "notes.txt"});
  CliResult r = Edit(Editor("s/^pic_2.jpg$/holiday.jpg/"), {"--from", "photo", "--to", "pic"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Shown(), "notes.txt\npic_1.jpg\npic_2.jpg\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"notes.txt", "pic_1.jpg", "holiday.jpg"}));
  ASSERT_EQ(Run({"undo"}).status, 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"notes.txt", "photo_1.jpg", "photo_2.jpg"}));
}

TEST_F(EditTest, ARefusedEditRenamesNothing) {
  Make({"a.txt", "b.txt", "c.txt"});
  const auto before = Snapshot();
  const struct {
    std::string sed;
    int editorStatus;
    std::vector<std::string> messages;
  } cases[] = {
      {"$d", 0, {"Line 3: missing; there are 3 name(s), one per line."}},
      {"$a extra.txt", 0, {"Line 4: one line too many; there are 3 name(s), one per line."}},
      {"s/^b.txt$/b\\/x.txt/; s/^c.txt$/c:x.txt/", 0,
       {"Line 2: a name cannot hold any of the characters", "Line 3: a name cannot hold any of the characters"}},
      {"s/^a.txt$//", 0, {"Line 1: the new name is empty."}},
      {"s/^a.txt$/../", 0, {"Line 1: \".\" and \"..\" cannot be names."}},
      {"s/^a/z/", 3, {"The editor ended with status 3; nothing renamed."}},
      {"", 0, {"No name was changed."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sed);
    CliResult r = Edit(Editor(c.sed, c.editorStatus));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    for (const auto& m : c.messages) EXPECT_NE(r.err.find(m), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(), before);
  }
  // Nothing was journalled either.
  EXPECT_EQ(Run({"undo"}).status, 1);
}

TEST_F(EditTest, ALineWhoseNameIsTakenIsToldAndFailsSafely) {
  Make({"a.txt", "b.txt", "c.txt"});
  CliResult r = Edit(Editor("s/^a.txt$/b.txt/; s/^c.txt$/d.txt/"));
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("Line 1: Name taken by an existing entry"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "c.txt\td.txt\n");
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "b.txt"), "contents of b.txt");
  EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "b.txt", "d.txt"}));
}

TEST_F(EditTest, EditorVariablesAreProgramsWithArgumentsNeverAShell) {
  Make({"a.txt"});
  const std::string editor = Editor("s/^a/b/");
  // A program followed by its arguments, the file last; VISUAL before EDITOR.
  CliResult r = Run({"edit", Dir()}, {"VISUAL=/bin/sh " + editor, "EDITOR=/bin/false"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Names(), std::set<std::string>{"b.txt"});
  // A value with shell syntax is no command line for a shell.
  const fs::path marker = io.path() / "marker";
  r = Run({"edit", Dir()}, {"VISUAL=", "EDITOR=" + editor + " ; touch " + marker.string()});
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_EQ(Names(), std::set<std::string>{"b.txt"});
}

// The edited file is read back only as a regular file of a size the names
// could need: a link, a FIFO or a huge file put in its place renames
// nothing, and nothing makes the program wait or read without end.
TEST_F(EditTest, TheEditedFileIsReadBackWithCare) {
  Make({"a.txt", "b.txt"});
  const auto before = Snapshot();
  const std::string real = (io.path() / "real").string();
  const struct {
    const char* what;
    std::string script;  // the editor's body; $1 is the file
    const char* message;
  } cases[] = {
      {"link to /dev/zero", "rm -f \"$1\"; ln -s /dev/zero \"$1\"", "Cannot read the edited file back"},
      {"link to a file", "printf 'x.txt\\ny.txt\\n' > " + real + "; rm -f \"$1\"; ln -s " + real + " \"$1\"",
       "Cannot read the edited file back"},
      {"FIFO", "rm -f \"$1\"; mkfifo \"$1\"", "Cannot read the edited file back"},
      {"huge sparse file", "truncate -s 2G \"$1\"", "The edited file is too large; nothing renamed."},
      {"just too large", "head -c 65600 /dev/zero | tr '\\0' x >> \"$1\"",
       "The edited file is too large; nothing renamed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path editor = io.MakeFile("editor.sh", "#!/bin/sh\n" + c.script + "\n");
    fs::permissions(editor, fs::perms::owner_all);
    CliResult r = Edit(editor.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(), before);
  }
  // An edit that grows a name well beyond the names' bytes, but within
  // the room they leave, is read whole and renamed.
  const std::string longName = std::string(200, 'x') + ".txt";
  const fs::path editor = io.MakeFile("editor.sh", "#!/bin/sh\nprintf '%s\\n' " + longName + " b.txt > \"$1\"\n");
  fs::permissions(editor, fs::perms::owner_all);
  CliResult r = Edit(editor.string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Names(), (std::set<std::string>{longName, "b.txt"}));
}

// edit takes what the names already hold: reserved and control characters
// that stay, CRLF line ends, names swapped or rotated among the entries;
// and it refuses a name the file system cannot take before renaming any.
TEST_F(EditTest, EditsTheProgramWouldTakeAreTaken) {
  const std::string longName = std::string(300, 'n') + ".txt";
  const struct {
    const char* what;
    std::vector<std::string> files;
    std::string sed;
    int status;
    std::set<std::string> after;
    const char* message;
  } cases[] = {
      {"reserved and control characters kept",
       {"a:b?.txt", "tab\there.txt"},
       "s/\\.txt$/.dat/",
       0,
       {"a:b?.dat", "tab\there.dat"},
       ""},
      {"CRLF line ends", {"a.txt", "b.txt", "c.txt"}, "s/^b/B/; s/$/\\r/", 0, {"a.txt", "B.txt", "c.txt"}, ""},
      {"swap", {"a.txt", "b.txt", "c.txt"}, "s/^a/X/; s/^b/a/; s/^X/b/", 0, {"a.txt", "b.txt", "c.txt"}, ""},
      {"rotation and chain", {"1", "2", "3", "4", "5"}, "s/^1$/X/; s/^2$/1/; s/^3$/2/; s/^X$/3/; s/^5$/6/; s/^4$/5/",
       0, {"1", "2", "3", "5", "6"}, ""},
      {"too long", {"a.txt", "b.txt"}, "s/^b.txt$/" + longName + "/; s/^a/z/", 1, {"a.txt", "b.txt"},
       "Line 2: the new name is 304 bytes long; the file system allows 255 at most."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
    Make(c.files);
    const auto before = Snapshot();
    CliResult r = Edit(Editor(c.sed));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Names(), c.after);
    if (c.status != 0) continue;
    // Every file kept its bytes, under the name the edit gave it.
    for (const auto& [name, bytes] : Snapshot())
      EXPECT_EQ(bytes.substr(0, 12), "contents of ") << name;
    std::set<std::string> contents, original;
    for (const auto& [name, bytes] : Snapshot()) contents.insert(bytes);
    for (const auto& [name, bytes] : before) original.insert(bytes);
    EXPECT_EQ(contents, original);
    CliResult u = Run({"undo"});
    EXPECT_EQ(u.status, 0) << u.err;
    EXPECT_EQ(Snapshot(), before);
  }
  // The swap, looked at closely: each file has the other's name.
  for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
  Make({"a.txt", "b.txt"});
  ASSERT_EQ(Edit(Editor("s/^a/X/; s/^b/a/; s/^X/b/")).status, 0);
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "a.txt"), "contents of b.txt");
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "b.txt"), "contents of a.txt");
}

// Ended while the editor runs (Ctrl-C, a hang-up, a termination), the
// program ends the editor's whole process group, removes the file it was
// editing, renames nothing, and ends by the same signal.
TEST_F(EditTest, EndingTheProgramEndsTheEditorAndItsFile) {
  Make({"a.txt", "b.txt"});
  const auto before = Snapshot();
  const fs::path report = io.path() / "editor-report";
  // The editor changes a line, starts a helper of its own in its group,
  // says who it is and where its file is, and waits.
  const fs::path editor = io.MakeFile(
      "editor.sh", "#!/bin/sh\nsed -i -e 's/^a/z/' \"$1\"\nsleep 600 &\necho $$ $! \"$1\" > " + report.string() +
                       ".part\nmv " + report.string() + ".part " + report.string() + "\nwait\n");
  fs::permissions(editor, fs::perms::owner_all);
  auto gone = [](pid_t pid) {
    // Reaped, or a zombie waiting for init: either way it runs no more.
    const std::string stat = testenv::ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
    return stat.empty() || stat.find(") Z") != std::string::npos;
  };
  for (int sig : {SIGINT, SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    fs::remove(report);
    const pid_t cli = Start({"edit", Dir()}, {"VISUAL=", "EDITOR=" + editor.string()});
    for (int i = 0; i < 3000 && !fs::exists(report); ++i) usleep(10000);
    ASSERT_TRUE(fs::exists(report));
    std::istringstream words(testenv::ReadFileBytes(report));
    pid_t shell = 0, helper = 0;
    std::string file;
    words >> shell >> helper >> file;
    ASSERT_GT(helper, 0);
    ASSERT_TRUE(fs::exists(file));
    kill(cli, sig);
    CliResult r = Wait(cli);
    EXPECT_EQ(r.status, 128 + sig) << r.err;
    EXPECT_NE(r.err.find("Interrupted; nothing renamed."), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(file));
    for (int i = 0; i < 500 && !(gone(shell) && gone(helper)); ++i) usleep(10000);
    EXPECT_TRUE(gone(shell));
    EXPECT_TRUE(gone(helper));
    EXPECT_EQ(Snapshot(), before);
  }
}

// C1 controls and direction controls count as control characters: refused
// in To and in an edited line, escaped on a terminal, so no name can pose as
// another ("bidi" U+202E "gnp.exe" reads as "bidiexe.png").
TEST_F(EditTest, C1AndDirectionControlsAreControlCharacters) {
  const std::string rlo = "\xE2\x80\xAE", nel = "\xC2\x85", lri = "\xE2\x81\xA6", lrm = "\xE2\x80\x8E";
  Make({"bidi" + rlo + "gnp.exe", "plain.txt"});
  const auto before = Snapshot();
  for (const std::string& to : {rlo, nel, lri, lrm}) {
    CliResult r = Run({"rename", "--from", "plain", "--to", "x" + to, Dir()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Control characters"), std::string::npos) << r.err;
    r = Edit(Editor("s/^plain/x" + to + "/"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Line 2: a name cannot hold control characters"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Snapshot(), before);
  const std::string list = RunOnTerminal({"list", Dir()});
  EXPECT_NE(list.find("bidi\\342\\200\\256gnp.exe\r\n"), std::string::npos) << list;
  EXPECT_EQ(list.find(rlo), std::string::npos);
  // Kept where the name already has it, the edit goes through.
  ASSERT_EQ(Edit(Editor("s/exe$/txt/")).status, 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"bidi" + rlo + "gnp.txt", "plain.txt"}));
}

// A swap whose second half fails (the other entry cannot be renamed) leaves
// the first entry under its temporary name: the program says so, and undo
// gives it its name back.
TEST_F(EditTest, AFailedSwapSaysWhereItLeftTheEntry) {
  Make({"a.txt", "b.txt"});
  const auto before = Snapshot();
  const fs::path b = dir.path() / "b.txt";
  auto setImmutable = [&](bool on) {
    const int fd = open(b.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    const bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                    ioctl(fd, FS_IOC_SETFLAGS, &(flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL)) == 0;
    if (fd >= 0) close(fd);
    return ok;
  };
  if (!setImmutable(true)) GTEST_SKIP() << "no immutable files on this file system";
  CliResult r = Edit(Editor("s/^a/X/; s/^b/a/; s/^X/b/"));
  setImmutable(false);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("Line 1: the entry was left as \".tavirune-swap-"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\"tavirune-cli undo\" gives it its old name back."), std::string::npos) << r.err;
  EXPECT_EQ(Names().count("a.txt"), 0u);
  CliResult u = Run({"undo"});
  EXPECT_EQ(u.status, 0) << u.err;
  EXPECT_EQ(Snapshot(), before);
}

// On a terminal the editor has the terminal while it runs: Ctrl-C typed
// there reaches the editor (and what it started), not the program, which
// then says the editor was ended, removes the file and renames nothing.
TEST_F(EditTest, CtrlCOnTheTerminalReachesTheEditor) {
  Make({"a.txt", "b.txt"});
  const auto before = Snapshot();
  const fs::path report = io.path() / "editor-report";
  const fs::path editor = io.MakeFile(
      "editor.sh", "#!/bin/sh\nsed -i -e 's/^a/z/' \"$1\"\necho $$ \"$1\" > " + report.string() + ".part\nmv " +
                       report.string() + ".part " + report.string() + "\nsleep 600\n");
  fs::permissions(editor, fs::perms::owner_all);
  int master = -1, slave = -1;
  char slaveName[256] = {};
  ASSERT_EQ(openpty(&master, &slave, slaveName, nullptr, nullptr), 0);
  close(slave);
  // The program in a session of its own, the terminal its controlling one.
  std::vector<std::string> argStore = {TAVIRUNE_CLI_PATH, "edit", Dir()};
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    if (!v.starts_with("XDG_STATE_HOME=") && !v.starts_with("VISUAL=") && !v.starts_with("EDITOR="))
      envStore.emplace_back(v);
  }
  envStore.push_back("XDG_STATE_HOME=" + state.path().string());
  envStore.push_back("EDITOR=" + editor.string());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, slaveName, O_RDWR, 0);
  posix_spawn_file_actions_addopen(&actions, 1, OutPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, ErrPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t cli = 0;
  ASSERT_EQ(posix_spawn(&cli, TAVIRUNE_CLI_PATH, &actions, &attr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);

  for (int i = 0; i < 3000 && !fs::exists(report); ++i) usleep(10000);
  ASSERT_TRUE(fs::exists(report));
  std::istringstream words(testenv::ReadFileBytes(report));
  pid_t shell = 0;
  std::string file;
  words >> shell >> file;
  ASSERT_TRUE(fs::exists(file));
  // The terminal's foreground group is the editor's, not the program's.
  pid_t foreground = 0;
  for (int i = 0; i < 500 && (ioctl(master, TIOCGPGRP, &foreground) != 0 || foreground != shell); ++i) usleep(10000);
  ASSERT_EQ(foreground, shell);
  // Ctrl-C. The editor's shell may be between its report and its last
  // command, where it only notes the interrupt: pressed again, as a user
  // would, until the program has ended.
  siginfo_t ended{};
  for (int press = 0; press < 30; ++press) {
    ASSERT_EQ(write(master, "\x03", 1), 1);
    for (int i = 0; i < 100; ++i) {
      ended.si_pid = 0;
      if (waitid(P_PID, cli, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == cli) break;
      usleep(10000);
    }
    if (ended.si_pid == cli) break;
  }
  ASSERT_EQ(ended.si_pid, cli) << "Ctrl-C did not end the editor";
  CliResult r = Wait(cli);
  close(master);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("The editor ended with status 130; nothing renamed."), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace

namespace {

// Regular expressions, Match Case and letter case from the command line.
TEST_F(CliTest, PatternsMatchCaseAndLetterCase) {
  Make({"IMG_7.JPG", "img_12.jpg", "notes.txt", "co:lon 12.txt"});
  const auto before = Snapshot();

  CliResult r = Run({"rename", "--regex", "--from", "_(\\d+)", "--to", "-$1", Dir()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Names(), (std::set<std::string>{"IMG-7.JPG", "img-12.jpg", "notes.txt", "co:lon 12.txt"}));
  EXPECT_EQ(Run({"undo"}).status, 0);
  EXPECT_EQ(Snapshot(), before);

  // A host's reserved character is matched as itself and kept when a group
  // copies it; typed into To it would be refused as ever.
  CliResult colon = Run({"preview", "--regex", "--from", "^(\\w+)(:)(\\w+)", "--to", "$3$2$1", Dir()});
  EXPECT_EQ(colon.status, 0) << colon.err;
  EXPECT_EQ(colon.out, "co:lon 12.txt\tlon:co 12.txt\n");

  // Letter case alone needs no --from; a name already in that case is left out.
  CliResult upper = Run({"preview", "--case", "upper", Dir()});
  EXPECT_EQ(upper.status, 0) << upper.err;
  EXPECT_EQ(upper.out, "co:lon 12.txt\tCO:LON 12.txt\nimg_12.jpg\tIMG_12.jpg\nnotes.txt\tNOTES.txt\n");

  CliResult exact = Run({"preview", "--match-case", "--from", "img", "--to", "IMG", Dir()});
  EXPECT_EQ(exact.status, 0) << exact.err;
  EXPECT_EQ(exact.out, "img_12.jpg\tIMG_12.jpg\n");
  // Without --match-case the same texts have no effect and are refused.
  CliResult same = Run({"preview", "--from", "img", "--to", "IMG", Dir()});
  EXPECT_EQ(same.status, 1);
  EXPECT_NE(same.err.find("No effect with the same strings!"), std::string::npos) << same.err;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, PatternRefusals) {
  Make({"aaa.txt", std::string(40, 'a') + "!.txt", "b.txt"});
  const auto before = Snapshot();

  struct Refused {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Refused> cases = {
      {{"rename", "--regex", "--from", "(IMG_(\\d+)", "--to", "x"}, 2,
       "--from: Missing closing parenthesis at position 10: `(IMG_(\\d+)\u25C0`"},
      {{"rename", "--case", "shouting"}, 2, "--case takes lower, upper, title or sentence"},
      {{"rename", "--regex", "--match-case"}, 1, "Nothing to do with a blank string!"},
      {{"rename", "--regex", "--from", "b", "--to", "\\x{2F}"}, 1, "are not allowed for a file path"},
      {{"rename", "--regex", "--from", "b", "--to", "$7"}, 1, "The To text cannot be used with this pattern: "},
  };
  for (const Refused& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(Dir());
    CliResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.args[2];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(Snapshot(), before);

  // A pattern that backtracks without end is stopped on its one name; the
  // others are renamed, and the exit status says not all went well.
  CliResult r = Run({"rename", "--regex", "--from", "^(a+)+$", "--to", "x", Dir()});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "aaa.txt\tx.txt\n");
  EXPECT_NE(r.err.find(std::string(40, 'a') + "!.txt: the regular expression took too long"), std::string::npos)
      << r.err;
  EXPECT_EQ(Names(), (std::set<std::string>{"x.txt", std::string(40, 'a') + "!.txt", "b.txt"}));
  EXPECT_EQ(Run({"undo"}).status, 0);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
