// SPDX-License-Identifier: GPL-3.0-or-later
#include "peek/ImageDecode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "controls/VrnImgPanel.h"
#include "foundation/ImageHeader.h"
#include "host/FileHead.h"

namespace {

// Each loader write gets at most this many bytes, and the cancel check runs before each write: a
// 600 KiB file goes in as 256, 256 and 88 KiB with three checks.
constexpr std::size_t kChunk = 256 * 1024;

// malloc may give null for zero bytes, so at least one byte is asked for and a null pointer then
// means only a failed allocation.
MallocBytes Allocate(std::size_t size) { return MallocBytes(static_cast<unsigned char*>(std::malloc(size ? size : 1))); }

// The box comes in; width and height are filled with the picture's full size by OnSizePrepared and
// stay 0 if the loader never reports a size.
struct SizeRequest {
  int boxWidth;
  int boxHeight;
  int width = 0;
  int height = 0;
};

// The loader calls this once the header gives the size, before decoding pixels. Example: 4000 x
// 3000 in an 800 x 600 box asks for 800 x 600; a picture that already fits keeps its size.
void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
  auto* request = static_cast<SizeRequest*>(data);
  request->width = width;
  request->height = height;
  int w = width, h = height;
  FitPictureSize(width, height, request->boxWidth, request->boxHeight, w, h);
  // Asking for less lets the JPEG decoder pick a DCT scale of 1/2, 1/4 or 1/8.
  if (w != width || h != height) gdk_pixbuf_loader_set_size(loader, w, h);
}

// Copies a pixbuf into separate colour and alpha planes.
bool TakePixbuf(GdkPixbuf* pixbuf, DecodedPicture& out) {
  // Only 8-bit RGB with 3 channels, or 4 with alpha, is copied; anything else gives false and the
  // caller falls back to the toolkit's handlers.
  if (!pixbuf || gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
    return false;
  const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool hasAlpha = gdk_pixbuf_get_has_alpha(pixbuf) && channels == 4;
  if (w <= 0 || h <= 0 || (channels != 3 && !hasAlpha)) return false;
  // Rows lie stride bytes apart, which can be more than w times the channels, so each row is found
  // by y times stride and not read as one block.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  out.rgb = Allocate(count * 3);
  if (hasAlpha) out.alpha = Allocate(count);
  // On a failed allocation out may keep a buffer; DecodePictureToFit clears out before it falls
  // back.
  if (!out.rgb || (hasAlpha && !out.alpha)) return false;
  unsigned char* rgb = out.rgb.get();
  unsigned char* alpha = out.alpha.get();
  for (int y = 0; y < h; ++y) {
    const guchar* row = pixels + static_cast<std::size_t>(y) * stride;
    if (!hasAlpha) {
      std::memcpy(rgb, row, static_cast<std::size_t>(w) * 3);
      rgb += static_cast<std::size_t>(w) * 3;
      continue;
    }
    // Four-channel pixels are split: three bytes to the colour plane, the fourth to the alpha
    // plane.
    for (int x = 0; x < w; ++x, row += 4) {
      *rgb++ = row[0];
      *rgb++ = row[1];
      *rgb++ = row[2];
      *alpha++ = row[3];
    }
  }
  // The shown size is the decoded, possibly reduced size; the full size is set by the caller from
  // the size request.
  out.shownWidth = w;
  out.shownHeight = h;
  return true;
}

// JPEG through GdkPixbuf, fed in chunks so a newer request can stop it.
bool DecodeJpegScaled(const std::string& bytes, int boxWidth, int boxHeight, const std::function<bool()>& cancelled,
                      DecodedPicture& out, bool& wasCancelled) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("jpeg", nullptr);
  if (!loader) return false;
  SizeRequest request{boxWidth, boxHeight};
  // request lives on this stack frame, and the loader is released before return, so the callback
  // never sees it gone.
  g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &request);
  bool ok = true;
  // The loop ends at the first failed write, at the end of the bytes, or when cancelled.
  for (std::size_t at = 0; ok && at < bytes.size(); at += kChunk) {
    if (cancelled && cancelled()) {
      wasCancelled = true;
      ok = false;
      break;
    }
    const std::size_t n = std::min(kChunk, bytes.size() - at);
    ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), n, nullptr);
  }
  // Closing also ends a loader that stopped half way; its error is not wanted then.
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  // The pixbuf is taken only when every write and the close succeeded.
  ok = ok && closed && TakePixbuf(gdk_pixbuf_loader_get_pixbuf(loader), out);
  g_object_unref(loader);
  if (ok) {
    out.width = request.width;
    out.height = request.height;
  }
  return ok;
}

