// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/ui/PreviewRow.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "controls/ItemPainters.h"
#include "controls/VrnCheckListBox.h"
#include "controls/WxText.h"
#include "host/Names.h"
#include "host/gui/Accessibility.h"

namespace {

// Sides of the check box square and the horizontal room kept for a glyph, in pixels; TextLeft,
// ShownText and OnDrawItem all build their offsets from these two.
constexpr int kBoxSize = 14;
constexpr int kGlyphRoom = 16;

// The colour a clashing row is tinted towards.
const wxColour kClashTint(255, 150, 110);

// Mixes the two colours channel by channel: percentOfB 0 gives a and 100 gives b. For a red of 200
// blended towards 255 at 60, (200*40 + 255*60) / 100 = 233, with the division truncating.
wxColour Blend(const wxColour& a, const wxColour& b, int percentOfB) {
  auto mix = [&](int x, int y) { return static_cast<unsigned char>((x * (100 - percentOfB) + y * percentOfB) / 100); };
  return wxColour(mix(a.Red(), b.Red()), mix(a.Green(), b.Green()), mix(a.Blue(), b.Blue()));
}

// A small warning triangle with an exclamation mark, 14 pixels wide.
void DrawClashMark(wxDC& dc, int x, int y) {
  // The apex sits at the middle (x+7) and the base at y+13. The thick line from y+4 to y+9 is the
  // bar of the mark, and the short one at y+11 is its dot.
  const wxPoint corners[] = {{x + 7, y}, {x + 14, y + 13}, {x, y + 13}};
  dc.SetBrush(wxBrush(wxColour(250, 200, 40)));
  dc.SetPen(wxPen(wxColour(150, 80, 0), 1));
  dc.DrawPolygon(3, corners);
  dc.SetPen(wxPen(wxColour(60, 30, 0), 2));
  dc.DrawLine(x + 7, y + 4, x + 7, y + 9);
  dc.DrawLine(x + 7, y + 11, x + 7, y + 12);
}

}  // namespace

PreviewCheckList::PreviewCheckList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
    : wxVListBox(parent, id, pos, size, style, "wxVListBox"),
      selectedText_(kDefaultSelectedText),
      initial_(kDefaultGradientInitial),
      final_(kDefaultGradientFinal) {
  // The list's own background shows below the last row, so it takes the gradient's starting
  // colour.
  SetBackgroundColour(initial_);
  MeasureRowHeight();
  Bind(wxEVT_KEY_DOWN, &PreviewCheckList::OnKeyDown, this);
  Bind(wxEVT_CHAR, &PreviewCheckList::OnChar, this);
  Bind(wxEVT_LEFT_DOWN, &PreviewCheckList::OnLeftDown, this);
  Bind(wxEVT_MOTION, &PreviewCheckList::OnMotion, this);
  // Each row read as "old name to new name", checked or not; its action
  // toggles the check mark as Space does.
  host::a11y::SetRows(
      this, {.count = [this] { return static_cast<int>(GetItemCount()); },
             .name =
                 [this](int i) {
                   // An index out of range gives no row, so its accessible name is empty.
                   const PreviewRow* row = RowAt(i);
                   return row ? ToWx(host::VisibleName(row->oldName.View())) + " to " +
                                    ToWx(host::VisibleName(row->newName.View()))
                              : wxString();
                 },
             .selected = [this](int i) { return GetSelection() == i; },
             .checked = [this](int i) { return IsChecked(i); },
             .toggle = [this](int i) { Toggle(i); },
             .place = [this](int i) { return GetItemRect(static_cast<size_t>(i)); }});
  Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
    // Skipped so that other handlers of the selection change still run.
    event.Skip();
    host::a11y::NotifyCurrentRow(this, event.GetSelection());
  });
  Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
    // Forgetting the row makes OnMotion decide the tooltip afresh when the pointer comes back,
    // even over the same row.
    tipRow_ = -1;
    UnsetToolTip();
    event.Skip();
  });
  // The focus mark comes and goes with the focus.
  auto repaint = [this](wxFocusEvent& event) {
    Refresh();
    event.Skip();
  };
  Bind(wxEVT_SET_FOCUS, repaint);
  Bind(wxEVT_KILL_FOCUS, repaint);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    tipRow_ = -1;  // what fits changes with the width
    Refresh();
    event.Skip();
  });
}

