// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/VrnCheckListBox.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <wx/dc.h>
#include <wx/dcclient.h>

#include "controls/EmbeddedImage.h"
#include "controls/ItemPainters.h"
#include "controls/WxText.h"

namespace {

// A picture's width on the screen: a bitmap made for a larger scale has more
// pixels than it takes.
int LogicalWidth(const wxBitmap& bitmap) {
  // GetLogicalWidth is fractional and is rounded to whole pixels; a bitmap that is not OK takes no
  // width.
  return bitmap.IsOk() ? static_cast<int>(std::lround(bitmap.GetLogicalWidth())) : 0;
}

}  // namespace

namespace checklistkeys {

Action OnKeyDown(const wxKeyEvent& event) {
  // Any modifier other than Shift alone lets the key pass. Shift alone still reaches the switch,
  // so Shift with the keypad's + or - acts.
  if (event.HasAnyModifiers() && event.GetModifiers() != wxMOD_SHIFT) return Action::None;
  switch (event.GetKeyCode()) {
    case WXK_SPACE:
      // Only a bare Space toggles; Shift+Space is skipped.
      return event.GetModifiers() == wxMOD_NONE ? Action::Toggle : Action::None;
    case WXK_NUMPAD_ADD:
    case WXK_ADD:
    case '+':  // a layout with a key of its own for "+"
      return Action::Check;
    case WXK_NUMPAD_SUBTRACT:
    case WXK_SUBTRACT:
      return Action::Uncheck;
    case '-':
      // A typed "-" unchecks only without Shift, while the keypad's minus also unchecks with it.
      return event.GetModifiers() == wxMOD_NONE ? Action::Uncheck : Action::None;
    default:
      return Action::None;
  }
}

Action OnChar(const wxKeyEvent& event) {
  // The typed character is read here, so a "+" typed with Shift, whose key down gave None, still
  // checks. A "+" key handled at key down is not skipped, so no char event follows it and the
  // check is not applied twice.
  return event.GetUnicodeKey() == '+' ? Action::Check : Action::None;
}

}  // namespace checklistkeys

VrnCheckListBox::VrnCheckListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 bool radioMode)
    : radio_(radioMode) {
  // The radio pictures load before Create, so a failure throws before any window exists.
  if (radio_) {
    glyphOnArt_ = LoadEmbeddedBundle("list/radio_on.png");
    glyphOffArt_ = LoadEmbeddedBundle("list/radio_off.png");
    if (!glyphOnArt_.IsOk() || !glyphOffArt_.IsOk()) throw std::runtime_error("Something went wrong with the glyphs!");
  }
  Create(parent, id, pos, size, style, "wxVListBox");
  // Rendering the glyphs needs the window's DPI scale, which is only known once Create has run.
  PickGlyphs();
  Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
    // Skipping lets the base class handle the DPI change too. The glyphs are then rendered again
    // for the new scale.
    event.Skip();
    PickGlyphs();
    RefreshAll();
  });
  SetBackgroundColour(initial_);
  // The row height is the character height plus 6, with 18 used when that is 16 or less. A
  // 10-pixel character height gives 18, and a 14-pixel one gives 20. OnMeasureItem returns this
  // value.
  const int pixelHeight = GetCharHeight() + 6;
  rowHeight_ = pixelHeight <= 16 ? 18 : pixelHeight;
  Bind(wxEVT_KEY_DOWN, &VrnCheckListBox::OnKeyDown, this);
  Bind(wxEVT_CHAR, &VrnCheckListBox::OnChar, this);
  Bind(wxEVT_LEFT_DOWN, &VrnCheckListBox::OnLeftDown, this);
}

