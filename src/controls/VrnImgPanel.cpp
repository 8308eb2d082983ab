// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/VrnImgPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/renderer.h>

#include "controls/EmbeddedImage.h"
#include "foundation/ImageHeader.h"
#include "host/FileIo.h"

wxDEFINE_EVENT(vrnEVT_IMAGE_LOADING, vrnLoadingEvent);
wxDEFINE_EVENT(vrnEVT_IMAGE_LOADED, vrnLoadedEvent);

// Looks at no more than the first 16 bytes. With fewer than 2 bytes, or a kind that has no case
// below, the result is wxBITMAP_TYPE_ANY, which leaves the decoder to the toolkit's own detection.
wxBitmapType BitmapTypeOfHeader(const std::string& bytes) {
  const std::size_t count = std::min<std::size_t>(bytes.size(), 16);
  if (count < 2) return wxBITMAP_TYPE_ANY;
  switch (ImageKindOfHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), count)) {
    case image_kind::kJpeg: return wxBITMAP_TYPE_JPEG;
    case image_kind::kGif: return wxBITMAP_TYPE_GIF;
    case image_kind::kPng: return wxBITMAP_TYPE_PNG;
    case image_kind::kBmp: return wxBITMAP_TYPE_BMP;
    case image_kind::kIcon: return wxBITMAP_TYPE_ICO;
    case image_kind::kCursor: return wxBITMAP_TYPE_CUR;
    default: return wxBITMAP_TYPE_ANY;
  }
}

VrnImgPanel::VrnImgPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style) {
  // With the paint background style, OnPaint alone draws the background. That is what lets it skip
  // painting the background when the colour has alpha 0.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &VrnImgPanel::OnPaint, this);
  Bind(wxEVT_SIZE, &VrnImgPanel::OnSize, this);
  // The focus mark comes and goes with the focus.
  for (auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
    Bind(type, [this](wxFocusEvent& event) {
      event.Skip();
      Refresh();
    });
  // On a change of scale, a picture given to SetPicture is picked again from its bundle. Images
  // from LoadFile or SetImage leave picture_ empty, so they keep their pixels.
  Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
    event.Skip();
    if (picture_.IsOk()) SetPicture(wxBitmapBundle(picture_));
  });
}

VrnImgPanel::~VrnImgPanel() {
  // The parent's size event is bound to this panel. Unbinding it here stops the parent from
  // calling a panel that no longer exists.
  if (boundParent_) boundParent_->Unbind(wxEVT_SIZE, &VrnImgPanel::OnParentSize, this);
}

bool VrnImgPanel::LoadFile(std::u16string_view path) {
  // The loading notice goes out before any read. HandleWindowEvent runs this window's handlers,
  // and as a command event it travels on to the parents.
  vrnLoadingEvent loading(vrnEVT_IMAGE_LOADING, GetId());
  loading.SetEventObject(this);
  loading.fileName = std::u16string(path);
  HandleWindowEvent(loading);

  vrnLoadedEvent loaded(vrnEVT_IMAGE_LOADED, GetId());
  loaded.SetEventObject(this);
  loaded.fileName = std::u16string(path);

  std::string bytes;
  // The read succeeds only when the host reports no error. Any other result skips the decode and
  // goes straight to the failure notice.
  bool ok = host::ReadFileBytes(path, bytes) == host::Error::None;
  if (ok) {
    // Decoded from memory: the whole file is read once, through the host's
    // own path mapping.
    wxImage image;
    {
      // While wxLogNull lives, a file that fails to decode logs nothing. The failure only shows in
      // ok.
      wxLogNull quiet;
      wxMemoryInputStream in(bytes.data(), bytes.size());
      // An empty file is refused before decoding. For any other file, the kind found in its header
      // picks the handler.
      ok = !bytes.empty() && image.LoadFile(in, BitmapTypeOfHeader(bytes));
    }
    if (ok) {
      // A loaded file resets the scale to 1 and drops any bundle. Without that, a later DPI change
      // would bring back the previous SetPicture image.
      image_ = image;
      imageScale_ = 1.0;
      picture_ = wxBitmapBundle();
      path_ = std::u16string(path);
      FitImage();
      Refresh();
      // Width and height are filled in only on success. A failed load reports 0 x 0.
      loaded.width = image_.GetWidth();
      loaded.height = image_.GetHeight();
    }
  }
  // Every loading notice gets its answer, a file that cannot be opened too.
  loaded.success = ok;
  HandleWindowEvent(loaded);
  return ok;
}

