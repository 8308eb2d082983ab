// SPDX-License-Identifier: GPL-3.0-or-later
// The time the program takes to show the rename preview of 100,000 files,
// against the core's preview of the same candidates measured in the same run.
//
// Program: the rename command from "&Preview Result" until the preview dialog
// is on screen with its first rows painted (the modal loop itself is replaced
// by a hook that shows, paints and cancels). Floor: RenameRun::ComputeRenames
// in its preview phase over the same names into plain rows, no window.
// Prints both times (best of five) and the ratio program / floor, and the
// program once more without marking the rows whose new name is taken (the
// clash check), with the ratio of the two, in elapsed time and in the
// processor time of this process (which other programs on a busy machine
// disturb less).
//
// Run under a display (xvfb-run -a ./bench_ui_preview [count]).
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>

#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "foundation/VrnStrW.h"
#include "host/Paths.h"
#include "rename/PreviewRow.h"
#include "rename/RenameRun.h"
#include "rename/RenameUi.h"
#include "rename/RenameWorkspace.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenameCommand.h"
#include "rename/ui/RenamePanel.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

class BenchApp : public wxApp {
public:
  bool OnInit() override { return true; }
};

// Shows the preview, paints it, and cancels: what the user sees first.
class ShowAndCancel : public wxModalDialogHook {
protected:
  int Enter(wxDialog* dialog) override {
    if (auto* preview = dynamic_cast<DlgRenPreview*>(dialog)) {
      preview->Show();
      preview->Update();
      rows = preview->RowCount();
      return DlgRenPreview::kCancel;
    }
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

public:
  std::int64_t rows = 0;
};

// The window side the command needs, over real lists.
class Host : public RenameHost {
public:
  Host() {
    ints_.ApplyDefaults();
    frame_ = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(900, 640));
    frame_->CreateStatusBar(4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    dirs_ = new VrnDirList;
    dirs_->Create(frame_, 0, 0, u"", u"");
    files_ = new VrnFileListView;
    files_->Create(frame_, 0, 0);
    dirs_->LinkFileList(files_);
    files_->LinkDirList(dirs_);
    left->Add(dirs_, 1, wxEXPAND);
    left->Add(files_, 2, wxEXPAND);
    row->Add(left, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    book_ = new ModeNotebook(frame_, ints_, false);
    right->Add(book_, 0, wxEXPAND);
    panel_ = new RenamePanel(frame_, false);
    right->Add(panel_, 0, wxEXPAND);
    row->Add(right, 0, wxEXPAND);
    frame_->SetSizer(row);
    book_->Start(panel_, false);
    frame_->Show();
  }
  wxWindow* Window() override { return frame_; }
  VrnFileListViewABC* Candidates() override { return files_; }
  VrnDirList* Directories() override { return dirs_; }
  ModeNotebook* Notebook() override { return book_; }
  RenamePanel* Panel() override { return panel_; }
  bool FilterSelected() override { return true; }
  void SetStatus(int field, const wxString& text) override { frame_->SetStatusText(text, field); }
  void EnableCommand(int, bool) override {}
  OptionBits& Bits() override { return bits_; }
  OptionInts& Ints() override { return ints_; }
  bool IsFirstRun() override { return false; }
  PreviewPlacement& Placement() override { return placement_; }

  wxFrame* frame_ = nullptr;
  VrnDirList* dirs_ = nullptr;
  VrnFileListView* files_ = nullptr;
  ModeNotebook* book_ = nullptr;
  RenamePanel* panel_ = nullptr;

private:
  OptionBits bits_;
  OptionInts ints_;
  PreviewPlacement placement_;
};

// The core alone: the same names, no window.
class PlainUi : public RenameUi {
public:
  int Message(MessageKind, int, std::u16string_view, std::u16string_view) override { return msg::kOk; }
  void SetStatus(int, std::u16string_view) override {}
  RenameControlValues ReadControls() override {
    RenameControlValues v;
    v.fromText = u"IMG";
    v.toText = u"photo";
    return v;
  }
};

class PlainWorkspace : public RenameWorkspace {
public:
  explicit PlainWorkspace(std::vector<VrnStrW> names, std::u16string dir) : names_(std::move(names)), dir_(std::move(dir)) {}
  std::int64_t CandidateCount() const override { return static_cast<std::int64_t>(names_.size()); }
  const VrnStrW& CandidateName(std::int64_t i) const override { return names_[static_cast<std::size_t>(i)]; }
  std::int64_t FindCandidate(std::u16string_view) const override { return -1; }
  bool DirectoryMode() const override { return false; }
  void RelistCandidates() override {}
  bool FilterSelected() const override { return true; }
  std::u16string CurrentDirectory() const override { return dir_; }
  bool ChangeDirectory(std::u16string_view) override { return false; }

private:
  std::vector<VrnStrW> names_;
  std::u16string dir_;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::max(1L, std::atol(argv[1])) : 100000L;
  const fs::path dir = fs::temp_directory_path() / ("tavirune-bench-preview-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (long i = 0; i < count; ++i) {
    const std::string name = (dir / ("IMG_" + std::to_string(1000000 + i) + ".jpg")).string();
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    if (fd >= 0) ::close(fd);
  }
  // The program keeps a directory's names while the directory stays as it
  // was, and reads them again while a change is only moments old: let the
  // folder settle, so the rounds measure the preview of a folder the user
  // has been working in (the first round reads the names).
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));

