// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/InstanceChannel.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <unordered_set>

namespace host {
namespace {

// The largest message accepted; a connection whose data would pass it is closed without anything
// being delivered.
constexpr std::size_t kMessageCap = 64 * 1024;
// A flood of connections (idle or not) must not take the window's loop.
constexpr std::size_t kMaxConnections = 16;
// A connection that has not sent its whole message and closed within this time is cancelled and
// dropped.
constexpr guint kMessageTimeoutMs = 2000;

// A folder only this user may write to, and the user can: a real directory
// (not a link) owned by the user, without write permission for group or
// others.
bool PrivateFolder(const std::string& path) {
  // lstat, not stat, so a symbolic link to a directory fails S_ISDIR; a relative path is refused,
  // and the access check makes sure the socket can be created inside.
  struct stat st {};
  return !path.empty() && path[0] == '/' && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && access(path.c_str(), W_OK | X_OK) == 0;
}

// The instance name becomes a single file name: a slash or NUL turns into '_', so "a/b" gives
// "<folder>/a_b.handover". Empty when there is no private folder, and then callers neither listen
// nor hand over.
std::string SocketPath(const std::string& name) {
  const std::string dir = InstanceFolder();
  if (dir.empty()) return {};
  std::string safe;
  for (char c : name) safe += (c == '/' || c == '\0') ? '_' : c;
  return dir + "/" + safe + ".handover";
}

// Whether the other end of a connection runs as this user.
bool PeerIsThisUser(GSocketConnection* connection) {
  // When the peer's credentials cannot be had, the peer counts as another user.
  GSocket* socket = g_socket_connection_get_socket(connection);
  GCredentials* credentials = g_socket_get_credentials(socket, nullptr);
  if (!credentials) return false;
  const uid_t uid = g_credentials_get_unix_user(credentials, nullptr);
  g_object_unref(credentials);
  return uid == geteuid();
}

}  // namespace

// Prefers $XDG_RUNTIME_DIR when it passes PrivateFolder; otherwise a folder inside the cache
// directory, taken from $XDG_CACHE_HOME, then $HOME/.cache, then GLib's cache dir, with relative
// values skipped. Empty when even that folder is not private, for example when it already existed
// with group write permission.
std::string InstanceFolder() {
  // $XDG_RUNTIME_DIR as it is now (GLib keeps the first value it saw).
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && PrivateFolder(runtime)) return runtime;
  std::string cache;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
    cache = xdg;
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    cache = std::string(home) + "/.cache";
  else
    cache = g_get_user_cache_dir();
  const std::string own = cache + "/tavirune-runtime";
  g_mkdir_with_parents(cache.c_str(), 0700);
  // The result is not checked (the folder may already exist): PrivateFolder decides whether what
  // is there can be used.
  mkdir(own.c_str(), 0700);
  return PrivateFolder(own) ? own : std::string();
}

// The kernel's record of the arguments, each ended by a NUL: "prog\0\0x\0" gives {"", "x"} once
// argv[0] is dropped, so empty arguments are kept. A last argument without a trailing NUL is kept
// too.
std::vector<std::string> ProcessArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.emplace_back(all.substr(start, end - start));
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

std::optional<std::string> CommandLineArgumentToHostPath(std::string_view argument) {
  if (argument.empty()) return std::nullopt;
  const std::string arg(argument);
  // GLib resolves a relative name against the current directory and turns a URI into a path; a URI
  // with no local path gives null, hence nullopt.
  GFile* file = g_file_new_for_commandline_arg(arg.c_str());
  char* path = g_file_get_path(file);
  g_object_unref(file);
  if (!path) return std::nullopt;
  std::string out(path);
  g_free(path);
  return out;
}

namespace {

// One accepted connection, allocated in OnIncoming and freed only in the last OnRead call; each
// asynchronous read fills buffer, which is then appended to data.
struct Reading {
  InstanceListener::State* owner;  // null once the listener is gone
  GSocketConnection* connection;
  GCancellable* cancellable;
  guint timeout;
  std::string data;
  char buffer[4096];
};

}  // namespace

struct InstanceListener::State {
  GSocketService* service = nullptr;
  std::string socketPath;
  std::function<void(const HandedPath&)> handler;
  // Lets the destructor reach every pending read, and bounds accepted connections to
  // kMaxConnections.
  std::unordered_set<Reading*> readings;  // connections being read
};

