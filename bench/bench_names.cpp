// SPDX-License-Identifier: GPL-3.0-or-later
// New names per second for a million synthetic names in each rename mode,
// against a floor measured in the same run: copying each name into a new
// std::u16string (what any computation that returns a fresh name costs at
// least). Prints the rates and the ratio time(mode) / time(floor).
//
// Then a regular expression against plain find and replace on the same
// names and the same change, letter case against none, and the same
// substitution by the perl rename tool (rename -n, names on standard input)
// and by perl alone, when they are installed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "rename/NewNameEngine.h"
#include "rename/RenameOptions.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::u16string> MakeNames(std::size_t count) {
  static const char* const stems[] = {"IMG_", "holiday photo ", "Scan-", "track ", "report_final_v"};
  static const char* const extensions[] = {".jpg", ".JPG", ".png", ".mp3", ".txt", ".tar.gz", ""};
  std::vector<std::u16string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string s = stems[i % 5];
    s += std::to_string(100000 + i);
    s += extensions[i % 7];
    names.emplace_back(s.begin(), s.end());
  }
  return names;
}

struct Measure {
  double seconds;
  std::uint64_t checksum;  // keeps the work observable
};

Measure Floor(const std::vector<std::u16string>& names) {
  const auto t0 = Clock::now();
  std::uint64_t sum = 0;
  for (const auto& n : names) {
    std::u16string copy(n);
    sum += copy.size() + copy.back();
  }
  return {std::chrono::duration<double>(Clock::now() - t0).count(), sum};
}

Measure Run(const std::vector<std::u16string>& names, const RenameOptions& options) {
  const auto t0 = Clock::now();
  const std::u16string insert = BuildInsertText(options);
  std::optional<SequenceNumbers> numbers;
  if (options.mode == RenameMode::Sequential)
    numbers = BuildSequenceNumbers(static_cast<std::int64_t>(names.size()), options);
  NewNameEngine engine;
  std::uint64_t sum = 0;
  for (const auto& n : names) {
    if (engine.ComputeNewName(n, options, options.toText.empty() ? nullptr : &insert, numbers ? &*numbers : nullptr))
      sum += engine.Result().size() + engine.Result().back();
  }
  return {std::chrono::duration<double>(Clock::now() - t0).count(), sum};
}

extern "C" char** environ;

// Runs argv with standard input from inFile and standard output thrown
// away; the wall time in seconds, or a negative value when it did not run.
double TimeCommand(std::vector<std::string> argv, const std::string& inFile) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void Compare(const char* label, const Measure& r, const Measure& base, std::size_t count, const char* baseLabel) {
  std::printf("%-22s %12.0f names/s  speed against %s %.2f\n", label, count / r.seconds, baseLabel,
              base.seconds / r.seconds);
}

}  // namespace

int main() {
  constexpr std::size_t kCount = 1000000;
  const auto names = MakeNames(kCount);

  RenameOptions common;
  common.mode = RenameMode::Common;
  common.fromText = u"o";
  common.toText = u"0";
  common.range = RenameRange::AllMatches;
  common.scope = RenameScope::NameOnly;

  RenameOptions sequential;
  sequential.mode = RenameMode::Sequential;
  sequential.toText = u"pic";
  sequential.startNumber = 1;
  sequential.leadingZeros = true;
  sequential.scope = RenameScope::NameOnly;

  RenameOptions conditional;
  conditional.mode = RenameMode::Conditional1;
  conditional.conditionalPlace = ConditionalPlace::Trailing;
  conditional.charCount = 3;
  conditional.toText = u"_x";
  conditional.scope = RenameScope::NameOnly;

  // Warm up the case table and the allocator before anything is timed.
  Run(names, common);

  const Measure floor = Floor(names);
  const double floorRate = kCount / floor.seconds;
  std::printf("names: %zu\n", kCount);
  std::printf("%-14s %12.0f names/s  (floor: copy each name into a new std::u16string)\n", "floor", floorRate);
  std::uint64_t sink = floor.checksum;
  const struct {
    const char* label;
    const RenameOptions* options;
  } modes[] = {{"Common", &common}, {"Sequential", &sequential}, {"Conditional 1", &conditional}};
  for (const auto& m : modes) {
    const Measure r = Run(names, *m.options);
    sink += r.checksum;
    std::printf("%-14s %12.0f names/s  time ratio to floor %.2f\n", m.label, kCount / r.seconds,
                r.seconds / floor.seconds);
  }

  // --- Regular expression and letter case ---
  // The same change as plain text and as a pattern, over the whole name (as
  // the perl tool works on whole names).
  RenameOptions plainFull = common;
  plainFull.scope = RenameScope::NameAndExtension;
  RenameOptions regexFull = plainFull;
  regexFull.useRegex = true;
  RenameOptions regexGroups = regexFull;
  regexGroups.fromText = u"(\\d+)";
  regexGroups.toText = u"#$1";
  RenameOptions upper = common;
  upper.letterCase = LetterCase::Upper;
  RenameOptions recaseOnly;
  recaseOnly.fromText.clear();
  recaseOnly.letterCase = LetterCase::Title;
  Run(names, regexFull);  // JIT and match data made before timing

  std::printf("\n");
  const Measure plain = Run(names, plainFull);
  const Measure regex = Run(names, regexFull);
  const Measure groups = Run(names, regexGroups);
  const Measure common2 = Run(names, common);
  const Measure upperRun = Run(names, upper);
  const Measure titleRun = Run(names, recaseOnly);
  sink += plain.checksum + regex.checksum + groups.checksum + upperRun.checksum + titleRun.checksum;
  std::printf("%-22s %12.0f names/s  (o -> 0, all matches, whole name)\n", "plain find/replace", kCount / plain.seconds);
  Compare("regex o -> 0 (JIT)", regex, plain, kCount, "plain (goal >= 0.50)");
  Compare("regex (\\d+) -> #$1", groups, plain, kCount, "plain");
  Compare("Common + UPPER CASE", upperRun, common2, kCount, "Common alone");
  Compare("Title Case alone", titleRun, common2, kCount, "Common alone");

  // The perl rename tool on the same names and change, reading the names
  // from standard input and printing what it would do (-n): no disk access
  // beyond its input. perl alone doing the substitution is its floor.
  char path[] = "/tmp/bench_names_XXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) {
    std::string text;
    for (const auto& n : names) {
      text += ToUtf8(n);
      text += '\n';
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    const double tool = written ? TimeCommand({"rename", "-n", "s/o/0/g"}, path) : -1;
    const double perl = written ? TimeCommand({"perl", "-ne", "s/o/0/g; print"}, path) : -1;
    if (tool > 0)
      std::printf("%-22s %12.0f names/s  regex speed against it %.2f (goal > 1)\n", "rename -n (perl)",
                  kCount / tool, tool / regex.seconds);
    else
      std::printf("%-22s not installed (Debian package rename): skipped\n", "rename -n (perl)");
    if (perl > 0)
      std::printf("%-22s %12.0f names/s  regex speed against it %.2f\n", "perl -ne s///g", kCount / perl,
                  perl / regex.seconds);
    unlink(path);
  }
  std::printf("(checksum %llu)\n", static_cast<unsigned long long>(sink));
  return 0;
}
