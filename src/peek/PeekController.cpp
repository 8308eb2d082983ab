// SPDX-License-Identifier: GPL-3.0-or-later
#include "peek/PeekController.h"

#include <algorithm>

#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "controls/StepProgress.h"
#include "controls/VrnCaptionPanel.h"
#include "controls/VrnImgPanel.h"
#include "controls/WxText.h"
#include "foundation/EncodingDetect.h"
#include "foundation/Message.h"
#include "foundation/SizeText.h"
#include "host/Directory.h"
#include "host/Shell.h"
#include "host/gui/Accessibility.h"
#include "host/Paths.h"
#include "peek/PeekHost.h"
#include "peek/VrnTextCtrl.h"

namespace {

using Clock = std::chrono::steady_clock;

// One redraw of the screen: selection steps closer together than this are
// peeked once, for the last of them.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
// How long a message waits for the window to be activated by the window
// manager before it opens anyway (a screen without one never activates it).
constexpr auto kActivationWait = std::chrono::milliseconds(1500);

// These are matched against the entry's extension with `|` as the separator.
constexpr char16_t kImageExtensions[] = u"png|jpg|jpeg|gif|bmp|ico|cur|tif|tiff|ani|pcx|pnm|tga|xpm";
constexpr char16_t kAccessDenied[] =
    u"Error!\n\nAccess denied.\n\nPlease make sure the current user has high-enough privilege to open the file or "
    u"directory.";

struct ReloadItem {
  const char* label;
  std::int32_t codePage;
};
// `OnMenu` indexes this array by `id - kReloadFirst`, so the order here is the order of the reload
// submenu's items.
constexpr ReloadItem kReloadItems[] = {{"ASCII [437]", 437},  {"Japanese [932]", 932}, {"Korean [949]", 949},
                                       {"UTF-7", 65000},      {"UTF-8", 65001},        {"UTF-16 LE", 65002},
                                       {"UTF-16 BE", 65003}};

// A path as the user reads it: the host path.
wxString SlashedPath(const std::u16string& path) { return ToWx(host::ShownPath(path)); }

std::u16string_view AfterLastBackslash(std::u16string_view name) {
  // For example, `dir\a.txt` gives `a.txt`; a name without a backslash is returned whole.
  const std::size_t at = name.rfind(u'\\');
  return at == std::u16string_view::npos ? name : name.substr(at + 1);
}

}  // namespace

PeekController::PeekController(PeekHost& host)
    : host_(host), image_(host.PeekArea(), [this](const ImagePeek::Outcome& o) { OnImageFinished(o); }) {
  host_.PeekArea()->Bind(wxEVT_SIZE, &PeekController::OnAreaSize, this);
  stepTimer_.Bind(wxEVT_TIMER, &PeekController::OnStepTimer, this);
  reportTimer_.Bind(wxEVT_TIMER, &PeekController::OnReportTimer, this);
  if (VrnCaptionPanel* caption = host_.SizeCaption()) {
    // Wide enough for the longest size text a peek can show ("1000 KB").
    const int width = caption->GetTextExtent("1000 KB").x + 10;
    // The caption is only widened, never narrowed. The parent is laid out again so the new minimum
    // size takes effect.
    if (caption->GetMinSize().x < width) {
      caption->SetMinSize(wxSize(width, caption->GetMinSize().y));
      if (caption->GetParent()) caption->GetParent()->Layout();
    }
    caption->SetToolTip("Re-peek");
    // A button to a screen reader: its caption (the size peeked) is its description.
    host::a11y::Describe(caption, host::a11y::Role::PushButton, "Re-peek");
    host::a11y::SetAction(caption, "click", [this] { Repeek(); });
    caption->SetCursor(wxCursor(wxCURSOR_HAND));
    caption->Bind(wxEVT_LEFT_DOWN, &PeekController::OnCaptionClick, this);
    caption->Bind(wxEVT_LEFT_DCLICK, &PeekController::OnCaptionClick, this);  // a second click soon after
    caption->Bind(wxEVT_CHAR, &PeekController::OnCaptionKey, this);
  }
}

PeekController::~PeekController() { Shutdown(); }

