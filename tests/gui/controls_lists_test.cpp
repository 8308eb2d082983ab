// SPDX-License-Identifier: GPL-3.0-or-later
// The owner-drawn list boxes and the self-drawn static text.
#include <gtest/gtest.h>

#include <vector>

#include <wx/frame.h>
#include <wx/stattext.h>

#include "controls/VrnCheckListBox.h"
#include "controls/VrnGlyphVListBox.h"
#include "controls/VrnStaticText.h"

namespace {

// Each test gets a fresh shown 400×400 frame to parent its controls; destroying the frame in
// TearDown also destroys every child control created on it.
class ListsTest : public testing::Test {
protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "lists", wxDefaultPosition, wxSize(400, 400));
    frame_->Show();
  }
  void TearDown() override { frame_->Destroy(); }

  // Builds a check list with rows labelled "row 0", "row 1" and so on, using one digit per label,
  // so labels stay single digits only below 10 rows. It records the row number of every
  // wxEVT_CHECKLISTBOX event in events_, so tests can check both the states and which rows
  // reported a change.
  VrnCheckListBox* MakeList(bool radio, long style = 0, int rows = 5) {
    auto* list = new VrnCheckListBox(frame_, wxID_ANY, wxDefaultPosition, wxSize(300, 300), style, radio);
    for (int i = 0; i < rows; ++i) list->AddRow(u"row " + std::u16string(1, char16_t(u'0' + i)));
    list->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& e) { events_.push_back(e.GetInt()); });
    return list;
  }

  // Hands a synthetic key event straight to the list's handler, without going through focus. With
  // no unicode given, codes below 128 double as their character: '-' gets '-', while
  // WXK_NUMPAD_ADD, being above 128, gets 0, so the list must recognise it by key code alone.
  static void Key(VrnCheckListBox* list, wxEventType type, int code, wxChar unicode = 0) {
    wxKeyEvent event(type);
    event.SetEventObject(list);
    event.m_keyCode = code;
    event.m_uniChar = unicode ? unicode : (code < 128 ? wxChar(code) : 0);
    list->GetEventHandler()->ProcessEvent(event);
  }

  // Only a button-down is sent and no button-up follows, so the list must act on the press itself.
  static void ClickAt(VrnCheckListBox* list, wxPoint at) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetEventObject(list);
    event.SetPosition(at);
    event.m_leftDown = true;
    list->GetEventHandler()->ProcessEvent(event);
  }

  // CheckBoxArea maps the row rectangle to its check-box rectangle; the returned point is 7 pixels
  // right of and below that box's top-left corner.
  static wxPoint BoxCentre(VrnCheckListBox* list, int row) {
    wxRect box = VrnCheckListBox::CheckBoxArea(list->GetItemRect(row));
    return box.GetPosition() + wxSize(7, 7);
  }

  // Check states of all rows in row order, so a whole list can be compared at once.
  static std::vector<bool> Checks(VrnCheckListBox* list) {
    std::vector<bool> out;
    for (int i = 0; i < list->RowCount(); ++i) out.push_back(list->IsChecked(i));
    return out;
  }

  wxFrame* frame_ = nullptr;
  // Collects events across the whole test unless a test clears it.
  std::vector<int> events_;
};

