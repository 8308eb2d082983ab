// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Looks at a window as it is laid out on the screen and lists what a reader
// would find wrong with it: a control smaller than what it shows (a label, a
// button's label and icon, a check box, a list's longest item or a column's,
// a tab that cannot be seen), a control reaching out of the window that holds it, and
// two controls drawn over each other.
//
//   for (const std::string& fault : testenv::LayoutFaults(dialog)) ADD_FAILURE() << fault;
//
// It walks the whole tree of shown windows below the one given; windows that
// scroll their contents (lists, scrolled pages) may hold children beyond
// their edges.
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/vscroll.h>

#include "controls/VrnCaptionPanel.h"
#include "controls/VrnCheckListBox.h"
#include "controls/VrnStaticText.h"
#include "controls/wxXiButton.h"

namespace testenv {

namespace layoutdetail {

inline std::string Text(const wxString& s) { return std::string(s.utf8_str()); }

inline std::string Rect(const wxRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

inline std::string Size(const wxSize& s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

// The window by its class and what it shows, and the windows it sits in.
inline std::string Describe(wxWindow* w) {
  std::string out = Text(w->GetClassInfo()->GetClassName());
  wxString label = w->GetLabel();
  if (auto* caption = dynamic_cast<VrnCaptionPanel*>(w)) label = caption->Caption();
  if (!label.empty()) out += " \"" + Text(label.Left(40)) + "\"";
  out += " at " + Rect(w->GetRect());
  for (wxWindow* p = w->GetParent(); p; p = p->GetParent()) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(p);
    const wxString pl = top ? top->GetTitle() : p->GetLabel();
    out += " in " + Text(p->GetClassInfo()->GetClassName());
    if (!pl.empty()) out += " \"" + Text(pl.Left(30)) + "\"";
    if (p->IsTopLevel()) break;
  }
  return out;
}

// Windows whose children may lie beyond their edges: they scroll.
inline bool Scrolls(wxWindow* w) {
  return dynamic_cast<wxScrolledWindow*>(w) || dynamic_cast<wxScrolled<wxPanel>*>(w) ||
         dynamic_cast<wxVarScrollHelperBase*>(w) || dynamic_cast<wxListCtrl*>(w) || dynamic_cast<wxTreeCtrl*>(w);
}

// Bars a frame places outside its client area.
inline bool FrameBar(wxWindow* w) {
  return dynamic_cast<wxToolBar*>(w) || dynamic_cast<wxStatusBar*>(w) || w->IsTopLevel();
}

inline void Need(std::vector<std::string>& faults, wxWindow* w, const char* what, wxSize need, wxSize has,
                 bool width, bool height) {
  if ((width && has.x < need.x) || (height && has.y < need.y))
    faults.push_back(Describe(w) + ": " + what + " needs " + Size(need) + ", has " + Size(has));
}

// Whether every tab of a notebook is on the screen, none scrolled away.
inline void CheckTabs(std::vector<std::string>& faults, wxNotebook* book) {
  GtkNotebook* gtk = GTK_NOTEBOOK(book->GetHandle());
  GtkAllocation whole;
  gtk_widget_get_allocation(GTK_WIDGET(gtk), &whole);
  for (size_t i = 0; i < book->GetPageCount(); ++i) {
    GtkWidget* tab = gtk_notebook_get_tab_label(gtk, book->GetPage(i)->GetHandle());
    if (!tab) continue;
    GtkAllocation a;
    gtk_widget_get_allocation(tab, &a);
    int needed = 0;
    gtk_widget_get_preferred_width(tab, &needed, nullptr);
    const bool seen = gtk_widget_get_child_visible(tab) && gtk_widget_get_mapped(tab) && a.x >= whole.x &&
                      a.x + a.width <= whole.x + whole.width && a.width >= needed;
    if (!seen)
      faults.push_back(Describe(book) + ": tab \"" + Text(book->GetPageText(i)) + "\" not on the screen (at " +
                       std::to_string(a.x - whole.x) + ", " + std::to_string(a.width) + " of " +
                       std::to_string(needed) + " wide)");
  }
}

// Whether every item of a tree that can be seen is as wide as its text.
inline void CheckTree(std::vector<std::string>& faults, wxTreeCtrl* tree) {
  const int width = tree->GetClientSize().x;
  wxTreeItemIdValue cookie;
  std::vector<wxTreeItemId> todo{tree->GetRootItem()};
  while (!todo.empty()) {
    const wxTreeItemId item = todo.back();
    todo.pop_back();
    if (!item.IsOk()) continue;
    wxRect r;
    if (item != tree->GetRootItem() || !tree->HasFlag(wxTR_HIDE_ROOT))
      if (tree->GetBoundingRect(item, r, true) && r.GetRight() >= width)
        faults.push_back(Describe(tree) + ": item \"" + Text(tree->GetItemText(item)) + "\" ends at " +
                         std::to_string(r.GetRight()) + " of " + std::to_string(width));
    if (item == tree->GetRootItem() || tree->IsExpanded(item))
      for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
        todo.push_back(c);
  }
}

// Whether every text of a report list the program fills with texts of its
// own is as wide as its column. (A list of file names, filled on demand,
// may cut a long name: its columns are the user's to widen.)
inline void CheckList(std::vector<std::string>& faults, wxListCtrl* list) {
  if (!list->InReportView() || list->IsVirtual()) return;
  const wxImageList* images = list->GetImageList(wxIMAGE_LIST_SMALL);
  for (int c = 0; c < list->GetColumnCount(); ++c) {
    const int width = list->GetColumnWidth(c);
    for (int i = 0; i < list->GetItemCount(); ++i) {
      const wxString text = list->GetItemText(i, c);
      if (text.empty()) continue;
      wxListItem item;
      item.SetId(i);
      item.SetColumn(c);
      item.SetMask(wxLIST_MASK_IMAGE);
      const bool picture = images && list->GetItem(item) && item.GetImage() >= 0;
      // The text, a margin each side, and a picture before it.
      const int need = list->GetTextExtent(text).x + 8 + (picture ? images->GetSize().x + 4 : 0);
      if (need > width)
        faults.push_back(Describe(list) + ": \"" + Text(text) + "\" needs " + std::to_string(need) + " of column " +
                         std::to_string(c) + ", " + std::to_string(width) + " wide");
    }
  }
}

// A control against what it shows.
inline void CheckContent(std::vector<std::string>& faults, wxWindow* w) {
  if (auto* button = dynamic_cast<wxXiButton*>(w)) {
    Need(faults, w, "label and icon", button->FittedSize(), button->GetClientSize(), true, true);
  } else if (auto* text = dynamic_cast<VrnStaticText*>(w)) {
    // A label that keeps its size shortens its text on purpose; its lines still show whole.
    Need(faults, w, "text", text->GetBestSize(), text->GetSize(), !text->HasFlag(wxST_NO_AUTORESIZE), true);
  } else if (auto* label = dynamic_cast<wxStaticText*>(w)) {
    // A label that shortens its text, or whose owner fits the text to it, may be narrower.
    const bool shortens =
        label->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    Need(faults, w, "text", label->GetBestSize(), label->GetSize(), !shortens, true);
  } else if (dynamic_cast<wxAnyButton*>(w) || dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w) ||
             dynamic_cast<wxChoice*>(w) || dynamic_cast<wxSpinCtrl*>(w) || dynamic_cast<wxSpinCtrlDouble*>(w)) {
    Need(faults, w, "content", w->GetBestSize(), w->GetSize(), true, true);
  } else if (dynamic_cast<wxComboCtrl*>(w)) {
    // Drawn by the program: a line of text high. One to type in may be
    // narrower than its items; one to choose from shows the chosen one whole.
    Need(faults, w, "text line", wxSize(w->GetBestSize().x, w->GetCharHeight()), w->GetClientSize(),
         w->HasFlag(wxCB_READONLY), true);
  } else if (dynamic_cast<wxComboBox*>(w)) {
    Need(faults, w, "text line", w->GetBestSize(), w->GetSize(), false, true);
  } else if (auto* edit = dynamic_cast<wxTextCtrl*>(w); edit && !edit->IsMultiLine()) {
    // What GTK itself needs for the entry now: a best size kept from before
    // the window was on the screen may be that of another font.
    int least = 0;
    gtk_widget_get_preferred_height(edit->GetHandle(), &least, nullptr);
    Need(faults, w, "text line", wxSize(0, std::max(least, w->GetBestSize().y)), w->GetSize(), false, true);
  } else if (auto* box = dynamic_cast<wxStaticBox*>(w)) {
    if (!box->GetLabel().empty()) {
      const wxSize label = box->GetTextExtent(box->GetLabel());
      Need(faults, w, "caption", wxSize(label.x + 2 * box->GetCharWidth(), label.y), box->GetSize(), true, true);
    }
  } else if (auto* caption = dynamic_cast<VrnCaptionPanel*>(w)) {
    if (!caption->Caption().empty())
      Need(faults, w, "caption", caption->GetTextExtent(caption->Caption()), caption->GetClientSize(), true, true);
    else
      Need(faults, w, "a line", wxSize(0, caption->GetCharHeight()), caption->GetClientSize(), false, true);
  } else if (auto* checks = dynamic_cast<VrnCheckListBox*>(w)) {
    Need(faults, w, "widest row", wxSize(checks->WidestRow(), 0), checks->GetClientSize(), true, false);
  } else if (auto* tree = dynamic_cast<wxTreeCtrl*>(w)) {
    CheckTree(faults, tree);
  } else if (auto* list = dynamic_cast<wxListCtrl*>(w)) {
    CheckList(faults, list);
  }
  if (auto* book = dynamic_cast<wxNotebook*>(w)) CheckTabs(faults, book);
}

// Where a window lies in its parent. (GTK places a notebook's pages relative
// to the window the notebook itself is drawn in.)
inline wxRect InParent(wxWindow* w) {
  wxRect r = w->GetRect();
  if (dynamic_cast<wxNotebook*>(w->GetParent())) r.Offset(-w->GetParent()->GetPosition());
  return r;
}

inline void Walk(std::vector<std::string>& faults, wxWindow* parent) {
  std::vector<wxWindow*> shown;
  for (wxWindow* child : parent->GetChildren())
    if (child->IsShown() && !child->IsTopLevel()) shown.push_back(child);
  const wxRect room(parent->GetClientSize());
  const bool frame = dynamic_cast<wxFrame*>(parent) != nullptr;
  for (size_t i = 0; i < shown.size(); ++i) {
    wxWindow* w = shown[i];
    CheckContent(faults, w);
    const wxRect r = InParent(w);
    if (!Scrolls(parent) && !(frame && FrameBar(w)) && !room.Contains(r))
      faults.push_back(Describe(w) + ": reaches out of its window (" + Size(room.GetSize()) + ")");
    for (size_t j = i + 1; j < shown.size(); ++j) {
      wxWindow* other = shown[j];
      if (frame && (FrameBar(w) || FrameBar(other))) continue;
      const wxRect o = InParent(other);
      if (!r.Intersects(o)) continue;
      // A group box is drawn around the controls it groups.
      if ((dynamic_cast<wxStaticBox*>(w) && r.Contains(o)) || (dynamic_cast<wxStaticBox*>(other) && o.Contains(r)))
        continue;
      faults.push_back(Describe(w) + " overlaps " + Describe(other));
    }
    Walk(faults, w);
  }
}

}  // namespace layoutdetail

inline std::vector<std::string> LayoutFaults(wxWindow* top) {
  std::vector<std::string> faults;
  layoutdetail::Walk(faults, top);
  return faults;
}

}  // namespace testenv