void PeekController::Shutdown() {
  // `Shutdown` runs once, whether called directly or from the destructor. It drops queued messages
  // and stops the image worker before unbinding the handlers.
  if (shutDown_) return;
  shutDown_ = true;
  stepTimer_.Stop();
  stepPending_ = false;
  reportTimer_.Stop();
  reports_.clear();
  imageReportWaiting_ = false;
  image_.Stop();
  host_.PeekArea()->Unbind(wxEVT_SIZE, &PeekController::OnAreaSize, this);
  if (VrnCaptionPanel* caption = host_.SizeCaption()) {
    caption->Unbind(wxEVT_LEFT_DOWN, &PeekController::OnCaptionClick, this);
    caption->Unbind(wxEVT_LEFT_DCLICK, &PeekController::OnCaptionClick, this);
    caption->Unbind(wxEVT_CHAR, &PeekController::OnCaptionKey, this);
  }
  if (textPane_) {
    textPane_->Unbind(wxEVT_CONTEXT_MENU, &PeekController::OnContextMenu, this);
    textPane_->Unbind(wxEVT_TEXT_URL, &PeekController::OnUrl, this);
    textPane_->Unbind(wxEVT_MENU, &PeekController::OnMenu, this, peekcmd::kCopy, peekcmd::kReloadLast);
  }
}

VrnImgPanel* PeekController::ImagePane() const { return image_.PaneIfCreated(); }

// ---- The dispatcher ----

void PeekController::PeekSelected(std::int64_t position) {
  // `peeking_` stops a peek from starting inside another, such as while a message opened during a
  // peek is up.
  if (shutDown_ || peeking_) return;
  // An explicit peek replaces any throttled step waiting on the timer.
  CancelPendingStep();
  peeking_ = true;
  PeekEntry(position);
  peeking_ = false;
  // Throttling is measured from the end of this peek, not its start.
  lastPeekEnd_ = Clock::now();
}

void PeekController::SelectionMoved(std::int64_t position) {
  if (shutDown_ || peeking_) return;
  const Clock::duration since = Clock::now() - lastPeekEnd_;
  // For example, if the last peek ended 20 ms ago and nothing waits, this step is peeked at once.
  // If it ended 5 ms ago, the timer waits the remaining 11 ms.
  if (!stepPending_ && since >= kFrameInterval) {
    PeekSelected(position);
    return;
  }
  // Moves made while a step waits only replace the position, so only the last of them is peeked.
  pendingPosition_ = position;
  if (stepPending_) return;
  stepPending_ = true;
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kFrameInterval - since).count();
  // Because `since` is below 16 ms here, the wait is at most 16 ms. A remainder that rounds to 0
  // is raised to 1.
  stepTimer_.StartOnce(static_cast<int>(std::clamp<long long>(wait, 1, 16)));
}

void PeekController::CancelPendingStep() {
  stepPending_ = false;
  stepTimer_.Stop();
}

void PeekController::FlushPendingStep() {
  if (stepPending_) PeekSelected(pendingPosition_);
}

void PeekController::OnStepTimer(wxTimerEvent&) {
  // A peek already running (a message open inside it) takes this one later;
  // so does a list being filled or sorted, whose rows are not there yet.
  if (peeking_ || StepProgress::Busy()) {
    // The timer is restarted for one more frame interval, and the pending position is kept.
    stepTimer_.StartOnce(static_cast<int>(kFrameInterval.count()));
    return;
  }
  FlushPendingStep();
}

