// SPDX-License-Identifier: GPL-3.0-or-later
// Copying a tree of 10,000 files (1 GB in all) into another folder through
// host::TransferEntries, against `cp -r` of the same tree measured in the
// same run; then the same copy under the progress window, and how long a
// click on its Cancel button takes to stop a copy.
// Run under a display (xvfb-run). Usage: bench_ui_copy [FILES [BYTES_PER_FILE [ROUNDS]]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/uiaction.h>

#include "browse/ui/TransferProgress.h"
#include "host/Paths.h"
#include "host/Transfer.h"

// Lets Run hand the benchmark's own environment to posix_spawnp, so cp is found through the same
// PATH.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// OnInit creates nothing and succeeds, so main can start wx without a main loop and build its own
// frame.
class BenchApp : public wxApp {
public:
  bool OnInit() override { return true; }
};

// Runs a program with an argument vector and waits for it.
bool Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  // posix_spawnp needs a null-terminated argument array; the pointers point into args, which
  // outlives the spawn.
  argv.push_back(nullptr);
  pid_t pid = 0;
  // No file actions: cp inherits the benchmark's standard output and error. A failed start returns
  // false, and main counts it in wrongCopies.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  // Only a normal exit with status 0 counts as success; a signal or a nonzero code gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writeback of the last run must not bill the next one.
void Settle() {
  // sync flushes every filesystem, so the pages written by the previous copy and its removal reach
  // the disk before the clock starts.
  sync();
}

// The plain TransferEntries run uses this observer: no display work, every report continues, and
// any conflict is answered with Cancel.
class Quiet : public host::TransferObserver {
public:
  bool Progress(std::u16string_view, std::uint64_t, std::uint64_t) override { return true; }
  host::ConflictChoice OnConflict(std::u16string_view) override { return host::ConflictChoice::Cancel; }
};

// Clicks Cancel with the pointer once the copy has run for a while (and the
// window is up), and notes when.
class ClickCancelLater : public host::TransferObserver {
public:
  explicit ClickCancelLater(TransferProgress& window) : window_(window), start_(Clock::now()) {}
  bool Progress(std::u16string_view path, std::uint64_t done, std::uint64_t total) override {
    // Checked only when a report arrives, so the click waits for the first report after 700 ms
    // from construction. It also waits until CancelButton() returns a button, and it fires only
    // once.
    if (!clicked_ && window_.CancelButton() && Clock::now() - start_ > std::chrono::milliseconds(700)) {
      clicked_ = true;
      const wxRect r = window_.CancelButton()->GetScreenRect();
      wxUIActionSimulator sim;
      sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
      // Taken just before the click, so the measured latency includes delivering the simulated
      // click.
      clickedAt = Clock::now();
      sim.MouseClick();
    }
    // Every report goes to the window, and its return value is what stops the transfer once Cancel
    // has been handled.
    return window_.Progress(path, done, total);
  }
  host::ConflictChoice OnConflict(std::u16string_view p) override { return window_.OnConflict(p); }
  // main reads this only when the outcome says the copy was cancelled.
  Clock::time_point clickedAt;

private:
  TransferProgress& window_;
  Clock::time_point start_;
  bool clicked_ = false;
};

// Counts the time spent inside the progress window's handling of reports.
class TimedWindow : public host::TransferObserver {
public:
  explicit TimedWindow(TransferProgress& window) : window_(window) {}
  bool Progress(std::u16string_view path, std::uint64_t done, std::uint64_t total) override {
    const auto t0 = Clock::now();
    const bool going = window_.Progress(path, done, total);
    // Only the window's own handling is summed, so main can compare it with the whole windowed
    // run.
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    return going;
  }
  host::ConflictChoice OnConflict(std::u16string_view p) override { return window_.OnConflict(p); }
  double seconds = 0;

private:
  TransferProgress& window_;
};

