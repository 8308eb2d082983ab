// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Shell.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "host/EditorProcess.h"
#include "host/Names.h"
#include "host/Paths.h"

namespace host {
namespace {

// Deleter for g_malloc'd strings held in GChars; g_free ignores null.
struct GFree {
  void operator()(void* p) const { g_free(p); }
};
// Deleter for GObject references; the null check is needed because g_object_unref does not accept
// null.
struct GUnref {
  void operator()(void* p) const {
    if (p) g_object_unref(p);
  }
};
using GChars = std::unique_ptr<gchar, GFree>;
template <class T>
using GRef = std::unique_ptr<T, GUnref>;

// Owns the GError a GLib call may fill in, so every return path frees it; the pointer must start
// null, because GLib only writes into an unset error.
struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() {
    if (error) g_error_free(error);
  }
};

// Null errors, errors outside the GIO domain and unlisted GIO codes all map to Failed.
LaunchResult FromGError(const GError* e) {
  if (!e || e->domain != G_IO_ERROR) return LaunchResult::Failed;
  switch (e->code) {
    case G_IO_ERROR_NOT_FOUND: return LaunchResult::NotFound;
    case G_IO_ERROR_PERMISSION_DENIED: return LaunchResult::AccessDenied;
    case G_IO_ERROR_NOT_SUPPORTED: return LaunchResult::NoAssociation;
    default: return LaunchResult::Failed;
  }
}

// The host path of an entry that exists now (links followed); nullopt otherwise, which callers
// report as NotFound.
std::optional<std::string> ExistingHostPath(std::u16string_view internalPath) {
  auto p = PathToHost(internalPath);
  if (!p || !g_file_test(p->c_str(), G_FILE_TEST_EXISTS)) return std::nullopt;
  return p;
}

LaunchResult LaunchWith(GAppInfo* app, GFile* file) {
  // A one-element list on the stack: nothing to free, and the file is only borrowed.
  GList files{file, nullptr, nullptr};
  ErrorHolder err;
  if (g_app_info_launch(app, &files, nullptr, &err.error)) return LaunchResult::Ok;
  return FromGError(err.error);
}

// Opens a host file or directory with the application for its content type
// (sniffed from the file: it exists).
LaunchResult OpenHostPath(const std::string& hostPath) {
  GRef<GFile> file(g_file_new_for_path(hostPath.c_str()));
  ErrorHolder err;
  GRef<GAppInfo> app(g_file_query_default_handler(file.get(), nullptr, &err.error));
  if (!app) {
    const LaunchResult r = FromGError(err.error);
    // A lookup that fails for no listed reason is reported as NoAssociation; NotFound and
    // AccessDenied pass through.
    return r == LaunchResult::Failed ? LaunchResult::NoAssociation : r;
  }
  return LaunchWith(app.get(), file.get());
}

// Only desktop-file applications can carry Terminal=true; any other GAppInfo counts as graphical.
bool NeedsTerminal(GAppInfo* app) {
  return G_IS_DESKTOP_APP_INFO(app) && g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(app), "Terminal");
}

// Whether a desktop entry runs this program (by its file name) without a
// terminal.
bool IsGraphicalProgram(const std::string& program) {
  // Base names are compared, so "/usr/bin/gedit" matches an entry whose executable is "gedit".
  char* base = g_path_get_basename(program.c_str());
  const std::string name = base;
  g_free(base);
  bool graphical = false;
  GList* all = g_app_info_get_all();
  for (GList* l = all; l && !graphical; l = l->next) {
    GAppInfo* app = G_APP_INFO(l->data);
    const char* executable = g_app_info_get_executable(app);
    if (!executable || NeedsTerminal(app)) continue;
    char* exeBase = g_path_get_basename(executable);
    graphical = name == exeBase;
    g_free(exeBase);
  }
  // g_app_info_get_all hands out a reference per entry, all released with the list.
  g_list_free_full(all, g_object_unref);
  return graphical;
}

// Calls a FileManager1 method with one URI; false when nobody answers.
bool CallFileManager(const char* method, const std::string& uri) {
  ErrorHolder err;
  // Without a session bus the result is the same as no answer, so callers take their fallback.
  GRef<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err.error));
  if (!bus) return false;
  const gchar* uris[] = {uri.c_str(), nullptr};
  // The arguments are the URI array and an empty startup id; the call waits at most 3000 ms.
  GVariant* reply = g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
      method, g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, &err.error);
  // Any D-Bus error, including nobody owning the name or a timeout, counts as no answer; the
  // reply's content is not used.
  if (!reply) return false;
  g_variant_unref(reply);
  return true;
}

std::string UriOf(const std::string& hostPath) {
  GRef<GFile> file(g_file_new_for_path(hostPath.c_str()));
  GChars uri(g_file_get_uri(file.get()));
  return uri ? std::string(uri.get()) : std::string();
}

}  // namespace