bool VrnImgPanel::LoadData(const unsigned char* data, std::size_t size) { return SetImage(ImageFromPngData(data, size)); }

// A bad image empties the panel, path included. A good one replaces the pixels but keeps path_
// from an earlier LoadFile.
bool VrnImgPanel::SetImage(const wxImage& image) {
  if (!image.IsOk()) {
    Clear();
    return false;
  }
  image_ = image;
  imageScale_ = 1.0;
  picture_ = wxBitmapBundle();
  FitImage();
  Refresh();
  return true;
}

bool VrnImgPanel::SetPicture(const wxBitmapBundle& picture) {
  const wxBitmap bitmap = BitmapForWindow(picture, this);
  if (!bitmap.IsOk()) {
    Clear();
    return false;
  }
  picture_ = picture;
  image_ = bitmap.ConvertToImage();
  // A scale that is not positive falls back to 1, so ImageLogicalSize never divides by zero. At
  // scale 2, a 64-pixel-wide bitmap takes 32 logical pixels.
  imageScale_ = bitmap.GetScaleFactor() > 0 ? bitmap.GetScaleFactor() : 1.0;
  FitImage();
  Refresh();
  return true;
}

// Each side is rounded and kept at least 1. At scale 2, a 33-pixel width gives lround(16.5) = 17.
// At scale 3, a 1-pixel width rounds to 0 and is raised to 1.
wxSize VrnImgPanel::ImageLogicalSize() const {
  if (!image_.IsOk()) return wxSize(0, 0);
  return wxSize(std::max(1, static_cast<int>(std::lround(image_.GetWidth() / imageScale_))),
                std::max(1, static_cast<int>(std::lround(image_.GetHeight() / imageScale_))));
}

void VrnImgPanel::Clear() {
  image_ = wxImage();
  imageScale_ = 1.0;
  picture_ = wxBitmapBundle();
  bitmap_ = wxBitmap();
  path_.clear();
  Refresh();
}

void VrnImgPanel::SetFollowParent(bool on) {
  followParent_ = on;
  wxWindow* parent = on ? GetParent() : nullptr;
  // The handler is rebound only when the watched parent changes, so repeated calls with the same
  // value never bind it twice. Passing false makes the parent nullptr, which only unbinds.
  if (parent != boundParent_) {
    if (boundParent_) boundParent_->Unbind(wxEVT_SIZE, &VrnImgPanel::OnParentSize, this);
    boundParent_ = parent;
    if (boundParent_) boundParent_->Bind(wxEVT_SIZE, &VrnImgPanel::OnParentSize, this);
  }
  FitImage();
  Refresh();
}

void VrnImgPanel::SetCaption(const wxString& caption) {
  caption_ = caption;
  Refresh();
}

bool VrnImgPanel::SetBackgroundColour(const wxColour& colour) {
  const bool changed = wxPanel::SetBackgroundColour(colour);
  Refresh();
  return changed;
}