void VrnCheckListBox::PickGlyphs() {
  if (!radio_) return;
  // 16 x 16 logical pixels, drawn from as many device pixels as the screen has.
  const double scale = GetDPIScaleFactor();
  // Art with a 32-pixel default height at a scale of 2 gives a factor of 2 × 16 / 32 = 1, which
  // makes 32 device pixels.
  glyphOn_ = BitmapAtScale(glyphOnArt_, scale * 16.0 / glyphOnArt_.GetDefaultSize().y);
  glyphOff_ = BitmapAtScale(glyphOffArt_, scale * 16.0 / glyphOffArt_.GetDefaultSize().y);
  // The scale factor makes those 32 device pixels count as 16 logical ones, so DrawBitmap places
  // them at 16.
  glyphOn_.SetScaleFactor(scale);
  glyphOff_.SetScaleFactor(scale);
}

bool VrnCheckListBox::SetFont(const wxFont& font) {
  const bool changed = wxVListBox::SetFont(font);
  const int pixelHeight = GetCharHeight() + 6;
  // This repeats the constructor's height rule, because a new font changes GetCharHeight.
  rowHeight_ = pixelHeight <= 16 ? 18 : pixelHeight;
  RefreshAll();
  return changed;
}

// ---- Rows ----------------------------------------------------------------------

int VrnCheckListBox::AddRow(std::u16string_view text, const wxBitmap& bitmap, std::uintptr_t data) {
  rows_.push_back({std::u16string(text), false, bitmap, data});
  // The base class's item count has to follow rows_, or it draws and hit-tests the wrong number of
  // rows.
  SetItemCount(rows_.size());
  return RowCount() - 1;
}

// An out-of-range row reads as empty text, as RowData reads as 0.
std::u16string VrnCheckListBox::RowText(int row) const { return Valid(row) ? rows_[row].text : std::u16string(); }

void VrnCheckListBox::SetRowText(int row, std::u16string_view text) {
  if (!Valid(row)) return;
  rows_[row].text = text;
  RefreshRow(row);
}

std::uintptr_t VrnCheckListBox::RowData(int row) const { return Valid(row) ? rows_[row].data : 0; }

void VrnCheckListBox::SetRowBitmap(int row, const wxBitmap& bitmap) {
  if (!Valid(row)) return;
  rows_[row].bitmap = bitmap;
  RefreshRow(row);
}

void VrnCheckListBox::DeleteRow(int row) {
  if (!Valid(row)) return;
  // Every later row moves up by one, so all rows are redrawn.
  rows_.erase(rows_.begin() + row);
  SetItemCount(rows_.size());
  RefreshAll();
}

void VrnCheckListBox::ClearRows() {
  rows_.clear();
  // The base Clear also sets the item count to zero.
  wxVListBox::Clear();
}

// ---- Checks --------------------------------------------------------------------

bool VrnCheckListBox::IsChecked(int row) const { return Valid(row) && rows_[row].checked; }

void VrnCheckListBox::Check(int row, bool state) {
  if (!Valid(row)) return;
  // Checking in radio mode first clears every row, so any row may change and all are redrawn.
  // Unchecking takes the plain path, which can leave no row checked.
  if (radio_ && state) {
    for (auto& r : rows_) r.checked = false;
    rows_[row].checked = true;
    RefreshAll();
    return;
  }
  rows_[row].checked = state;
  RefreshRow(row);
}

void VrnCheckListBox::Toggle(int row) {
  if (Valid(row)) Check(row, !rows_[row].checked);
}

int VrnCheckListBox::CheckedCount() const {
  int count = 0;
  for (const auto& r : rows_) count += r.checked;
  // In radio mode the count never exceeds 1.
  return radio_ ? std::min(count, 1) : count;
}

std::vector<int> VrnCheckListBox::CheckedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < RowCount(); ++i) {
    if (!rows_[i].checked) continue;
    rows.push_back(i);
    // In radio mode the list stops at the first checked row.
    if (radio_) break;
  }
  return rows;
}

void VrnCheckListBox::UserSet(int row, bool state) {
  if (!Valid(row)) return;
  // In radio mode the state asked for is ignored. The event is sent even when the row was already
  // checked.
  if (radio_) {
    // Radio keys and clicks always check the row and uncheck all others.
    Check(row, true);
  } else {
    Check(row, state);
  }
  Notify(row);
}

