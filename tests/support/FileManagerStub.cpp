// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileManagerStub.h"

#include <gio/gio.h>

namespace testenv {
namespace {

// The three methods share one signature, a list of strings then one string; OnMethod unpacks every
// call as "(as&s)", so a method added here must keep that shape.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowFolders"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItems"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItemProperties"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
  </interface>
</node>)";

// Runs in the stub's own thread, with data being the stub passed at registration: it stores the
// method name and each URI in order, then answers.
void OnMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
              GDBusMethodInvocation* invocation, gpointer data) {
  FileManagerCall call;
  call.method = method;
  GVariantIter* iter = nullptr;
  const gchar* startup = nullptr;
  // The startup string is borrowed from parameters and not kept; only the iterator needs freeing.
  g_variant_get(parameters, "(as&s)", &iter, &startup);
  const gchar* uri = nullptr;
  while (g_variant_iter_next(iter, "&s", &uri)) call.uris.emplace_back(uri);
  g_variant_iter_free(iter);
  static_cast<FileManagerStub*>(data)->Record(std::move(call));
  // An empty reply, so the caller's call completes without error.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

// Either outcome sets settled_, which is what releases the constructor's wait.
void OnAcquired(GDBusConnection*, const gchar*, gpointer data) { static_cast<FileManagerStub*>(data)->SetState(true); }
void OnLost(GDBusConnection*, const gchar*, gpointer data) { static_cast<FileManagerStub*>(data)->SetState(false); }

}  // namespace

// The context and loop must exist before the thread starts, since Serve uses both; the constructor
// then blocks until Serve reports the name won, lost or unreachable.
FileManagerStub::FileManagerStub() {
  context_ = g_main_context_new();
  loop_ = g_main_loop_new(context_, FALSE);
  thread_ = std::thread([this] { Serve(); });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return settled_; });
}

FileManagerStub::~FileManagerStub() {
  // The quit is run inside the stub's context, so the loop stops from its own thread; joining
  // first keeps the loop and context alive until Serve has finished with them.
  g_main_context_invoke(
      context_, [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      loop_);
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

bool FileManagerStub::Owned() const {
  std::lock_guard lock(mutex_);
  return owned_;
}

std::vector<FileManagerCall> FileManagerStub::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FileManagerStub::Record(FileManagerCall call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

void FileManagerStub::SetState(bool owned) {
  std::lock_guard lock(mutex_);
  owned_ = owned;
  settled_ = true;
  changed_.notify_all();
}

void FileManagerStub::Serve() {
  // Made the thread's default before connecting, so the connection's method calls and name
  // callbacks are dispatched by this thread's loop.
  g_main_context_push_thread_default(context_);
  // A connection of its own: its messages are dispatched in this thread.
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  GDBusConnection* bus =
      address ? g_dbus_connection_new_for_address_sync(
                    address,
                    static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                    nullptr, nullptr, &error)
              : nullptr;
  g_free(address);
  // With no bus, SetState(false) still marks the stub settled, so the constructor returns with
  // Owned() false instead of waiting forever.
  if (!bus) {
    if (error) g_error_free(error);
    SetState(false);
    g_main_context_pop_thread_default(context_);
    return;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  static const GDBusInterfaceVTable vtable = {OnMethod, nullptr, nullptr, {}};
  const guint object = g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", node->interfaces[0],
                                                         &vtable, this, nullptr, nullptr);
  const guint name = g_bus_own_name_on_connection(bus, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
                                                  OnAcquired, OnLost, this, nullptr);
  g_main_loop_run(loop_);
  // Reached only after the destructor quits the loop; the name and object are released before the
  // connection closes.
  g_bus_unown_name(name);
  g_dbus_connection_unregister_object(bus, object);
  // Closing waits until the bus has the name back.
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  g_dbus_node_info_unref(node);
  g_main_context_pop_thread_default(context_);
}

}  // namespace testenv
