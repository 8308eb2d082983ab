// SPDX-License-Identifier: GPL-3.0-or-later
// The program on one huge folder, step by step, in one run: listing the
// folder in the candidate list, the rename preview (F9, until the preview
// dialog is on screen with its rows and Rename Now can be pressed), Rename
// Now pressed in the preview with every row checked (with the re-listing
// after it) and Undo Multiple answered Yes (with its re-listing). For every
// step it prints
//   - the program's elapsed time against the core's time for the same work
//     without any window (ListCandidates; RenameRun's preview phase into
//     plain rows; its execution phase through a plain user and workspace
//     whose re-listing is the core listing; UndoMultiple over the run's undo
//     record), measured on the same folder in the same run;
//   - the program's peak resident memory during the step (the high-water
//     mark is reset before it) against tavirune-cli's peak for the same
//     command (list, preview, rename, undo) on the same folder;
//   - the longest time the program went without handling events: a 10 ms
//     timer notes the longest gap between two of its ticks while the step
//     runs. Every step starts from the event loop and the dialogs' own
//     loops run, so the timer ticks whenever the program lets events through.
// Questions are answered Yes through the program's message function and
// the system boxes by a modal hook; a progress window that comes up is left
// to itself.
//
// Usage: bench_ui_scale [N]   (default 100000; 1000000 is the full run).
// Run under a display (xvfb-run -a). Everything it writes (the folder, the
// journals, settings) lives in one temporary folder removed at the end.
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include "browse/CandidateSource.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "foundation/Message.h"
#include "foundation/VrnStrW.h"
#include "host/Paths.h"
#include "rename/PreviewRow.h"
#include "rename/RenameCommand.h"
#include "rename/RenameJournal.h"
#include "rename/RenameRun.h"
#include "rename/RenameUi.h"
#include "rename/RenameWorkspace.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenameCommand.h"
#include "rename/ui/RenamePanel.h"

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kFrom = "IMG";
constexpr const char* kTo = "photo";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---------------------------------------------------------------- memory

// Resets the process's resident high-water mark to what is resident now.
void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

// A field of /proc/self/status in megabytes (VmHWM, VmRSS).
double StatusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::strtod(line.c_str() + n + 1, nullptr) / 1024.0;
  return 0;
}

// ---------------------------------------------------------------- the command line

struct CliRun {
  double seconds = 0;
  double peakMb = 0;
  int status = -1;
};

CliRun RunCli(const std::string& cli, const std::vector<std::string>& args, const fs::path& state) {
  std::vector<std::string> store = {cli};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);
  // Its journal goes to a folder of the benchmark's own.
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "XDG_STATE_HOME=", 15) != 0) envStore.emplace_back(*e);
  envStore.push_back("XDG_STATE_HOME=" + state.string());
  std::vector<char*> envp;
  for (auto& s : envStore) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  CliRun run;
  pid_t pid = 0;
  const auto t0 = Clock::now();
  if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    std::fprintf(stderr, "cannot start %s\n", cli.c_str());
    return run;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.seconds = Seconds(Clock::now() - t0);
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  posix_spawn_file_actions_destroy(&actions);
  if (run.status != 0) std::fprintf(stderr, "  (tavirune-cli %s ended with %d)\n", args[0].c_str(), run.status);
  return run;
}

// ---------------------------------------------------------------- the core alone

class PlainUi : public RenameUi {
public:
  int Message(MessageKind, int style, std::u16string_view, std::u16string_view) override {
    return (style & msg::kYes) ? msg::kYes : msg::kOk;
  }
  void SetStatus(int, std::u16string_view) override {}
  RenameControlValues ReadControls() override {
    RenameControlValues v;
    v.fromText = std::u16string(kFrom, kFrom + std::strlen(kFrom));
    v.toText = std::u16string(kTo, kTo + std::strlen(kTo));
    return v;
  }
};

