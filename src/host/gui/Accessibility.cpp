// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/gui/Accessibility.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

// What we add to a widget's ATK object, kept on the widget.
struct Extra {
  wxWindow* window = nullptr;
  std::string actionName;
  std::function<void()> act;
  bool concealed = false;
  int checked = -1;                     // -1: not a check box
  AtkObject* notification = nullptr;    // the last announcement, a child of the window's object
  std::unique_ptr<host::a11y::Rows> rows;
  std::map<int, AtkObject*> rowObjects;  // the rows asked for lately
  ~Extra() {
    if (notification) g_object_unref(notification);
    DropRows();
  }
  void DropRows() {
    for (auto& [index, row] : rowObjects) {
      atk_object_notify_state_change(row, ATK_STATE_DEFUNCT, TRUE);
      g_object_unref(row);
    }
    rowObjects.clear();
  }
};

// No more row objects than this are kept; more are made again when asked.
constexpr std::size_t kKeptRows = 256;

constexpr char kExtraKey[] = "tavirune-a11y";

Extra* ExtraOf(GtkWidget* widget) {
  return widget ? static_cast<Extra*>(g_object_get_data(G_OBJECT(widget), kExtraKey)) : nullptr;
}

Extra* ExtraOf(AtkObject* object) {
  return GTK_IS_ACCESSIBLE(object) ? ExtraOf(gtk_accessible_get_widget(GTK_ACCESSIBLE(object))) : nullptr;
}

bool Concealed(AtkObject* object) {
  const Extra* extra = ExtraOf(object);
  return extra && extra->concealed;
}

}  // namespace

// The ATK object of every window the toolkit draws itself (wx's "wxPizza"
// widget): a GTK container's, with an action and the checked state where we
// give them, and without the children that are only decoration.
extern "C" {
struct TavWindowAccessible {
  GtkContainerAccessible parent;
};
struct TavWindowAccessibleClass {
  GtkContainerAccessibleClass parent_class;
};
static void tav_window_accessible_action_init(AtkActionIface* iface);
G_DEFINE_TYPE_WITH_CODE(TavWindowAccessible, tav_window_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, tav_window_accessible_action_init))
}

// One row of a list we draw: made when asked for, its texts and states
// read from the list each time.
extern "C" {
struct TavRowAccessible {
  AtkObject parent;
  int index;
  gchar* name;  // the last name given out
};
struct TavRowAccessibleClass {
  AtkObjectClass parent_class;
};
static void tav_row_accessible_action_init(AtkActionIface* iface);
static void tav_row_accessible_component_init(AtkComponentIface* iface);
G_DEFINE_TYPE_WITH_CODE(TavRowAccessible, tav_row_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, tav_row_accessible_action_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, tav_row_accessible_component_init))
}

namespace {

AtkObjectClass* ParentClass() { return ATK_OBJECT_CLASS(tav_window_accessible_parent_class); }

TavRowAccessible* AsRow(gpointer p) { return reinterpret_cast<TavRowAccessible*>(p); }

// The rows of the list a row belongs to, and the list's widget; null once
// the list has gone.
host::a11y::Rows* RowsOf(AtkObject* row, GtkWidget** widget = nullptr) {
  AtkObject* list = atk_object_get_parent(row);
  if (!list || !GTK_IS_ACCESSIBLE(list)) return nullptr;
  GtkWidget* w = gtk_accessible_get_widget(GTK_ACCESSIBLE(list));
  Extra* extra = ExtraOf(w);
  if (widget) *widget = w;
  return extra ? extra->rows.get() : nullptr;
}

bool RowExists(AtkObject* row, host::a11y::Rows* rows) {
  return rows && rows->count && AsRow(row)->index < rows->count();
}

const gchar* RowName(AtkObject* object) {
  TavRowAccessible* row = AsRow(object);
  host::a11y::Rows* rows = RowsOf(object);
  g_free(row->name);
  const wxString name = RowExists(object, rows) && rows->name ? rows->name(row->index) : wxString();
  row->name = g_strdup(name.utf8_str());
  return row->name;
}

gint RowIndex(AtkObject* object) { return AsRow(object)->index; }

AtkStateSet* RowStates(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  GtkWidget* widget = nullptr;
  host::a11y::Rows* rows = RowsOf(object, &widget);
  if (!RowExists(object, rows)) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  const int index = AsRow(object)->index;
  for (AtkStateType state : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING,
                             ATK_STATE_SELECTABLE, ATK_STATE_FOCUSABLE, ATK_STATE_TRANSIENT})
    atk_state_set_add_state(states, state);
  if (rows->selected && rows->selected(index)) {
    atk_state_set_add_state(states, ATK_STATE_SELECTED);
    if (widget && gtk_widget_has_focus(widget)) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  }
  if (rows->checked) {
    atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
    if (rows->checked(index)) atk_state_set_add_state(states, ATK_STATE_CHECKED);
  }
  return states;
}

