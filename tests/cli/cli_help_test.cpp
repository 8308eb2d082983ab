// SPDX-License-Identifier: GPL-3.0-or-later
// tavirune-cli as a well-behaved command-line tool (--help, --version), and
// the worked examples of the help book: every one of them is run here and
// must come out as the book shows it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/TestEnv.h"

// The spawned CLI inherits the test's own environment through this pointer.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// A status of -1 means the program could not be started. Otherwise it holds the exit code, or 128
// plus the signal number if a signal ended the child.
struct Output {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the CLI binary with the given arguments and waits for it to finish. Standard output and
// standard error go to the files "out" and "err" in scratch, which are truncated on every run, so
// calls that share one scratch directory never see each other's output.
Output RunCli(const std::vector<std::string>& args, const fs::path& scratch) {
  std::vector<std::string> store = {TAVIRUNE_CLI_PATH};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers stay valid because store is fully built before this loop and is not resized
  // afterwards.
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path out = scratch / "out", err = scratch / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  Output r;
  const int rc = posix_spawn(&pid, TAVIRUNE_CLI_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // If the spawn fails, the result keeps status -1 with empty out and err, and the test is marked
  // failed.
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << TAVIRUNE_CLI_PATH;
    return r;
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // For example, a child killed by SIGKILL (signal 9) reports 137.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = testenv::ReadFileBytes(out);
  r.err = testenv::ReadFileBytes(err);
  return r;
}

TEST(CliHelpTest, HelpGoesToStandardOutputAndUsageErrorsToStandardError) {
  testenv::TempDir scratch;
  for (const char* ask : {"--help", "-h"}) {
    const Output help = RunCli({ask}, scratch.path());
    EXPECT_EQ(help.status, 0) << ask;
    // A return of 0 from rfind with start position 0 means the output begins with "Usage:\n".
    EXPECT_EQ(help.out.rfind("Usage:\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--interposer-position"), std::string::npos);
    EXPECT_EQ(help.err, "");
  }
  const Output version = RunCli({"--version"}, scratch.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("tavirune-cli [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
  EXPECT_EQ(version.err, "");

  // Asking for help among other words is not asking for help.
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{"list", "--help"}, {"--bogus"}, {"--version", "x"}}) {
    const Output r = RunCli(wrong, scratch.path());
    // Each misuse must exit with 2, print nothing on standard output and print the usage text on
    // standard error.
    EXPECT_EQ(r.status, 2) << wrong[0];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage:"), std::string::npos);
  }
}

// ---- The help book's examples ----

std::string Unescape(std::string s) {
  // "&amp;" comes last, so "&amp;lt;" becomes the literal "&lt;" and not "<". Each search resumes
  // just after the inserted text, so replacements are never scanned again.
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                                          {"&#x27;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + std::string_view(to).size()))
      s.replace(at, std::string_view(from).size(), to);
  return s;
}

// Splits a command line the way a shell would for plain words, "quoted" and
// 'quoted' words (the only kinds the book uses; a pattern goes in single
// quotes, where a shell leaves $ and \ alone).
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : line) {
    // A quote character opens a quoted span, or closes it if it is the one that opened it. The
    // other kind of quote inside the span is kept as a literal character. Adjacent pieces join, so
    // he'l l'o gives "hel lo", and '' gives one empty word.
    if ((c == '"' || c == '\'') && (quote == 0 || quote == c)) {
      quote = quote == 0 ? c : 0;
      inWord = true;
    } else if (c == ' ' && quote == 0) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

struct Example {
  std::string page;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> rows;
};

std::vector<Example> ExamplesOf(const fs::path& page) {
  const std::string html = testenv::ReadFileBytes(page);
  // Group 1 is the argument text after "tavirune-cli preview " in the table's summary. Group 2 is
  // the table body, matched lazily up to the first "</table>".
  const std::regex table(R"re(<table class="example"[^>]*summary="tavirune-cli preview ([^"]*)">([\s\S]*?)</table>)re");
  // A cell matches only if its text has no '<', so entities must stay escaped in the book.
  const std::regex row(R"re(<tr><td><code>([^<]*)</code></td><td><code>([^<]*)</code></td></tr>)re");
  std::vector<Example> out;
  for (std::sregex_iterator t(html.begin(), html.end(), table), end; t != end; ++t) {
    Example e{page.filename().string(), SplitWords(Unescape((*t)[1].str())), {}};
    const std::string body = (*t)[2].str();
    for (std::sregex_iterator r(body.begin(), body.end(), row); r != end; ++r)
      e.rows.emplace_back(Unescape((*r)[1].str()), Unescape((*r)[2].str()));
    out.push_back(std::move(e));
  }
  return out;
}

TEST(CliHelpTest, EveryWorkedExampleOfTheHelpBookComesOutAsShown) {
  // directory_iterator does not recurse, so only .html pages directly in this folder are read.
  const fs::path helpDir = fs::path(TAVIRUNE_SOURCE_DIR) / "resources/help";
  std::vector<Example> examples;
  for (const auto& entry : fs::directory_iterator(helpDir))
    if (entry.path().extension() == ".html")
      for (Example& e : ExamplesOf(entry.path())) examples.push_back(std::move(e));
  ASSERT_FALSE(examples.empty());
  for (const Example& e : examples) {
    SCOPED_TRACE(e.page + ": " + testing::PrintToString(e.args));
    ASSERT_FALSE(e.rows.empty());
    testenv::TempDir dir, scratch;
    // With --dirs, each "before" name becomes a directory. Without it, each becomes a file whose
    // content is its own name.
    const bool dirs = std::find(e.args.begin(), e.args.end(), "--dirs") != e.args.end();
    std::string expected;
    for (const auto& [before, after] : e.rows) {
      if (dirs) dir.MakeDir(before);
      else dir.MakeFile(before, before);
      // Each expected line is the before name, a tab and the after name, in the book's row order,
      // so the CLI's output must follow that order.
      expected += before + "\t" + after + "\n";
    }
    std::vector<std::string> args = {"preview"};
    args.insert(args.end(), e.args.begin(), e.args.end());
    // The scratch directory's path always comes after the example's own arguments.
    args.push_back(dir.path().string());
    const Output r = RunCli(args, scratch.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
  }
}

}  // namespace