// The candidates as plain names; re-listing is the core listing of the folder.
class PlainWorkspace : public RenameWorkspace {
public:
  explicit PlainWorkspace(std::u16string dir) : dir_(std::move(dir)) {}
  void Load() {
    std::vector<Candidate> found;
    ListCandidates(dir_, filter_, found);
    names_.clear();
    names_.reserve(found.size());
    for (const Candidate& c : found) names_.emplace_back(c.name);
  }
  std::int64_t CandidateCount() const override { return static_cast<std::int64_t>(names_.size()); }
  const VrnStrW& CandidateName(std::int64_t i) const override { return names_[static_cast<std::size_t>(i)]; }
  std::int64_t FindCandidate(std::u16string_view) const override { return -1; }
  bool DirectoryMode() const override { return false; }
  void RelistCandidates() override {
    std::vector<Candidate> found;
    ListCandidates(dir_, filter_, found);
  }
  bool FilterSelected() const override { return true; }
  std::u16string CurrentDirectory() const override { return dir_; }
  bool ChangeDirectory(std::u16string_view) override { return false; }

private:
  std::u16string dir_;
  CandidateFilter filter_;
  std::vector<VrnStrW> names_;
};

// ---------------------------------------------------------------- the program

class BenchApp : public wxApp {
public:
  bool OnInit() override { return true; }
};

// The main window's parts the rename command works with.
class Host : public RenameHost {
public:
  Host() {
    ints_.ApplyDefaults();
    frame_ = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(900, 640));
    auto* menu = new wxMenu;
    menu->Append(renamecmd::kUndoMultiple, "Undo &Multiple...");
    auto* bar = new wxMenuBar;
    bar->Append(menu, "&Commands");
    frame_->SetMenuBar(bar);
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
    frame_->Layout();
  }
  wxWindow* Window() override { return frame_; }
  VrnFileListViewABC* Candidates() override { return files_; }
  VrnDirList* Directories() override { return dirs_; }
  ModeNotebook* Notebook() override { return book_; }
  RenamePanel* Panel() override { return panel_; }
  bool FilterSelected() override { return true; }
  void SetStatus(int field, const wxString& text) override { frame_->SetStatusText(text, field); }
  void EnableCommand(int id, bool on) override { frame_->GetMenuBar()->Enable(id, on); }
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

// Ticks every 10 ms; while a step runs it keeps the longest gap between two
// ticks (and between the step's start or end and the nearest tick).
class StallTimer : public wxTimer {
public:
  void Begin() {
    last_ = Clock::now();
    longest_ = 0;
    running_ = true;
  }
  double End() {
    Tick();
    running_ = false;
    return longest_;
  }
  void Notify() override {
    if (running_) Tick();
  }

private:
  void Tick() {
    const auto now = Clock::now();
    longest_ = std::max(longest_, Seconds(now - last_));
    last_ = now;
  }
  Clock::time_point last_;
  double longest_ = 0;
  bool running_ = false;
};

struct Step {
  explicit Step(const char* stepName) : name(stepName) {}
  const char* name;
  double core = 0;
  double program = 0;
  double programStartMb = 0;
  double programPeakMb = 0;
  CliRun cli;
  double stall = 0;
};

// Measures one step of the program: time, memory high-water mark, stall.
class Meter {
public:
  explicit Meter(StallTimer& timer) : timer_(timer) {}
  void Begin(Step& step) {
    step_ = &step;
    ResetPeak();
    step.programStartMb = StatusMb("VmRSS");
    timer_.Begin();
    t0_ = Clock::now();
  }
  void End() {
    if (!step_) return;
    step_->program = Seconds(Clock::now() - t0_);
    step_->stall = timer_.End();
    step_->programPeakMb = StatusMb("VmHWM");
    step_ = nullptr;
  }

private:
  StallTimer& timer_;
  Step* step_ = nullptr;
  Clock::time_point t0_;
};