// Values follow ShellExecute: above 32 is success, 2 file not found, 5 access denied, 31 no
// association.
int ShellExecuteCode(LaunchResult r) {
  switch (r) {
    case LaunchResult::Ok:
    case LaunchResult::FolderOpened: return 42;
    case LaunchResult::NotFound: return 2;
    case LaunchResult::AccessDenied: return 5;
    case LaunchResult::NoAssociation: return 31;
    case LaunchResult::Failed: return 1;
  }
  // Reached only for a value outside the enumeration.
  return 1;
}

std::optional<std::u16string> DefaultApplicationName(std::u16string_view extension) {
  if (extension.empty()) return std::nullopt;
  // A dummy name "x.<extension>" lets the type be guessed from the name alone, with no data: "txt"
  // gives "x.txt".
  const std::string name = "x." + Utf16ToUtf8(DisplayName(extension));
  gboolean uncertain = FALSE;
  GChars type(g_content_type_guess(name.c_str(), nullptr, 0, &uncertain));
  // An unknown type has no registered application.
  if (!type || g_content_type_is_unknown(type.get())) return std::nullopt;
  GRef<GAppInfo> app(g_app_info_get_default_for_type(type.get(), FALSE));
  if (!app) return std::nullopt;
  const char* display = g_app_info_get_display_name(app.get());
  // Falls back to the plain name when there is no display name.
  if (!display) display = g_app_info_get_name(app.get());
  return display ? std::optional<std::u16string>(Utf8ToUtf16(display)) : std::nullopt;
}

LaunchResult OpenWithDefaultApplication(std::u16string_view internalPath) {
  const auto p = ExistingHostPath(internalPath);
  if (!p) return LaunchResult::NotFound;
  return OpenHostPath(*p);
}

LaunchResult OpenFolder(std::u16string_view internalDir) {
  const auto p = ExistingHostPath(internalDir);
  // An existing entry that is not a directory is reported as NotFound too.
  if (!p || !g_file_test(p->c_str(), G_FILE_TEST_IS_DIR)) return LaunchResult::NotFound;
  return OpenHostPath(*p);
}

LaunchResult OpenUri(std::string_view uri) {
  const std::string text(uri);
  ErrorHolder err;
  // No file test is made here: the handler for the URI's scheme decides.
  if (g_app_info_launch_default_for_uri(text.c_str(), nullptr, &err.error)) return LaunchResult::Ok;
  return FromGError(err.error);
}

LaunchResult ShowFolder(std::u16string_view internalDir) {
  const auto p = ExistingHostPath(internalDir);
  if (!p || !g_file_test(p->c_str(), G_FILE_TEST_IS_DIR)) return LaunchResult::NotFound;
  if (CallFileManager("ShowFolders", UriOf(*p))) return LaunchResult::Ok;
  return OpenHostPath(*p);
}

LaunchResult ShowInFileManager(std::u16string_view internalPath) {
  const auto p = ExistingHostPath(internalPath);
  if (!p) return LaunchResult::NotFound;
  // ShowItems opens the entry's folder with the entry selected.
  if (CallFileManager("ShowItems", UriOf(*p))) return LaunchResult::Ok;
  GChars parent(g_path_get_dirname(p->c_str()));
  const LaunchResult opened = OpenHostPath(parent.get());
  // A successful fallback is reported as FolderOpened, so the caller knows the entry was not
  // selected; failures pass through.
  return opened == LaunchResult::Ok ? LaunchResult::FolderOpened : opened;
}

LaunchResult ShowProperties(std::u16string_view internalPath) {
  const auto p = ExistingHostPath(internalPath);
  if (!p) return LaunchResult::NotFound;
  if (CallFileManager("ShowItemProperties", UriOf(*p))) return LaunchResult::Ok;
  // The path is checked again and ShowItems is tried over D-Bus before the parent folder is
  // opened.
  const LaunchResult shown = ShowInFileManager(internalPath);
  // Any success of the fallback, Ok or FolderOpened, comes out as FolderOpened.
  return shown == LaunchResult::Ok ? LaunchResult::FolderOpened : shown;
}