void VrnCheckListBox::Notify(int row) {
  // Suppression stops only the event; the change itself has already been applied.
  if (eventsSuppressed_) return;
  wxCommandEvent event(wxEVT_CHECKLISTBOX, GetId());
  event.SetEventObject(this);
  event.SetInt(row);
  // The event runs this window's handlers and, as a command event, rises to its parents.
  HandleWindowEvent(event);
}

// ---- Colours ----------------------------------------------------------------------

void VrnCheckListBox::SetGradientColours(const wxColour& initial, const wxColour& final) {
  // The background is set on every call, but the rows are redrawn only when a gradient colour
  // changes.
  SetBackgroundColour(initial);
  if (initial != initial_ || final != final_) {
    initial_ = initial;
    final_ = final;
    RefreshAll();
  }
}

void VrnCheckListBox::SetSelectedTextColour(const wxColour& colour) {
  if (colour == selectedText_) return;
  selectedText_ = colour;
  RefreshAll();
}

// ---- Painting ---------------------------------------------------------------------

wxRect VrnCheckListBox::CheckBoxArea(const wxRect& row) { return {row.x + 2, row.y + (row.height - 14) / 2, 14, 14}; }

wxCoord VrnCheckListBox::OnMeasureItem(size_t) const { return rowHeight_; }

int VrnCheckListBox::WidestRow() const {
  wxClientDC dc(const_cast<VrnCheckListBox*>(this));
  wxFont bold = GetFont();
  bold.MakeBold();
  int widest = 0;
  for (const Row& row : rows_) {
    // Any row may become the checked one.
    dc.SetFont(radio_ ? bold : GetFont());
    const int text = row.text.empty() ? 0 : dc.GetTextExtent(ToWx(row.text)).x;
    // The width adds a 4-pixel margin, a 16-pixel check column, the picture, a 2-pixel gap, the
    // text and a 4-pixel margin. Text 40 wide with no picture gives 66.
    widest = std::max(widest, 4 + 16 + LogicalWidth(row.bitmap) + 2 + text + 4);
  }
  return widest;
}

void VrnCheckListBox::OnDrawBackground(wxDC&, const wxRect&, size_t) const {
  // OnDrawItem paints the whole row.
}

void VrnCheckListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  // Guards against an index beyond rows_.
  if (n >= rows_.size()) return;
  const Row& row = rows_[n];
  const bool selected = IsSelected(n);
  dc.SetFont(GetFont());
  DrawItemGradient(GetForegroundColour(), dc, rect, selected, false, selectedText_, initial_, final_);

  // The picture starts after the 4-pixel margin and the 16-pixel check column.
  int x = rect.x + 4 + 16;
  if (row.bitmap.IsOk()) {
    const int height = static_cast<int>(std::lround(row.bitmap.GetLogicalHeight()));
    dc.DrawBitmap(row.bitmap, x, rect.y + (rect.height - height) / 2, true);
    x += LogicalWidth(row.bitmap);
  }
  x += 2;

  const wxRect box(rect.x + 3, rect.y + (rect.height - 14) / 2, 14, 14);
  if (radio_) {
    // The 16-pixel radio glyph sits one pixel up and to the left, so it centres on the 14-pixel
    // box.
    dc.DrawBitmap(row.checked ? glyphOn_ : glyphOff_, box.x - 1, box.y - 1, true);
  } else {
    DrawRowCheckBox(dc, box, row.checked);
  }

  const wxString text = ToWx(row.text);
  wxFont font = GetFont();
  wxRect under = rect;  // the gradient the text is written on
  if (radio_ && row.checked) {
    // The checked choice reads bold, on a gradient restarted behind it.
    font.MakeBold();
    dc.SetFont(font);
    const wxSize extent = dc.GetTextExtent(text);
    // The bold gradient is as wide as the text but stops at the row's right edge. With a right
    // edge of 299, x at 40 and text 300 wide, it is 299 - 40 + 1 = 260 wide.
    under = wxRect(x, rect.y, std::min(extent.x, rect.GetRight() - x + 1), rect.height);
    DrawItemGradient(GetForegroundColour(), dc, under, selected, false, selectedText_, initial_, final_);
  }
  const int textHeight = text.empty() ? -1 : dc.GetTextExtent(text).y;
  dc.SetBackgroundMode(wxTRANSPARENT);
  // The text is placed a quarter of the spare height down: a 22-pixel row with 16-pixel text puts
  // it 6 / 4 = 1 pixel below the top.
  DrawRowText(dc, text, x, rect.y + (rect.height - textHeight) / 4, under, selected, false, initial_, final_);
  // The plain font is restored so the bold one does not carry over to later drawing on this DC.
  dc.SetFont(GetFont());
}

