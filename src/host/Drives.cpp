// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Drives.h"

#include <gio/gio.h>
#include <gio/gunixmounts.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "host/Names.h"
#include "host/Paths.h"

namespace host {
namespace {

// The process-wide drive map; every reader takes the mutex, and loaded stays false until the
// mounts are first read.
struct DriveState {
  std::mutex mutex;
  std::vector<DriveInfo> drives;
  bool loaded = false;
};

DriveState& State() {
  // A function-local static is initialised once, thread-safely, on first use.
  static DriveState state;
  return state;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

DriveType TypeOf(const std::string& fsType, const std::string& mountRoot, bool canEject) {
  // Exact matches only: "fuse.sshfs" is listed as well as "sshfs".
  static const char* const remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs", "9p",
                                       "afs", "ncpfs", "davfs", "fuse.davfs2", "fuse.rclone", "ceph", "glusterfs"};
  for (const char* r : remote)
    if (fsType == r) return DriveType::Remote;
  if (fsType == "iso9660" || fsType == "udf") return DriveType::CdRom;
  if (fsType == "tmpfs" || fsType == "ramfs") return DriveType::RamDisk;
  // "/media/u/stick" is Removable; "/mnt/data" is Fixed unless GLib says it can be ejected.
  if (canEject || StartsWith(mountRoot, "/media/") || StartsWith(mountRoot, "/run/media/")) return DriveType::Removable;
  return DriveType::Fixed;
}

// GLib shows volumes under /media, /run/media and the home folder; disks that
// an administrator mounted under /mnt are the user's too.
bool UserDiskUnderMnt(const std::string& path, const char* fs, const char* dev) {
  // A /mnt path is kept unless GLib calls its file-system type or device a system one; a null type
  // or device skips that check.
  return StartsWith(path, "/mnt/") && !(fs && g_unix_is_system_fs_type(fs)) &&
         !(dev && g_unix_is_system_device_path(dev));
}

// A mount in a folder of the desktop's removable media (/media/NAME,
// /run/media/USER/NAME) is one the user made or plugged in, whatever it
// holds: GLib takes a RAM disk or a bind mount there for a system mount and
// would hide it. Hidden names (".x") stay hidden.
bool InMediaFolder(const std::string& path) {
  const bool media = StartsWith(path, "/media/") || StartsWith(path, "/run/media/");
  // "/media/usb" is accepted, "/run/media/u/.cache" is not; a dot-name anywhere in the path
  // rejects it.
  return media && path.find("/.") == std::string::npos;
}

// /dev/disk/by-label names escape blanks and other bytes as \xNN.
std::string UnescapeLabel(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // "My\x20Disk" becomes "My Disk"; a "\x" without two hex digits after it is kept as it stands.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(s[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 3]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(s.substr(i + 2, 2)), nullptr, 16)));
      i += 3;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  // An empty string when the path cannot be resolved.
  return realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}

// Device path -> file-system label, read from /dev/disk/by-label.
std::map<std::string, std::string> LabelsByDevice() {
  std::map<std::string, std::string> labels;
  const std::string base = "/dev/disk/by-label";
  DIR* dir = opendir(base.c_str());
  if (!dir) return labels;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // Each by-label entry is a link; resolving it gives the device path (such as a /dev node) used
    // as the key.
    const std::string device = RealPath(base + "/" + name);
    if (!device.empty()) labels[device] = UnescapeLabel(name);
  }
  closedir(dir);
  return labels;
}

std::u16string LabelOf(GUnixMountEntry* mount, const std::string& device,
                       const std::map<std::string, std::string>& labels) {
  // The mount's device is resolved the same way so it matches the keys; the raw text is tried when
  // resolving fails.
  if (!device.empty()) {
    const std::string real = RealPath(device);
    auto it = labels.find(real.empty() ? device : real);
    if (it != labels.end()) return Utf8ToUtf16(it->second);
  }
  if (!mount) return {};
  // GLib's guessed display name is the fallback; the returned string is freed here.
  gchar* name = g_unix_mount_guess_name(mount);
  std::u16string label = name ? Utf8ToUtf16(name) : std::u16string();
  g_free(name);
  return label;
}

std::vector<DriveInfo> ReadDrives() {
  const auto labels = LabelsByDevice();
  std::vector<MountFacts> facts;
  GList* mounts = g_unix_mounts_get(nullptr);
  for (GList* l = mounts; l; l = l->next) {
    auto* m = static_cast<GUnixMountEntry*>(l->data);
    MountFacts f;
    f.path = g_unix_mount_get_mount_path(m);
    const char* fs = g_unix_mount_get_fs_type(m);
    const char* dev = g_unix_mount_get_device_path(m);
    f.fsType = fs ? fs : "";
    f.device = dev ? dev : "";
    // The root mount is always kept, whatever GLib guesses.
    f.shownByDesktop = f.path == "/" || g_unix_mount_guess_should_display(m) || InMediaFolder(f.path);
    f.canEject = g_unix_mount_guess_can_eject(m);
    // Labels are looked up only for mounts that may become drives.
    if (f.shownByDesktop || StartsWith(f.path, "/mnt/")) f.label = LabelOf(m, f.device, labels);
    facts.push_back(std::move(f));
  }
  // Frees the list and each mount entry it holds.
  g_list_free_full(mounts, reinterpret_cast<GDestroyNotify>(g_unix_mount_free));
  std::vector<DriveInfo> drives = BuildDriveMap(facts);
  // A network share that does not answer would hold the caller up here: only
  // local volumes are checked for having gone.
  for (DriveInfo& d : drives) {
    struct stat st {};
    // C:, network drives and roots that cannot be stat'ed keep rootDevice 0, which VolumePresent
    // treats as present.
    if (d.letter != u'C' && d.type != DriveType::Remote && stat(d.mountRoot.c_str(), &st) == 0)
      d.rootDevice = static_cast<std::uint64_t>(st.st_dev);
  }
  return drives;
}

// Caller holds the mutex.
const std::vector<DriveInfo>& LoadedDrives(DriveState& s) {
  // The first caller reads the mounts; later ones reuse the map until a refresh.
  if (!s.loaded) {
    s.drives = ReadDrives();
    s.loaded = true;
  }
  return s.drives;
}

// ASCII only: 'c' becomes 'C', other characters stay.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

std::vector<DriveInfo> Drives() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // A copy is returned so callers hold no reference into the shared map after the lock is
  // released.
  return LoadedDrives(s);
}

