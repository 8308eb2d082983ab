// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/StepProgress.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/numformatter.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "host/Names.h"

namespace {

constexpr int kGaugeRange = 1000;

std::chrono::microseconds SlowdownFromEnvironment() {
  const char* text = std::getenv("TAVIRUNE_SLOW_STEPS");
  if (!text || !*text) return std::chrono::microseconds(0);
  return std::chrono::microseconds(std::max(0L, std::strtol(text, nullptr, 10)));
}

wxString Count(std::int64_t n) { return wxNumberFormatter::ToString(static_cast<long>(n)); }

}  // namespace

StepProgress* StepProgress::innermost_ = nullptr;
bool StepProgress::ending_ = false;

struct StepProgress::Parts {
  wxDialog* dialog = nullptr;
  wxStaticText* phase = nullptr;
  wxStaticText* entry = nullptr;
  wxGauge* gauge = nullptr;
  wxStaticText* count = nullptr;
  wxButton* cancel = nullptr;
  std::unique_ptr<wxWindowDisabler> disabler;

  ~Parts() {
    disabler.reset();
    if (!dialog) return;
    dialog->Hide();
    dialog->Destroy();
  }
};

StepProgress::StepProgress(wxWindow* parent, const wxString& title)
    : parent_(parent ? parent : wxTheApp ? wxTheApp->GetTopWindow() : nullptr),
      title_(title),
      outer_(innermost_),
      started_(std::chrono::steady_clock::now()),
      lastSlice_(started_),
      slowdown_(SlowdownFromEnvironment()),
      cancelled_(ending_) {
  innermost_ = this;
  if (outer_) {
    // The outer step has been running for a while: this one is shown as soon
    // as the outer one is.
    started_ = outer_->started_;
    window_ = outer_->window_;
  }
}

StepProgress::~StepProgress() {
  innermost_ = outer_;
  // The outer step's texts come back; a Cancel pressed during this step was this step's.
  if (outer_ && outer_->window_) outer_->ShowTexts();
}

wxDialog* StepProgress::Window() const { return window_ ? window_->dialog : nullptr; }
wxButton* StepProgress::CancelButton() const { return window_ ? window_->cancel : nullptr; }
wxStaticText* StepProgress::PhaseText() const { return window_ ? window_->phase : nullptr; }
wxStaticText* StepProgress::CountText() const { return window_ ? window_->count : nullptr; }
wxGauge* StepProgress::Gauge() const { return window_ ? window_->gauge : nullptr; }

void StepProgress::Phase(const wxString& what, std::int64_t total) {
  phase_ = what;
  total_ = total;
  done_ = 0;
  entry_ = {};
  if (window_) ShowTexts();
}

void StepProgress::SetTotal(std::int64_t total) { total_ = total; }

void StepProgress::Cancel() {
  StepProgress* step = innermost_ ? innermost_ : this;
  step->cancelled_ = true;
  if (!window_) return;
  window_->cancel->Disable();
  window_->count->SetLabel("Cancelling...");
}

void StepProgress::EndAll() {
  ending_ = true;
  if (!innermost_) return;
  for (StepProgress* step = innermost_->outer_; step; step = step->outer_) step->cancelled_ = true;
  innermost_->Cancel();
}