// The dialogs of the run: the preview is let up on the screen, painted, and
// then Rename Now is pressed from its own event loop; system boxes are
// answered Yes or OK; any other dialog (a progress window) runs as it is.
class Answers : public wxModalDialogHook {
public:
  std::function<void(DlgRenPreview*)> onPreview;

protected:
  int Enter(wxDialog* dialog) override {
    if (auto* preview = dynamic_cast<DlgRenPreview*>(dialog)) {
      preview->CallAfter([this, preview] { onPreview(preview); });
      return wxID_NONE;
    }
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
      return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
};

std::int64_t CountStartingWith(const fs::path& dir, const std::string& stem) {
  std::int64_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind(stem, 0) == 0;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::max(1L, std::atol(argv[1])) : 100000L;
  // tavirune-cli beside this program (the working folder changes below).
  const std::string cli = (fs::read_symlink("/proc/self/exe").parent_path() / "tavirune-cli").string();
  const fs::path root = fs::temp_directory_path() / ("tavirune-bench-scale-" + std::to_string(::getpid()));
  const fs::path dir = root / "folder";
  for (const char* sub : {"folder", "home", "config", "cache", "data", "state-core", "state-cli", "state-program"})
    fs::create_directories(root / sub);
  // Settings, journals and caches of this run stay in its own folder.
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  fs::current_path(root);

  std::printf("creating %ld empty files...\n", count);
  std::fflush(stdout);
  for (long i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%07ld.jpg", kFrom, i);
    const int fd = ::open((dir / name).c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    if (fd >= 0) ::close(fd);
  }
  const std::u16string internal = host::PathToInternal(dir.string());

  Step list("list the folder"), preview("preview (F9)"), rename("Rename Now"), undo("Undo Multiple");

  // ---- tavirune-cli first, while this process is small: a child started
  // from it begins with its resident high-water mark, and an exec keeps it.
  const double ownMbAtSpawn = StatusMb("VmHWM");
  const fs::path cliState = root / "state-cli";
  list.cli = RunCli(cli, {"list", dir.string()}, cliState);
  preview.cli = RunCli(cli, {"preview", "--from", kFrom, "--to", kTo, dir.string()}, cliState);
  rename.cli = RunCli(cli, {"rename", "--from", kFrom, "--to", kTo, dir.string()}, cliState);
  undo.cli = RunCli(cli, {"undo"}, cliState);
  if (CountStartingWith(dir, kFrom) != count) std::fprintf(stderr, "tavirune-cli left the folder changed\n");

  // ---- The core alone, before any window exists.
  SetMessageFunction([](int style, std::u16string_view, std::u16string_view, unsigned char*) {
    return (style & msg::kYes) ? msg::kYes : msg::kOk;
  });
  {
    std::vector<Candidate> found;
    CandidateFilter filter;
    ListCandidates(internal, filter, found);  // the folder's entries into the system's caches
    found.clear();
    auto t0 = Clock::now();
    ListCandidates(internal, filter, found);
    list.core = Seconds(Clock::now() - t0);
  }
  {
    PlainUi ui;
    PlainWorkspace workspace(internal);
    workspace.Load();
    RenameJournal journal(host::PathToInternal((root / "state-core" / "tavirune").string()));
    RenameRun run(ui, workspace);
    run.SetJournal(&journal);
    PreviewRows rows;
    rows.Reserve(static_cast<std::size_t>(workspace.CandidateCount()));
    auto t0 = Clock::now();
    const std::int64_t planned = run.ComputeRenames(rows, RenamePhase::Preview);
    preview.core = Seconds(Clock::now() - t0);
    t0 = Clock::now();
    const std::int64_t renamed = run.ComputeRenames(rows, RenamePhase::Execution);
    rename.core = Seconds(Clock::now() - t0);
    t0 = Clock::now();
    const std::int64_t back = UndoMultiple(run.Undo(), ui, &workspace, &journal);
    undo.core = Seconds(Clock::now() - t0);
    if (planned != count || renamed != count || back != count)
      std::fprintf(stderr, "core: %lld planned, %lld renamed, %lld back\n", static_cast<long long>(planned),
                   static_cast<long long>(renamed), static_cast<long long>(back));
  }
  malloc_trim(0);


  // The program keeps a folder's names while the folder stays as it was,
  // and reads them again while a change is only moments old: the folder
  // settles first, as one the user has just opened.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));

  // ---- The program.
  const double ownMbBeforeToolkit = StatusMb("VmRSS");
  setenv("XDG_STATE_HOME", (root / "state-program").c_str(), 1);
  wxApp::SetInstance(new BenchApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no display (run under xvfb-run -a)\n");
    fs::remove_all(root);
    return 1;
  }
  double ownMbWithWindow = 0;
  std::int64_t listed = 0, previewRows = 0, checkedRows = 0, renamedOnDisk = 0, leftAfterUndo = 0;
  {
    Host host;
    host.book_->SetTexts(kFrom, kTo);
    RenameCommand command(host);
    wxTheApp->ProcessPendingEvents();
    ownMbWithWindow = StatusMb("VmRSS");
    StallTimer timer;
    timer.Start(10);
    Meter meter(timer);
    Answers answers;
    answers.Register();
    // The preview counts as shown once the dialog is up with every row in
    // it and Rename Now can be pressed (a dialog that fills its rows while
    // it is up is waited for, events flowing meanwhile).
    const auto waitLimit = std::chrono::minutes(5);
    Clock::time_point firstLook{};
    answers.onPreview = [&](DlgRenPreview* dialog) {
      if (firstLook == Clock::time_point{}) firstLook = Clock::now();
      if ((dialog->RowCount() < count || !dialog->RenameNowButton()->IsEnabled()) &&
          Clock::now() - firstLook < waitLimit) {
        dialog->CallAfter([&answers, dialog] { answers.onPreview(dialog); });
        return;
      }
      dialog->Update();
      meter.End();
      previewRows = dialog->RowCount();
      checkedRows = dialog->CountChecked();
      meter.Begin(rename);
      wxCommandEvent click(wxEVT_BUTTON, DlgRenPreview::kRenameNowId);
      click.SetEventObject(dialog->RenameNowButton());
      dialog->RenameNowButton()->ProcessWindowEvent(click);
    };

    // Each step starts from the event loop once the one before has ended.
    std::vector<std::function<void()>> steps = {
        [&] {
          meter.Begin(list);
          host.dirs_->SetDirectoryW(internal, true);
          host.frame_->Update();
          meter.End();
          listed = host.files_->Count();
        },
        [&] {
          meter.Begin(preview);
          command.OnRenameCommand();
          host.frame_->Update();
          meter.End();  // the end of Rename Now
          renamedOnDisk = CountStartingWith(dir, kTo);
        },
        [&] {
          meter.Begin(undo);
          command.OnUndoMultiple();
          host.frame_->Update();
          meter.End();
          leftAfterUndo = CountStartingWith(dir, kTo);
        },
    };
    std::size_t next = 0;
    std::function<void()> runNext = [&] {
      if (next == steps.size()) {
        wxTheApp->ExitMainLoop();
        return;
      }
      steps[next++]();
      // A pause between steps lets the windows settle (and the folder's
      // change age) the way it does between a user's commands.
      wxTheApp->CallAfter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        wxTheApp->CallAfter(runNext);
      });
    };
    wxTheApp->CallAfter(runNext);
    wxTheApp->OnRun();

    timer.Stop();
    answers.Unregister();
    host.frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }

