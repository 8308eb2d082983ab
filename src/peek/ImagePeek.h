// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image pane of the peek and the worker that decodes pictures for it.
//
// Decoding a large photo takes longer than a key repeat, so it runs on a
// worker thread: the window keeps moving the selection while the worker
// decodes at the pane's size. Only the newest request counts: a newer one
// stops an older decoding between chunks, and a result that arrives for an
// older request is dropped, so the picture shown is always the last selected
// entry's.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

#include "host/HostTypes.h"

class VrnImgPanel;
class wxWindow;
struct DecodedPicture;

class ImagePeek {
public:
  struct Outcome {
    std::u16string path;
    host::Error error = host::Error::None;  // None: shown
    int width = 0;                          // the picture's own size
    int height = 0;
  };
  using Finished = std::function<void(const Outcome&)>;

  // area: the peek area, parent of the pane. finished runs on the GUI thread
  // once a picture is shown or could not be loaded.
  ImagePeek(wxWindow* area, Finished finished);
  ~ImagePeek();
  ImagePeek(const ImagePeek&) = delete;
  ImagePeek& operator=(const ImagePeek&) = delete;

  // Starts loading a picture (internal path) for the pane; an older request
  // is dropped. The pane is shown at once, empty until the picture arrives.
  void Start(const std::u16string& path);
  // Drops the request in progress, if any.
  void Cancel();
  // Stops the worker for good; later requests are ignored.
  void Stop();
  bool Pending() const { return pending_; }

  // The pane, created on first use: it follows the area's size.
  VrnImgPanel* Pane();
  VrnImgPanel* PaneIfCreated() const { return pane_; }
  void ClearAndHide();
  // Background colour; alpha 0 lets the area show through.
  void SetBackground(const wxColour& colour);
  // The area changed size: a picture decoded smaller than it could now be
  // shown is decoded again for the new size.
  void AreaResized();

private:
  struct Job {
    std::uint64_t ticket = 0;
    std::u16string path;
    wxSize box;
  };
  void Run();
  void Deliver(std::uint64_t ticket, DecodedPicture& picture, const std::u16string& path, wxSize box);
  void Request(const std::u16string& path);

  wxWindow* area_;
  Finished finished_;
  VrnImgPanel* pane_ = nullptr;
  wxColour background_;
  bool pending_ = false;
  // What the pane shows: the file, its own size, and the box it was decoded for.
  std::u16string shownPath_;
  wxSize shownOwnSize_;
  wxSize shownBox_;
  bool shownReduced_ = false;

  wxEvtHandler events_;  // results come back to the GUI thread through here
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> job_;
  std::atomic<std::uint64_t> latest_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
