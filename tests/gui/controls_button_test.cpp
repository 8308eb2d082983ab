// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient button: its painted face, its looks and its exact-fit size.
#include <gtest/gtest.h>

#include <memory>

#include <wx/frame.h>
#include <wx/image.h>

#include "controls/wxXiButton.h"

namespace {

// Has a defaulted == so EXPECT_EQ can compare pixels, with operator<< below so a failure prints
// the channels.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgb PixelAt(const wxImage& image, int x, int y) {
  return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// A single-colour 16×16 icon, so its pixels can be found in a composed face by exact colour.
wxBitmap SolidIcon(const wxColour& colour) {
  wxImage image(16, 16);
  image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
  return wxBitmap(image);
}

class ButtonTest : public testing::Test {
protected:
  // Every button is a child of this frame and is destroyed with it in TearDown.
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "buttons");
    frame_->Show();
  }
  void TearDown() override { frame_->Destroy(); }

  wxXiButton* MakeButton(const wxString& label, bool gradient, long style = wxBORDER_NONE,
                         wxSize size = wxSize(74, 22)) {
    return new wxXiButton(frame_, wxID_ANY, label, size, gradient, style);
  }

  // Delivers a synthetic mouse event in client coordinates straight to the button's handler.
  // m_leftDown is set only for a down event, so the event reports the button as held only then.
  void Send(wxXiButton* button, wxEventType type, wxPoint at = wxPoint(10, 10)) {
    wxMouseEvent event(type);
    event.SetEventObject(button);
    event.SetPosition(at);
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    button->GetEventHandler()->ProcessEvent(event);
  }

  void SendKey(wxXiButton* button, wxEventType type, int key) {
    wxKeyEvent event(type);
    event.SetEventObject(button);
    event.m_keyCode = key;
    event.m_x = -5;  // the pointer is not over the button
    event.m_y = -5;
    button->GetEventHandler()->ProcessEvent(event);
  }

  wxFrame* frame_ = nullptr;
};

// The composed face is one pixel larger each way than the 74×22 client area. With a step of -3,
// row y is 255 - 3y: row 2 is 249, row 10 is 225, row 21 is 192 and row 22 is 189.
TEST_F(ButtonTest, GradientRowsStepByTruncatedIntegerSteps) {
  wxXiButton* button = MakeButton("OK", true);
  ASSERT_EQ(button->GetClientSize(), wxSize(74, 22));
  wxImage face = button->ComposeFace().ConvertToImage();
  ASSERT_EQ(face.GetSize(), wxSize(75, 23));
  // (172 - 255) / 23 truncates to -3; column 5 is clear of bevel and label.
  const struct {
    int row;
    Rgb colour;
  } rows[] = {{0, {255, 255, 255}}, {2, {249, 249, 249}}, {10, {225, 225, 225}}, {21, {192, 192, 192}},
              {22, {189, 189, 189}}};
  for (const auto& row : rows) EXPECT_EQ(PixelAt(face, 5, row.row), row.colour) << "row " << row.row;
  // The bevel: highlight on row 1 and column 1, shadow on row 20 and column 72.
  EXPECT_EQ(PixelAt(face, 30, 1), (Rgb{253, 253, 253}));
  EXPECT_EQ(PixelAt(face, 1, 10), (Rgb{253, 253, 253}));
  EXPECT_EQ(PixelAt(face, 30, 20), (Rgb{183, 183, 183}));
  EXPECT_EQ(PixelAt(face, 72, 10), (Rgb{183, 183, 183}));
}

// Column 0 is checked at the top, middle and bottom rows, so these faces must be one flat colour
// and not a gradient. The label colour only has to appear somewhere in the face.
TEST_F(ButtonTest, FlatFillsFollowStateAndGradientFlag) {
  const struct {
    bool gradient;
    bool enabled;
    Rgb fill;
    Rgb label;
  } cases[] = {
      {true, false, {238, 238, 238}, {128, 128, 128}},
      {false, false, {218, 218, 218}, {176, 176, 176}},
      {false, true, {239, 239, 239}, {15, 0, 0}},
  };
  for (const auto& c : cases) {
    wxXiButton* button = MakeButton("M", c.gradient);
    button->SetBitmap(SolidIcon(wxColour(255, 0, 0)));
    button->Enable(c.enabled);
    wxImage face = button->ComposeFace().ConvertToImage();
    SCOPED_TRACE(testing::Message() << "gradient " << c.gradient << " enabled " << c.enabled);
    EXPECT_EQ(PixelAt(face, 0, 0), c.fill);
    EXPECT_EQ(PixelAt(face, 0, 10), c.fill);
    EXPECT_EQ(PixelAt(face, 0, 22), c.fill);
    bool labelColourSeen = false, redSeen = false;
    for (int y = 0; y < face.GetHeight(); ++y)
      for (int x = 0; x < face.GetWidth(); ++x) {
        Rgb p = PixelAt(face, x, y);
        labelColourSeen |= p == c.label;
        redSeen |= p == Rgb{255, 0, 0};
      }
    EXPECT_TRUE(labelColourSeen);
    // The icon is drawn only on an enabled button.
    EXPECT_EQ(redSeen, c.enabled);
  }
}