namespace {

// The message is the host path, optionally followed by a NUL and the startup id:
// "/home/u/x.txt\0id" splits into those two. An empty path, or a listener already gone, delivers
// nothing.
void Deliver(Reading* r) {
  const std::size_t split = r->data.find('\0');
  HandedPath handed;
  handed.hostPath = r->data.substr(0, split);
  if (split != std::string::npos) handed.startupId = r->data.substr(split + 1);
  if (!handed.hostPath.empty() && r->owner && r->owner->handler) r->owner->handler(handed);
}

gboolean OnTimeout(gpointer data) {
  auto* r = static_cast<Reading*>(data);
  // Cleared first so OnRead, which removes a timeout still set, does not remove this source a
  // second time; returning G_SOURCE_REMOVE already drops it.
  r->timeout = 0;
  g_cancellable_cancel(r->cancellable);  // the pending read ends, and the connection with it
  return G_SOURCE_REMOVE;
}

void OnRead(GObject* source, GAsyncResult* result, gpointer data) {
  auto* r = static_cast<Reading*>(data);
  const gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
  // Reading goes on until end of stream. Data that would pass kMessageCap falls through to the
  // cleanup with n > 0, and an error or cancellation arrives with n < 0; neither is delivered.
  if (n > 0 && r->data.size() + static_cast<std::size_t>(n) <= kMessageCap) {
    r->data.append(r->buffer, static_cast<std::size_t>(n));
    g_input_stream_read_async(G_INPUT_STREAM(source), r->buffer, sizeof r->buffer, G_PRIORITY_DEFAULT,
                              r->cancellable, OnRead, r);
    return;
  }
  // Only a clean end of stream counts as a whole message.
  if (n == 0) Deliver(r);
  if (r->timeout) g_source_remove(r->timeout);
  g_io_stream_close(G_IO_STREAM(r->connection), nullptr, nullptr);
  g_object_unref(r->connection);
  g_object_unref(r->cancellable);
  // With the listener gone, owner is null and its set no longer exists, so only the Reading itself
  // is freed.
  if (r->owner) r->owner->readings.erase(r);
  delete r;
}

gboolean OnIncoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  auto* owner = static_cast<InstanceListener::State*>(data);
  // A stranger, or one connection too many: closed at once, nothing read.
  if (owner->readings.size() >= kMaxConnections || !PeerIsThisUser(connection)) {
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return TRUE;
  }
  // The extra reference keeps the connection alive after this handler returns; OnRead drops it.
  auto* r = new Reading{owner, connection, g_cancellable_new(), 0, {}, {}};
  owner->readings.insert(r);
  g_object_ref(connection);
  // The timeout bounds the whole message, not each single read.
  r->timeout = g_timeout_add(kMessageTimeoutMs, OnTimeout, r);
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
  g_input_stream_read_async(in, r->buffer, sizeof r->buffer, G_PRIORITY_DEFAULT, r->cancellable, OnRead, r);
  return TRUE;
}

}  // namespace

InstanceListener::InstanceListener(const std::string& name, std::function<void(const HandedPath&)> handler)
    : state_(std::make_unique<State>()) {
  state_->handler = std::move(handler);
  state_->socketPath = SocketPath(name);
  // Without a private folder no socket is made and Listening() stays false.
  if (state_->socketPath.empty()) return;
  // Only the instance holding the single-instance lock gets here, so a
  // socket left by one that crashed is stale.
  unlink(state_->socketPath.c_str());
  GSocketAddress* address = g_unix_socket_address_new(state_->socketPath.c_str());
  GSocketService* service = g_socket_service_new();
  GError* error = nullptr;
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                     G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error)) {
    g_clear_error(&error);
    g_object_unref(service);
    g_object_unref(address);
    return;
  }
  g_object_unref(address);
  // The socket itself is limited to its owner as well, beside the folder being private.
  chmod(state_->socketPath.c_str(), 0600);
  g_signal_connect(service, "incoming", G_CALLBACK(OnIncoming), state_.get());
  g_socket_service_start(service);
  state_->service = service;
}

InstanceListener::~InstanceListener() {
  // Reads still pending end without a listener to tell.
  for (Reading* r : state_->readings) {
    r->owner = nullptr;
    if (r->timeout) g_source_remove(r->timeout);
    r->timeout = 0;
    g_cancellable_cancel(r->cancellable);
  }
  // A listener that never started has no socket to stop or remove.
  if (!state_->service) return;
  g_socket_service_stop(state_->service);
  g_socket_listener_close(G_SOCKET_LISTENER(state_->service));
  // Disconnected before the last unref, so no further incoming signal reaches the State being
  // destroyed.
  g_signal_handlers_disconnect_by_data(state_->service, state_.get());
  g_object_unref(state_->service);
  unlink(state_->socketPath.c_str());
}

bool InstanceListener::Listening() const { return state_->service != nullptr; }

// Sends the path, a NUL and the startup id, then closes; the listener takes the close as the end
// of the message. Up to 20 tries 100 ms apart, about two seconds, allow for a listener still
// starting. False when none answered, the peer is another user, or the write or close failed.
bool HandOverToRunningInstance(const std::string& name, const HandedPath& path) {
  const std::string socketPath = SocketPath(name);
  if (socketPath.empty()) return false;
  std::string message = path.hostPath;
  message += '\0';
  message += path.startupId;
  for (int attempt = 0; attempt < 20; ++attempt) {
    GSocketClient* client = g_socket_client_new();
    GSocketAddress* address = g_unix_socket_address_new(socketPath.c_str());
    GSocketConnection* connection =
        g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
    g_object_unref(address);
    g_object_unref(client);
    if (connection && !PeerIsThisUser(connection)) {
      // Whoever listens there is not this user's window: it gets nothing.
      g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
      g_object_unref(connection);
      return false;
    }
    if (connection) {
      GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
      gsize written = 0;
      const bool sent = g_output_stream_write_all(out, message.data(), message.size(), &written, nullptr, nullptr) &&
                        g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
      g_object_unref(connection);
      return sent;
    }
    // The other instance may still be starting.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace host
