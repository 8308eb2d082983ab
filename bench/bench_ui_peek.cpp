// SPDX-License-Identifier: GPL-3.0-or-later
// The peek beside the candidate list, measured in the main window:
//  1. a 6000 x 4000 JPEG: the time from the selection change to the picture
//     shown, against a plain full decode of the same file into a wxImage;
//  2. stepping the selection through 1,000 small text files with the text
//     peek on, against the same steps with the peek off: once as a held key
//     that moves faster than the screen redraws (the walk ends when the last
//     file's text is on screen), and once a key press at a time (each step
//     peeked and drawn before the next).
// Run under a display (xvfb-run). Usage: bench_ui_peek
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include "app/MainFrame.h"
#include "app/TaviruneApp.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/VrnImgPanel.h"
#include "controls/WxText.h"
#include "host/Paths.h"
#include "peek/PeekController.h"
#include "peek/PeekHost.h"
#include "peek/VrnTextCtrl.h"
#include "peek/core/TextPeekReader.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// CPU time of this process: other processes on a busy machine do not count.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class BenchApp : public wxApp {
public:
  bool OnInit() override {
    RegisterImageHandlers();
    return true;
  }
};

// A photo-like picture: smooth gradients with fine detail, so the JPEG is as
// large as a camera's.
void MakePhoto(const fs::path& path) {
  const int w = 6000, h = 4000;
  wxImage image(w, h);
  unsigned char* p = image.GetData();
  unsigned seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int noise = static_cast<int>((seed >> 16) & 31) - 16;
      *p++ = static_cast<unsigned char>(std::clamp(x * 255 / w + noise, 0, 255));
      *p++ = static_cast<unsigned char>(std::clamp(y * 255 / h + noise, 0, 255));
      *p++ = static_cast<unsigned char>(std::clamp(((x / 40 + y / 40) % 2) * 120 + 60 + noise, 0, 255));
    }
  image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
  image.SaveFile(path.string(), wxBITMAP_TYPE_JPEG);
}