TEST_F(ButtonTest, ExactFitSizeComesFromLabelAndIcon) {
  // Without an icon, the exact fit is the label extent plus 8 across and plus 4 down.
  wxXiButton* labelOnly = MakeButton("Hello", true, wxBORDER_NONE | wxBU_EXACTFIT, wxSize(-1, 22));
  wxSize text = labelOnly->GetTextExtent("Hello");
  EXPECT_EQ(labelOnly->GetClientSize(), wxSize(text.x + 8, text.y + 4));
  EXPECT_EQ(labelOnly->GetMinSize(), wxSize(text.x + 8, text.y + 4));

  labelOnly->SetBitmap(SolidIcon(*wxBLUE));
  // The icon's height does not enlarge a labelled button.
  EXPECT_EQ(labelOnly->GetClientSize(), wxSize(text.x + 16 + 16, text.y + 4));

  wxXiButton* iconOnly = MakeButton("", true, wxBORDER_NONE | wxBU_EXACTFIT);
  iconOnly->SetBitmap(SolidIcon(*wxBLUE));
  // With an icon and no label, the size is the 16×16 icon plus 8 across and plus 4 down.
  EXPECT_EQ(iconOnly->GetClientSize(), wxSize(24, 20));

  // Without wxBU_EXACTFIT, a requested size of (0, -1) falls back to the default 74×22.
  wxXiButton* defaults = MakeButton("x", true, wxBORDER_NONE, wxSize(0, -1));
  EXPECT_EQ(defaults->GetClientSize(), wxSize(74, 22));
}

TEST_F(ButtonTest, LabelChangeIsMeasuredAgain) {
  wxXiButton* button = MakeButton("a", true, wxBORDER_NONE | wxBU_EXACTFIT);
  const int narrow = button->GetClientSize().x;
  button->SetLabel("a much longer label");
  EXPECT_GT(button->GetClientSize().x, narrow);
  // The new width is measured from the new label with the same margin of 8.
  EXPECT_EQ(button->GetClientSize().x, button->GetTextExtent("a much longer label").x + 8);
}

// The look passes through hover, pressed and normal. A click counts only when the release lands
// strictly inside the client area while the button is held.
TEST_F(ButtonTest, MouseLooksAndClicks) {
  wxXiButton* button = MakeButton("OK", true);
  int clicks = 0;
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });

  Send(button, wxEVT_ENTER_WINDOW);
  EXPECT_EQ(button->GetLook(), Wxxibuttonc::kHover);
  Send(button, wxEVT_LEFT_DOWN);
  EXPECT_EQ(button->GetLook(), Wxxibuttonc::kPressed);
  EXPECT_TRUE(button->IsHeld());
  // Dragged off while held: still pressed; released outside: no click.
  Send(button, wxEVT_LEAVE_WINDOW, wxPoint(-3, 40));
  EXPECT_EQ(button->GetLook(), Wxxibuttonc::kPressed);
  Send(button, wxEVT_LEFT_UP, wxPoint(-3, 40));
  EXPECT_EQ(button->GetLook(), Wxxibuttonc::kNormal);
  EXPECT_FALSE(button->IsHeld());
  EXPECT_EQ(clicks, 0);

  Send(button, wxEVT_LEFT_DOWN);
  Send(button, wxEVT_LEFT_UP, wxPoint(20, 10));
  EXPECT_EQ(button->GetLook(), Wxxibuttonc::kHover);
  EXPECT_EQ(clicks, 1);
  // The edge row is outside: 0 < x < W and 0 < y < H.
  Send(button, wxEVT_LEFT_DOWN);
  Send(button, wxEVT_LEFT_UP, wxPoint(20, 0));
  EXPECT_EQ(clicks, 1);
}

// Space presses on a key-down and Enter presses on a char hook. Both release on a key-up, and each
// full press gives one click, so two presses make two clicks.
TEST_F(ButtonTest, SpaceAndEnterPressAndRelease) {
  wxXiButton* button = MakeButton("OK", true);
  int clicks = 0;
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
  const struct {
    wxEventType down;
    int key;
  } keys[] = {{wxEVT_KEY_DOWN, WXK_SPACE}, {wxEVT_CHAR_HOOK, WXK_RETURN}};
  for (const auto& k : keys) {
    SendKey(button, k.down, k.key);
    EXPECT_EQ(button->GetLook(), Wxxibuttonc::kPressed) << k.key;
    SendKey(button, wxEVT_KEY_UP, k.key);
    EXPECT_EQ(button->GetLook(), Wxxibuttonc::kNormal) << k.key;
  }
  EXPECT_EQ(clicks, 2);
  // A key released here that went down elsewhere presses nothing.
  SendKey(button, wxEVT_KEY_UP, WXK_SPACE);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressedLookShiftsLabelAndFocusDrawsRectangle) {
  wxXiButton* button = MakeButton("OK", true);
  wxImage normal = button->ComposeFace().ConvertToImage();
  Send(button, wxEVT_LEFT_DOWN);
  wxImage pressed = button->ComposeFace().ConvertToImage();
  // Pressed: the gradient runs from (218,218,218) towards (252,252,252).
  EXPECT_EQ(PixelAt(pressed, 5, 0), (Rgb{218, 218, 218}));
  EXPECT_EQ(PixelAt(pressed, 30, 1), (Rgb{140, 140, 140}));
  // Releasing at (-1, -1) is outside the button, so it returns the look to normal without a click
  // before the focus face is taken.
  Send(button, wxEVT_LEFT_UP, wxPoint(-1, -1));

  wxFocusEvent focus(wxEVT_SET_FOCUS);
  button->GetEventHandler()->ProcessEvent(focus);
  EXPECT_TRUE(button->IsFocused());
  wxImage focused = button->ComposeFace().ConvertToImage();
  int differing = 0;
  // Row 2 is compared across columns 2 to 72.
  for (int x = 2; x < 73; ++x) differing += PixelAt(focused, x, 2) != PixelAt(normal, x, 2);
  EXPECT_GT(differing, 10);  // the dotted line along row 2
}

}  // namespace