LaunchResult OpenInTextEditor(std::u16string_view internalPath) {
  const auto p = ExistingHostPath(internalPath);
  if (!p) return LaunchResult::NotFound;
  GRef<GFile> file(g_file_new_for_path(p->c_str()));
  GRef<GAppInfo> preferred(g_app_info_get_default_for_type("text/plain", FALSE));
  if (preferred && !NeedsTerminal(preferred.get())) return LaunchWith(preferred.get(), file.get());
  GList* all = g_app_info_get_all_for_type("text/plain");
  GAppInfo* graphical = nullptr;
  // Else the first text/plain application, in GIO's order, that needs no terminal.
  for (GList* l = all; l && !graphical; l = l->next)
    if (!NeedsTerminal(G_APP_INFO(l->data))) graphical = G_APP_INFO(l->data);
  LaunchResult result = LaunchResult::Failed;
  if (graphical) result = LaunchWith(graphical, file.get());
  // Freed only after the launch, since graphical points into this list.
  g_list_free_full(all, g_object_unref);
  if (graphical) return result;
  // $VISUAL, $EDITOR or sensible-editor, as the command line's edit runs
  // it: split into words without a shell, the file one more word. A program
  // the desktop knows as a graphical one runs as it is; any other is a
  // terminal editor and gets a terminal window.
  std::vector<std::string> command = TerminalEditorCommand(*p);
  // E.g. {"vim", path} becomes {"x-terminal-emulator", "-e", "vim", path}.
  if (!IsGraphicalProgram(command.front())) command.insert(command.begin(), {"x-terminal-emulator", "-e"});
  return SpawnDetached(command) ? LaunchResult::Ok : LaunchResult::Failed;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<gchar*> args;
  // The const_cast only meets g_spawn_async's gchar** parameter; the strings live in argv for the
  // whole call.
  for (const auto& a : argv) args.push_back(const_cast<gchar*>(a.c_str()));
  // g_spawn_async needs the argument vector to end with a null pointer.
  args.push_back(nullptr);
  ErrorHolder err;
  // Without a pid asked for and without DO_NOT_REAP_CHILD, GLib starts the
  // program through an intermediate child that it reaps at once.
  return g_spawn_async(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &err.error);
}

Error MoveToTrash(std::u16string_view internalPath) {
  const auto p = PathToHost(internalPath);
  // A path no drive maps is reported before anything is touched.
  if (!p) return SetLastError(Error::PathNotFound);
  GRef<GFile> file(g_file_new_for_path(p->c_str()));
  ErrorHolder err;
  if (g_file_trash(file.get(), nullptr, &err.error)) return SetLastError(Error::None);
  // Only GIO-domain errors get specific codes; everything else is Other.
  if (err.error && err.error->domain == G_IO_ERROR) {
    switch (err.error->code) {
      case G_IO_ERROR_NOT_FOUND: return SetLastError(Error::NotFound);
      case G_IO_ERROR_PERMISSION_DENIED: return SetLastError(Error::AccessDenied);
      case G_IO_ERROR_NOT_SUPPORTED: return SetLastError(Error::NotSupported);
      case G_IO_ERROR_BUSY: return SetLastError(Error::Busy);
      default: break;
    }
  }
  return SetLastError(Error::Other);
}

namespace {

// nftw passes no data of its own: the walk of this thread.
struct DeleteWalk {
  // Counts of this call only; they are added to the caller's count at the end.
  DeleteCount count;
  // The errno of the failure to report; 0 while every entry went.
  int firstErrno = 0;
};
// Thread-local, so deletions on different threads keep separate counts; points at a live walk only
// while nftw runs.
thread_local DeleteWalk* walk = nullptr;

int RemoveOne(const char* path, const struct stat*, int type, struct FTW*) {
  // FTW_DP is a directory reached after its contents (FTW_DEPTH), FTW_DNR an unreadable one: both
  // get rmdir, anything else, symbolic links included, gets unlink.
  const int rc = type == FTW_DP || type == FTW_DNR ? rmdir(path) : unlink(path);
  if (rc == 0) {
    ++walk->count.removed;
    return 0;
  }
  const int err = errno;
  ++walk->count.stayed;
  // A folder that keeps what could not be removed is not the news.
  if (walk->firstErrno == 0 || (walk->firstErrno == ENOTEMPTY && err != ENOTEMPTY)) {
    walk->count.firstStayed = PathToInternal(path);
    walk->firstErrno = err;
  }
  return 0;  // go on: everything else that can go, goes
}

}  // namespace

Error DeletePermanently(std::u16string_view internalPath, DeleteCount* count) {
  const auto p = PathToHost(internalPath);
  if (!p) return SetLastError(Error::PathNotFound);
  struct stat st {};
  // lstat, so a dangling link is still removed; a missing entry fails here before any walk.
  if (lstat(p->c_str(), &st) != 0) return SetLastError(ErrorFromErrno(errno));
  DeleteWalk here;
  // Published for RemoveOne, which gets no user data from nftw; cleared after the walk so no
  // pointer to this stack object stays.
  walk = &here;
  // Depth first, not crossing into other file systems, links as links.
  const int rc = nftw(p->c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
  // Saved before anything can change errno; used only when nftw itself failed.
  const int walkErrno = errno;
  walk = nullptr;
  if (count) {
    count->removed += here.count.removed;
    count->stayed += here.count.stayed;
    // An earlier call's firstStayed is kept, so across several calls the first entry that stayed
    // wins; counts add up.
    if (count->firstStayed.empty()) count->firstStayed = here.count.firstStayed;
  }
  // A failure of the walk itself outranks per-entry failures.
  if (rc != 0) return SetLastError(ErrorFromErrno(walkErrno));
  return SetLastError(here.firstErrno == 0 ? Error::None : ErrorFromErrno(here.firstErrno));
}

}  // namespace host