void PeekController::PeekEntry(std::int64_t position) {
  // The reader's state is kept so that re-selecting the entry whose text is shown can restore how
  // far it was read.
  const int previousState = reader_.State();
  // What the status says of the entry peeked before goes with it; the text
  // of an entry re-selected is written again below.
  if (!host_.PreviewOpen()) ClearPeekStatus();
  reader_.ResetState();
  // Any picture decoding for the entry being left is dropped before the new entry is looked at.
  image_.Cancel();
  if (position < 0) {
    ClearPanes();
    return;
  }
  // A position past the end falls back to the list's selection; if that is -1 too, the panes are
  // cleared below.
  if (position >= host_.CandidateCount()) position = host_.SelectedCandidate();
  if (position < 0) {
    ClearPanes();
    return;
  }
  // The candidate is selected only when it is not already the sole selection or the current one.
  if (!host_.OnlySelected(position) && host_.SelectedCandidate() != position) host_.SelectCandidate(position);
  if (host_.PreviewOpen()) {
    RefreshPanes();
    return;
  }
  const OptionBits& bits = host_.Bits();
  const bool textOn = bits.Test(peekbit::kTextPeek);
  const bool imageOn = bits.Test(peekbit::kImagePeek);
  if (!textOn && !imageOn) {
    RefreshPanes();
    return;
  }
  const std::u16string name = host_.CandidateName(position);
  const std::u16string_view ext = peek::ExtensionOf(name);
  // Directories are no files to look into, whatever their names say.
  const bool files = !host_.CandidatesAreDirectories();

  PeekPane pane = PeekPane::None;
  if (textOn) {
    if (!reader_.LastName().empty() && peek::SameNameIgnoringCase(name, reader_.LastName())) {
      // The text shown is this entry's: nothing is read, and it stays as far
      // as it was read.
      reader_.RestoreState(previousState);
      // The status for this entry was cleared above, so its saved text is written again.
      SetPeekStatus(2, textStatus_);
      pane = PeekPane::Text;
    } else if (files && peek::ExtensionInList(ext, host_.TextPeekExtensions(), u';')) {
      EnsureTextPane();
      std::int64_t size = host_.CandidateSize(position);
      // The list shows a link with no size of its own: its target's counts
      // (as does a file that has grown since it was listed).
      if (size <= 0)
        if (const auto onDisk = host::FileSize(FullPathOf(name)))
          size = static_cast<std::int64_t>(std::min<std::uint64_t>(*onDisk, INT64_MAX));
      if (size > 0) {
        // An option of zero or less still reads 1 byte. For example, a 200000-byte file with an
        // initial size of 65536 reads 65536 bytes.
        const std::int64_t initial = std::max<std::int64_t>(host_.Ints()[optint::kInitialPeekSize], 1);
        // If reading fails or replaces nothing, `pane` stays `None` and the image branch below may
        // still be tried.
        if (ReadText(name, std::min(size, initial), 0, false)) pane = PeekPane::Text;
      } else {
        // Nothing to read; the previous file's text must not stay beside it.
        textPane_->Clear();
        SetCaption(wxEmptyString);
        SetPeekStatus(2, "Empty Text File");
        // The name is forgotten so that selecting this entry again reads it from disk.
        reader_.ForgetName();
        pane = PeekPane::Text;
      }
    } else {
      // Forgetting the name keeps a later entry with the same name from being taken as already
      // shown.
      reader_.ForgetName();
    }
  }
  // The image peek is tried only when the text peek has not taken the entry.
  if (imageOn && pane == PeekPane::None) {
    if (files && peek::ExtensionInList(ext, kImageExtensions, u'|')) {
      image_.Start(FullPathOf(name));
      pane = PeekPane::Image;
    } else {
      image_.ClearAndHide();
    }
  }
  // `ShowPane` hides whichever pane is not chosen.
  ShowPane(pane);
}

bool PeekController::ReadTextPeek(std::u16string_view name, std::int64_t n, std::int32_t encoding) {
  return ReadText(name, n, encoding, false);
}