void RowFinalize(GObject* object) {
  g_free(AsRow(object)->name);
  G_OBJECT_CLASS(tav_row_accessible_parent_class)->finalize(object);
}

gint CountRowActions(AtkAction* action) {
  host::a11y::Rows* rows = RowsOf(ATK_OBJECT(action));
  return rows && rows->toggle ? 1 : 0;
}

gboolean DoRowAction(AtkAction* action, gint index) {
  GtkWidget* widget = nullptr;
  host::a11y::Rows* rows = RowsOf(ATK_OBJECT(action), &widget);
  Extra* extra = ExtraOf(widget);
  if (index != 0 || !rows || !rows->toggle || !extra || !extra->window || !RowExists(ATK_OBJECT(action), rows))
    return FALSE;
  extra->window->CallAfter([toggle = rows->toggle, row = AsRow(action)->index] { toggle(row); });
  return TRUE;
}

const gchar* RowActionName(AtkAction* action, gint index) {
  return index == 0 && CountRowActions(action) ? "toggle" : nullptr;
}

// Where a row is: on the screen, in its top-level window or in the list.
void RowExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType type) {
  *x = *y = *width = *height = 0;
  GtkWidget* widget = nullptr;
  AtkObject* object = ATK_OBJECT(component);
  host::a11y::Rows* rows = RowsOf(object, &widget);
  Extra* extra = ExtraOf(widget);
  if (!RowExists(object, rows) || !rows->place || !extra || !extra->window) return;
  wxRect place = rows->place(AsRow(object)->index);
  if (type == ATK_XY_SCREEN) {
    place.SetPosition(extra->window->ClientToScreen(place.GetPosition()));
  } else if (type == ATK_XY_WINDOW) {
    if (wxWindow* top = wxGetTopLevelParent(extra->window))
      place.SetPosition(top->ScreenToClient(extra->window->ClientToScreen(place.GetPosition())));
  }
  *x = place.x;
  *y = place.y;
  *width = place.width;
  *height = place.height;
}

// The object of a row, made when first asked for.
AtkObject* RowObject(Extra& extra, AtkObject* list, int index) {
  if (auto it = extra.rowObjects.find(index); it != extra.rowObjects.end()) return it->second;
  if (extra.rowObjects.size() >= kKeptRows) extra.DropRows();
  auto* row = AsRow(g_object_new(tav_row_accessible_get_type(), nullptr));
  row->index = index;
  AtkObject* object = ATK_OBJECT(row);
  atk_object_set_parent(object, list);
  atk_object_set_role(object, ATK_ROLE_LIST_ITEM);
  extra.rowObjects[index] = object;
  return object;
}

// The children: the widget's own, the concealed ones left out, then the
// last announcement.
gint CountChildren(AtkObject* object) {
  if (const Extra* extra = ExtraOf(object); extra && extra->rows) return extra->rows->count();
  const gint all = ParentClass()->get_n_children(object);
  gint shown = 0;
  for (gint i = 0; i < all; ++i) {
    AtkObject* child = ParentClass()->ref_child(object, i);
    if (child && !Concealed(child)) ++shown;
    if (child) g_object_unref(child);
  }
  const Extra* extra = ExtraOf(object);
  return shown + (extra && extra->notification ? 1 : 0);
}