  wxApp::SetInstance(new BenchApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no display (run under xvfb-run)\n");
    fs::remove_all(dir);
    return 1;
  }
  SetMessageFunction([](int, std::u16string_view, std::u16string_view, unsigned char*) { return msg::kOk; });

  double program = 1e9, floor = 1e9, unchecked = 1e9;
  double programCpu = 1e9, uncheckedCpu = 1e9;
  std::int64_t rows = 0, floorRows = 0;
  {
    Host host;
    const std::u16string internal = host::PathToInternal(dir.string());
    host.dirs_->SetDirectoryW(internal, true);
    host.book_->SetTexts("IMG", "photo");
    std::vector<VrnStrW> names;
    names.reserve(static_cast<std::size_t>(host.files_->Count()));
    for (std::int64_t i = 0; i < host.files_->Count(); ++i) names.emplace_back(*host.files_->Storage().ItemAt(i));

    PlainUi plainUi;
    PlainWorkspace plainWorkspace(std::move(names), internal);
    RenameCommand command(host);
    ShowAndCancel hook;
    hook.Register();
    for (int round = 0; round < 5; ++round) {
      {
        RenameRun run(plainUi, plainWorkspace);
        PreviewRows preview;
        const auto t0 = Clock::now();
        floorRows = run.ComputeRenames(preview, RenamePhase::Preview);
        floor = std::min(floor, Seconds(Clock::now() - t0));
      }
      for (bool clashCheck : {true, false}) {
        command.SetClashCheck(clashCheck);
        const double c0 = ProcessorSeconds();
        const auto t0 = Clock::now();
        command.OnRenameCommand();
        double& best = clashCheck ? program : unchecked;
        best = std::min(best, Seconds(Clock::now() - t0));
        double& bestCpu = clashCheck ? programCpu : uncheckedCpu;
        bestCpu = std::min(bestCpu, ProcessorSeconds() - c0);
        rows = hook.rows;
      }
    }
    hook.Unregister();
    host.frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
  std::printf("candidates: %ld, preview rows: program %lld, core %lld\n", count, static_cast<long long>(rows),
              static_cast<long long>(floorRows));
  std::printf("core preview (floor):      %8.1f ms\n", floor * 1000);
  std::printf("program shows the preview: %8.1f ms\n", program * 1000);
  std::printf("ratio program / floor:     %8.2f\n", program / floor);
  std::printf("without the clash check:   %8.1f ms\n", unchecked * 1000);
  std::printf("ratio clash check on / off:%8.2f\n", program / unchecked);
  std::printf("processor time, check on:  %8.1f ms\n", programCpu * 1000);
  std::printf("processor time, check off: %8.1f ms\n", uncheckedCpu * 1000);
  std::printf("ratio (processor time):    %8.2f\n", programCpu / uncheckedCpu);

  wxTheApp->OnExit();
  wxEntryCleanup();
  fs::remove_all(dir);
  return 0;
}