bool PeekController::ReadText(std::u16string_view name, std::int64_t n, std::int32_t encoding, bool reload) {
  if (name.empty()) {
    // With no name, the panes are only laid out again.
    LayoutPanes();
    return false;
  }
  const std::u16string path = FullPathOf(name);
  EnsureTextPane();
  peek::PeekLimits limits;
  limits.repeekBytes = std::max<std::int64_t>(host_.Ints()[optint::kRepeekSize], 1);
  limits.defaultCodePage = host_.DefaultCodePage();
  std::unique_ptr<wxBusyCursor> busy;
  // Reads planned above `kBusyBytes` show a status and a busy cursor. The `unique_ptr` ends the
  // busy cursor when the scope ends, or earlier on failure.
  if (reader_.Planned(n, reload, limits.repeekBytes) > peek::kBusyBytes) {
    SetPeekStatus(2, "Loading peeked text...");
    busy = std::make_unique<wxBusyCursor>();
  }
  peek::TextPeekReader::Result result = reader_.Read(path, name, n, encoding, reload, limits);
  if (result.error != host::Error::None) {
    // The busy cursor ends before any failure message is shown.
    busy.reset();
    // A newly selected entry that cannot be read: the previous entry's text
    // or picture must not stay beside it (nor behind its message).
    if (peeking_) {
      HideTextPane();
      image_.ClearAndHide();
      shown_ = PeekPane::None;
    }
    ReportOpenFailure(result);
    return false;
  }
  if (result.pane == peek::TextPeekReader::Pane::Replace) {
    const std::vector<std::size_t> inserted = peek::BreakLongRuns(result.text);
    // The positions inserted by `BreakLongRuns` are passed along with the text.
    textPane_->ShowText(result.text, inserted);
  } else {
    textPane_->Clear();
  }
  std::u16string size;
  // The caption shows the bytes read so far, not the file's size.
  FormatSizeShort(static_cast<double>(reader_.BytesRead()), size);
  SetCaption(ToWx(size));
  textStatus_ = "[" + ToWx(EncodingName(reader_.Encoding())) + "] - " + ToWx(AfterLastBackslash(name));
  SetPeekStatus(2, textStatus_);
  if (!host_.PreviewOpen()) host_.FocusCandidates();
  // True only when the pane's text was replaced; `PeekEntry` shows the text pane only then.
  return result.pane == peek::TextPeekReader::Pane::Replace;
}

void PeekController::ReportOpenFailure(const peek::TextPeekReader::Result& result) {
  if (result.error == host::Error::AccessDenied) {
    ReportAccessDenied(u"Peek Text");
    return;
  }
  // Failures other than access denied go to the status line, and only when they carry a nonzero
  // code.
  if (result.errorCode != 0) SetPeekStatus(2, wxString::Format("Last Error Code : %ld", static_cast<long>(result.errorCode)));
}

void PeekController::ReportAccessDenied(std::u16string_view caption) {
  // With the option ticked, access denied is noted in the status instead of a message.
  if (host_.Bits().Test(peekbit::kNoDeniedMessage)) {
    SetPeekStatus(1, "Access denied opening --->");
    return;
  }
  Report([this, title = std::u16string(caption)] {
    OptionBits& bits = host_.Bits();
    // Ticked on a message shown earlier while this one waited.
    if (bits.Test(peekbit::kNoDeniedMessage)) {
      SetPeekStatus(1, "Access denied opening --->");
      return;
    }
    // `ShowCoreMessage` sets this when the box asking not to show the message again is ticked; the
    // choice is then saved in the option bits.
    unsigned char dontShow = 0;
    ShowCoreMessage(msg::kOk | msg::kIconExclamation, kAccessDenied, title, &dontShow);
    if (dontShow) bits.Set(peekbit::kNoDeniedMessage, true);
  });
}

// ---- Messages once the window is up ----

bool PeekController::WindowReady() {
  // Once settled, the window stays settled, and later messages no longer wait for activation.
  if (windowSettled_) return true;
  wxWindow* top = wxGetTopLevelParent(host_.PeekArea());
  if (!top || !top->IsShownOnScreen()) return false;
  auto* frame = dynamic_cast<wxTopLevelWindow*>(top);
  // A window manager activates the window once it has mapped it; a message
  // opened before that may end up behind it.
  if (frame && !frame->IsActive() && Clock::now() - firstWaitAt_ < kActivationWait) return false;
  // For example, a window shown but never activated counts as ready 1500 ms after the first
  // message began to wait.
  windowSettled_ = true;
  return true;
}

void PeekController::Report(std::function<void()> show) {
  // The activation wait is counted from the first message queued, and is not restarted while
  // waiting messages are being shown.
  if (reports_.empty() && !showingReports_) firstWaitAt_ = Clock::now();
  // A message is shown at once only when none is queued, so messages keep their order.
  if (reports_.empty() && WindowReady()) {
    show();
    return;
  }
  reports_.push_back(std::move(show));
  // The timer checks every 25 ms until the window is ready.
  if (!reportTimer_.IsRunning()) reportTimer_.Start(25);
}

void PeekController::OnReportTimer(wxTimerEvent&) {
  // While a list is busy, or messages are being shown, the timer keeps running and tries again on
  // the next tick.
  if (shutDown_ || showingReports_ || StepProgress::Busy()) return;
  if (!WindowReady()) return;
  // The timer is stopped before the messages are shown, so it does not fire while a message is up.
  reportTimer_.Stop();
  ShowWaitingReports();
}