// ---- Input ------------------------------------------------------------------------

std::vector<int> VrnCheckListBox::SelectedRows() const {
  std::vector<int> rows;
  // With multiple selection every selected row is walked by cookie; otherwise the result holds one
  // row or none.
  if (HasMultipleSelection()) {
    unsigned long cookie = 0;
    for (int i = GetFirstSelected(cookie); i != wxNOT_FOUND; i = GetNextSelected(cookie)) rows.push_back(i);
  } else if (GetSelection() != wxNOT_FOUND) {
    rows.push_back(GetSelection());
  }
  return rows;
}

void VrnCheckListBox::ApplyKey(int action) {
  std::vector<int> rows = SelectedRows();
  if (radio_) {
    // One row only: the current one.
    int current = HasMultipleSelection() ? wxNOT_FOUND : GetSelection();
    if (HasMultipleSelection())
      for (int i = 0; i < RowCount(); ++i)
        if (IsCurrent(i)) current = i;
    if (Valid(current)) UserSet(current, true);
    return;
  }
  // A toggle flips each selected row on its own, while check and uncheck set them all alike. Every
  // row sends its own event.
  for (int row : rows) UserSet(row, action == 0 ? !rows_[row].checked : action > 0);
}

namespace {

// None also maps to -1, but callers return before calling ApplyKey with it.
int ActionCode(checklistkeys::Action action) {
  switch (action) {
    case checklistkeys::Action::Toggle:
      return 0;
    case checklistkeys::Action::Check:
      return 1;
    default:
      return -1;
  }
}

}  // namespace

void VrnCheckListBox::OnKeyDown(wxKeyEvent& event) {
  const checklistkeys::Action action = checklistkeys::OnKeyDown(event);
  if (action == checklistkeys::Action::None) {
    event.Skip();
    return;
  }
  // A handled key is not skipped, so the list's own handling of that key does not run.
  ApplyKey(ActionCode(action));
}

void VrnCheckListBox::OnChar(wxKeyEvent& event) {
  const checklistkeys::Action action = checklistkeys::OnChar(event);
  if (action == checklistkeys::Action::None) {
    event.Skip();
    return;
  }
  ApplyKey(ActionCode(action));
}

void VrnCheckListBox::OnLeftDown(wxMouseEvent& event) {
  // VirtualHitTest gives wxNOT_FOUND below the last row, and Valid rejects it.
  const int row = VirtualHitTest(event.GetPosition().y);
  if (!Valid(row)) {
    event.Skip();
    return;
  }
  const wxRect rect = GetItemRect(row);
  if (!CheckBoxArea(rect).Contains(event.GetPosition())) {
    event.Skip();  // elsewhere: the normal selection
    return;
  }
  // The event is not skipped, so focus is set here rather than by the base class.
  SetFocus();
  // The flipped state reaches UserSet, which in radio mode always checks.
  UserSet(row, !rows_[row].checked);
  // A row cut off at the bottom scrolls into view.
  if (rect.GetBottom() >= GetClientSize().y) ScrollLines(1);
}
