// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A panel showing one picture, fitted into its client area (never enlarged)
// and centred on its background colour. A background colour with alpha 0
// leaves the parent's background showing around the picture.
#include <cstddef>
#include <string>
#include <string_view>

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/panel.h>

// Sent before a file is loaded.
class vrnLoadingEvent : public wxCommandEvent {
public:
  vrnLoadingEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
  wxEvent* Clone() const override { return new vrnLoadingEvent(*this); }

  std::u16string fileName;
};

// Sent after a file was loaded, or could not be.
class vrnLoadedEvent : public wxCommandEvent {
public:
  vrnLoadedEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
  wxEvent* Clone() const override { return new vrnLoadedEvent(*this); }

  std::u16string fileName;
  int width = 0;
  int height = 0;
  bool success = false;
};

// The decoder a file's first bytes ask for. Icons and cursors are left to
// the toolkit's detection: their header needs more bytes than 16.
wxBitmapType BitmapTypeOfHeader(const std::string& bytes);

wxDECLARE_EVENT(vrnEVT_IMAGE_LOADING, vrnLoadingEvent);
wxDECLARE_EVENT(vrnEVT_IMAGE_LOADED, vrnLoadedEvent);

class VrnImgPanel : public wxPanel {
public:
  VrnImgPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE);
  ~VrnImgPanel() override;

  // Loads an image file (internal path). The first bytes choose the decoder,
  // not the extension.
  bool LoadFile(std::u16string_view path);
  // Shows PNG data the program holds; without data the panel is emptied.
  bool LoadData(const unsigned char* data, std::size_t size);
  // Shows a picture the caller already has (an icon from the theme).
  bool SetImage(const wxImage& image);
  // Shows one of the program's pictures at its logical size, drawn from the
  // pixels the window's scale asks for (twice as many at 200 %).
  bool SetPicture(const wxBitmapBundle& picture);
  // Forgets the shown picture.
  void Clear();

  void SetFollowParent(bool on);
  void SetFollowImage(bool on) { followImage_ = on; }
  bool FollowParent() const { return followParent_; }
  bool FollowImage() const { return followImage_; }
  void SetCaption(const wxString& caption);
  bool SetBackgroundColour(const wxColour& colour) override;

  const wxImage& Image() const { return image_; }
  // The picture as drawn (fitted) and where it is drawn.
  const wxBitmap& ShownBitmap() const { return bitmap_; }
  wxPoint ShownAt() const;
  const std::u16string& Path() const { return path_; }

private:
  void FitImage();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnParentSize(wxSizeEvent& event);

  // The size the picture takes on the screen: its pixels over its scale.
  wxSize ImageLogicalSize() const;

  wxImage image_;
  double imageScale_ = 1.0;  // device pixels of image_ per logical pixel
  wxBitmapBundle picture_;  // what SetPicture was given, picked again when the scale changes
  wxBitmap bitmap_;
  std::u16string path_;
  wxString caption_;
  bool followParent_ = false;
  bool followImage_ = true;
  bool fitting_ = false;
  wxWindow* boundParent_ = nullptr;
};