AtkObject* RefChild(AtkObject* object, gint index) {
  if (index < 0) return nullptr;
  if (Extra* extra = ExtraOf(object); extra && extra->rows) {
    if (index >= extra->rows->count()) return nullptr;
    return ATK_OBJECT(g_object_ref(RowObject(*extra, object, index)));
  }
  const gint all = ParentClass()->get_n_children(object);
  gint shown = 0;
  for (gint i = 0; i < all; ++i) {
    AtkObject* child = ParentClass()->ref_child(object, i);
    if (!child) continue;
    if (Concealed(child)) {
      g_object_unref(child);
      continue;
    }
    if (shown++ == index) {
      // With its parent set, a child counts its index among these children.
      atk_object_set_parent(child, object);
      return child;
    }
    g_object_unref(child);
  }
  const Extra* extra = ExtraOf(object);
  if (extra && extra->notification && index == shown) return ATK_OBJECT(g_object_ref(extra->notification));
  return nullptr;
}

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* states = ParentClass()->ref_state_set(object);
  const Extra* extra = ExtraOf(object);
  if (!extra) return states;
  if (extra->concealed) {
    atk_state_set_remove_state(states, ATK_STATE_FOCUSABLE);
    atk_state_set_remove_state(states, ATK_STATE_FOCUSED);
  }
  // Its rows are made when asked for: a screen reader must not ask for all.
  if (extra->rows) atk_state_set_add_state(states, ATK_STATE_MANAGES_DESCENDANTS);
  if (extra->checked >= 0) {
    atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
    if (extra->checked) atk_state_set_add_state(states, ATK_STATE_CHECKED);
  }
  // The button Enter presses: our buttons keep it with the dialog, not GTK.
  // (dynamic_cast, not wxDynamicCast: that one casts down before it checks.)
  if (dynamic_cast<const wxButton*>(extra->window)) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(extra->window));
    if (top && top->GetDefaultItem() == extra->window) atk_state_set_add_state(states, ATK_STATE_DEFAULT);
  }
  return states;
}

gint CountActions(AtkAction* action) {
  const Extra* extra = ExtraOf(ATK_OBJECT(action));
  return extra && extra->act ? 1 : 0;
}

gboolean DoAction(AtkAction* action, gint index) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
  Extra* extra = ExtraOf(widget);
  if (index != 0 || !extra || !extra->act || !extra->window) return FALSE;
  if (!gtk_widget_is_sensitive(widget) || !gtk_widget_get_visible(widget)) return FALSE;
  // After the answer: a window destroyed meanwhile drops its pending calls.
  extra->window->CallAfter([act = extra->act] { act(); });
  return TRUE;
}

const gchar* ActionName(AtkAction* action, gint index) {
  const Extra* extra = ExtraOf(ATK_OBJECT(action));
  return index == 0 && extra && extra->act ? extra->actionName.c_str() : nullptr;
}

}  // namespace

extern "C" {
static void tav_window_accessible_init(TavWindowAccessible*) {}

static void tav_window_accessible_class_init(TavWindowAccessibleClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_n_children = CountChildren;
  atk->ref_child = RefChild;
  atk->ref_state_set = RefStateSet;
}

static void tav_row_accessible_init(TavRowAccessible*) {}

static void tav_row_accessible_class_init(TavRowAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = RowFinalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = RowName;
  atk->get_index_in_parent = RowIndex;
  atk->ref_state_set = RowStates;
}

static void tav_row_accessible_component_init(AtkComponentIface* iface) { iface->get_extents = RowExtents; }

static void tav_row_accessible_action_init(AtkActionIface* iface) {
  iface->get_n_actions = CountRowActions;
  iface->do_action = DoRowAction;
  iface->get_name = RowActionName;
  iface->get_localized_name = RowActionName;
}

static void tav_window_accessible_action_init(AtkActionIface* iface) {
  iface->get_n_actions = CountActions;
  iface->do_action = DoAction;
  iface->get_name = ActionName;
  iface->get_localized_name = ActionName;
}
}

namespace host::a11y {

namespace {

// The widget a screen reader meets for the window: a top-level window's
// GTK window; else the one that takes the focus (the drawing area of a
// window we draw, inside its scrolled window where it scrolls; the text
// view of a text box of many lines).
GtkWidget* WidgetOf(wxWindow* window) {
  if (!window) return nullptr;
  if (window->IsTopLevel()) return window->m_widget;
  return window->GetConnectWidget();
}

// Our ATK type is given to wx's drawing widget as soon as we first meet
// one, before any ATK object of the program's windows exists (they are made
// when a window is shown and a screen reader asks).
void InstallFor(GtkWidget* widget) {
  static GType pizza = 0;
  if (pizza) return;
  const GType type = g_type_from_name("wxPizza");
  if (!type || !g_type_is_a(G_OBJECT_TYPE(widget), type)) return;
  pizza = type;
  gpointer klass = g_type_class_ref(type);
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), tav_window_accessible_get_type());
  g_type_class_unref(klass);
}

