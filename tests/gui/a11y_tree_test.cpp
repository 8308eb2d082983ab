// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a screen reader meets it: started on an accessibility bus
// of the test's own (at-spi-bus-launcher on the test's private session bus,
// the registry started on it), its windows read through AT-SPI as Orca reads
// them, and a whole rename carried out and undone through AT-SPI alone.
#include <atspi/atspi.h>  // the roles and states, by name
#include <gio/gio.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "foundation/FrameOptions.h"
#include "foundation/SettingsStore.h"
#include "host/Paths.h"
#include "app/MainFrame.h"
#include "controls/DlgAbout.h"
#include "host/gui/Accessibility.h"
#include "prefs/DlgPref.h"
#include "rename/ui/DlgEditNames.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/PreviewRow.h"
#include "support/ProgramSandbox.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"

namespace {

namespace fs = std::filesystem;

constexpr char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";

// ------------------------------------------------------------ the bus

// The accessibility bus as a desktop session has it: the launcher owns
// org.a11y.Bus on the session bus and starts the bus, which starts the
// registry when it is first asked for.
class AccessibilityBus {
public:
  AccessibilityBus() {
    if (access(kLauncher, X_OK) != 0) {
      why_ = std::string(kLauncher) + " is not installed (scripts/deps.sh installs at-spi2-core)";
      return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      // It goes with the test, however the test ends.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      execl(kLauncher, kLauncher, "--launch-immediately", static_cast<char*>(nullptr));
      _exit(127);
    }
    launcher_ = pid;
    GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!session) {
      why_ = "no session bus";
      return;
    }
    // The launcher answers once its bus listens.
    testenv::WaitWithEvents(
        [&] {
          GVariant* reply = g_dbus_connection_call_sync(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                        "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                                                        G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, nullptr);
          if (!reply) return false;
          const gchar* address = nullptr;
          g_variant_get(reply, "(&s)", &address);
          address_ = address ? address : "";
          g_variant_unref(reply);
          return !address_.empty();
        },
        20000);
    g_object_unref(session);
    if (address_.empty()) why_ = "at-spi-bus-launcher gave no bus address";
  }
  ~AccessibilityBus() {
    if (launcher_ > 0) testenv::StopChild(launcher_, 3000);
  }
  const std::string& Address() const { return address_; }
  const std::string& Why() const { return why_; }

private:
  pid_t launcher_ = -1;
  std::string address_;
  std::string why_;
};

// ------------------------------------------------------------ reading objects

// The bus every application's objects are on. Read with GDBus's plain
// blocking calls: libatspi answers the events that come in meanwhile with
// calls of its own, and those wait forever inside its own call.
GDBusConnection*& Bus() {
  static GDBusConnection* bus = nullptr;
  return bus;
}

// One object on the bus: the application's connection and the object's path.
struct Object {
  std::string owner;
  std::string path;
  bool operator==(const Object&) const = default;
};

// A method's reply, or nothing (the error is left out: a missing interface
// is an answer too).
GVariant* Call(const Object& o, const char* iface, const char* method, GVariant* args, const char* replyType) {
  if (o.owner.empty()) {
    if (args) g_variant_unref(g_variant_ref_sink(args));
    return nullptr;
  }
  return g_dbus_connection_call_sync(Bus(), o.owner.c_str(), o.path.c_str(), iface, method, args,
                                     replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                     10000, nullptr, nullptr);
}

Object ObjectIn(GVariant* pair) {
  const gchar* owner = nullptr;
  const gchar* path = nullptr;
  g_variant_get(pair, "(&s&o)", &owner, &path);
  // The bridge's null object stands for "none".
  if (std::string(path) == "/org/a11y/atspi/null") return {};
  return {owner, path};
}

std::string StringProperty(const Object& o, const char* name) {
  GVariant* reply = Call(o, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", "org.a11y.atspi.Accessible", name), "(v)");
  if (!reply) return {};
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  std::string text = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) ? g_variant_get_string(value, nullptr) : "";
  g_variant_unref(value);
  g_variant_unref(reply);
  return text;
}

std::string NameOf(const Object& o) { return StringProperty(o, "Name"); }
std::string DescriptionOf(const Object& o) { return StringProperty(o, "Description"); }

AtspiRole RoleOf(const Object& o) {
  GVariant* reply = Call(o, "org.a11y.atspi.Accessible", "GetRole", nullptr, "(u)");
  if (!reply) return ATSPI_ROLE_INVALID;
  guint32 role = 0;
  g_variant_get(reply, "(u)", &role);
  g_variant_unref(reply);
  return static_cast<AtspiRole>(role);
}

std::string RoleName(AtspiRole role) {
  gchar* name = atspi_role_get_name(role);
  std::string text = name ? name : "?";
  g_free(name);
  return text;
}

bool HasState(const Object& o, AtspiStateType state) {
  GVariant* reply = Call(o, "org.a11y.atspi.Accessible", "GetState", nullptr, "(au)");
  if (!reply) return false;
  GVariant* words = g_variant_get_child_value(reply, 0);
  gsize count = 0;
  const auto* bits = static_cast<const guint32*>(g_variant_get_fixed_array(words, &count, sizeof(guint32)));
  const unsigned index = static_cast<unsigned>(state);
  const bool has = index / 32 < count && (bits[index / 32] >> (index % 32) & 1u);
  g_variant_unref(words);
  g_variant_unref(reply);
  return has;
}

std::vector<Object> ChildrenOf(const Object& o) {
  std::vector<Object> children;
  GVariant* reply = Call(o, "org.a11y.atspi.Accessible", "GetChildren", nullptr, "(a(so))");
  if (!reply) return children;
  GVariant* list = g_variant_get_child_value(reply, 0);
  // A list of a million rows is not walked: its first rows show what it has.
  const gsize count = std::min<gsize>(g_variant_n_children(list), 50);
  for (gsize i = 0; i < count; ++i) {
    GVariant* pair = g_variant_get_child_value(list, i);
    if (Object child = ObjectIn(pair); !child.owner.empty()) children.push_back(child);
    g_variant_unref(pair);
  }
  g_variant_unref(list);
  g_variant_unref(reply);
  return children;
}

// The rows of a list, asked for one by one as a screen reader moves through
// them (a list makes its rows when asked for).
std::vector<Object> RowsOf(const Object& list) {
  std::vector<Object> rows;
  GVariant* reply = Call(list, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", "org.a11y.atspi.Accessible", "ChildCount"), "(v)");
  if (!reply) return rows;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  const gint32 count = g_variant_is_of_type(value, G_VARIANT_TYPE_INT32) ? g_variant_get_int32(value) : 0;
  g_variant_unref(value);
  g_variant_unref(reply);
  for (gint32 i = 0; i < std::min(count, 50); ++i) {
    GVariant* child =
        Call(list, "org.a11y.atspi.Accessible", "GetChildAtIndex", g_variant_new("(i)", i), "((so))");
    if (!child) continue;
    GVariant* pair = g_variant_get_child_value(child, 0);
    rows.push_back(ObjectIn(pair));
    g_variant_unref(pair);
    g_variant_unref(child);
  }
  return rows;
}

std::vector<std::string> RowNames(const Object& list) {
  std::vector<std::string> names;
  for (const Object& row : RowsOf(list)) names.push_back(NameOf(row));
  return names;
}

// Every object under a root, depth first.
struct Tree {
  struct Node {
    Object object;
    int depth;
  };
  std::vector<Node> nodes;

  explicit Tree(const Object& root) { Add(root, 0); }

  void Add(const Object& object, int depth) {
    nodes.push_back({object, depth});
    for (const Object& child : ChildrenOf(object)) Add(child, depth + 1);
  }

  // The shown objects of a role (and name, where given).
  std::vector<Object> Find(AtspiRole role, const std::string& name = {}) const {
    std::vector<Object> found;
    for (const Node& n : nodes)
      if (RoleOf(n.object) == role && (name.empty() || NameOf(n.object) == name) &&
          HasState(n.object, ATSPI_STATE_SHOWING))
        found.push_back(n.object);
    return found;
  }
  Object One(AtspiRole role, const std::string& name) const {
    auto found = Find(role, name);
    return found.empty() ? Object{} : found.front();
  }

  // One line an object: its role, name, description and the states a user hears.
  std::string Dump() const {
    std::string out;
    for (const Node& n : nodes) {
      if (!HasState(n.object, ATSPI_STATE_SHOWING)) continue;
      out += std::string(2 * n.depth, ' ') + "[" + RoleName(RoleOf(n.object)) + "] \"" + NameOf(n.object) + "\"";
      const std::string description = DescriptionOf(n.object);
      if (!description.empty()) out += " (" + description.substr(0, 60) + ")";
      const std::pair<AtspiStateType, const char*> states[] = {
          {ATSPI_STATE_FOCUSABLE, "focusable"}, {ATSPI_STATE_FOCUSED, "focused"},
          {ATSPI_STATE_CHECKED, "checked"},     {ATSPI_STATE_IS_DEFAULT, "default"},
          {ATSPI_STATE_EDITABLE, "editable"},   {ATSPI_STATE_SELECTED, "selected"}};
      for (const auto& [state, word] : states)
        if (HasState(n.object, state)) out += std::string(" ") + word;
      if (!HasState(n.object, ATSPI_STATE_SENSITIVE)) out += " insensitive";
      out += "\n";
    }
    return out;
  }
};

// The first action of an object ("click", "press", "toggle"), done.
bool Press(const Object& o) {
  GVariant* reply = Call(o, "org.a11y.atspi.Action", "DoAction", g_variant_new("(i)", 0), "(b)");
  if (!reply) return false;
  gboolean done = FALSE;
  g_variant_get(reply, "(b)", &done);
  g_variant_unref(reply);
  return done;
}

bool SetText(const Object& o, const std::string& text) {
  GVariant* reply =
      Call(o, "org.a11y.atspi.EditableText", "SetTextContents", g_variant_new("(s)", text.c_str()), "(b)");
  if (!reply) return false;
  gboolean done = FALSE;
  g_variant_get(reply, "(b)", &done);
  g_variant_unref(reply);
  return done;
}

// The objects a label names through LABEL_FOR, as "role:name".
std::vector<std::string> NamesLabelledBy(const Object& label) {
  std::vector<std::string> names;
  GVariant* reply = Call(label, "org.a11y.atspi.Accessible", "GetRelationSet", nullptr, "(a(ua(so)))");
  if (!reply) return names;
  GVariant* relations = g_variant_get_child_value(reply, 0);
  for (gsize i = 0; i < g_variant_n_children(relations); ++i) {
    GVariant* relation = g_variant_get_child_value(relations, i);
    guint32 type = 0;
    GVariant* targets = nullptr;
    g_variant_get(relation, "(u@a(so))", &type, &targets);
    if (type == ATSPI_RELATION_LABEL_FOR)
      for (gsize t = 0; t < g_variant_n_children(targets); ++t) {
        GVariant* pair = g_variant_get_child_value(targets, t);
        const Object target = ObjectIn(pair);
        names.push_back(RoleName(RoleOf(target)) + ":" + NameOf(target));
        g_variant_unref(pair);
      }
    g_variant_unref(targets);
    g_variant_unref(relation);
  }
  g_variant_unref(relations);
  g_variant_unref(reply);
  return names;
}

// The state changes of the program's objects, heard as a screen reader hears
// them: the registry is told of a listener, and the program's bridge sends
// them from then on.
class StateChanges {
public:
  explicit StateChanges(const char* event) {
    GVariant* reply = g_dbus_connection_call_sync(
        Bus(), "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry", "RegisterEvent",
        g_variant_new("(s@ass)", event, g_variant_new_strv(nullptr, 0), ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr, nullptr);
    registered_ = reply != nullptr;
    if (reply) g_variant_unref(reply);
    id_ = g_dbus_connection_signal_subscribe(Bus(), nullptr, "org.a11y.atspi.Event.Object", "StateChanged", nullptr,
                                             nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &StateChanges::OnSignal, this,
                                             nullptr);
  }
  ~StateChanges() { g_dbus_connection_signal_unsubscribe(Bus(), id_); }
  StateChanges(const StateChanges&) = delete;
  StateChanges& operator=(const StateChanges&) = delete;

  bool Registered() const { return registered_; }

  struct Change {
    Object object;
    std::string state;
    int on;
  };
  // Waits until a change heard so far satisfies found.
  bool WaitFor(const std::function<bool(const Change&)>& found, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (std::size_t seen = 0;;) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      for (; seen < heard_.size(); ++seen)
        if (found(heard_[seen])) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

private:
  static void OnSignal(GDBusConnection*, const gchar* sender, const gchar* path, const gchar*, const gchar*,
                       GVariant* args, gpointer self) {
    if (!g_variant_is_of_type(args, G_VARIANT_TYPE("(siiva{sv})"))) return;
    const gchar* state = nullptr;
    gint32 on = 0;
    g_variant_get_child(args, 0, "&s", &state);
    g_variant_get_child(args, 1, "i", &on);
    static_cast<StateChanges*>(self)->heard_.push_back({{sender, path}, state, on});
  }

  bool registered_ = false;
  guint id_ = 0;
  std::vector<Change> heard_;
};

// What the user operates: every shown object of these roles needs a name.
bool IsControl(AtspiRole role) {
  switch (role) {
    case ATSPI_ROLE_PUSH_BUTTON:
    case ATSPI_ROLE_TOGGLE_BUTTON:
    case ATSPI_ROLE_CHECK_BOX:
    case ATSPI_ROLE_RADIO_BUTTON:
    case ATSPI_ROLE_COMBO_BOX:
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_TABLE:
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_SPIN_BUTTON:
    case ATSPI_ROLE_STATUS_BAR:
    case ATSPI_ROLE_PAGE_TAB:
    case ATSPI_ROLE_DIALOG:
    case ATSPI_ROLE_ALERT:
    case ATSPI_ROLE_FRAME:
      return true;
    default:
      return false;
  }
}

// The controls of a window that a screen reader could not tell apart: a
// control without a name, or a focusable object that is a bare panel.
std::vector<std::string> Anonymous(const Tree& tree) {
  std::vector<std::string> faults;
  for (const auto& n : tree.nodes) {
    if (!HasState(n.object, ATSPI_STATE_SHOWING)) continue;
    const AtspiRole role = RoleOf(n.object);
    const std::string name = NameOf(n.object);
    const bool focusable = HasState(n.object, ATSPI_STATE_FOCUSABLE);
    const bool bare = role == ATSPI_ROLE_PANEL || role == ATSPI_ROLE_FILLER || role == ATSPI_ROLE_UNKNOWN ||
                      role == ATSPI_ROLE_SCROLL_PANE || role == ATSPI_ROLE_REDUNDANT_OBJECT;
    if ((IsControl(role) || (focusable && bare)) && name.empty()) faults.push_back(RoleName(role) + " without a name");
  }
  return faults;
}

struct Expected {
  AtspiRole role;
  const char* name;
};

// ------------------------------------------------------------ the fixture

class A11yTree : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    bus_ = new AccessibilityBus;
    if (bus_->Address().empty()) return;
    Bus() = g_dbus_connection_new_for_address_sync(
        bus_->Address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
  }
  static void TearDownTestSuite() {
    if (Bus()) g_object_unref(Bus());
    Bus() = nullptr;
    delete bus_;
    bus_ = nullptr;
  }

  void SetUp() override {
    if (bus_->Address().empty()) GTEST_SKIP() << bus_->Why();
    ASSERT_NE(Bus(), nullptr);
    for (const char* name : {"photo1.jpg", "photo2.jpg", "notes.txt"}) work_.MakeFile(name, "x");
    // Every bar the user can show is shown.
    SettingsStore store;
    store.SetFilePath(host::PathToInternal((sandbox_.Settings() / "Tavirune.ini").string()));
    store.Load();
    OptionBits bits;
    for (OptionBit bit : {optbit::kViewToolBar, optbit::kViewStatusBar, optbit::kViewCandidatesToolbar})
      bits.Set(bit, true);
    const auto bytes = bits.ToBytes();
    ASSERT_TRUE(store.PutBlob(2, u"bits", bytes.data(), bytes.size()));
    ASSERT_TRUE(store.SetInt(2, u"1run", 0));
    ASSERT_TRUE(store.Save());
  }

  void TearDown() override {
    if (pid_ > 0) testenv::StopChild(pid_, 5000);
    if (HasFailure()) std::fprintf(stderr, "%s", dumps_.c_str());
  }

  // The process behind a connection of the bus.
  static pid_t ProcessOf(const std::string& owner) {
    GVariant* reply = g_dbus_connection_call_sync(Bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                                  g_variant_new("(s)", owner.c_str()), G_VARIANT_TYPE("(u)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) return -1;
    guint32 pid = 0;
    g_variant_get(reply, "(u)", &pid);
    g_variant_unref(reply);
    return static_cast<pid_t>(pid);
  }

  // The program with its toolkit's bridge to the bus on, as on a desktop
  // where a screen reader runs (the tests' main turns it off for itself).
  bool Start() {
    unsetenv("NO_AT_BRIDGE");
    pid_ = sandbox_.Spawn(TAVIRUNE_EXE_PATH, {work_.path().string()},
                          {"AT_SPI_BUS_ADDRESS=" + bus_->Address()});
    if (pid_ <= 0) return false;
    // The program's application among the desktop's, found by its process.
    const Object desktop{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
    testenv::WaitWithEvents(
        [&] {
          for (const Object& app : ChildrenOf(desktop))
            if (ProcessOf(app.owner) == pid_) app_ = app;
          return !app_.owner.empty();
        },
        30000);
    return !app_.owner.empty();
  }

  // The program's shown top-level window of a role whose name starts so.
  std::optional<Object> ShownWindow(AtspiRole role, const std::string& prefix) const {
    for (const Object& window : ChildrenOf(app_))
      if (RoleOf(window) == role && NameOf(window).rfind(prefix, 0) == 0 && HasState(window, ATSPI_STATE_SHOWING))
        return window;
    return std::nullopt;
  }
  Object WaitForWindow(AtspiRole role, const std::string& prefix, int ms = 20000) const {
    std::optional<Object> found;
    testenv::WaitWithEvents([&] { return (found = ShownWindow(role, prefix)).has_value(); }, ms);
    return found.value_or(Object{});
  }
  // The program's top-level windows, for a failure's message.
  std::string Windows() const {
    std::string out;
    for (const Object& window : ChildrenOf(app_))
      out += "[" + RoleName(RoleOf(window)) + "] \"" + NameOf(window) + "\"" +
             (HasState(window, ATSPI_STATE_SHOWING) ? " showing" : "") + "\n";
    return out;
  }
  bool WaitGone(AtspiRole role, const std::string& prefix, int ms = 20000) const {
    return testenv::WaitWithEvents([&] { return !ShownWindow(role, prefix); }, ms);
  }

  void Keep(const std::string& title, const Tree& tree) { dumps_ += "== " + title + "\n" + tree.Dump(); }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(work_.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static AccessibilityBus* bus_;
  testenv::ProgramSandbox sandbox_;
  testenv::TempDir work_;
  pid_t pid_ = -1;
  Object app_;
  std::string dumps_;
};

AccessibilityBus* A11yTree::bus_ = nullptr;

void ExpectAll(const Tree& tree, std::initializer_list<Expected> expected, const char* where) {
  for (const Expected& e : expected)
    EXPECT_FALSE(tree.One(e.role, e.name).owner.empty())
        << where << ": no " << RoleName(e.role) << " \"" << e.name << "\"";
  const auto faults = Anonymous(tree);
  EXPECT_TRUE(faults.empty()) << where << ": " << ::testing::PrintToString(faults);
}

// ------------------------------------------------------------ the tests

TEST_F(A11yTree, EveryControlIsNamedAndARenameIsDoneAndUndoneThroughAtSpiAlone) {
  StateChanges changes("object:state-changed");
  ASSERT_TRUE(changes.Registered());
  ASSERT_TRUE(Start()) << "the program did not appear on the accessibility bus";
  const Object main = WaitForWindow(ATSPI_ROLE_FRAME, "Tavirune v");
  ASSERT_FALSE(main.owner.empty());
  {
    Tree tree(main);
    Keep("main window", tree);
    ExpectAll(tree,
              {{ATSPI_ROLE_PUSH_BUTTON, "Clear Text"},
               {ATSPI_ROLE_PUSH_BUTTON, "Preview Result"},
               {ATSPI_ROLE_PUSH_BUTTON, "Swap From and To"},
               {ATSPI_ROLE_PUSH_BUTTON, "Parent Directory"},
               {ATSPI_ROLE_PUSH_BUTTON, "Back"},
               {ATSPI_ROLE_PUSH_BUTTON, "Back History"},
               {ATSPI_ROLE_PUSH_BUTTON, "Forward"},
               {ATSPI_ROLE_PUSH_BUTTON, "Forward History"},
               {ATSPI_ROLE_COMBO_BOX, "Drive"},
               {ATSPI_ROLE_COMBO_BOX, "Filter"},
               {ATSPI_ROLE_COMBO_BOX, "Encoding"},
               {ATSPI_ROLE_COMBO_BOX, "From"},
               {ATSPI_ROLE_COMBO_BOX, "To"},
               {ATSPI_ROLE_TEXT, "From"},
               {ATSPI_ROLE_TEXT, "To"},
               {ATSPI_ROLE_LIST, "Directories"},
               {ATSPI_ROLE_LIST, "Candidates"},
               {ATSPI_ROLE_PAGE_TAB_LIST, "Rename Mode"},
               {ATSPI_ROLE_PUSH_BUTTON, "Re-peek"}},
              "main window");
    ASSERT_EQ(tree.Find(ATSPI_ROLE_STATUS_BAR).size(), 1u);
    EXPECT_FALSE(NameOf(tree.Find(ATSPI_ROLE_STATUS_BAR).front()).empty());
    // The lists show their rows: the candidates with their columns, the
    // directories with the path down to the folder and what it holds.
    const auto candidates = RowNames(tree.One(ATSPI_ROLE_LIST, "Candidates"));
    ASSERT_EQ(candidates.size(), 3u) << ::testing::PrintToString(candidates);
    for (const char* name : {"notes.txt", "photo1.jpg", "photo2.jpg"})
      EXPECT_EQ(std::count_if(candidates.begin(), candidates.end(),
                              [&](const std::string& row) { return row.rfind(std::string(name) + ", ", 0) == 0; }),
                1)
          << name << " in " << ::testing::PrintToString(candidates);
    const auto directories = RowsOf(tree.One(ATSPI_ROLE_LIST, "Directories"));
    ASSERT_FALSE(directories.empty());
    EXPECT_EQ(NameOf(directories.back()), work_.path().filename().string());
    EXPECT_TRUE(HasState(directories.back(), ATSPI_STATE_SELECTED));
    for (const Object& row : directories) EXPECT_EQ(RoleOf(row), ATSPI_ROLE_LIST_ITEM);

    // The labels name their fields.
    const std::pair<const char*, const char*> links[] = {
        {"From :", "text:From"}, {"To :", "text:To"}, {"Rename Scope :", "combo box:Rename Scope"}};
    for (const auto& [label, field] : links) {
      const Object object = tree.One(ATSPI_ROLE_LABEL, label);
      ASSERT_FALSE(object.owner.empty()) << label;
      const auto named = NamesLabelledBy(object);
      EXPECT_NE(std::find(named.begin(), named.end(), field), named.end())
          << label << " names " << ::testing::PrintToString(named);
    }

    // From and To typed through the text interface, as a screen reader's
    // user types them.
    for (const auto& [name, text] : {std::pair{"From", "photo"}, std::pair{"To", "holiday"}}) {
      EXPECT_TRUE(SetText(tree.One(ATSPI_ROLE_TEXT, name), text)) << name;
    }
    // Both the tool and the rename panel's button: the button here.
    const auto previews = tree.Find(ATSPI_ROLE_PUSH_BUTTON, "Preview Result");
    ASSERT_EQ(previews.size(), 2u);
    ASSERT_TRUE(Press(previews.back()));
  }

  const Object preview = WaitForWindow(ATSPI_ROLE_DIALOG, "Preview Rename Results");
  ASSERT_FALSE(preview.owner.empty()) << Windows();
  {
    Tree tree(preview);
    Keep("preview", tree);
    ExpectAll(tree,
              {{ATSPI_ROLE_LIST, "Rename Results"},
               {ATSPI_ROLE_PUSH_BUTTON, "Edit as Text..."},
               {ATSPI_ROLE_PUSH_BUTTON, "Rename Now"},
               {ATSPI_ROLE_PUSH_BUTTON, "Cancel"},
               {ATSPI_ROLE_CHECK_BOX, "Full Path"},
               {ATSPI_ROLE_CHECK_BOX, "Check All / None"},
               {ATSPI_ROLE_LABEL, "2 item(s) will be renamed."}},
              "preview");
    // Each row: old and new name, and its check mark, which its action toggles.
    const Object list = tree.One(ATSPI_ROLE_LIST, "Rename Results");
    const auto rows = RowsOf(list);
    ASSERT_EQ(RowNames(list), (std::vector<std::string>{"photo1.jpg to holiday1.jpg", "photo2.jpg to holiday2.jpg"}));
    for (const Object& row : rows) EXPECT_TRUE(HasState(row, ATSPI_STATE_CHECKED));
    const auto countShown = [&](const char* text) {
      return testenv::WaitWithEvents([&] { return !Tree(preview).One(ATSPI_ROLE_LABEL, text).owner.empty(); }, 10000);
    };
    ASSERT_TRUE(Press(rows[1]));
    EXPECT_TRUE(countShown("1 item(s) will be renamed."));
    EXPECT_FALSE(HasState(rows[1], ATSPI_STATE_CHECKED));
    ASSERT_TRUE(Press(rows[1]));
    EXPECT_TRUE(countShown("2 item(s) will be renamed."));
    EXPECT_TRUE(HasState(rows[1], ATSPI_STATE_CHECKED));

    const Object renameNow = tree.One(ATSPI_ROLE_PUSH_BUTTON, "Rename Now");
    ASSERT_FALSE(renameNow.owner.empty());
    EXPECT_TRUE(HasState(renameNow, ATSPI_STATE_IS_DEFAULT));
    ASSERT_TRUE(testenv::WaitWithEvents([&] { return HasState(renameNow, ATSPI_STATE_SENSITIVE); }, 10000));
    ASSERT_TRUE(Press(renameNow));
  }
  ASSERT_TRUE(WaitGone(ATSPI_ROLE_DIALOG, "Preview Rename Results"));
  ASSERT_TRUE(testenv::WaitWithEvents(
      [&] { return Entries() == std::vector<std::string>{"holiday1.jpg", "holiday2.jpg", "notes.txt"}; }, 10000))
      << ::testing::PrintToString(Entries());
  {
    Tree tree(main);
    const auto bars = tree.Find(ATSPI_ROLE_STATUS_BAR);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NE(NameOf(bars.front()).find("Rename performed."), std::string::npos) << NameOf(bars.front());
    // The result is also a notification in the bar that shows, which Orca
    // speaks wherever the focus is.
    EXPECT_TRUE(changes.WaitFor(
        [](const StateChanges::Change& c) {
          return c.state == "showing" && c.on == 1 && RoleOf(c.object) == ATSPI_ROLE_NOTIFICATION &&
                 NameOf(c.object).find("Rename") != std::string::npos;
        },
        10000));

    // Undo, through the tool's own action.
    const Object undo = tree.One(ATSPI_ROLE_PUSH_BUTTON, "Undo Multiple...");
    ASSERT_TRUE(HasState(undo, ATSPI_STATE_SENSITIVE));
    ASSERT_TRUE(Press(undo));
  }

  // The question is a dialog whose text is its description and a label in it.
  const Object question = WaitForWindow(ATSPI_ROLE_DIALOG, "");
  ASSERT_FALSE(question.owner.empty()) << Windows();
  {
    Tree tree(question);
    Keep("question", tree);
    ExpectAll(tree, {{ATSPI_ROLE_PUSH_BUTTON, "Yes"}, {ATSPI_ROLE_PUSH_BUTTON, "No"}}, "question");
    EXPECT_FALSE(DescriptionOf(question).empty());
    // No decoration: the pictures, the strips and the empty spacers are not there.
    for (const auto& n : tree.nodes) {
      const AtspiRole role = RoleOf(n.object);
      EXPECT_FALSE(role == ATSPI_ROLE_IMAGE || (role == ATSPI_ROLE_LABEL && NameOf(n.object).empty()) ||
                   (role == ATSPI_ROLE_PANEL && ChildrenOf(n.object).empty()))
          << RoleName(role) << " \"" << NameOf(n.object) << "\" in the question";
    }
    ASSERT_TRUE(Press(tree.One(ATSPI_ROLE_PUSH_BUTTON, "Yes")));
  }
  const Object result = WaitForWindow(ATSPI_ROLE_ALERT, "");
  ASSERT_FALSE(result.owner.empty()) << Windows();
  {
    Tree tree(result);
    Keep("result", tree);
    EXPECT_EQ(DescriptionOf(result), "Undo successfully done for 2 of 2 name(s).");
    EXPECT_FALSE(tree.One(ATSPI_ROLE_LABEL, "Undo successfully done for 2 of 2 name(s).").owner.empty());
    ASSERT_TRUE(Press(tree.One(ATSPI_ROLE_PUSH_BUTTON, "OK")));
  }
  ASSERT_TRUE(WaitGone(ATSPI_ROLE_ALERT, ""));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"notes.txt", "photo1.jpg", "photo2.jpg"}));

  // A click on another row of the directory list is heard: the row it
  // selects tells that it is selected.
  {
    const Object directories = Tree(main).One(ATSPI_ROLE_LIST, "Directories");
    const auto rows = RowsOf(directories);
    ASSERT_GE(rows.size(), 2u);
    GVariant* reply = Call(rows.front(), "org.a11y.atspi.Component", "GetExtents", g_variant_new("(u)", 0u),
                           "((iiii))");
    ASSERT_NE(reply, nullptr) << "the row has no place on the screen";
    gint32 x = 0, y = 0, width = 0, height = 0;
    g_variant_get(reply, "((iiii))", &x, &y, &width, &height);
    g_variant_unref(reply);
    wxUIActionSimulator sim;
    sim.MouseMove(x + std::min(width / 2, 20), y + height / 2);
    sim.MouseClick();
    const std::string first = NameOf(rows.front());
    EXPECT_TRUE(changes.WaitFor(
        [&](const StateChanges::Change& c) {
          return c.state == "selected" && c.on == 1 && RoleOf(c.object) == ATSPI_ROLE_LIST_ITEM &&
                 NameOf(c.object) == first;
        },
        10000))
        << "row \"" << first << "\" at " << x << "," << y;
  }
  // The trees read, for a person to look at.
  if (const char* keep = std::getenv("TAVIRUNE_A11Y_TREE")) std::ofstream(keep) << dumps_;
}

// A list of a million rows has a million accessible children, but only the
// rows asked for are made, and only the last few hundred are kept.
TEST(A11yRows, AMillionRowsMakeOnlyTheRowsAskedFor) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "rows");
  auto* list = new wxWindow(frame, wxID_ANY);
  std::vector<bool> checked(1'000'000, false);
  checked[999'999] = true;
  host::a11y::Describe(list, host::a11y::Role::List, "Rows");
  host::a11y::SetRows(list, {.count = [] { return 1'000'000; },
                             .name = [](int row) { return wxString::Format("row %d", row); },
                             .selected = [](int row) { return row == 7; },
                             .checked = [&](int row) { return static_cast<bool>(checked[row]); }});
  AtkObject* object = gtk_widget_get_accessible(list->GetConnectWidget());
  EXPECT_EQ(atk_object_get_n_accessible_children(object), 1'000'000);
  EXPECT_TRUE(atk_object_get_role(object) == ATK_ROLE_LIST);

  // Every row of the first ten thousand asked for, as a screen reader moving
  // through them; each watched to see how many stay.
  std::vector<gpointer> made(10'000, nullptr);
  for (int i = 0; i < 10'000; ++i) {
    AtkObject* row = atk_object_ref_accessible_child(object, i);
    ASSERT_NE(row, nullptr);
    made[i] = row;
    g_object_add_weak_pointer(G_OBJECT(row), &made[i]);
    g_object_unref(row);
  }
  const auto alive = std::count_if(made.begin(), made.end(), [](gpointer p) { return p != nullptr; });
  EXPECT_LE(alive, 256);
  EXPECT_GT(alive, 0);

  const std::pair<int, const char*> rows[] = {{7, "row 7"}, {999'999, "row 999999"}};
  for (const auto& [index, name] : rows) {
    AtkObject* row = atk_object_ref_accessible_child(object, index);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(atk_object_get_name(row), name);
    EXPECT_EQ(atk_object_get_index_in_parent(row), index);
    EXPECT_EQ(atk_object_get_role(row), ATK_ROLE_LIST_ITEM);
    AtkStateSet* states = atk_object_ref_state_set(row);
    EXPECT_EQ(atk_state_set_contains_state(states, ATK_STATE_SELECTED), index == 7);
    EXPECT_EQ(atk_state_set_contains_state(states, ATK_STATE_CHECKED), index == 999'999);
    EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_CHECKABLE));
    g_object_unref(states);
    g_object_unref(row);
  }
  EXPECT_EQ(atk_object_ref_accessible_child(object, 1'000'000), nullptr);
  for (gpointer& p : made)
    if (p) g_object_remove_weak_pointer(G_OBJECT(p), &p);
  frame->Destroy();
}

// The dialogs opened less often, read through the toolkit's accessibility
// (what the bridge hands to the bus): every control a user operates in them
// has a name and the role it looks like; the preferences are a dialog with
// named buttons on every page.
std::vector<std::string> UnnamedControls(AtkObject* object, std::string path, std::vector<std::string>& roles) {
  std::vector<std::string> faults;
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool showing = atk_state_set_contains_state(states, ATK_STATE_SHOWING);
  g_object_unref(states);
  if (!showing) return faults;
  const AtkRole role = atk_object_get_role(object);
  const char* name = atk_object_get_name(object);
  const std::string roleName = atk_role_get_name(role);
  path += "/" + roleName;
  switch (role) {
    case ATK_ROLE_PUSH_BUTTON:
    case ATK_ROLE_TOGGLE_BUTTON:
    case ATK_ROLE_CHECK_BOX:
    case ATK_ROLE_RADIO_BUTTON:
    case ATK_ROLE_COMBO_BOX:
    case ATK_ROLE_TEXT:
    case ATK_ROLE_ENTRY:
    case ATK_ROLE_SPIN_BUTTON:
    case ATK_ROLE_LIST:
    case ATK_ROLE_TABLE:
    case ATK_ROLE_TREE_TABLE:
    case ATK_ROLE_PAGE_TAB:
    case ATK_ROLE_DIALOG:
      roles.push_back(roleName + ":" + (name ? name : ""));
      if (!name || !*name) faults.push_back(path + " has no name");
      break;
    case ATK_ROLE_PANEL:
    case ATK_ROLE_FILLER:
    case ATK_ROLE_UNKNOWN:
      // A bare container the keyboard stops at is a control without a name or role.
      if (GtkWidget* widget = GTK_IS_ACCESSIBLE(object) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(object)) : nullptr;
          widget && gtk_widget_get_can_focus(widget) && atk_object_get_n_accessible_children(object) == 0)
        faults.push_back(path + " is focusable but only a " + roleName);
      break;
    default:
      break;
  }
  const int count = std::min(atk_object_get_n_accessible_children(object), 200);
  for (int i = 0; i < count; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    if (!child) continue;
    // The rows of a list are its own: the list's name is checked.
    if (role != ATK_ROLE_LIST && role != ATK_ROLE_TABLE) {
      auto more = UnnamedControls(child, path + "[" + std::to_string(i) + "]", roles);
      faults.insert(faults.end(), more.begin(), more.end());
    }
    g_object_unref(child);
  }
  return faults;
}

// Once: a control named twice (or a part of one taken for it) is a fault too.
bool HasOnce(const std::vector<std::string>& roles, const std::string& entry) {
  return std::count(roles.begin(), roles.end(), entry) == 1;
}

TEST(A11yDialogs, PreferencesEditAsTextAndAboutNameEveryControl) {
  testenv::OwnSettingsFolder settings;
  auto* frame = new MainFrame(wxEmptyString, wxSize(900, 640));
  frame->Show(true);
  testenv::Settle();
  const auto check = [](wxWindow* dialog, const std::string& what, const std::vector<std::string>& expected) {
    dialog->Show();
    testenv::Settle(200);
    std::vector<std::string> roles;
    const auto faults = UnnamedControls(gtk_widget_get_accessible(dialog->GetHandle()), what, roles);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    for (const std::string& e : expected)
      EXPECT_TRUE(HasOnce(roles, e)) << what << ": not one " << e << " in " << ::testing::PrintToString(roles);
  };
  // Each page's own fields, named by their labels (or, where they show only
  // a picture, by what they do); the dialog's own controls are on every page.
  const std::pair<int, std::vector<std::string>> pages[] = {
      {DlgPref::kGeneral,
       {"list:Double-click action on [Candidates List]", "spin button:Max Directory History",
        "spin button:Max Combo Box History",
        "combo box:1 - Interposer between whole replacing string & remainders",
        "text:1 - Interposer between whole replacing string & remainders", "combo box:1 - Interposer Position"}},
      {DlgPref::kFilter, {"list:File Filters", "push button:Add...", "push button:Down"}},
      {DlgPref::kSequential,
       {"combo box:2 - Interposer between number & replacing string",
        "text:2 - Interposer between number & replacing string", "spin button:Minimum Sequential Digits"}},
      {DlgPref::kShortcut, {"list:Shortcuts", "push button:Reset Default Shortcuts..."}},
      {DlgPref::kPeek,
       {"text:Text File Extensions for Peeking", "combo box:Default Encoding for Unidentifiable Text",
        "combo box:Initial Peek Size", "combo box:Re-peek Size"}},
      {DlgPref::kLooks,
       {"push button:Foreground (Text)", "push button:Background", "push button:Selected Text",
        "push button:Initial Background", "push button:Final Background", "push button:Image View Background",
        "push button:Swap Foreground and Background", "push button:Swap Initial and Final Background"}},
      {DlgPref::kList, {"check box:Hidden Directory", "check box:Encrypted File/Directory"}},
  };
  for (const auto& [page, fields] : pages) {
    auto* prefs = new DlgPref(frame, *frame, wxPoint(20, 20), page);
    std::vector<std::string> expected = {"dialog:Preferences", "list:Pages",        "push button:OK",
                                         "push button:Cancel", "push button:Apply", "push button:Help"};
    expected.insert(expected.end(), fields.begin(), fields.end());
    check(prefs, "preferences page " + std::to_string(page), expected);
    prefs->Destroy();
    testenv::Settle();
  }
  {
    auto* about = new DlgAbout(frame, wxPoint(20, 20));
    check(about, "about", {"dialog:About Tavirune Nova"});
    about->Destroy();
    testenv::Settle();
  }
  {
    DlgRenPreview preview(DlgRenPreview::Links{}, false);
    ASSERT_TRUE(preview.Build(frame, true, wxPoint(40, 40), wxSize(420, 360)));
    preview.BeginAppend();
    for (const char16_t* old : {u"a.txt", u"b.txt"}) {
      auto row = std::make_unique<PreviewRow>();
      row->oldName.Assign(old);
      row->newName.Assign(std::u16string(u"new-") + old);
      preview.AppendRow(std::move(row));
    }
    preview.EndAppend();
    auto* edit = new DlgEditNames(frame, preview, false);
    check(edit, "edit as text",
          {"dialog:Edit as Text", "text:Old names", "text:New names", "push button:OK", "push button:Cancel"});
    edit->Destroy();
    testenv::Settle();
  }
  frame->Close(true);
  wxTheApp->ProcessPendingEvents();
}

}  // namespace
