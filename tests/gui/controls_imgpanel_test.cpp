// SPDX-License-Identifier: GPL-3.0-or-later
// The image panel: loading by the first bytes, fitting without enlarging,
// and the two notices around a load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "controls/VrnImgPanel.h"
#include "host/Paths.h"
#include "support/TestEnv.h"

namespace {

// Encodes a solid w×h picture as PNG in memory and copies the encoded bytes into a string.
std::string PngBytes(int w, int h) {
  wxImage image(w, h);
  image.SetRGB(wxRect(0, 0, w, h), 200, 30, 30);
  wxMemoryOutputStream out;
  image.SaveFile(out, wxBITMAP_TYPE_PNG);
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

std::u16string Internal(const std::filesystem::path& p) { return host::PathToInternal(p.string()); }

class ImgPanelTest : public testing::Test {
protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "image", wxDefaultPosition, wxSize(600, 600));
    panel_ = new VrnImgPanel(frame_, wxID_ANY);
    frame_->Show();
    // The notices record order as well as content: "loading name", then "loaded name WxH ok" or
    // "failed".
    frame_->Bind(vrnEVT_IMAGE_LOADING, [this](vrnLoadingEvent& e) { notices_.push_back("loading " + Name(e.fileName)); });
    frame_->Bind(vrnEVT_IMAGE_LOADED, [this](vrnLoadedEvent& e) {
      notices_.push_back("loaded " + Name(e.fileName) + " " + std::to_string(e.width) + "x" +
                         std::to_string(e.height) + (e.success ? " ok" : " failed"));
    });
  }
  void TearDown() override { frame_->Destroy(); }

  // Keeps the part after the last backslash and narrows each character, which is enough for the
  // ASCII names used here.
  static std::string Name(const std::u16string& path) {
    auto slash = path.find_last_of(u'\\');
    std::u16string name = path.substr(slash == std::u16string::npos ? 0 : slash + 1);
    return std::string(name.begin(), name.end());
  }

  testenv::TempDir dir_;
  wxFrame* frame_ = nullptr;
  VrnImgPanel* panel_ = nullptr;
  std::vector<std::string> notices_;
};

TEST_F(ImgPanelTest, FitsIntoThePaneWithoutEnlarging) {
  // Following the image is switched off so the panel stays 400×400 and the picture is fitted into
  // it.
  panel_->SetFollowImage(false);
  panel_->SetClientSize(400, 400);
  const struct {
    int w, h;
    wxSize shown;
    wxPoint at;
  } cases[] = {
      {4000, 1000, {400, 100}, {0, 150}},
      {100, 1000, {40, 400}, {180, 0}},
      {100, 100, {100, 100}, {150, 150}},
      {400, 400, {400, 400}, {0, 0}},
      {4000, 3, {400, 1}, {0, 199}},  // the short side keeps at least one pixel
  };
  for (const auto& c : cases) {
    std::string bytes = PngBytes(c.w, c.h);
    ASSERT_TRUE(panel_->LoadData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    EXPECT_EQ(panel_->ShownBitmap().GetSize(), c.shown) << c.w << "x" << c.h;
    EXPECT_EQ(panel_->ShownAt(), c.at) << c.w << "x" << c.h;
    // The decoded image keeps its own size; only the shown bitmap is scaled.
    EXPECT_EQ(panel_->Image().GetSize(), wxSize(c.w, c.h));
  }
  // A new pane size fits again: the wide picture now gets 500 pixels.
  panel_->SetClientSize(500, 500);
  EXPECT_EQ(panel_->ShownBitmap().GetSize(), wxSize(500, 1));
}

TEST_F(ImgPanelTest, FollowImageTakesThePictureSize) {
  // Following the image is on by default, so a load resizes the panel to the picture.
  ASSERT_TRUE(panel_->FollowImage());
  std::string bytes = PngBytes(120, 80);
  ASSERT_TRUE(panel_->LoadData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  EXPECT_EQ(panel_->GetClientSize(), wxSize(120, 80));
}

TEST_F(ImgPanelTest, FollowParentTakesTheParentsClientSize) {
  panel_->SetFollowParent(true);
  // The panel takes the frame's client size at once, before anything is loaded.
  EXPECT_EQ(panel_->GetSize(), frame_->GetClientSize());
  std::string bytes = PngBytes(5000, 100);
  ASSERT_TRUE(panel_->LoadData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  EXPECT_EQ(panel_->ShownBitmap().GetWidth(), frame_->GetClientSize().x);
}

// A PNG stored under a .jpg name still loads, so the file's bytes and not its name pick the
// decoder. Failed loads still send both notices, reporting 0×0.
TEST_F(ImgPanelTest, FirstBytesChooseTheDecoder) {
  wxImage icon(32, 32);
  icon.SetRGB(wxRect(0, 0, 32, 32), 10, 200, 10);
  const std::filesystem::path ico = dir_.path() / "picture.ico";
  ASSERT_TRUE(icon.SaveFile(ico.string(), wxBITMAP_TYPE_ICO));
  dir_.MakeFile("png-named.jpg", PngBytes(30, 20));
  dir_.MakeFile("empty.png", "");
  dir_.MakeFile("text.png", "this is not a picture at all");

  const struct {
    const char* name;
    bool ok;
    wxSize size;
  } cases[] = {
      {"png-named.jpg", true, {30, 20}},
      {"picture.ico", true, {32, 32}},  // left to the toolkit's own detection
      {"empty.png", false, {0, 0}},
      {"text.png", false, {0, 0}},
      {"missing.png", false, {0, 0}},
  };
  for (const auto& c : cases) {
    notices_.clear();
    std::u16string path = Internal(dir_.path() / c.name);
    EXPECT_EQ(panel_->LoadFile(path), c.ok) << c.name;
    const std::string size = std::to_string(c.size.x) + "x" + std::to_string(c.size.y);
    EXPECT_EQ(notices_, (std::vector<std::string>{std::string("loading ") + c.name,
                                                   std::string("loaded ") + c.name + " " + size +
                                                       (c.ok ? " ok" : " failed")}));
    // Path() is checked only after successful loads.
    if (c.ok) {
      EXPECT_EQ(panel_->Path(), path);
    }
  }
}

TEST_F(ImgPanelTest, FailedLoadKeepsThePictureAndEmptyDataClearsIt) {
  std::string bytes = PngBytes(10, 10);
  ASSERT_TRUE(panel_->LoadData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  // A failed file load leaves the picture from the previous load in place.
  EXPECT_FALSE(panel_->LoadFile(Internal(dir_.path() / "missing.png")));
  EXPECT_TRUE(panel_->ShownBitmap().IsOk());
  // Null, empty data fails and clears both the shown bitmap and the image.
  EXPECT_FALSE(panel_->LoadData(nullptr, 0));
  EXPECT_FALSE(panel_->ShownBitmap().IsOk());
  EXPECT_FALSE(panel_->Image().IsOk());
}

}  // namespace