  // ---- The table.
  std::printf("\n%ld files; program: %lld listed, %lld preview rows (%lld checked), %lld renamed, %lld left after the "
              "undo\n",
              count, static_cast<long long>(listed), static_cast<long long>(previewRows),
              static_cast<long long>(checkedRows), static_cast<long long>(renamedOnDisk),
              static_cast<long long>(leftAfterUndo));
  std::printf("%-16s %9s %9s %7s | %9s %9s %9s %7s | %9s | %9s\n", "step", "program s", "core s", "ratio",
              "start MB", "peak MB", "cli MB", "ratio", "stall ms", "cli s");
  for (const Step* s : {&list, &preview, &rename, &undo}) {
    std::printf("%-16s %9.3f %9.3f %7.2f | %9.0f %9.0f %9.0f %7.2f | %9.0f | %9.3f\n", s->name, s->program, s->core,
                s->core > 0 ? s->program / s->core : 0.0, s->programStartMb, s->programPeakMb, s->cli.peakMb,
                s->cli.peakMb > 0 ? s->programPeakMb / s->cli.peakMb : 0.0, s->stall * 1000, s->cli.seconds);
  }
  std::printf("(the program's main window with nothing listed: %.0f MB resident, %.0f MB before the toolkit started)\n",
              ownMbWithWindow, ownMbBeforeToolkit);
  std::printf("(cli MB: tavirune-cli's peak resident memory; it cannot read below this process's %.0f MB)\n",
              ownMbAtSpawn);
  std::printf("goals: program / core <= 1.30; program peak / cli peak <= 2.00; longest stall <= 100 ms\n");
  std::printf("(core: the same core calls without a window; Rename Now and Undo Multiple include the re-listing,\n"
              " in the core the core listing; start MB: the program's resident memory as the step began)\n");

  wxTheApp->OnExit();
  wxEntryCleanup();
  fs::remove_all(root);
  return 0;
}