// Check(1) changes the state without reporting, so the only event seen is 3, from the click that
// moves the single check to row 3.
TEST_F(ListsTest, RadioModeKeepsOneRowChecked) {
  VrnCheckListBox* list = MakeList(true);
  list->Check(1);
  ClickAt(list, BoxCentre(list, 3));
  EXPECT_EQ(Checks(list), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(events_, (std::vector<int>{3}));
  EXPECT_EQ(list->CheckedRows(), (std::vector<int>{3}));

  // Keys in radio mode check the current row, whichever key it is.
  list->SetSelection(0);
  // Row 0 is already checked after the first key, yet each later key still reports row 0, which
  // gives the events 3, 0, 0, 0.
  for (int key : {int(WXK_SPACE), int('-'), int(WXK_NUMPAD_ADD)}) {
    Key(list, wxEVT_KEY_DOWN, key);
    EXPECT_EQ(Checks(list), (std::vector<bool>{true, false, false, false, false})) << key;
  }
  EXPECT_EQ(events_, (std::vector<int>{3, 0, 0, 0}));
  EXPECT_EQ(list->CheckedCount(), 1);
}

// Rows 0, 2 and 4 are selected and row 2 is pre-checked. Space toggles each selected row, so
// F,F,T,F,F becomes T,F,F,F,T. '+' and numpad + check all of them, and '-' and numpad - uncheck
// all of them. Every key reports 0, 2, 4 in that order, changed or not: after Space, '+' leaves
// rows 0 and 4 unchanged yet still reports them.
TEST_F(ListsTest, KeysApplyToEverySelectedRow) {
  VrnCheckListBox* list = MakeList(false, wxLB_MULTIPLE);
  list->Check(2);
  for (int row : {0, 2, 4}) list->Select(row);
  const struct {
    wxEventType type;
    int code;
    std::vector<bool> after;
  } steps[] = {
      {wxEVT_KEY_DOWN, WXK_SPACE, {true, false, false, false, true}},
      {wxEVT_CHAR, '+', {true, false, true, false, true}},
      {wxEVT_KEY_DOWN, WXK_NUMPAD_SUBTRACT, {false, false, false, false, false}},
      {wxEVT_KEY_DOWN, WXK_NUMPAD_ADD, {true, false, true, false, true}},
      {wxEVT_KEY_DOWN, '-', {false, false, false, false, false}},
  };
  for (const auto& step : steps) {
    events_.clear();
    Key(list, step.type, step.code);
    EXPECT_EQ(Checks(list), step.after) << step.code;
    EXPECT_EQ(events_, (std::vector<int>{0, 2, 4})) << step.code;
  }
  events_.clear();
  // A letter is not a check key: nothing changes and nothing is reported.
  Key(list, wxEVT_KEY_DOWN, 'A');
  EXPECT_TRUE(events_.empty());
}

TEST_F(ListsTest, ClickOnTheBoxTogglesElsewhereSelects) {
  VrnCheckListBox* list = MakeList(false);
  ClickAt(list, BoxCentre(list, 1));
  EXPECT_TRUE(list->IsChecked(1));
  ClickAt(list, BoxCentre(list, 1));
  EXPECT_FALSE(list->IsChecked(1));
  EXPECT_EQ(events_, (std::vector<int>{1, 1}));
  // On the text: no check change.
  const wxRect row = list->GetItemRect(2);
  // A point 100 pixels into the row, halfway down, lands on the text rather than the box.
  ClickAt(list, wxPoint(row.x + 100, row.y + row.height / 2));
  EXPECT_FALSE(list->IsChecked(2));
  EXPECT_EQ(events_.size(), 2u);
}

// SuppressEvents stops the reports, but the click still toggles row 0. Rows 99 and -1 are ignored
// by Check, Toggle and IsChecked alike. Deleting the checked row 0 removes its check along with it
// and shifts the rows up, so row 0 now reads "row 1".
TEST_F(ListsTest, SuppressedEventsAndOutOfRangeRows) {
  VrnCheckListBox* list = MakeList(false);
  list->SuppressEvents(true);
  ClickAt(list, BoxCentre(list, 0));
  EXPECT_TRUE(list->IsChecked(0));
  EXPECT_TRUE(events_.empty());

  list->Check(99);
  list->Toggle(-1);
  EXPECT_FALSE(list->IsChecked(99));
  EXPECT_FALSE(list->IsChecked(-1));
  EXPECT_EQ(list->CheckedRows(), (std::vector<int>{0}));
  list->DeleteRow(0);
  EXPECT_EQ(list->RowCount(), 4);
  EXPECT_EQ(list->CheckedCount(), 0);
  EXPECT_EQ(list->RowText(0), u"row 1");
}

TEST_F(ListsTest, RowHeightsAndColours) {
  VrnCheckListBox* list = MakeList(false);
  // Row height is the character height plus 6, raised to 18 when that sum is 16 or less: a
  // character height of 10 gives 16, hence 18, while 14 gives 20.
  const int pixel = list->GetCharHeight() + 6;
  EXPECT_EQ(list->GetItemRect(0).height, pixel <= 16 ? 18 : pixel);
  EXPECT_EQ(list->GetBackgroundColour(), wxColour(210, 210, 250));
  // SetGradientColours also makes its first colour the background.
  list->SetGradientColours(wxColour(1, 2, 3), wxColour(4, 5, 6));
  EXPECT_EQ(list->GetBackgroundColour(), wxColour(1, 2, 3));

  auto* glyphs = new VrnGlyphVListBox(frame_);
  EXPECT_EQ(glyphs->GetId(), 11349);
  glyphs->AddRow(u"txt;htm;html");
  // Glyph rows are 2 + character height + 4 pixels tall.
  EXPECT_EQ(glyphs->GetItemRect(0).height, 2 + glyphs->GetCharHeight() + 4);
}

// Rows added between FreezeRows and ThawRows are all present once thawed.
TEST_F(ListsTest, GlyphListRows) {
  auto* glyphs = new VrnGlyphVListBox(frame_);
  glyphs->FreezeRows();
  for (const char16_t* text : {u"txt", u"jpg;png", u"txt;htm;html"}) glyphs->AddRow(text);
  glyphs->ThawRows();
  EXPECT_EQ(glyphs->GetItemCount(), 3u);
  const struct {
    const char16_t* text;
    int row;
  } finds[] = {{u"jpg;png", 1}, {u"txt", 0}, {u"TXT", -1}, {u"", -1}};
  for (const auto& f : finds) EXPECT_EQ(glyphs->FindRow(f.text), f.row);
  glyphs->SetRowText(0, u"md");
  // Deleting row 1 moves the former row 2 up to row 1.
  glyphs->DeleteRow(1);
  EXPECT_EQ(glyphs->RowText(0), u"md");
  EXPECT_EQ(glyphs->RowText(1), u"txt;htm;html");
  EXPECT_EQ(glyphs->GetItemCount(), 2u);
  glyphs->ClearRows();
  EXPECT_EQ(glyphs->RowCount(), 0);
}

// A resizing static text widens to at least its new label's extent. With wxST_NO_AUTORESIZE and a
// 20-pixel size, it keeps its width of 20 and LabelFits reports false.
TEST_F(ListsTest, StaticTextGrowsToShowItsLabel) {
  auto* text = new VrnStaticText(frame_, "short");
  const wxString wide = "a label much wider than the first one was";
  text->SetLabel(wide);
  EXPECT_GE(text->GetClientSize().x, text->GetTextExtent(wide).x);
  EXPECT_TRUE(text->LabelFits());

  auto* fixed = new VrnStaticText(frame_, "x", wxST_NO_AUTORESIZE, wxDefaultPosition, wxSize(20, 20));
  fixed->SetLabel(wide);
  EXPECT_EQ(fixed->GetClientSize().x, 20);
  EXPECT_FALSE(fixed->LabelFits());
}

}  // namespace