Extra& ExtraFor(wxWindow* window, GtkWidget* widget) {
  if (Extra* extra = ExtraOf(widget)) return *extra;
  auto* extra = new Extra;
  extra->window = window;
  g_object_set_data_full(G_OBJECT(widget), kExtraKey, extra, [](gpointer p) { delete static_cast<Extra*>(p); });
  // The widget may outlive the window by a moment, and a screen reader may
  // ask it then: nothing of the window is called any more.
  window->Bind(wxEVT_DESTROY, [window, extra](wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != window) return;
    extra->window = nullptr;
    extra->act = nullptr;
    extra->DropRows();
    extra->rows.reset();
  });
  return *extra;
}

AtkObject* ObjectOf(wxWindow* window) {
  GtkWidget* widget = WidgetOf(window);
  if (!widget) return nullptr;
  InstallFor(widget);
  return gtk_widget_get_accessible(widget);
}

AtkRole AtkRoleOf(Role role) {
  switch (role) {
    case Role::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case Role::CheckBox: return ATK_ROLE_CHECK_BOX;
    case Role::ComboBox: return ATK_ROLE_COMBO_BOX;
    case Role::List: return ATK_ROLE_LIST;
    case Role::ListItem: return ATK_ROLE_LIST_ITEM;
    case Role::Table: return ATK_ROLE_TABLE;
    case Role::Text: return ATK_ROLE_TEXT;
    case Role::Label: return ATK_ROLE_LABEL;
    case Role::StatusBar: return ATK_ROLE_STATUSBAR;
    case Role::Dialog: return ATK_ROLE_DIALOG;
    case Role::Alert: return ATK_ROLE_ALERT;
    case Role::Panel: return ATK_ROLE_PANEL;
    case Role::Image: return ATK_ROLE_IMAGE;
  }
  return ATK_ROLE_UNKNOWN;
}

// A window that scrolls is a scrolled window around the one that takes the
// focus: the scrolled window is named after what it holds.
void NameScroller(wxWindow* window, const wxString& name) {
  if (window->IsTopLevel() || !window->m_widget || window->m_widget == WidgetOf(window)) return;
  if (GTK_IS_SCROLLED_WINDOW(window->m_widget))
    atk_object_set_name(gtk_widget_get_accessible(window->m_widget), name.utf8_str());
}

}  // namespace

wxString NameFromLabel(const wxString& label) {
  wxString name = wxStripMenuCodes(label, wxStrip_Mnemonics);
  // A label on two lines is one name.
  name.Replace("\n", " ");
  name.Trim(true).Trim(false);
  if (name.EndsWith(":")) name.RemoveLast();
  // A label after its field starts with the colon: ": Max Directory History".
  if (name.StartsWith(":")) name.Remove(0, 1);
  name.Trim(true).Trim(false);
  return name;
}

void Describe(wxWindow* window, Role role, const wxString& name, const wxString& description) {
  AtkObject* object = ObjectOf(window);
  if (!object) return;
  atk_object_set_role(object, AtkRoleOf(role));
  if (!name.empty()) SetName(window, name);
  if (!description.empty()) atk_object_set_description(object, description.utf8_str());
}

void SetName(wxWindow* window, const wxString& name) {
  AtkObject* object = ObjectOf(window);
  if (!object) return;
  atk_object_set_name(object, name.utf8_str());
  NameScroller(window, name);
}

void SetDescription(wxWindow* window, const wxString& description) {
  if (AtkObject* object = ObjectOf(window)) atk_object_set_description(object, description.utf8_str());
}

void LinkLabel(wxWindow* label, wxWindow* field) {
  AtkObject* from = ObjectOf(label);
  AtkObject* to = ObjectOf(field);
  if (!from || !to) return;
  atk_object_add_relationship(from, ATK_RELATION_LABEL_FOR, to);
  atk_object_add_relationship(to, ATK_RELATION_LABELLED_BY, from);
  // The field's own name would be its content (a list's chosen item) or
  // nothing; a label shown as the value of another keeps its text.
  if (atk_object_get_role(to) != ATK_ROLE_LABEL)
    atk_object_set_name(to, NameFromLabel(label->GetLabel()).utf8_str());
}

