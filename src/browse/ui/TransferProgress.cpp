// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/TransferProgress.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "foundation/SizeText.h"
#include "host/Names.h"
#include "host/Paths.h"

namespace {

// The gauge counts in thousandths of the total, so steps smaller than a whole percent still move
// it.
constexpr int kGaugeRange = 1000;

// A path as the user reads it: the host path.
wxString ShownPath(std::u16string_view internal) { return ToWx(host::ShownPath(internal)); }

// The size text is built by FormatSizeText with "Bytes" as the unit word.
wxString SizeText(std::uint64_t bytes) {
  std::u16string text;
  FormatSizeText(static_cast<std::int64_t>(bytes), u"Bytes", text);
  return ToWx(text);
}

}  // namespace

// lastRefresh_ starts at the start time, so calls in the first 40 ms do nothing. The window cannot
// appear before kShowDelay has passed.
TransferProgress::TransferProgress(wxWindow* parent, host::TransferKind kind, const wxString& caption)
    : parent_(parent),
      kind_(kind),
      caption_(caption),
      started_(std::chrono::steady_clock::now()),
      lastRefresh_(started_) {}

// The disabler goes first, so the other windows are enabled again before the dialog goes. Destroy
// leaves the deletion of the dialog to wxWidgets.
TransferProgress::~TransferProgress() {
  disabler_.reset();
  if (window_) window_->Destroy();
}

// This only marks the request; the next Progress returns false and the copy stops. The button is
// disabled so it cannot be pressed twice, and "Cancelling..." stays because UpdateTexts no longer
// writes the bytes text once cancelled.
void TransferProgress::Cancel() {
  cancelled_ = true;
  if (!window_) return;
  cancel_->Disable();
  bytes_->SetLabel("Cancelling...");
}

void TransferProgress::ShowNow() {
  // A second call builds nothing new.
  if (window_) return;
  // The window is built only for work that lasts: a quick copy never pays for it.
  const bool copy = kind_ == host::TransferKind::Copy;
  window_ = new wxDialog(parent_, wxID_ANY, MessageTitle(copy ? "Copying..." : "Moving..."), wxDefaultPosition,
                         wxDefaultSize, wxCAPTION | wxCLOSE_BOX);
  auto* box = new wxBoxSizer(wxVERTICAL);
  box->Add(new wxStaticText(window_, wxID_ANY, copy ? "Copying:" : "Moving:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  entry_ = new wxStaticText(window_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(460, -1),
                            wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE);
  box->Add(entry_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  gauge_ = new wxGauge(window_, wxID_ANY, kGaugeRange, wxDefaultPosition, wxSize(460, 18));
  box->Add(gauge_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  bytes_ = new wxStaticText(window_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(460, -1),
                            wxST_NO_AUTORESIZE);
  box->Add(bytes_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  cancel_ = new wxButton(window_, wxID_CANCEL, "Cancel");
  box->Add(cancel_, 0, wxALIGN_RIGHT | wxALL, 10);
  window_->SetSizerAndFit(box);
  window_->CentreOnParent();
  // Both the button and the close box only cancel. The window stays until this object is
  // destroyed.
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); });
  window_->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Cancel(); });
  // Everything else waits while the work runs; this window takes the clicks.
  disabler_ = std::make_unique<wxWindowDisabler>(window_);
  window_->Show();
  window_->Raise();
  // A zero time point makes the next due Progress fill the texts at once instead of waiting
  // kTextInterval.
  lastTexts_ = std::chrono::steady_clock::time_point();
}

void TransferProgress::UpdateTexts(std::u16string_view currentPath, std::uint64_t doneBytes,
                                   std::uint64_t totalBytes) {
  const wxString shown = ShownPath(currentPath);
  // Labels are only set when they differ, so unchanged text is not repainted on every call.
  if (entry_->GetLabel() != shown) entry_->SetLabel(shown);
  if (!cancelled_) bytes_->SetLabel(SizeText(doneBytes) + " of " + SizeText(totalBytes));
  // Example: 3 MiB done of 12 MiB gives 3 * 1000 / 12 = 250. Done bytes are capped at the total,
  // so the value never passes 1000, and a zero total shows 0.
  const int value =
      totalBytes == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(doneBytes, totalBytes) * kGaugeRange / totalBytes);
  if (gauge_->GetValue() != value) gauge_->SetValue(value);
}

bool TransferProgress::Progress(std::u16string_view currentPath, std::uint64_t doneBytes, std::uint64_t totalBytes) {
  // Once cancelled, every call returns false without touching the window.
  if (cancelled_) return false;
  const auto now = std::chrono::steady_clock::now();
  // Calls closer together than kRefreshInterval return at once, so frequent calls from the copy
  // cost one clock reading each.
  if (now - lastRefresh_ < kRefreshInterval) return true;
  lastRefresh_ = now;
  // Example: the first call that is due at least 250 ms after construction builds the window. A
  // copy that ends sooner never shows one.
  if (!window_ && now - started_ >= kShowDelay) ShowNow();
  if (window_) {
    if (now - lastTexts_ >= kTextInterval) {
      lastTexts_ = now;
      UpdateTexts(currentPath, doneBytes, totalBytes);
    }
    // The clicks (Cancel among them) and the repaints that waited; nothing
    // else of the program runs in between (no idle work, no timers).
    wxEventLoopGuarantor loopIfNeeded;
    // wxEventLoopGuarantor makes sure an active loop exists for YieldFor, even when no loop is
    // running yet.
    wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
  }
  // A Cancel click handled during the yield makes this very call return false.
  return !cancelled_;
}

host::ConflictChoice TransferProgress::OnConflict(std::u16string_view targetPath) {
  // The question is parented to the progress window when it is shown, else to the parent, so it
  // stays above the disabled windows.
  wxMessageDialog question(window_ ? static_cast<wxWindow*>(window_) : parent_,
                           "The destination already holds an entry of this name:\n\n" + ShownPath(targetPath) +
                               "\n\nIt is not replaced. Skip this item, or cancel what is left?",
                           caption_, wxOK | wxCANCEL | wxICON_QUESTION);
  question.SetOKCancelLabels("&Skip", "&Cancel");
  const bool skip = question.ShowModal() == wxID_OK;
  // The time spent in the modal question counts as a refresh, so the next Progress does not yield
  // straight after it.
  lastRefresh_ = std::chrono::steady_clock::now();
  // Choosing Cancel here also makes every later Progress return false.
  if (!skip) cancelled_ = true;
  return skip ? host::ConflictChoice::Skip : host::ConflictChoice::Cancel;
}