// Every added row starts checked, whatever the passed row says. Its contents are moved into the
// deque, and the returned index is not drawn until SyncRowCount runs.
std::int64_t PreviewCheckList::AddRow(std::unique_ptr<PreviewRow> row) {
  if (!row) return -1;
  row->checked = true;
  rows_.push_back(std::move(*row));
  return RowCount() - 1;
}

void PreviewCheckList::SyncRowCount() {
  // The list box's item count lags behind rows_ between AddRow and SyncRowCount; an equal count
  // makes the call a no-op.
  if (static_cast<std::int64_t>(GetItemCount()) == RowCount()) return;
  host::a11y::NotifyRowsChanged(this);
  SetItemCount(rows_.size());
}

const PreviewRow* PreviewCheckList::RowAt(std::int64_t i) const {
  return i >= 0 && i < RowCount() ? &rows_[static_cast<std::size_t>(i)] : nullptr;
}

const RowName* PreviewCheckList::OldNameAt(std::int64_t i) const {
  return i >= 0 && i < RowCount() ? &rows_[static_cast<std::size_t>(i)].oldName : nullptr;
}

bool PreviewCheckList::IsChecked(std::int64_t i) const {
  const PreviewRow* r = RowAt(i);
  return r && r->checked;
}

// Setting the state a row already has returns early: no repaint, no accessibility notice and no
// event.
void PreviewCheckList::Check(std::int64_t i, bool on) {
  if (i < 0 || i >= RowCount()) return;
  PreviewRow& r = rows_[static_cast<std::size_t>(i)];
  if (r.checked == on) return;
  r.checked = on;
  Changed(i);
}

void PreviewCheckList::Toggle(std::int64_t i) {
  if (i < 0 || i >= RowCount()) return;
  Check(i, !IsChecked(i));
}

std::int64_t PreviewCheckList::CheckedCount() const {
  return std::count_if(rows_.begin(), rows_.end(), [](const auto& r) { return r.checked; });
}

// Bypasses Changed, so no wxEVT_CHECKLISTBOX is sent; a single rows-changed notice and repaint
// cover the whole list.
void PreviewCheckList::CheckAll(bool on) {
  for (auto& r : rows_) r.checked = on;
  host::a11y::NotifyRowsChanged(this);
  Refresh();
}

void PreviewCheckList::SetRow(std::int64_t i, std::u16string_view newName, bool checked) {
  if (i < 0 || i >= RowCount()) return;
  PreviewRow& r = rows_[static_cast<std::size_t>(i)];
  r.newName.Assign(newName);
  r.checked = checked;
  // Only rows the list box already knows of are repainted; a row added but not yet synced shows
  // its state once SyncRowCount runs.
  if (i < static_cast<std::int64_t>(GetItemCount())) RefreshRow(static_cast<size_t>(i));
}

void PreviewCheckList::SetClashes(RowClashes clashes) {
  clashes_ = std::move(clashes);
  Refresh();
}

// The repaint and the accessibility notice happen even while events are suppressed; only the
// wxEVT_CHECKLISTBOX event is held back.
void PreviewCheckList::Changed(std::int64_t i) {
  if (i < static_cast<std::int64_t>(GetItemCount())) RefreshRow(static_cast<size_t>(i));
  host::a11y::NotifyRowChecked(this, static_cast<int>(i), IsChecked(i));
  if (eventsSuppressed_) return;
  wxCommandEvent event(wxEVT_CHECKLISTBOX, GetId());
  event.SetEventObject(this);
  event.SetInt(static_cast<int>(i));
  ProcessWindowEvent(event);
}

void PreviewCheckList::SetGradientColours(const wxColour& initial, const wxColour& final) {
  // The background is set on every call, but a repaint only happens when a gradient colour
  // changes.
  SetBackgroundColour(initial);
  if (initial == initial_ && final == final_) return;
  initial_ = initial;
  final_ = final;
  Refresh();
}