void SetAction(wxWindow* window, const char* actionName, std::function<void()> act) {
  GtkWidget* widget = WidgetOf(window);
  if (!widget) return;
  InstallFor(widget);
  Extra& extra = ExtraFor(window, widget);
  extra.actionName = actionName;
  extra.act = std::move(act);
}

void Conceal(wxWindow* window) {
  GtkWidget* widget = WidgetOf(window);
  if (!widget) return;
  InstallFor(widget);
  ExtraFor(window, widget).concealed = true;
  gtk_widget_set_can_focus(widget, FALSE);
  if (window->m_widget != widget) gtk_widget_set_can_focus(window->m_widget, FALSE);
}

void SetChecked(wxWindow* window, bool checked) {
  GtkWidget* widget = WidgetOf(window);
  if (!widget) return;
  InstallFor(widget);
  Extra& extra = ExtraFor(window, widget);
  const bool changed = extra.checked != (checked ? 1 : 0);
  extra.checked = checked ? 1 : 0;
  if (changed) atk_object_notify_state_change(gtk_widget_get_accessible(widget), ATK_STATE_CHECKED, checked);
}

void Announce(wxWindow* window, const wxString& text) {
  GtkWidget* widget = WidgetOf(window);
  if (!widget) return;
  InstallFor(widget);
  AtkObject* object = gtk_widget_get_accessible(widget);
  Extra& extra = ExtraFor(window, widget);
  const bool first = extra.notification == nullptr;
  if (first) {
    extra.notification = ATK_OBJECT(g_object_new(ATK_TYPE_OBJECT, nullptr));
    atk_object_set_role(extra.notification, ATK_ROLE_NOTIFICATION);
    atk_object_set_parent(extra.notification, object);
  }
  atk_object_set_name(extra.notification, text.utf8_str());
  if (first)
    g_signal_emit_by_name(object, "children-changed::add", atk_object_get_n_accessible_children(object) - 1,
                          extra.notification);
  // What Orca speaks: a notification that shows.
  atk_object_notify_state_change(extra.notification, ATK_STATE_SHOWING, TRUE);
}

void SetRows(wxWindow* window, Rows rows) {
  GtkWidget* widget = WidgetOf(window);
  if (!widget) return;
  InstallFor(widget);
  Extra& extra = ExtraFor(window, widget);
  extra.DropRows();
  extra.rows = std::make_unique<Rows>(std::move(rows));
}

void NotifyCurrentRow(wxWindow* window, int row) {
  GtkWidget* widget = WidgetOf(window);
  Extra* extra = ExtraOf(widget);
  if (!extra || !extra->rows || row < 0 || row >= extra->rows->count()) return;
  AtkObject* list = gtk_widget_get_accessible(widget);
  AtkObject* object = RowObject(*extra, list, row);
  // What Orca follows in a list that makes its rows when asked (as in GTK's
  // own tree view): the row that now has the focus, and its states.
  g_signal_emit_by_name(list, "active-descendant-changed", object);
  atk_object_notify_state_change(object, ATK_STATE_SELECTED, TRUE);
  if (gtk_widget_has_focus(widget)) atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
}

void NotifyRowChecked(wxWindow* window, int row, bool checked) {
  Extra* extra = ExtraOf(WidgetOf(window));
  if (!extra) return;
  // Only a row a screen reader holds can tell: others are asked anew.
  if (auto it = extra->rowObjects.find(row); it != extra->rowObjects.end())
    atk_object_notify_state_change(it->second, ATK_STATE_CHECKED, checked);
}

void NotifyRowsChanged(wxWindow* window) {
  GtkWidget* widget = WidgetOf(window);
  Extra* extra = ExtraOf(widget);
  if (!extra || !extra->rows) return;
  const bool held = !extra->rowObjects.empty();
  extra->DropRows();
  if (held) g_signal_emit_by_name(gtk_widget_get_accessible(widget), "visible-data-changed");
}

}  // namespace host::a11y