void VrnImgPanel::FitImage() {
  // SetSize and SetClientSize below send size events whose handlers call FitImage. The flag makes
  // those nested calls return at once.
  if (fitting_) return;
  fitting_ = true;
  // Following the parent wins over following the image. With neither set, the panel keeps its
  // size.
  if (followParent_ && GetParent()) {
    SetSize(GetParent()->GetClientSize());
  } else if (followImage_ && image_.IsOk()) {
    SetClientSize(ImageLogicalSize());
  }
  fitting_ = false;

  if (!image_.IsOk()) {
    bitmap_ = wxBitmap();
    return;
  }
  const wxSize client = GetClientSize();
  const int w = ImageLogicalSize().x, h = ImageLogicalSize().y;
  // The picture is only ever shrunk; one smaller than the client keeps its own size. A client with
  // a zero side skips scaling.
  if ((w > client.x || h > client.y) && client.x > 0 && client.y > 0) {
    // The side that is too large decides; the other follows by proportion.
    int fw, fh;
    // The aspect ratios are compared by cross-multiplying in long long. Example: image 400x100 in
    // client 200x200 gives 400*200 = 80000 > 100*200 = 20000. Width decides: fw = 200, fh =
    // 100*200/400 = 50.
    if (static_cast<long long>(w) * client.y > static_cast<long long>(h) * client.x) {
      fw = client.x;
      fh = std::max(1, static_cast<int>(static_cast<long long>(h) * client.x / w));
    } else {
      fh = client.y;
      fw = std::max(1, static_cast<int>(static_cast<long long>(w) * client.y / h));
    }
    // The fitted logical size is multiplied back into device pixels. At scale 2, a fit of 200x50
    // is scaled to 400x100 pixels and wrapped with scale 2.
    const int dw = std::max(1, static_cast<int>(std::lround(fw * imageScale_)));
    const int dh = std::max(1, static_cast<int>(std::lround(fh * imageScale_)));
    bitmap_ = wxBitmap(image_.Scale(dw, dh, wxIMAGE_QUALITY_NORMAL), -1, imageScale_);
  } else {
    bitmap_ = wxBitmap(image_, -1, imageScale_);
  }
}

wxPoint VrnImgPanel::ShownAt() const {
  const wxSize client = GetClientSize();
  if (!bitmap_.IsOk()) return {0, 0};
  const int w = static_cast<int>(std::lround(bitmap_.GetLogicalWidth()));
  const int h = static_cast<int>(std::lround(bitmap_.GetLogicalHeight()));
  // The bitmap is centred in the client. When the client is smaller than the bitmap, for example a
  // zero-sized client that skipped fitting, the offsets go negative.
  return {(client.x - w) / 2, (client.y - h) / 2};
}

void VrnImgPanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxColour background = GetBackgroundColour();
  // Alpha 0: paint nothing under the picture, so the parent shows through.
  if (background.IsOk() && background.Alpha() != 0) {
    dc.SetBackground(wxBrush(background));
    dc.Clear();
  }
  // The last argument, true, draws with the bitmap's mask, so transparent pixels let the
  // background show.
  if (bitmap_.IsOk()) dc.DrawBitmap(bitmap_, ShownAt(), true);
  if (!caption_.empty()) {
    const wxSize text = dc.GetTextExtent(caption_);
    const wxSize client = GetClientSize();
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetTextForeground(GetForegroundColour());
    // The caption is centred on its own, over the picture, with no background of its own.
    dc.DrawText(caption_, (client.x - text.x) / 2, (client.y - text.y) / 2);
  }
  // A pane the keys can reach (a peeked picture) shows when they are on it.
  if (HasFocus()) wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(GetClientSize()).Deflate(1));
}

void VrnImgPanel::OnSize(wxSizeEvent& event) {
  event.Skip();
  // Skipping the refit while fitting_ is set avoids nesting inside FitImage's own resize. Refresh
  // always runs, since centring depends on the client size.
  if (!fitting_ && image_.IsOk()) FitImage();
  Refresh();
}

void VrnImgPanel::OnParentSize(wxSizeEvent& event) {
  // Skipped, so the parent's own layout still sees its size event.
  event.Skip();
  if (followParent_) {
    FitImage();
    Refresh();
  }
}