void PeekController::ShowWaitingReports() {
  showingReports_ = true;
  while (!reports_.empty() && !shutDown_) {
    // Each message is taken off the queue before it runs. One queued while it is up is appended
    // and shown in the same loop.
    const std::function<void()> show = std::move(reports_.front());
    reports_.erase(reports_.begin());
    show();
  }
  showingReports_ = false;
  if (!imageReportWaiting_) return;
  imageReportWaiting_ = false;
  // An image failure that was held back calls `onImageFinished` only after its message has been
  // shown.
  if (onImageFinished && !shutDown_) onImageFinished();
}

void PeekController::Repeek() {
  if (shutDown_) return;
  FlushPendingStep();
  const std::int64_t position = host_.SelectedCandidate();
  if (position < 0) return;
  SetPeekStatus(2, wxEmptyString);
  const int state = reader_.State();
  // A re-peek is made only from the initial or re-peeked state of the reader.
  if (state != peek::kStateInitial && state != peek::kStateRepeeked) {
    SetPeekStatus(2, "Re-peek not performed.");
    return;
  }
  const std::u16string name = host_.CandidateName(position);
  const std::int64_t size = host_.CandidateSize(position);
  // A re-peek asks for the whole listed size, not the initial peek size.
  RereadKeepingSelection([&] { ReadText(name, size, 0, false); });
}

void PeekController::ReloadAs(std::int32_t codePage) {
  if (shutDown_) return;
  FlushPendingStep();
  if (reader_.LastPath().empty()) return;
  const std::u16string path = reader_.LastPath();
  // The reload reads again as many bytes as were read before, in the chosen code page.
  RereadKeepingSelection([&] { ReadText(path, reader_.BytesRead(), codePage, true); });
}

void PeekController::RereadKeepingSelection(const std::function<void()>& read) {
  long from = 0, to = 0;
  if (textPane_) textPane_->GetSelection(&from, &to);
  read();
  if (!textPane_ || !textPane_->IsShown()) return;
  const long last = textPane_->GetLastPosition();
  // For example, if 100..500 was selected and the new text ends at 300, the selection becomes
  // 100..300.
  from = std::min(from, last);
  to = std::min(to, last);
  textPane_->SetSelection(from, to);
  textPane_->ShowPosition(to);
  textPane_->SetFocus();
}

void PeekController::SetPeekStatus(int field, const wxString& text) {
  host_.SetStatus(field, text);
  // Keeping what was written lets `ClearPeekStatus` tell the peek's text from anything written to
  // the field later.
  peekStatus_[field] = text;
}

void PeekController::ClearPeekStatus() {
  for (int field : {1, 2}) {
    // A field is emptied only if it still shows the peek's text; text written there since is left
    // in place.
    if (!peekStatus_[field].empty() && host_.StatusText(field) == peekStatus_[field]) host_.SetStatus(field, wxEmptyString);
    peekStatus_[field].clear();
  }
}

void PeekController::ClearPanes() {
  ClearPeekStatus();
  CancelPendingStep();
  reader_.ForgetName();
  if (textPane_) {
    textPane_->Clear();
    textPane_->Hide();
  }
  SetCaption(wxEmptyString);
  image_.ClearAndHide();
  shown_ = PeekPane::None;
}

void PeekController::TextPeekSwitched(bool on) {
  if (on) {
    // Switching on peeks the current selection again.
    PeekSelected(host_.SelectedCandidate());
    return;
  }
  reader_.ForgetName();
  reader_.ResetState();
  ClearPeekStatus();
  if (textPane_) {
    textPane_->Clear();
    textPane_->Hide();
  }
  SetCaption(wxEmptyString);
  if (shown_ == PeekPane::Text) shown_ = PeekPane::None;
}

void PeekController::ImagePeekSwitched(bool on) {
  if (on) {
    PeekSelected(host_.SelectedCandidate());
    return;
  }
  image_.ClearAndHide();
  ClearPeekStatus();
  if (shown_ == PeekPane::Image) shown_ = PeekPane::None;
}

// ---- Panes ----

