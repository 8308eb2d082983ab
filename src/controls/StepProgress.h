// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user sees while a step works through many entries (reading a
// large folder, sorting it, the preview, renaming, renaming back): after a
// blink, a small window with what is being done, the count done of the count
// in all, a gauge and Cancel.
//
// The work runs on the GUI thread in slices: the step calls Update() for
// every entry, and every kSliceInterval Update() lets the toolkit handle what
// has waited (repaints, timers, and once the window is up the clicks on it),
// so no window ever stands still for longer than a slice. While the window is
// up the other windows are disabled: nothing but Cancel can start work in the
// middle of a step.
//
// A step started while another is running (the re-listing after a rename)
// shares the running step's window: it shows its own texts and counts, and
// gives the window back to the outer step when it ends. Cancel stops the
// innermost step.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

#include <wx/string.h>

class wxButton;
class wxDialog;
class wxGauge;
class wxStaticText;
class wxWindow;
class wxWindowDisabler;

class StepProgress {
public:
  // The window comes up this long after the step began, well within the
  // quarter of a second a user waits before wondering.
  static constexpr auto kShowDelay = std::chrono::milliseconds(150);
  // The longest the step works before the toolkit gets its turn.
  static constexpr auto kSliceInterval = std::chrono::milliseconds(30);
  // How often the window's texts and gauge change.
  static constexpr auto kTextInterval = std::chrono::milliseconds(100);

  // title: the window's caption ("Renaming", shown as "Tavirune - Renaming...").
  // parent: the window the step works for; null for the application's top window.
  StepProgress(wxWindow* parent, const wxString& title);
  ~StepProgress();
  StepProgress(const StepProgress&) = delete;
  StepProgress& operator=(const StepProgress&) = delete;

  // What the step does now ("Reading the folder"), and how many entries it
  // will go through (negative while that is not known). Resets the count.
  void Phase(const wxString& what, std::int64_t total);
  // Changes the count in all of the present phase (once reading has found it out).
  void SetTotal(std::int64_t total);
  // Reports done entries of the present phase, entry being the one at hand
  // (may be empty). Cheap enough to call for every entry. False once the user
  // has cancelled: the step stops at the next point where stopping is safe.
  bool Update(std::int64_t done, std::u16string_view entry = {});
  bool Cancelled() const { return cancelled_; }
  // Lets the toolkit have its turn now, whatever the time since the last.
  void Yield();

  // Shows the window now instead of after the delay.
  void ShowNow();
  // Whether any step is running: timers that would touch the lists wait.
  static bool Busy() { return innermost_ != nullptr; }
  // The program is asked to end: every running step, the outer ones too, is
  // cancelled as Cancel does the innermost, and so is every step begun later.
  static void EndAll();
  // The running innermost step, or null.
  static StepProgress* Current() { return innermost_; }

  // The window's parts, null until it is shown (a nested step shows the outer step's).
  wxDialog* Window() const;
  wxButton* CancelButton() const;
  wxStaticText* PhaseText() const;
  wxStaticText* CountText() const;
  wxGauge* Gauge() const;

private:
  struct Parts;
  void Cancel();
  void UpdateTexts();
  void ShowTexts();

  wxWindow* parent_;
  wxString title_;
  StepProgress* outer_;
  // The window, owned by the outermost step.
  std::unique_ptr<Parts> ownWindow_;
  Parts* window_ = nullptr;
  wxString phase_;
  std::int64_t total_ = -1;
  std::int64_t done_ = 0;
  std::u16string_view entry_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastSlice_;
  std::chrono::steady_clock::time_point lastTexts_;
  // Test seam: TAVIRUNE_SLOW_STEPS=<microseconds> makes every entry take at
  // least that long, so that a test can watch a small folder behave as a huge one.
  std::chrono::microseconds slowdown_{0};
  bool cancelled_ = false;

  static StepProgress* innermost_;
  static bool ending_;
};
