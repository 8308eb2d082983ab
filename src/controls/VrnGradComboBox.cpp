// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/VrnGradComboBox.h"

#include <algorithm>

#include <wx/textctrl.h>

#include "controls/ComboKeys.h"
#include "controls/ItemPainters.h"
#include "controls/WxText.h"
#include "foundation/SimpleCase.h"
#include "foundation/VrnStringsWABC.h"
#include "host/gui/Accessibility.h"

namespace {

long WithEditFlags(long style) {
  // An editable box gets wxTE_PROCESS_ENTER so Enter arrives as wxEVT_TEXT_ENTER; a read-only
  // style is passed on unchanged.
  if (!(style & wxCB_READONLY)) style |= wxCC_SPECIAL_DCLICK | wxTE_PROCESS_ENTER;
  return style;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // The texts are compared unit by unit after SimpleUpper, so texts of different lengths never
  // match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (SimpleUpper(a[i]) != SimpleUpper(b[i])) return false;
  return true;
}

}  // namespace

VrnGradComboBox::VrnGradComboBox(wxWindow* parent, wxWindowID id, long style, const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, size, 0, nullptr, WithEditFlags(style),
                           wxDefaultValidator, "comboBox"),
      editable_(!(style & wxCB_READONLY)) {
  // OnMeasureItem returns this height for every dropdown row.
  itemHeight_ = GetCharHeight() + 4;
  // Only the default size is replaced by the computed height; a size the caller gives is kept.
  if (size == wxDefaultSize) SetInitialSize(wxSize(-1, BoxHeight()));
  Bind(wxEVT_TEXT_ENTER, &VrnGradComboBox::OnTextEnter, this);
  CloseListOnEscape(this);
  // The owner names it (a label or its purpose); its action opens the list.
  host::a11y::Describe(this, host::a11y::Role::ComboBox, wxString());
  host::a11y::SetAction(this, "press", [this] {
    // The action opens the list only while the box is enabled.
    if (IsEnabled()) Popup();
  });
}

int VrnGradComboBox::BoxHeight() const {
  // An editable box asks for 8 extra pixels and a read-only one for 4. A 16-pixel character height
  // gives 24 or 20, unless GTK's best height is larger.
  const int wanted = GetCharHeight() + (editable_ ? 8 : 4);
  // GTK will not draw its entry lower than its own minimum; a squeezed entry
  // would hide the text.
  return std::max(wanted, GetBestSize().y);
}

bool VrnGradComboBox::SetFont(const wxFont& font) {
  const bool changed = wxOwnerDrawnComboBox::SetFont(font);
  itemHeight_ = GetCharHeight() + 4;
  return changed;
}

void VrnGradComboBox::SetWindowStyleFlag(long style) {
  const bool wasEditable = editable_;
  wxOwnerDrawnComboBox::SetWindowStyleFlag(style);
  editable_ = !(style & wxCB_READONLY);
  if (wasEditable != editable_) {
    // The best size has to be invalidated so that BoxHeight reads the best height for the new
    // style.
    InvalidateBestSize();
    SetSize(wxSize(GetSize().x, BoxHeight()));
  }
}

void VrnGradComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  DrawComboItem(const_cast<VrnGradComboBox*>(this), nullptr, dc, rect, item, flags, -1, false);
}

wxCoord VrnGradComboBox::OnMeasureItem(size_t) const { return itemHeight_; }

void VrnGradComboBox::OnTextEnter(wxCommandEvent& event) {
  const wxString text = GetValue();
  // An empty Enter is not skipped, so no other handler sees it.
  if (text.empty()) return;  // an empty Enter goes nowhere
  // Skipping lets the owner's handlers see the Enter too, while the text is recorded here.
  event.Skip();
  if (editable_) AddToHistory(FromWx(text));
}

int VrnGradComboBox::AddToHistory(std::u16string_view text) {
  // Matching is case-insensitive and the first match wins.
  if (!editable_ || text.empty()) return -1;
  const bool sorted = HasFlag(wxCB_SORT);
  const int count = static_cast<int>(GetCount());
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i)
    if (SameIgnoringCase(FromWx(GetString(i)), text)) found = i;

  int position = 0;
  if (found < 0) {
    // SetMaxCount trims to the limit, so a full box holds exactly maxCount_ items, and the last
    // one is dropped. With the limit of 50 and 50 items, item 49 goes before the new text is
    // inserted at 0.
    if (maxCount_ > 0 && count == maxCount_) Delete(count - 1);
    position = sorted ? Append(ToWx(text)) : Insert(ToWx(text), 0);
  } else {
    // A sorted box or a match already at the top changes nothing; the old spelling stays.
    if (sorted || found == 0) return -1;
    Delete(found);
    // With items "b", "a", "c", adding "A" deletes item 1 and inserts at 0, giving "A", "b", "c"
    // and returning 0.
    position = Insert(ToWx(text), 0);
  }
  SetSelection(position);
  return position;
}

void VrnGradComboBox::SetMaxCount(int count) {
  if (count == maxCount_) return;
  maxCount_ = count;
  // Lowering the limit deletes from the end, where the oldest entries are; a count below 1 deletes
  // nothing.
  if (count < 1) return;
  while (static_cast<int>(GetCount()) > count) Delete(GetCount() - 1);
}

void VrnGradComboBox::FillFromList(const std::vector<std::u16string>* list, bool selectFirst) {
  // The items and the text are cleared even when the list is null or empty.
  Clear();
  SetValue(wxEmptyString);
  if (!list || list->empty()) return;
  wxArrayString items;
  for (const auto& text : *list) items.Add(ToWx(text));
  Append(items);
  if (selectFirst) SetSelection(0);
}

void VrnGradComboBox::FillFromList(VrnStringsWABC* list, bool selectFirst) {
  std::vector<std::u16string> texts;
  if (list)
    for (std::int64_t i = 0; i < list->Count(); ++i) texts.emplace_back(list->TextAt(i));
  FillFromList(&texts, selectFirst);
}

void VrnGradComboBox::FillFromText(std::u16string_view text, bool selectFirst) {
  list_.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    std::size_t next = end == std::u16string_view::npos ? text.size() : end + 1;
    std::u16string_view line = text.substr(start, (end == std::u16string_view::npos ? text.size() : end) - start);
    // A CR is stripped only before an LF, so "a\r\n\r\nb" gives "a" and "b", while a last line
    // "c\r" with no LF keeps its CR.
    if (end != std::u16string_view::npos && !line.empty() && line.back() == u'\r') line.remove_suffix(1);
    if (!line.empty()) list_.emplace_back(line);
    start = next;
  }
  // list_ keeps the parsed lines after the box is filled.
  FillFromList(&list_, selectFirst);
}

std::vector<std::u16string> VrnGradComboBox::Items() const {
  std::vector<std::u16string> items;
  items.reserve(GetCount());
  for (unsigned i = 0; i < GetCount(); ++i) items.push_back(FromWx(GetString(i)));
  return items;
}

const std::u16string& VrnGradComboBox::JoinItems() {
  // list_ is replaced with the current items. joined_ belongs to the box, which is why the
  // returned reference lasts until the next call. Items "x" and "y" give "x\r\ny\r\n"; no items
  // give an empty text.
  list_ = Items();
  joined_.clear();
  for (const auto& item : list_) {
    joined_ += item;
    joined_ += u"\r\n";
  }
  return joined_;
}
