// SPDX-License-Identifier: GPL-3.0-or-later
#include "peek/ImagePeek.h"

#include <memory>

#include <wx/image.h>
#include <wx/toplevel.h>

#include "controls/VrnImgPanel.h"
#include "host/gui/Accessibility.h"
#include "peek/ImageDecode.h"

ImagePeek::ImagePeek(wxWindow* area, Finished finished) : area_(area), finished_(std::move(finished)) {}

// The destructor stops and joins the worker first, so the thread can no longer read `job_`,
// `mutex_` or `events_` once they are destroyed.
ImagePeek::~ImagePeek() { Stop(); }

void ImagePeek::Stop() {
  {
    // `stop_` is set under the mutex so the worker cannot check its wait predicate, find it false,
    // and then miss this wake-up. A decoding in progress sees `stop_` through its superseded
    // callback and ends at its next chunk.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    job_.reset();
  }
  wake_.notify_all();
  // Joining waits for that decoding to return. Results already queued with `CallAfter` find
  // `stop_` set in `Deliver` and are dropped.
  if (thread_.joinable()) thread_.join();
  pending_ = false;
}

VrnImgPanel* ImagePeek::Pane() {
  if (!pane_) {
    // The pane is created at the area's client size, hidden, and stays hidden until `Start` shows
    // it.
    pane_ = new VrnImgPanel(area_, wxID_ANY, wxPoint(0, 0), area_->GetClientSize());
    // A colour given through `SetBackground` before the pane existed is applied here.
    if (background_.IsOk()) pane_->SetBackgroundColour(background_);
    pane_->SetFollowParent(true);
    pane_->Hide();
    host::a11y::Describe(pane_, host::a11y::Role::Image, "Peek Picture");
  }
  return pane_;
}

void ImagePeek::SetBackground(const wxColour& colour) {
  background_ = colour;
  if (pane_ && colour.IsOk()) pane_->SetBackgroundColour(colour);
}

void ImagePeek::Start(const std::u16string& path) {
  VrnImgPanel* pane = Pane();
  // An empty pane until the picture arrives: never the previous entry's picture.
  pane->Clear();
  // Clearing `shownPath_` keeps `AreaResized` from asking for the previous file again while the
  // new one loads.
  shownPath_.clear();
  pane->Show();
  Request(path);
}

void ImagePeek::Request(const std::u16string& path) {
  if (stop_) return;
  pending_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Each request takes the next ticket. `job_` holds only one job, so an older job the worker
    // has not picked up is replaced. Raising `latest_` makes an older decoding in progress count
    // as superseded.
    job_ = Job{++latest_, path, area_->GetClientSize()};
  }
  // The worker starts on the first request and keeps running until `Stop`.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

void ImagePeek::Cancel() {
  if (!pending_) return;
  pending_ = false;
  std::lock_guard<std::mutex> lock(mutex_);
  // Raising `latest_` both stops a running decoding at its next chunk and makes `Deliver` drop a
  // result already queued for the old ticket.
  ++latest_;
  job_.reset();
}

void ImagePeek::ClearAndHide() {
  Cancel();
  shownPath_.clear();
  if (!pane_) return;
  pane_->Clear();
  pane_->Hide();
}

void ImagePeek::AreaResized() {
  // Only a settled picture that was decoded smaller than its own size can gain anything from a
  // larger box.
  if (!pane_ || !pane_->IsShown() || pending_ || shownPath_.empty() || !shownReduced_) return;
  const wxSize box = area_->GetClientSize();
  int w = 0, h = 0, oldW = 0, oldH = 0;
  FitPictureSize(shownOwnSize_.x, shownOwnSize_.y, box.x, box.y, w, h);
  // For example, a 4000 x 3000 picture decoded for an 800 x 600 box is 800 x 600. A new 1000 x 900
  // box fits it at 1000 x 750, which is larger, so it is decoded again. A smaller box asks for
  // nothing.
  FitPictureSize(shownOwnSize_.x, shownOwnSize_.y, shownBox_.x, shownBox_.y, oldW, oldH);
  // Larger than what was decoded: decode again, keeping the picture meanwhile.
  if (w > oldW || h > oldH) Request(shownPath_);
}

void ImagePeek::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The predicate also covers spurious wake-ups; a job and a stop arriving together end the
      // loop.
      wake_.wait(lock, [this] { return stop_ || job_.has_value(); });
      if (stop_) return;
      job = std::move(*job_);
      job_.reset();
    }
    // The callback reads only the atomics `stop_` and `latest_`, so the worker asks it without
    // taking the mutex.
    const auto superseded = [this, ticket = job.ticket] { return stop_ || latest_ != ticket; };
    // The result is held in a `shared_ptr` so the queued lambda carries a copyable handle while
    // the move-only buffers stay in one place.
    auto picture = std::make_shared<DecodedPicture>(DecodePictureToFit(job.path, job.box.x, job.box.y, superseded));
    // `Deliver` checks the ticket again on the GUI thread, since a newer request can still come
    // after this check.
    if (superseded()) continue;
    events_.CallAfter([this, ticket = job.ticket, picture, path = job.path, box = job.box] {
      Deliver(ticket, *picture, path, box);
    });
  }
}

void ImagePeek::Deliver(std::uint64_t ticket, DecodedPicture& picture, const std::u16string& path, wxSize box) {
  if (ticket != latest_ || stop_) return;  // a newer selection took over
  // A message about a failure waits for the window by itself (the
  // controller holds it back until the window is up).
  pending_ = false;
  Outcome outcome;
  outcome.path = path;
  outcome.error = picture.error;
  if (picture.Ok()) {
    // The `rgb` and `alpha` buffers are released into the `wxImage`, which takes them over and
    // frees them with `free()`.
    wxImage image(picture.shownWidth, picture.shownHeight, picture.rgb.release(), false);
    if (picture.alpha) image.SetAlpha(picture.alpha.release(), false);
    Pane()->SetImage(image);
    shownPath_ = path;
    shownOwnSize_ = wxSize(picture.width, picture.height);
    shownBox_ = box;
    // For example, 4000 x 3000 shown at 800 x 600 gives true; a picture shown at its own size
    // gives false and is never decoded again on resize.
    shownReduced_ = picture.shownWidth < picture.width || picture.shownHeight < picture.height;
    outcome.width = picture.width;
    outcome.height = picture.height;
  } else if (outcome.error == host::Error::None) {
    // A result with no pixels but error `None` is reported as `Other`, so `finished_` only
    // receives `None` when a picture is shown.
    outcome.error = host::Error::Other;
  }
  if (finished_) finished_(outcome);
}
