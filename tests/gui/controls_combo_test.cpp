// SPDX-License-Identifier: GPL-3.0-or-later
// The history combo box and the row painters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "controls/ItemPainters.h"
#include "controls/VrnGradComboBox.h"
#include "foundation/VrnStringsW.h"

namespace {

using Items = std::vector<std::u16string>;

class ComboTest : public testing::Test {
protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "combo");
    frame_->Show();
  }
  void TearDown() override { frame_->Destroy(); }

  // Each box is a child of the fixture's frame and goes with it in TearDown.
  VrnGradComboBox* MakeBox(long style = 0) { return new VrnGradComboBox(frame_, wxID_ANY, style); }

  wxFrame* frame_ = nullptr;
};

TEST_F(ComboTest, HistoryKeepsMostRecentFirstWithinTheMaximum) {
  VrnGradComboBox* box = MakeBox();
  box->SetMaxCount(3);
  // The trailing newline adds no empty item.
  box->FillFromText(u"c\nb\na\n", false);
  ASSERT_EQ(box->Items(), (Items{u"c", u"b", u"a"}));

  const struct {
    std::u16string added;
    int result;
    Items after;
  } steps[] = {
      {u"d", 0, {u"d", u"c", u"b"}},   // full: the oldest goes
      {u"B", 0, {u"B", u"d", u"c"}},   // equal entry b replaced by the new spelling
      {u"B", -1, {u"B", u"d", u"c"}},  // already at the top
      {u"b", -1, {u"B", u"d", u"c"}},  // equal to the top, ignoring case
      {u"", -1, {u"B", u"d", u"c"}},
      {u"c", 0, {u"c", u"B", u"d"}},   // moved up, nothing dropped
  };
  // AddToHistory returns 0 when the list changed. It returns -1 when nothing changed: the text was
  // empty, or it already matched the top item ignoring case.
  for (const auto& step : steps) {
    EXPECT_EQ(box->AddToHistory(step.added), step.result) << std::string(step.added.begin(), step.added.end());
    EXPECT_EQ(box->Items(), step.after);
  }
  EXPECT_EQ(box->GetSelection(), 0);
  EXPECT_EQ(box->GetValue(), "c");
}

TEST_F(ComboTest, ReadOnlyBoxRecordsNothing) {
  VrnGradComboBox* box = MakeBox(wxCB_READONLY);
  EXPECT_FALSE(box->IsEditable());
  // Filling still works on a read-only box; only AddToHistory refuses to add.
  box->FillFromText(u"x\n", true);
  EXPECT_EQ(box->AddToHistory(u"y"), -1);
  EXPECT_EQ(box->Items(), (Items{u"x"}));
}

TEST_F(ComboTest, MaximumCountTrimsFromTheEnd) {
  VrnGradComboBox* box = MakeBox();
  EXPECT_EQ(box->MaxCount(), 50);
  Items many;
  for (int i = 0; i < 30; ++i) many.push_back(u"item" + std::u16string(1, char16_t(u'A' + i)));
  // The second argument true selects the first item.
  box->FillFromList(&many, true);
  EXPECT_EQ(box->GetSelection(), 0);

  box->SetMaxCount(-1);  // no limit removes nothing
  EXPECT_EQ(box->GetCount(), 30u);
  box->SetMaxCount(10);
  // Lowering the maximum keeps the first ten items.
  EXPECT_EQ(box->Items(), Items(many.begin(), many.begin() + 10));
  // Full at ten: a new text pushes the last out.
  box->AddToHistory(u"new");
  EXPECT_EQ(box->GetCount(), 10u);
  EXPECT_EQ(box->Items().front(), u"new");
  // The new text enters at the front and the old tenth item (index 9) drops off, so many[8]
  // becomes last.
  EXPECT_EQ(box->Items().back(), many[8]);
}

TEST_F(ComboTest, TextImportAndExport) {
  VrnGradComboBox* box = MakeBox();
  // Both CRLF and LF split lines, the empty line is skipped, and the last line needs no line
  // ending. With the flag true the first item is selected, which gives the value "one".
  box->FillFromText(u"one\r\ntwo\n\n\u00e9t\u00e9\r\nlast", true);
  EXPECT_EQ(box->Items(), (Items{u"one", u"two", u"\u00e9t\u00e9", u"last"}));
  EXPECT_EQ(box->GetValue(), "one");
  // Every item, including the last, ends with CRLF.
  EXPECT_EQ(box->JoinItems(), u"one\r\ntwo\r\n\u00e9t\u00e9\r\nlast\r\n");

  VrnStringsW list;
  for (const char16_t* text : {u"x", u"", u"y"}) list.AddText(text);
  // An empty entry in a list is kept, unlike an empty line in text. With the flag false nothing is
  // selected, so the value stays empty.
  box->FillFromList(&list, false);
  EXPECT_EQ(box->Items(), (Items{u"x", u"", u"y"}));
  EXPECT_EQ(box->GetValue(), "");

  // A null list empties the box.
  box->FillFromList(static_cast<const Items*>(nullptr), true);
  EXPECT_EQ(box->GetCount(), 0u);
  EXPECT_EQ(box->GetValue(), "");
  EXPECT_EQ(box->JoinItems(), u"");
}