// Takes v by value, so the caller's order is kept. Index size/2 is the middle of 5 runs (the
// third) and the upper middle of 4. Every caller passes a nonempty vector: rounds is at least 1,
// and cancelMs is checked first.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
  // With the defaults, 10000 files of 100000 bytes give 1e9 bytes in all.
  const std::size_t bytesPerFile = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100000;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  char tmpl[] = "/tmp/tavirune-bench-copy-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path root = tmpl;
  const fs::path source = root / "tree";
  // The fixed seed makes the tree's content the same from run to run.
  std::mt19937_64 random(42);
  std::string block(bytesPerFile, '\0');
  for (int i = 0; i < files; ++i) {
    // 100 files per folder: file 250 goes into dir2, which was created at i = 200.
    const fs::path dir = source / ("dir" + std::to_string(i / 100));
    if (i % 100 == 0) fs::create_directories(dir);
    // Only whole 8-byte steps are filled; with a size that is not a multiple of 8, the last bytes
    // stay zero.
    for (std::size_t j = 0; j + 8 <= block.size(); j += 8) {
      const std::uint64_t r = random();
      std::copy_n(reinterpret_cast<const char*>(&r), 8, block.data() + j);
    }
    std::ofstream(dir / ("file" + std::to_string(i) + ".dat"), std::ios::binary) << block;
  }
  const std::u16string from = host::PathToInternal(root.string());
  // The source is root plus the single name "tree", so target receives target/tree, the same
  // layout cp -r source target gives.
  const std::vector<std::u16string> names = {u"tree"};

  wxApp::SetInstance(new BenchApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
  frame->Show();

  // Each kind of run in turn, round after round, so they share the machine's moods.
  std::vector<double> cp, plain, windowed, inWindow;
  int wrongCopies = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int kind = 0; kind < 3; ++kind) {
      const fs::path target = root / ("out" + std::to_string(kind));
      fs::create_directories(target);
      Settle();
      const auto t0 = Clock::now();
      if (kind == 0) {
        if (!Run({"cp", "-r", source.string(), target.string()})) ++wrongCopies;
      } else if (kind == 1) {
        Quiet quiet;
        const auto outcome =
            host::TransferEntries(host::TransferKind::Copy, from, names, host::PathToInternal(target.string()), quiet);
        if (!outcome.AllDone(1)) ++wrongCopies;
      } else {
        TransferProgress window(frame, host::TransferKind::Copy, "Copy To Directory...");
        TimedWindow timed(window);
        const auto outcome = host::TransferEntries(host::TransferKind::Copy, from, names,
                                                   host::PathToInternal(target.string()), timed);
        if (!outcome.AllDone(1)) ++wrongCopies;
        inWindow.push_back(timed.seconds);
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
      (kind == 0 ? cp : kind == 1 ? plain : windowed).push_back(seconds);
      // The removal comes after the clock stops, so its cost is not timed, and each kind starts
      // from an empty target.
      fs::remove_all(target);
    }
  }

  // Cancel: from the click to the end of the copy, three times.
  std::vector<double> cancelMs;
  for (int trial = 0; trial < 3; ++trial) {
    const fs::path target = root / "cancelled";
    fs::create_directories(target);
    Settle();
    TransferProgress window(frame, host::TransferKind::Copy, "Copy To Directory...");
    ClickCancelLater clicker(window);
    const auto outcome = host::TransferEntries(host::TransferKind::Copy, from, names,
                                               host::PathToInternal(target.string()), clicker);
    // A copy that ends before the click is not cancelled and adds no sample.
    if (outcome.cancelled)
      cancelMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - clicker.clickedAt).count());
    fs::remove_all(target);
  }

  auto runs = [](const std::vector<double>& v) {
    std::string out;
    // std::to_string writes six decimals; the first five characters are kept, so 12.345678 shows
    // as 12.34 and 3.141592 as 3.141.
    for (double x : v) out += " " + std::to_string(x).substr(0, 5);
    return out;
  };
  std::printf("runs (s): cp -r%s | TransferEntries%s | with progress%s\n", runs(cp).c_str(), runs(plain).c_str(),
              runs(windowed).c_str());
  const double cpMedian = Median(cp), plainMedian = Median(plain), windowMedian = Median(windowed);
  std::printf("tree: %d files of %zu bytes (%.2f GB), %d folders\n", files, bytesPerFile,
              files * static_cast<double>(bytesPerFile) / 1e9, (files + 99) / 100);
  std::printf("cp -r (floor):                   %.3f s (median of %d)\n", cpMedian, rounds);
  std::printf("TransferEntries:                 %.3f s\n", plainMedian);
  std::printf("TransferEntries + progress:      %.3f s\n", windowMedian);
  std::printf("ratio TransferEntries / cp -r:   %.2f (goal <= 1.20)\n", plainMedian / cpMedian);
  std::printf("ratio with window / without:     %.3f (goal <= 1.05)\n", windowMedian / plainMedian);
  std::printf("time inside the window's work:   %.3f s of %.3f s (%.1f%%, median run)\n", Median(inWindow),
              windowMedian, 100.0 * Median(inWindow) / windowMedian);
  if (cancelMs.empty()) {
    std::printf("cancel: the copy finished before the click (tree too small)\n");
  } else {
    std::string each;
    // Adding 0.5 before truncating rounds each nonnegative time to the nearest millisecond.
    for (double ms : cancelMs) each += " " + std::to_string(static_cast<int>(ms + 0.5));
    std::printf("cancel: click to stop            %.1f ms median (goal <= 100); runs:%s ms\n", Median(cancelMs),
                each.c_str());
  }
  if (wrongCopies) std::printf("copies that did not complete: %d\n", wrongCopies);

  // The frame is destroyed while wx is still up; wxEntryCleanup then ends wx, and only after that
  // is the tree removed.
  frame->Destroy();
  wxTheApp->OnExit();
  wxEntryCleanup();
  fs::remove_all(root);
  return 0;
}