VrnTextCtrl* PeekController::EnsureTextPane() {
  if (textPane_) return textPane_;
  wxWindow* area = host_.PeekArea();
  // The pane is created hidden at the area's size. Colours and a font set before it existed are
  // applied to it here.
  textPane_ = new VrnTextCtrl(area, VrnTextCtrl::kPeekId, wxPoint(0, 0), area->GetClientSize());
  textPane_->Hide();
  host::a11y::SetName(textPane_, "Peek Text");
  textPane_->SetColours(textColour_, textBackground_);
  if (textFont_.IsOk()) textPane_->SetFont(textFont_);
  textPane_->Bind(wxEVT_CONTEXT_MENU, &PeekController::OnContextMenu, this);
  textPane_->Bind(wxEVT_TEXT_URL, &PeekController::OnUrl, this);
  // One binding covers every menu id from `kCopy` through `kReloadLast`.
  textPane_->Bind(wxEVT_MENU, &PeekController::OnMenu, this, peekcmd::kCopy, peekcmd::kReloadLast);
  return textPane_;
}

void PeekController::ShowPane(PeekPane pane) {
  shown_ = pane;
  switch (pane) {
    case PeekPane::Text:
      image_.ClearAndHide();
      if (textPane_ && !textPane_->IsShown()) {
        // The pane is sized to the area before it is shown.
        textPane_->SetSize(host_.PeekArea()->GetClientSize());
        textPane_->Show();
      }
      break;
    case PeekPane::Image:
      HideTextPane();
      break;
    case PeekPane::None:
      HideTextPane();
      image_.ClearAndHide();
      break;
  }
}

void PeekController::HideTextPane() {
  if (textPane_ && textPane_->IsShown()) textPane_->Hide();
  // The caption shows the text's size, so it is cleared along with the text pane.
  SetCaption(wxEmptyString);
}

void PeekController::RefreshPanes() {
  host_.PeekArea()->Refresh();
}

void PeekController::LayoutPanes() {
  const wxSize size = host_.PeekArea()->GetClientSize();
  if (textPane_) textPane_->SetSize(size);
  // The image peek may decode its picture again for the new size.
  image_.AreaResized();
}

void PeekController::OnAreaSize(wxSizeEvent& event) {
  // `Skip` lets the area's own size handling run as well.
  event.Skip();
  LayoutPanes();
}

void PeekController::SetCaption(const wxString& text) {
  VrnCaptionPanel* caption = host_.SizeCaption();
  // The caption is set only when its text differs.
  if (caption && caption->Caption() != text) caption->SetCaption(text);
}

std::u16string PeekController::FullPathOf(std::u16string_view name) {
  // A name containing a backslash is taken as a full path; any other name is prefixed with the
  // candidate directory.
  if (name.find(u'\\') != std::u16string_view::npos) return std::u16string(name);
  return host_.CandidateDirectory() + std::u16string(name);
}

// ---- The image peek's results ----

void PeekController::OnImageFinished(const ImagePeek::Outcome& outcome) {
  if (shutDown_) return;
  if (outcome.error == host::Error::None) {
    // The status shows the picture's own size, for example `[ 4000 x 3000 ]`.
    SetPeekStatus(2, wxString::Format("[ %d x %d ]", outcome.width, outcome.height));
  } else {
    image_.ClearAndHide();
    if (shown_ == PeekPane::Image) shown_ = PeekPane::None;
    LayoutPanes();
    if (outcome.error == host::Error::AccessDenied) {
      ReportAccessDenied(u"Peek Image");
    } else {
      const wxString path = SlashedPath(outcome.path);
      const auto failed = [this, path] {
        OptionBits& bits = host_.Bits();
        if (bits.Test(peekbit::kNoImageFailedMessage)) {
          SetPeekStatus(1, "Failed loading : " + path);
          SetPeekStatus(2, wxEmptyString);
          return;
        }
        unsigned char dontShow = 0;
        ShowCoreMessage(msg::kOk | msg::kIconExclamation, FromWx("Failed loading the image file:\n\n" + path),
                        u"Peek Image", &dontShow);
        if (dontShow) bits.Set(peekbit::kNoImageFailedMessage, true);
      };
      // The flag is set before `Report`, which may show the message at once. If the message is
      // queued instead, `ShowWaitingReports` calls `onImageFinished` after showing it.
      imageReportWaiting_ = true;
      Report(failed);
      // Held back until the window is up: onImageFinished runs once it was shown.
      if (ReportsWaiting()) return;
      // The message was shown at once, so `onImageFinished` runs below.
      imageReportWaiting_ = false;
    }
  }
  if (onImageFinished) onImageFinished();
}