void RefreshDrives() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.drives = ReadDrives();
  s.loaded = true;
}

void SetDrivesForTesting(std::vector<DriveInfo> drives) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (drives.empty()) {
    // With loaded false the next reader reads the real mounts again.
    s.loaded = false;
    s.drives.clear();
    return;
  }
  for (auto& d : drives) {
    d.letter = Upper(d.letter);
    while (d.mountRoot.size() > 1 && d.mountRoot.back() == '/') d.mountRoot.pop_back();
  }
  s.drives = std::move(drives);
  s.loaded = true;
}

std::uint32_t LogicalDrives() {
  std::uint32_t mask = 0;
  // C: sets bit 2 (value 4), D: bit 3, so C: and D: give 12.
  for (const auto& d : Drives()) mask |= 1u << (d.letter - u'A');
  return mask;
}

std::optional<DriveInfo> DriveOf(char16_t letter) {
  // Letters are matched case-insensitively.
  letter = Upper(letter);
  auto& s = State();
  std::lock_guard lock(s.mutex);
  for (const auto& d : LoadedDrives(s))
    if (d.letter == letter) return d;
  return std::nullopt;
}

std::optional<std::string> MountRootOf(char16_t letter) {
  letter = Upper(letter);
  auto& s = State();
  std::lock_guard lock(s.mutex);
  for (const auto& d : LoadedDrives(s))
    if (d.letter == letter) return d.mountRoot;
  return std::nullopt;
}

DriveType GetDriveType(std::u16string_view rootPath) {
  // Only text whose second character is ':' names a drive.
  if (rootPath.size() < 2 || rootPath[1] != u':') return DriveType::NoRootDir;
  const auto d = DriveOf(rootPath[0]);
  return d ? d->type : DriveType::NoRootDir;
}

std::optional<std::u16string> VolumeLabel(char16_t letter) {
  const auto d = DriveOf(letter);
  if (!d) return std::nullopt;
  return d->label;
}

bool DiskFreeSpace(std::u16string_view internalPath, std::uint64_t& freeBytes, std::uint64_t& totalBytes) {
  const auto hostPath = PathToHost(internalPath);
  if (!hostPath) return false;
  struct statvfs st {};
  if (statvfs(hostPath->c_str(), &st) != 0) return false;
  // f_bavail counts the blocks an unprivileged user may use, times the fragment size.
  freeBytes = static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
  totalBytes = static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize;
  return true;
}

