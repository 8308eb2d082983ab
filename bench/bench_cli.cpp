// SPDX-License-Identifier: GPL-3.0-or-later
// Times tavirune-cli list, preview and rename on N files against floors
// measured in the same run on the same directory: a plain readdir + stat +
// sort loop for listing, and a plain renameat2(RENAME_NOREPLACE) loop for
// renaming. Prints the ratios.
//
// Usage: bench_cli [path-to-tavirune-cli] [work-directory] [N ...]
// (defaults: tavirune-cli beside this program, the system's temporary
// folder, N = 10000 and 100000).
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A time in wall-clock seconds and in processor seconds (user + system). On a
// busy machine the wall clock also counts waiting for a processor; the
// processor time does not.
struct Timing {
  double wall = 1e9;
  double cpu = 1e9;
  double peakMb = 0;  // the largest resident set of the runs (tavirune-cli only)
  void Keep(const Timing& t) {
    wall = std::min(wall, t.wall);
    cpu = std::min(cpu, t.cpu);
    peakMb = std::max(peakMb, t.peakMb);
  }
};

double ProcessCpu() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string Name(const char* stem, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%06d.dat", stem, i);
  return buf;
}

// withStat false: names and kinds from readdir alone, what a rename needs
// when no attribute is asked for; shown for comparison only.
Timing ListingFloor(const fs::path& dir, bool withStat = true) {
  auto t0 = Clock::now();
  const double c0 = ProcessCpu();
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  DIR* d = fdopendir(fd);
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
    struct statx sx;
    if (withStat && statx(dirfd(d), e->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) != 0) continue;
    names.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return {Seconds(t0, Clock::now()), ProcessCpu() - c0};
}

Timing RenameFloor(const fs::path& dir, int n, const char* from, const char* to) {
  std::vector<std::string> a, b;
  for (int i = 0; i < n; ++i) {
    a.push_back(Name(from, i));
    b.push_back(Name(to, i));
  }
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  auto t0 = Clock::now();
  const double c0 = ProcessCpu();
  for (int i = 0; i < n; ++i)
    if (renameat2(fd, a[i].c_str(), fd, b[i].c_str(), RENAME_NOREPLACE) != 0) std::perror("renameat2");
  Timing t{Seconds(t0, Clock::now()), ProcessCpu() - c0};
  close(fd);
  return t;
}

Timing RunCli(const std::string& cli, const std::vector<std::string>& args, const fs::path& state) {
  std::vector<std::string> store = {cli};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);
  // The journal goes to a folder of the benchmark's own, never the user's.
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "XDG_STATE_HOME=", 15) != 0) envStore.emplace_back(*e);
  envStore.push_back("XDG_STATE_HOME=" + state.string());
  std::vector<char*> envp;
  for (auto& s : envStore) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  auto t0 = Clock::now();
  if (posix_spawn(&pid, cli.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) {
    std::fprintf(stderr, "cannot start %s\n", cli.c_str());
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  auto secs = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6; };
  Timing s{Seconds(t0, Clock::now()), secs(usage.ru_utime) + secs(usage.ru_stime),
           static_cast<double>(usage.ru_maxrss) / 1024.0};
  posix_spawn_file_actions_destroy(&fa);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "  (%s exited with %d)\n", args[0].c_str(), status);
  return s;
}

void Bench(const std::string& cli, const fs::path& work, int n) {
  const fs::path dir = work / ("bench-" + std::to_string(n));
  const fs::path state = work / ("bench-state-" + std::to_string(n));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::create_directories(state);
  for (int i = 0; i < n; ++i) {
    int fd = open((dir / Name("file", i)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) close(fd);
  }
  constexpr int kRounds = 3;
  Timing listFloor, namesOnly, list, preview, renameFloor, rename;
  for (int r = 0; r < kRounds; ++r) {
    listFloor.Keep(ListingFloor(dir));
    namesOnly.Keep(ListingFloor(dir, false));
    list.Keep(RunCli(cli, {"list", dir.string()}, state));
    preview.Keep(RunCli(cli, {"preview", "--from", "file", "--to", "item", dir.string()}, state));
  }
  for (int r = 0; r < kRounds; ++r) {
    // Forth and back: every sample renames all n entries in a directory of n.
    renameFloor.Keep(RenameFloor(dir, n, "file", "item"));
    renameFloor.Keep(RenameFloor(dir, n, "item", "file"));
    rename.Keep(RunCli(cli, {"rename", "--from", "file", "--to", "item", dir.string()}, state));
    rename.Keep(RunCli(cli, {"rename", "--from", "item", "--to", "file", dir.string()}, state));
  }
  auto line = [](const char* what, const Timing& t, const Timing& floor) {
    std::printf("  %-8s wall %7.3f s = %5.2fx   cpu %7.3f s = %5.2fx\n", what, t.wall, t.wall / floor.wall, t.cpu,
                t.cpu / floor.cpu);
  };
  std::printf("N = %d (best of %d; ratios against the floor of the same kind)\n", n, kRounds);
  std::printf("  listing floor wall %.3f s, cpu %.3f s\n", listFloor.wall, listFloor.cpu);
  line("list", list, listFloor);
  line("preview", preview, listFloor);
  std::printf("  rename floor  wall %.3f s, cpu %.3f s\n", renameFloor.wall, renameFloor.cpu);
  line("rename", rename, renameFloor);
  std::printf("  rename peak resident memory %.0f MB\n", rename.peakMb);
  std::printf("  (readdir without stat: wall %.3f s, cpu %.3f s)\n", namesOnly.wall, namesOnly.cpu);
  fs::remove_all(dir);
  fs::remove_all(state);
}

}  // namespace

int main(int argc, char** argv) {
  std::string cli = (fs::path(argv[0]).parent_path() / "tavirune-cli").string();
  fs::path work = fs::temp_directory_path();
  std::vector<int> sizes;
  if (argc > 1) cli = argv[1];
  if (argc > 2) work = argv[2];
  for (int i = 3; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000};
  for (int n : sizes) Bench(cli, work, n);
  return 0;
}