void PreviewCheckList::SetSelectedTextColour(const wxColour& colour) {
  if (colour == selectedText_) return;
  selectedText_ = colour;
  Refresh();
}

bool PreviewCheckList::SetFont(const wxFont& font) {
  const bool changed = wxVListBox::SetFont(font);
  // OnMeasureItem returns one stored height, so a new font needs a new measurement.
  MeasureRowHeight();
  RefreshAll();
  return changed;
}

void PreviewCheckList::MeasureRowHeight() {
  // With a character height of 15 the row is 21 pixels. With 10 it would be 16, which is raised to
  // 18, and without a usable font it is 13 + 6 = 19.
  const int pixels = GetFont().IsOk() ? GetCharHeight() : 13;
  rowHeight_ = pixels + 6;
  if (rowHeight_ <= 16) rowHeight_ = 18;
}

wxCoord PreviewCheckList::OnMeasureItem(size_t) const { return rowHeight_; }

// The gradient of the row is the row's whole background; OnDrawItem paints it.
void PreviewCheckList::OnDrawBackground(wxDC&, const wxRect&, size_t) const {}

wxRect PreviewCheckList::CheckBoxRect(const wxRect& rowRect) const {
  // The box is centred vertically: in a 21-pixel row its top is (21 - 14) / 2 = 3 pixels down.
  return wxRect(rowRect.x + 2, rowRect.y + (rowRect.height - kBoxSize) / 2, kBoxSize, kBoxSize);
}

// 4 + 16 + 2 puts the text 22 pixels right of the row's left edge.
int PreviewCheckList::TextLeft(const wxRect& rowRect) const { return rowRect.x + 4 + kGlyphRoom + 2; }

int PreviewCheckList::FocusRow() const {
  if (!HasFocus() || rows_.empty()) return -1;
  const int current = GetSelection();
  // With no selection the keys act on row 0 (see ApplyKey), so the focus mark is drawn there.
  return current == wxNOT_FOUND ? 0 : current;
}

wxString PreviewCheckList::ShownText(std::int64_t i, bool* full) const {
  // wxClientDC needs a non-const window; the DC is used only to measure text in the list's font.
  wxClientDC dc(const_cast<PreviewCheckList*>(this));
  dc.SetFont(GetFont());
  return ShownText(i, dc, full);
}

wxString PreviewCheckList::ShownText(std::int64_t i, wxDC& dc, bool* full) const {
  const PreviewRow* row = RowAt(i);
  if (full) *full = true;
  if (!row) return wxString();
  const wxString text = ToWx(host::VisibleName(row->newName.View()));
  // Offsets are taken from a zero rectangle: 22 pixels, or 40 with a clash mark. In a list 300
  // pixels wide with a clash, room is 300 - 40 - 4 = 256.
  int left = TextLeft(wxRect(0, 0, 0, 0));
  if (const RowClash* clash = ClashAt(i); clash && clash->IsClash()) left += kGlyphRoom + 2;  // the clash mark
  const int room = GetClientSize().x - left - 4;
  if (dc.GetTextExtent(text).x <= room) return text;
  if (full) *full = false;
  // Never less than 10 pixels, so a very narrow list still gets an ellipsized string.
  return wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, std::max(room, 10));
}