void StepProgress::ShowNow() {
  if (window_) return;
  if (outer_) {
    outer_->ShowNow();
    window_ = outer_->window_;
    ShowTexts();
    return;
  }
  // Only work that lasts pays for the window.
  ownWindow_ = std::make_unique<Parts>();
  window_ = ownWindow_.get();
  Parts& w = *window_;
  // Named as the command's menu item names a command still to come ("Undo
  // Multiple..."): the window that tells the outcome afterwards bears the
  // plain title, and neither is taken for the other.
  w.dialog = new wxDialog(parent_, wxID_ANY, MessageTitle(title_ + "..."), wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxCLOSE_BOX);
  const int width = w.dialog->FromDIP(420);
  auto* box = new wxBoxSizer(wxVERTICAL);
  w.phase = new wxStaticText(w.dialog, wxID_ANY, phase_, wxDefaultPosition, wxSize(width, -1), wxST_NO_AUTORESIZE);
  box->Add(w.phase, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  w.entry = new wxStaticText(w.dialog, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, -1),
                             wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE);
  box->Add(w.entry, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  w.gauge = new wxGauge(w.dialog, wxID_ANY, kGaugeRange, wxDefaultPosition, wxSize(width, -1));
  box->Add(w.gauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  w.count = new wxStaticText(w.dialog, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, -1),
                             wxST_NO_AUTORESIZE);
  box->Add(w.count, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  w.cancel = new wxButton(w.dialog, wxID_CANCEL, "Cancel");
  box->Add(w.cancel, 0, wxALIGN_RIGHT | wxALL, 10);
  w.dialog->SetSizerAndFit(box);
  w.dialog->CentreOnParent();
  // Cancel, Escape and the close box all cancel; the window goes when the step ends.
  w.cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); });
  w.dialog->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Cancel(); });
  w.dialog->SetEscapeId(wxID_CANCEL);
  // Everything else waits while the step runs; this window takes the clicks.
  w.disabler = std::make_unique<wxWindowDisabler>(w.dialog);
  w.dialog->Show();
  // Activated with the time of the key or click that started the step, so
  // that a window manager that guards against windows taking the focus lets
  // this one have it: Escape reaches Cancel without a click first.
  gtk_window_present_with_time(GTK_WINDOW(w.dialog->GetHandle()), gtk_get_current_event_time());
  w.cancel->SetFocus();
  ShowTexts();
}

void StepProgress::ShowTexts() {
  if (!window_) return;
  if (window_->phase->GetLabel() != phase_) window_->phase->SetLabel(phase_);
  window_->cancel->Enable(!cancelled_);
  UpdateTexts();
}

void StepProgress::UpdateTexts() {
  Parts& w = *window_;
  const wxString entry = ToWx(host::VisibleName(entry_));
  if (w.entry->GetLabel() != entry) w.entry->SetLabel(entry);
  if (cancelled_) {
    w.count->SetLabel("Cancelling...");
  } else {
    w.count->SetLabel(total_ >= 0 ? Count(done_) + " of " + Count(total_) : Count(done_));
  }
  if (total_ > 0) {
    const int value = static_cast<int>(std::min(done_, total_) * kGaugeRange / total_);
    if (w.gauge->GetValue() != value) w.gauge->SetValue(value);
  } else {
    w.gauge->Pulse();
  }
}

bool StepProgress::Update(std::int64_t done, std::u16string_view entry) {
  done_ = done;
  if (slowdown_.count() > 0) std::this_thread::sleep_for(slowdown_);
  const auto now = std::chrono::steady_clock::now();
  if (now - lastSlice_ < kSliceInterval) return !cancelled_;
  entry_ = entry;
  Yield();
  entry_ = {};
  return !cancelled_;
}

void StepProgress::Yield() {
  const auto now = std::chrono::steady_clock::now();
  lastSlice_ = now;
  if (!window_ && now - started_ >= kShowDelay) ShowNow();
  if (window_ && now - lastTexts_ >= kTextInterval) {
    lastTexts_ = now;
    UpdateTexts();
  }
  // A step taken while the program starts, before its event loop runs (the
  // folder it was started on), is shown and painted all the same.
  wxEventLoopGuarantor loopIfNeeded;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (!loop || loop->IsYielding()) return;
  // Before the window is up only repaints and timers are handled: what the
  // user types meanwhile waits for the step to end. Afterwards the other
  // windows are disabled, and the clicks are Cancel's.
  loop->YieldFor(window_ ? wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT : wxEVT_CATEGORY_UI);
  lastSlice_ = std::chrono::steady_clock::now();
}
