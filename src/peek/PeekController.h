// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The peek: what the main window shows beside the candidate list for the
// selected entry. A text file (by its extension) is read, decoded and shown
// in the text pane; a picture is shown in the image pane. Reads are bounded:
// the initial peek size first, a re-peek reads more in two steps, and
// reselecting the entry whose text is shown reads nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/timer.h>

#include "peek/ImagePeek.h"
#include "peek/core/TextPeekReader.h"

class PeekHost;
class VrnImgPanel;
class VrnTextCtrl;
class wxCommandEvent;
class wxContextMenuEvent;
class wxKeyEvent;
class wxMenu;
class wxMouseEvent;
class wxSizeEvent;
class wxTextUrlEvent;

namespace peekcmd {
inline constexpr int kCopy = 3100;
inline constexpr int kSelectAll = 3101;
inline constexpr int kReloadFirst = 3102;  // 3102..3108: the code pages below
inline constexpr int kReloadLast = 3108;
inline constexpr int kReloadMenu = 3109;
}  // namespace peekcmd

// The pane the peek area shows.
enum class PeekPane { None = 0, Text = 1, Image = 3 };

class PeekController {
public:
  explicit PeekController(PeekHost& host);
  ~PeekController();
  PeekController(const PeekController&) = delete;
  PeekController& operator=(const PeekController&) = delete;

  // The candidate list's selection moved to position (-1: none): peeks it now.
  void PeekSelected(std::int64_t position);
  // The selection moved as the user moves it. Peeks at once unless the last
  // peek ended less than a frame ago; then the peek runs when that frame is
  // over, for the last position given, so a held key that moves faster than
  // the screen redraws reads only what can be seen.
  void SelectionMoved(std::int64_t position);
  // Reads up to n bytes of a file of the list's directory (or of a full path)
  // and shows them; encoding 0 or -1 detects it. True when text was shown.
  bool ReadTextPeek(std::u16string_view name, std::int64_t n, std::int32_t encoding);
  // Reads more of the text shown, if there is more to read.
  void Repeek();
  // Reads the bytes shown again as the given code page.
  void ReloadAs(std::int32_t codePage);
  // Empties and hides both panes.
  void ClearPanes();
  // The candidate list was reloaded: the same name may now be another file.
  void ListContentsChanged() { reader_.ForgetName(); }
  // "Enable Text Peek" / "Enable Image Peek/View" switched: on peeks the
  // selected entry at once, off empties the pane.
  void TextPeekSwitched(bool on);
  void ImagePeekSwitched(bool on);
  // Stops the image worker; nothing reaches the window afterwards.
  void Shutdown();

  // Colours of the text pane (text, background) and the image pane's
  // background; an invalid colour keeps the toolkit's, alpha 0 makes the
  // image background transparent. Kept for panes created later.
  void SetTextColours(const wxColour& text, const wxColour& background);
  void SetImageBackground(const wxColour& background);
  // The list font, applied to the text pane too.
  void SetTextFont(const wxFont& font);

  // --- What tests and benchmarks look at ---
  VrnTextCtrl* TextPane() const { return textPane_; }
  VrnImgPanel* ImagePane() const;
  PeekPane Shown() const { return shown_; }
  int State() const { return reader_.State(); }
  const peek::TextPeekReader& Reader() const { return reader_; }
  // A picture is being decoded, or its failure is waiting to be reported.
  bool ImagePending() const { return image_.Pending() || imageReportWaiting_; }
  // A peek waits for the end of the frame (see SelectionMoved).
  bool StepPending() const { return stepPending_; }
  // Messages waiting for the window to be on screen and active.
  bool ReportsWaiting() const { return !reports_.empty(); }
  // Runs after each picture is shown or failed.
  std::function<void()> onImageFinished;
  // The text pane's context menu (built on first use).
  wxMenu* ContextMenu();

private:
  wxString peekStatus_[3];
  wxString textStatus_;  // what status field 2 says of the text shown
  void PeekEntry(std::int64_t position);
  bool ReadText(std::u16string_view name, std::int64_t n, std::int32_t encoding, bool reload);
  VrnTextCtrl* EnsureTextPane();
  void ShowPane(PeekPane pane);
  void HideTextPane();
  void RefreshPanes();
  void SetCaption(const wxString& text);
  void ReportOpenFailure(const peek::TextPeekReader::Result& result);
  void ReportAccessDenied(std::u16string_view caption);
  // The peek's own status texts (an encoding, a picture's size, a failure):
  // written through SetPeekStatus, and taken away by ClearPeekStatus once the
  // entry they speak of is no longer peeked, unless something else has
  // written over them meanwhile.
  void SetPeekStatus(int field, const wxString& text);
  void ClearPeekStatus();
  void OnImageFinished(const ImagePeek::Outcome& outcome);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnMenu(wxCommandEvent& event);
  void OnUrl(wxTextUrlEvent& event);
  void OnAreaSize(wxSizeEvent& event);
  void OnCaptionClick(wxMouseEvent& event);
  void OnCaptionKey(wxKeyEvent& event);
  void RereadKeepingSelection(const std::function<void()>& read);
  void CancelPendingStep();
  void FlushPendingStep();
  void OnStepTimer(wxTimerEvent& event);
  // Shows a message now when the window can take it in front, otherwise as
  // soon as it can (see WindowReady).
  void Report(std::function<void()> show);
  bool WindowReady();
  void OnReportTimer(wxTimerEvent& event);
  void ShowWaitingReports();
  void LayoutPanes();
  std::u16string FullPathOf(std::u16string_view name);

  PeekHost& host_;
  peek::TextPeekReader reader_;
  ImagePeek image_;
  VrnTextCtrl* textPane_ = nullptr;
  std::unique_ptr<wxMenu> contextMenu_;
  PeekPane shown_ = PeekPane::None;
  wxColour textColour_;
  wxColour textBackground_;
  wxFont textFont_;
  bool shutDown_ = false;
  bool peeking_ = false;

  // Selection steps closer together than a frame.
  wxTimer stepTimer_;
  bool stepPending_ = false;
  std::int64_t pendingPosition_ = -1;
  std::chrono::steady_clock::time_point lastPeekEnd_{};

  // Messages held back until the window is up (a broken picture selected
  // when the program starts must not open its message behind the window).
  wxTimer reportTimer_;
  std::vector<std::function<void()>> reports_;
  std::chrono::steady_clock::time_point firstWaitAt_{};
  bool windowSettled_ = false;
  bool showingReports_ = false;
  bool imageReportWaiting_ = false;
};