void Select(VrnFileListView* list, long item) {
  list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  list->EnsureVisible(item);
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/tavirune-bench-peek-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path root = tmpl;
  fs::create_directories(root / "settings");
  fs::create_directories(root / "photo");
  fs::create_directories(root / "texts");
  setenv("TAVIRUNE_SETTINGS_DIR", (root / "settings").c_str(), 1);

  wxApp::SetInstance(new BenchApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }
  (void)argc;

  const fs::path photo = root / "photo" / "big.jpg";
  if (!std::getenv("BENCH_SKIP_PHOTO")) MakePhoto(photo);
  std::ofstream(root / "photo" / "a.txt") << "a small text\n";
  std::string line = "The quick brown fox jumps over the lazy dog, line ";
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%04d.txt", i);
    std::ofstream out(root / "texts" / name);
    out << "file " << name << "\n";
    for (int k = 1; k < 20; ++k) out << line << k << "\n";
  }

  // Floor 1: the whole photo decoded into a wxImage.
  double fullDecode = 1e100;
  for (int i = 0; i < (std::getenv("BENCH_SKIP_PHOTO") ? 0 : 3); ++i) {
    const auto t0 = Clock::now();
    wxImage image;
    image.LoadFile(photo.string(), wxBITMAP_TYPE_JPEG);
    fullDecode = std::min(fullDecode, Seconds(t0));
  }

  auto* frame = new MainFrame(wxEmptyString, wxSize(1000, 700));
  frame->Bits().Set(peekbit::kTextPeek, true);
  frame->Bits().Set(peekbit::kImagePeek, true);
  frame->Show(true);
  for (int i = 0; i < 50; ++i) wxYield();
  VrnFileListView* list = frame->FileList();
  PeekController* peek = frame->Peek();

  // 1. Selection change to the picture on screen.
  frame->DirList()->SetDirectoryW(host::PathToInternal((root / "photo").string()), true);
  const long textItem = static_cast<long>(list->FindByName(u"a.txt"));
  const long photoItem = static_cast<long>(list->FindByName(u"big.jpg"));
  double toPicture = 1e100;
  for (int i = 0; i < (std::getenv("BENCH_SKIP_PHOTO") ? 0 : 3); ++i) {
    Select(list, textItem);
    wxYield();
    // A click of its own, not a step of a held key (which would wait for the
    // end of the frame).
    wxMilliSleep(20);
    wxYield();
    const auto t0 = Clock::now();
    Select(list, photoItem);
    while (peek->StepPending() || peek->ImagePending()) {
      wxYield();
      wxMilliSleep(1);
    }
    frame->PeekPanel()->Update();
    wxYield();
    toPicture = std::min(toPicture, Seconds(t0));
  }
  const bool shown = peek->ImagePane() && peek->ImagePane()->ShownBitmap().IsOk();

  // 2. Steps through 1,000 small text files.
  frame->DirList()->SetDirectoryW(host::PathToInternal((root / "texts").string()), true);
  const long count = static_cast<long>(list->Count());
  struct Walk {
    double wall;
    double cpu;
  };
  bool lastShown = true;
  // The text of the entry selected last is on screen.
  auto lastTextShown = [&] {
    const wxString want = "file " + ToWx(list->GetNameAt(list->NextSelected(-1)));
    return peek->TextPane() && peek->TextPane()->IsShown() && peek->TextPane()->GetValue().StartsWith(want);
  };
  // A held key: the steps follow one another as fast as they are handled;
  // the walk ends when the last file's text is drawn.
  auto walk = [&](bool peekOn) {
    frame->Bits().Set(peekbit::kTextPeek, peekOn);
    peek->TextPeekSwitched(peekOn);
    Select(list, 0);
    wxYield();
    const auto t0 = Clock::now();
    const double c0 = CpuSeconds();
    for (long i = 1; i < count; ++i) {
      Select(list, i);
      wxYield();
    }
    while (peek->StepPending()) {
      wxYield();
      wxMilliSleep(1);
    }
    frame->Update();
    const double steps = static_cast<double>(count - 1);
    const Walk result{Seconds(t0) / steps, (CpuSeconds() - c0) / steps};
    if (peekOn && !lastTextShown()) lastShown = false;
    return result;
  };
  // A key press at a time: each step peeked and drawn before the next one,
  // which comes a frame later (the wait is not counted).
  const long single = std::min<long>(count, 150);
  auto presses = [&](bool peekOn) {
    frame->Bits().Set(peekbit::kTextPeek, peekOn);
    peek->TextPeekSwitched(peekOn);
    Select(list, 0);
    wxYield();
    double wall = 0, cpu = 0;
    for (long i = 1; i < single; ++i) {
      wxMilliSleep(20);
      const auto t0 = Clock::now();
      const double c0 = CpuSeconds();
      Select(list, i);
      wxYield();
      frame->Update();
      wall += Seconds(t0);
      cpu += CpuSeconds() - c0;
      if (peekOn && !lastTextShown()) lastShown = false;
    }
    const double steps = static_cast<double>(single - 1);
    return Walk{wall / steps, cpu / steps};
  };
  Walk off{1e100, 1e100}, on{1e100, 1e100}, pressOff{1e100, 1e100}, pressOn{1e100, 1e100};
  for (int i = 0; i < 5; ++i) {
    const Walk a = walk(false), b = walk(true);
    off = {std::min(off.wall, a.wall), std::min(off.cpu, a.cpu)};
    on = {std::min(on.wall, b.wall), std::min(on.cpu, b.cpu)};
  }
  for (int i = 0; i < 2; ++i) {
    const Walk a = presses(false), b = presses(true);
    pressOff = {std::min(pressOff.wall, a.wall), std::min(pressOff.cpu, a.cpu)};
    pressOn = {std::min(pressOn.wall, b.wall), std::min(pressOn.cpu, b.cpu)};
  }
  // The reading side alone: open, read, detect, decode.
  peek::TextPeekReader reader;
  const std::u16string dir = host::PathToInternal((root / "texts").string()) + u"\\";
  const double r0 = CpuSeconds();
  for (long i = 0; i < count; ++i) {
    reader.ResetState();
    reader.Read(dir + list->GetNameAt(i), list->GetNameAt(i), 2048, 0, false, peek::PeekLimits{});
  }
  const double readCpu = (CpuSeconds() - r0) / static_cast<double>(count);
  const std::int64_t reads = peek->Reader().ReadsPerformed();

  std::printf("photo: 6000 x 4000 JPEG, %.1f MB; picture shown: %s\n",
              fs::exists(photo) ? static_cast<double>(fs::file_size(photo)) / 1048576.0 : 0.0, shown ? "yes" : "NO");
  std::printf("full wxImage decode (floor):      %.3f s\n", fullDecode);
  std::printf("selection change to picture:      %.3f s\n", toPicture);
  std::printf("ratio picture / full decode:      %.2f (goal <= 0.35)\n", toPicture / fullDecode);
  std::printf("text files: %ld, files read with the peek on: %lld\n", count, static_cast<long long>(reads));
  std::printf("last selected file's text shown:  %s\n", lastShown ? "yes" : "NO");
  std::printf("held key, step, peek off (floor): %.3f ms wall, %.3f ms CPU\n", off.wall * 1000, off.cpu * 1000);
  std::printf("held key, step, text peek on:     %.3f ms wall, %.3f ms CPU\n", on.wall * 1000, on.cpu * 1000);
  std::printf("ratio peek on / peek off:         %.2f wall, %.2f CPU (goal <= 1.50)\n", on.wall / off.wall,
              on.cpu / off.cpu);
  std::printf("one press, step drawn, peek off:  %.3f ms wall, %.3f ms CPU (%ld steps)\n", pressOff.wall * 1000,
              pressOff.cpu * 1000, single - 1);
  std::printf("one press, step drawn, peek on:   %.3f ms wall, %.3f ms CPU\n", pressOn.wall * 1000, pressOn.cpu * 1000);
  std::printf("ratio peek on / peek off:         %.2f wall, %.2f CPU\n", pressOn.wall / pressOff.wall,
              pressOn.cpu / pressOff.cpu);
  std::printf("  of which reading and decoding:  %.3f ms CPU\n", readCpu * 1000);

  frame->Close(true);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->OnExit();
  wxEntryCleanup();
  fs::remove_all(root);
  return 0;
}