// ---- Colours and font ----

void PeekController::SetTextColours(const wxColour& text, const wxColour& background) {
  textColour_ = text;
  textBackground_ = background;
  if (textPane_) textPane_->SetColours(text, background);
}

void PeekController::SetImageBackground(const wxColour& background) { image_.SetBackground(background); }

void PeekController::SetTextFont(const wxFont& font) {
  textFont_ = font;
  if (textPane_ && font.IsOk()) textPane_->SetFont(font);
}

// ---- The text pane's menu and links ----

wxMenu* PeekController::ContextMenu() {
  // The menu is built on first use and kept for later pop-ups.
  if (!contextMenu_) {
    contextMenu_ = std::make_unique<wxMenu>();
    contextMenu_->Append(peekcmd::kCopy, "Copy");
    contextMenu_->Append(peekcmd::kSelectAll, "Select All");
    contextMenu_->AppendSeparator();
    auto* reload = new wxMenu;
    int id = peekcmd::kReloadFirst;
    for (const ReloadItem& item : kReloadItems) reload->Append(id++, item.label);
    // The submenu gets its own id so it can be enabled or disabled as a whole.
    contextMenu_->AppendSubMenu(reload, "Reload As (Encoding)")->SetId(peekcmd::kReloadMenu);
  }
  return contextMenu_.get();
}

void PeekController::OnContextMenu(wxContextMenuEvent& event) {
  if (!textPane_) return;
  wxMenu* menu = ContextMenu();
  long from = 0, to = 0;
  textPane_->GetSelection(&from, &to);
  menu->Enable(peekcmd::kCopy, from != to);
  menu->Enable(peekcmd::kSelectAll, !textPane_->IsEmpty());
  // Reloading in another encoding is disabled for RTF text.
  menu->Enable(peekcmd::kReloadMenu, reader_.Encoding() != enc::kRtf);
  // A menu opened from the keyboard reports `wxDefaultPosition`, which is passed on as is; a mouse
  // position is converted to the pane's client coordinates.
  const wxPoint at = event.GetPosition() == wxDefaultPosition ? wxDefaultPosition
                                                               : textPane_->ScreenToClient(event.GetPosition());
  textPane_->PopupMenu(menu, at);
}

void PeekController::OnMenu(wxCommandEvent& event) {
  const int id = event.GetId();
  if (id == peekcmd::kCopy) {
    textPane_->Copy();
  } else if (id == peekcmd::kSelectAll) {
    textPane_->SetFocus();
    textPane_->SelectAll();
  } else if (id >= peekcmd::kReloadFirst && id <= peekcmd::kReloadLast) {
    // The item's index in the submenu picks its code page from `kReloadItems`.
    ReloadAs(kReloadItems[id - peekcmd::kReloadFirst].codePage);
  }
}

void PeekController::OnUrl(wxTextUrlEvent& event) {
  // Only a left-button press opens a link; other mouse events go on to default handling.
  if (!event.GetMouseEvent().LeftDown()) {
    event.Skip();
    return;
  }
  // The URL is read from the pane's text between the event's start and end positions.
  std::string url = ToUtf8(FromWx(textPane_->GetRange(event.GetURLStart(), event.GetURLEnd())));
  // A link written without a scheme ("www.example.org") is a web address.
  if (url.find(':') == std::string::npos) url = "http://" + url;
  // Failing to open the URL is noted in the status line.
  if (host::OpenUri(url) != host::LaunchResult::Ok) SetPeekStatus(2, "Error launching default borwser!");
}

void PeekController::OnCaptionClick(wxMouseEvent& event) {
  // The click is skipped so the caption still gets its default handling.
  event.Skip();
  Repeek();
}

void PeekController::OnCaptionKey(wxKeyEvent& event) {
  // Space, Return and keypad Enter act as a click; other keys go on to default handling.
  if (event.GetKeyCode() == WXK_SPACE || event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
    Repeek();
  else
    event.Skip();
}