bool VolumePresent(char16_t letter) {
  const auto d = DriveOf(letter);
  // A drive never checked (rootDevice 0) or an unknown letter counts as present.
  if (!d || d->rootDevice == 0) return true;
  struct stat st {};
  // The root now on another device means only the empty mount folder is left.
  return stat(d->mountRoot.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == d->rootDevice;
}

namespace {

std::function<void()>& MountWatcher() {
  static std::function<void()> watcher;
  return watcher;
}

// The map is read again before the watcher runs, so it sees the new letters.
void OnMountsChanged(GUnixMountMonitor*, gpointer) {
  RefreshDrives();
  if (MountWatcher()) MountWatcher()();
}

}  // namespace

void WatchMounts(std::function<void()> changed) {
  MountWatcher() = std::move(changed);
  // The monitor lives as long as the process; its signal arrives through the
  // GLib main loop the GUI runs.
  static GUnixMountMonitor* monitor = [] {
    GUnixMountMonitor* m = g_unix_mount_monitor_get();
    g_signal_connect(m, "mounts-changed", G_CALLBACK(OnMountsChanged), nullptr);
    return m;
  }();
  (void)monitor;
}

void SimulateMountsChangedForTesting() {
  // Runs the watcher without reading the mounts, so a map set by a test stays.
  if (MountWatcher()) MountWatcher()();
}

bool DriveReady(char16_t letter) {
  if (!VolumePresent(letter)) return false;
  const auto root = MountRootOf(letter);
  if (!root) return false;
  // The root is opened and its sizes read through that descriptor; failing either means not ready.
  const int fd = open(root->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  struct statvfs st {};
  const bool ok = fstatvfs(fd, &st) == 0;
  close(fd);
  return ok;
}

std::vector<DriveInfo> BuildDriveMap(const std::vector<MountFacts>& mounts) {
  // C: is made even when the table has no "/" entry; its file-system facts then stay empty.
  DriveInfo root;
  root.letter = u'C';
  root.mountRoot = "/";
  std::vector<DriveInfo> others;
  for (const auto& m : mounts) {
    std::string path = m.path;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // A "/" entry only updates C:'s facts, so the last one read wins.
    if (path == "/") {
      // The last mount on "/" is the one in effect.
      root.fsType = m.fsType;
      root.device = m.device;
      root.label = m.label;
      continue;
    }
    // Mounts the desktop hides are dropped unless they are user disks under /mnt.
    if (!m.shownByDesktop && !UserDiskUnderMnt(path, m.fsType.c_str(), m.device.c_str())) continue;
    DriveInfo d;
    d.mountRoot = path;
    d.fsType = m.fsType;
    d.device = m.device;
    d.type = TypeOf(d.fsType, d.mountRoot, m.canEject);
    d.label = m.label;
    // A path mounted twice shows once: the later mount hides the earlier.
    auto same = std::find_if(others.begin(), others.end(), [&](const DriveInfo& o) { return o.mountRoot == path; });
    // The later mount replaces the earlier in place.
    if (same != others.end()) *same = std::move(d);
    else others.push_back(std::move(d));
  }
  root.type = TypeOf(root.fsType, "/", false);
  if (root.type == DriveType::Removable) root.type = DriveType::Fixed;

  // Letters follow the byte order of mount paths: "/media/a" gets D: before "/mnt/b" gets E:.
  std::sort(others.begin(), others.end(), [](const DriveInfo& a, const DriveInfo& b) { return a.mountRoot < b.mountRoot; });
  std::vector<DriveInfo> drives;
  drives.push_back(std::move(root));
  char16_t letter = u'D';
  for (auto& d : others) {
    // Past Z: further volumes get no letter and are dropped.
    if (letter > u'Z') break;
    d.letter = letter++;
    drives.push_back(std::move(d));
  }
  return drives;
}

HostPathDrive DriveOfHostPath(std::string_view path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  HostPathDrive best;
  best.rest = path;  // a map without "/" (only in tests) leaves everything on C:
  std::size_t bestLength = 0;
  for (const auto& d : LoadedDrives(s)) {
    const std::string& r = d.mountRoot;
    std::size_t matched;
    if (r == "/") {
      // "/" matches any absolute path, with length 1.
      if (path.empty() || path[0] != '/') continue;
      matched = 1;
    } else if (StartsWith(path, r) && (path.size() == r.size() || path[r.size()] == '/')) {
      matched = r.size();
    } else {
      continue;
    }
    // The longest root wins: for "/media/u/stick/a", "/media/u/stick" (14) beats "/" (1), leaving
    // rest "/a", which becomes "a" below.
    if (matched >= bestLength) {
      bestLength = matched;
      best.letter = d.letter;
      best.rest = path.substr(std::min(path.size(), matched));
    }
  }
  while (!best.rest.empty() && best.rest.front() == '/') best.rest.remove_prefix(1);
  return best;
}

}  // namespace host
