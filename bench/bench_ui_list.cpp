// SPDX-License-Identifier: GPL-3.0-or-later
// Reload of a large directory in the candidate list, against the core
// listing of the same directory (read, filter, sort) measured in the same run.
// Run under a display (xvfb-run). Usage: bench_ui_list [N]   (default 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "browse/CandidateSource.h"
#include "browse/ui/VrnFileListView.h"
#include "host/Paths.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double BestOf(int runs, F f) {
  double best = 1e100;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

class BenchApp : public wxApp {
public:
  bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  char tmpl[] = "/tmp/tavirune-bench-list-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  // A spread of extensions, so type names come from several content types.
  const char* exts[] = {"txt", "jpg", "png", "html", "cpp", "mp3", "zip", "pdf", "dat", "log"};
  for (int i = 0; i < n; ++i) {
    const std::string name = dir / ("file_" + std::to_string(i) + "." + exts[i % 10]);
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) ::close(fd);
  }
  const std::u16string internal = host::PathToInternal(dir.string());

  wxApp::SetInstance(new BenchApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }

  CandidateFilter filter;
  std::vector<Candidate> out;
  ListCandidates(internal, filter, out);  // warm the cache of the directory
  const double core = BestOf(3, [&] { ListCandidates(internal, filter, out); });

  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
  auto* list = new VrnFileListView;
  list->Create(frame, 0, 0);
  frame->Show();
  list->SetDirCW(internal, false, false);
  const double reload = BestOf(3, [&] { list->ReloadList(); });
  const long long rows = list->Count();

  std::printf("entries: %d (listed %lld)\n", n, rows);
  std::printf("core listing:        %.3f s\n", core);
  std::printf("candidate list load: %.3f s (type names, records, sorted storage, loading window)\n", reload);
  std::printf("ratio load / core:   %.2f (goal <= 1.50)\n", reload / core);

  frame->Destroy();
  wxTheApp->OnExit();
  wxEntryCleanup();
  std::filesystem::remove_all(dir);
  return 0;
}