TEST_F(ComboTest, EnterRecordsTheTypedText) {
  VrnGradComboBox* box = MakeBox();
  box->FillFromText(u"old\n", false);
  int seenByParent = 0;
  frame_->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent&) { ++seenByParent; });
  const struct {
    wxString typed;
    int parentCount;
    Items after;
  } cases[] = {{"typed", 1, {u"typed", u"old"}}, {"", 1, {u"typed", u"old"}}};
  // Enter still reaches the parent each time. Typed text goes to the top of the list, and empty
  // typed text adds nothing.
  for (const auto& c : cases) {
    box->ChangeValue(c.typed);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, box->GetId());
    enter.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(seenByParent, c.parentCount);
    EXPECT_EQ(box->Items(), c.after);
  }
}

// ---- Painters ----------------------------------------------------------------------

struct Painted {
  // Holds the painted pixels, the colour DrawItemGradient returned and the DC's text colour after
  // painting.
  wxImage image;
  wxColour start;
  wxColour text;
};

Painted PaintRow(bool selected, bool plain, const wxColour& foreground, const wxColour& selectedText,
                 const wxColour& initial, const wxColour& final) {
  wxBitmap bitmap(100, 20, 24);
  wxMemoryDC dc(bitmap);
  Painted out;
  out.start = DrawItemGradient(foreground, dc, wxRect(0, 0, 100, 20), selected, plain, selectedText, initial, final);
  out.text = dc.GetTextForeground();
  // The bitmap is deselected from the DC before it is converted, so the image holds what was
  // drawn.
  dc.SelectObject(wxNullBitmap);
  out.image = bitmap.ConvertToImage();
  return out;
}

// A tolerance of 3 per channel absorbs rounding in the gradient's interpolation.
void ExpectNear(const wxImage& image, int x, int y, const wxColour& want) {
  EXPECT_NEAR(image.GetRed(x, y), want.Red(), 3) << x << "," << y;
  EXPECT_NEAR(image.GetGreen(x, y), want.Green(), 3) << x << "," << y;
  EXPECT_NEAR(image.GetBlue(x, y), want.Blue(), 3) << x << "," << y;
}

// Both selected cases give the same ends whatever colours are passed in. An unselected row adds 16
// per channel, capped at 255: 210 becomes 226 and 250 becomes 255 at the start, and 100 becomes
// 116 at the end. A plain row ignores both colours and runs from 250 down to 202.
TEST(ItemPainters, GradientEndsFollowSelectionAndPlainFlag) {
  const wxColour fg(15, 0, 0), white(255, 255, 255);
  const struct {
    const char* name;
    bool selected, plain;
    wxColour initial, final;
    wxColour first, last;  // left and right, or top and bottom when plain
  } cases[] = {
      {"selected", true, false, {210, 210, 250}, {100, 100, 140}, {74, 74, 114}, {200, 200, 240}},
      {"white means default", true, false, white, white, {74, 74, 114}, {200, 200, 240}},
      {"unselected", false, false, {210, 210, 250}, {100, 100, 140}, {226, 226, 255}, {116, 116, 156}},
      {"plain", false, true, {1, 2, 3}, {4, 5, 6}, {250, 250, 250}, {202, 202, 202}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Painted row = PaintRow(c.selected, c.plain, fg, white, c.initial, c.final);
    EXPECT_EQ(row.start, c.first);
    if (c.plain) {
      ExpectNear(row.image, 50, 0, c.first);
      ExpectNear(row.image, 50, 19, c.last);
    } else {
      ExpectNear(row.image, 99, 10, c.last);
      ExpectNear(row.image, 0, 0, c.first);  // left to right: the column is one colour
      ExpectNear(row.image, 0, 10, c.first);
    }
  }
}

TEST(ItemPainters, TextColourOfRows) {
  const wxColour blue(0, 0, 255), white(255, 255, 255);
  const struct {
    bool selected;
    wxColour foreground, selectedText, expected;
  } cases[] = {
      {false, {15, 0, 0}, white, {15, 0, 0}},
      {true, {15, 0, 0}, white, white},
      {true, {15, 0, 0}, blue, blue},
      // (15,0,0) asks for a contrast to the foreground: channels above 128 give 0.
      {true, {15, 0, 0}, {15, 0, 0}, {255, 255, 255}},
      {true, {200, 100, 129}, {15, 0, 0}, {0, 255, 0}},
  };
  for (const auto& c : cases) {
    Painted row = PaintRow(c.selected, false, c.foreground, c.selectedText, white, white);
    EXPECT_EQ(row.text, c.expected) << c.foreground.GetAsString().ToStdString();
  }
}

// Each paint starts from a green background, so any pixel the painter leaves alone stays green.
TEST_F(ComboTest, ComboRowPainterLeavesRowsBelowZeroAlone) {
  VrnGradComboBox* box = MakeBox();
  box->FillFromText(u"alpha\n", false);
  auto paint = [&](int item) {
    wxBitmap bitmap(60, 20, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxGREEN_BRUSH);
      dc.Clear();
      DrawComboItem(box, nullptr, dc, wxRect(0, 0, 60, 20), item, wxODCB_PAINTING_CONTROL, -1, false);
    }
    return bitmap.ConvertToImage();
  };
  wxImage untouched = paint(-1);
  wxImage painted = paint(0);
  EXPECT_EQ(untouched.GetGreen(0, 0), 255);
  EXPECT_EQ(untouched.GetRed(0, 0), 0);
  // The closed box shows the plain grey gradient.
  ExpectNear(painted, 0, 0, wxColour(250, 250, 250));
}

}  // namespace