// Every other format: the toolkit's handlers, as the image panel loads files.
bool DecodeWithHandlers(const std::string& bytes, int boxWidth, int boxHeight, DecodedPicture& out) {
  if (bytes.empty()) return false;
  wxImage image;
  {
    // wxLogNull silences the toolkit's error messages for a file that fails to load, only inside
    // this block.
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    if (!image.LoadFile(in, BitmapTypeOfHeader(bytes)) || !image.IsOk()) return false;
  }
  out.width = image.GetWidth();
  out.height = image.GetHeight();
  // A mask is turned into an alpha channel so transparency reaches the alpha plane.
  if (image.HasMask() && !image.HasAlpha()) image.InitAlpha();
  int w = out.width, h = out.height;
  FitPictureSize(out.width, out.height, boxWidth, boxHeight, w, h);
  if (w != out.width || h != out.height) image = image.Scale(w, h, wxIMAGE_QUALITY_NORMAL);
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  out.rgb = Allocate(count * 3);
  if (!out.rgb) return false;
  // wxImage keeps its colour as packed RGB, three bytes a pixel, so one copy of count times 3
  // bytes suffices.
  std::memcpy(out.rgb.get(), image.GetData(), count * 3);
  if (image.HasAlpha()) {
    out.alpha = Allocate(count);
    if (!out.alpha) return false;
    std::memcpy(out.alpha.get(), image.GetAlpha(), count);
  }
  out.shownWidth = w;
  out.shownHeight = h;
  return true;
}

}  // namespace

// Shrinks to the box keeping the aspect ratio, never enlarges. The cross products in long long
// choose the limiting side: 4000 x 2000 in 800 x 600 gives 2,400,000 > 1,600,000, so 800 x 400.
// The minimum of 1 keeps 10000 x 1 in 100 x 100 from a height of 0.
void FitPictureSize(int w, int h, int boxWidth, int boxHeight, int& outWidth, int& outHeight) {
  outWidth = w;
  outHeight = h;
  if (boxWidth <= 0 || boxHeight <= 0 || w <= 0 || h <= 0 || (w <= boxWidth && h <= boxHeight)) return;
  if (static_cast<long long>(w) * boxHeight > static_cast<long long>(h) * boxWidth) {
    outWidth = boxWidth;
    outHeight = std::max(1, static_cast<int>(static_cast<long long>(h) * boxWidth / w));
  } else {
    outHeight = boxHeight;
    outWidth = std::max(1, static_cast<int>(static_cast<long long>(w) * boxHeight / h));
  }
}

DecodedPicture DecodePictureToFit(std::u16string_view internalPath, int boxWidth, int boxHeight,
                                  const std::function<bool()>& cancelled) {
  DecodedPicture out;
  std::string bytes;
  // The whole file is read; a read error is returned at once with no picture.
  const host::FileHead head = host::ReadFileHead(internalPath, UINT64_MAX, bytes);
  if (head.error != host::Error::None) {
    out.error = head.error;
    return out;
  }
  if (cancelled && cancelled()) return out;
  bool wasCancelled = false;
  // A JPEG is known by its first two bytes, the start-of-image marker FF D8.
  const bool jpeg = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                    static_cast<unsigned char>(bytes[1]) == 0xD8;
  if (jpeg && DecodeJpegScaled(bytes, boxWidth, boxHeight, cancelled, out, wasCancelled)) return out;
  // A decode cancelled part way gives an empty result and does not fall back.
  if (wasCancelled) return DecodedPicture{};
  // A JPEG that GdkPixbuf refused still gets the toolkit's own decoder.
  out = DecodedPicture{};
  if (!DecodeWithHandlers(bytes, boxWidth, boxHeight, out)) {
    // Partly filled buffers are dropped so a failure carries only the error.
    out = DecodedPicture{};
    out.error = host::Error::Other;
  }
  return out;
}
