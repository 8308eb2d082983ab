// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user sees while entries are copied or moved: after a blink, a
// window with the entry being worked on, bytes done of the total, and
// Cancel. Copying runs on the GUI thread; the window takes the user's clicks
// between two pieces of work, every 40 ms, so Cancel stops the copy at once;
// its texts change five times a second. While it is up the other windows are disabled. A taken name in
// the destination is a question: skip that entry or cancel the rest.
#include <chrono>
#include <memory>
#include <string>

#include <wx/string.h>

#include "host/Transfer.h"

class wxButton;
class wxDialog;
class wxGauge;
class wxStaticText;
class wxWindow;
class wxWindowDisabler;

class TransferProgress : public host::TransferObserver {
public:
  static constexpr auto kShowDelay = std::chrono::milliseconds(250);
  // How often the user's clicks are taken, and how often the texts change.
  static constexpr auto kRefreshInterval = std::chrono::milliseconds(40);
  static constexpr auto kTextInterval = std::chrono::milliseconds(200);

  // caption: the command's name, used for the conflict question.
  TransferProgress(wxWindow* parent, host::TransferKind kind, const wxString& caption);
  ~TransferProgress() override;
  TransferProgress(const TransferProgress&) = delete;
  TransferProgress& operator=(const TransferProgress&) = delete;

  bool Progress(std::u16string_view currentPath, std::uint64_t doneBytes, std::uint64_t totalBytes) override;
  host::ConflictChoice OnConflict(std::u16string_view targetPath) override;

  // Shows the window now instead of after the delay.
  void ShowNow();
  bool CancelRequested() const { return cancelled_; }
  // The window's parts; null until it is shown.
  wxDialog* Window() const { return window_; }
  wxButton* CancelButton() const { return cancel_; }
  wxStaticText* EntryText() const { return entry_; }
  wxStaticText* BytesText() const { return bytes_; }
  wxGauge* Gauge() const { return gauge_; }

private:
  void Cancel();
  void UpdateTexts(std::u16string_view currentPath, std::uint64_t doneBytes, std::uint64_t totalBytes);

  wxWindow* parent_;
  host::TransferKind kind_;
  wxString caption_;
  wxDialog* window_ = nullptr;
  wxStaticText* entry_ = nullptr;
  wxStaticText* bytes_ = nullptr;
  wxGauge* gauge_ = nullptr;
  wxButton* cancel_ = nullptr;
  std::unique_ptr<wxWindowDisabler> disabler_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastRefresh_;
  std::chrono::steady_clock::time_point lastTexts_;
  bool cancelled_ = false;
};