void PreviewCheckList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  if (n >= rows_.size()) return;
  const PreviewRow& shown = rows_[n];
  const RowClash* clash = ClashAt(static_cast<std::int64_t>(n));
  const bool clashing = clash && clash->IsClash();
  // A clashing row tints the start of its gradient more strongly (60%) than the end (45%).
  const wxColour initial = clashing ? Blend(initial_, kClashTint, 60) : initial_;
  const wxColour final = clashing ? Blend(final_, kClashTint, 45) : final_;
  DrawItemGradient(GetForegroundColour(), dc, rect, IsCurrent(n), false, selectedText_, initial, final);

  int x = TextLeft(rect);
  const wxRect box(rect.x + 3, rect.y + (rect.height - kBoxSize) / 2, kBoxSize, kBoxSize);
  DrawRowCheckBox(dc, box, shown.checked);
  if (clashing) {
    // The mark takes the text's place, and the text moves right by the same 18 pixels that
    // ShownText subtracts from its room.
    DrawClashMark(dc, x, rect.y + (rect.height - kBoxSize) / 2);
    x += kGlyphRoom + 2;
  }
  // The font is set before ShownText measures, so the ellipsis is computed for the font that is
  // drawn.
  dc.SetFont(GetFont());
  const wxString text = ShownText(static_cast<std::int64_t>(n), dc);
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(text, &w, &h);
  // The text's top sits a quarter of the spare height down: a 21-pixel row and 15-pixel text give
  // 1 pixel.
  DrawRowText(dc, text, x, rect.y + (rect.height - h) / 4, rect, IsCurrent(n), false, initial, final);
  // The dotted rectangle marks the row the keys act on; the focus handlers in the constructor
  // repaint when focus comes or goes.
  if (static_cast<int>(n) == FocusRow()) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(dc.GetTextForeground(), 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2);
  }
}

void PreviewCheckList::OnKeyDown(wxKeyEvent& event) {
  // Toggle, Check and Uncheck map to ApplyKey codes 1, 2 and 3. Any other key is skipped so the
  // list's own navigation runs.
  switch (checklistkeys::OnKeyDown(event)) {
    case checklistkeys::Action::Toggle:
      return ApplyKey(1);
    case checklistkeys::Action::Check:
      return ApplyKey(2);
    case checklistkeys::Action::Uncheck:
      return ApplyKey(3);
    default:
      event.Skip();
  }
}

void PreviewCheckList::OnChar(wxKeyEvent& event) {
  if (checklistkeys::OnChar(event) == checklistkeys::Action::Check) return ApplyKey(2);
  event.Skip();
}

// With nothing selected, row 0 becomes current and wxEVT_LISTBOX is sent explicitly. That lets
// listeners, the accessibility notice included, learn of the new current row before its check
// changes.
void PreviewCheckList::ApplyKey(int action) {
  int current = GetSelection();
  if (current == wxNOT_FOUND) {
    // The keys act on the row that shows the focus: the first one.
    if (rows_.empty()) return;
    current = 0;
    SetSelection(0);
    wxCommandEvent select(wxEVT_LISTBOX, GetId());
    select.SetEventObject(this);
    select.SetInt(0);
    ProcessWindowEvent(select);
  }
  // Code 2 checks; code 3, or any code other than 1 and 2, unchecks.
  if (action == 1)
    Toggle(current);
  else
    Check(current, action == 2);
}

void PreviewCheckList::OnMotion(wxMouseEvent& event) {
  event.Skip();
  // tipRow_ caches the row under the pointer, so the text is measured only when the pointer moves
  // to another row.
  const int row = VirtualHitTest(event.GetPosition().y);
  if (row == tipRow_) return;
  tipRow_ = row;
  bool full = true;
  // Called only for its full flag; a name that fits needs no tooltip.
  if (row != wxNOT_FOUND) ShownText(row, &full);
  if (row == wxNOT_FOUND || full) {
    UnsetToolTip();
    return;
  }
  // A name cut short shows in full in its tooltip.
  SetToolTip(ToWx(host::VisibleName(rows_[static_cast<std::size_t>(row)].newName.View())));
}

void PreviewCheckList::OnLeftDown(wxMouseEvent& event) {
  const int row = VirtualHitTest(event.GetPosition().y);
  if (row == wxNOT_FOUND) {
    event.Skip();
    return;
  }
  const wxRect rowRect = GetItemRect(static_cast<size_t>(row));
  // A click outside the box is skipped so the default selection handling runs. A click inside
  // toggles the row and is not skipped, so the selection stays where it was.
  if (!CheckBoxRect(rowRect).Contains(event.GetPosition())) {
    event.Skip();
    return;
  }
  SetFocus();
  Toggle(row);
  // A row cut off at the bottom comes fully into view.
  if (rowRect.GetBottom() >= GetClientSize().y) ScrollRows(1);
}
