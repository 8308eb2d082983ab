// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drive letters on this host. C: is "/"; the volumes a desktop shows the user
// (removable media, network shares, other mounted disks) get D: ... Z: in the
// order of their mount points. The map is read once and kept until
// RefreshDrives, so letters stay stable while the program runs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// GetDriveType values.
enum class DriveType : std::uint32_t {
  Unknown = 0,
  NoRootDir = 1,  // no such drive
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CdRom = 5,
  RamDisk = 6,
};

struct DriveInfo {
  char16_t letter = u'C';  // upper case
  std::string mountRoot;   // host path of the drive root, without a trailing "/" except for "/"
  DriveType type = DriveType::Fixed;
  std::u16string label;    // file-system label, else the mount's display name
  std::string fsType;
  std::string device;
  // The device number of the root when the map was read (0: not checked). A
  // root on another device now means the volume is gone and only the empty
  // mount folder is left on the file system above it.
  std::uint64_t rootDevice = 0;
};

// The current drive map, C: first.
std::vector<DriveInfo> Drives();
// Reads the mounts again (letters may shift when a volume came or went).
void RefreshDrives();
// Replaces the drive map by the given one until RefreshDrives or the next call
// (tests use it to map fake mount roots). An empty list restores the real map.
void SetDrivesForTesting(std::vector<DriveInfo> drives);

// Bit 0 = A: ... bit 25 = Z:, like GetLogicalDrives.
std::uint32_t LogicalDrives();
// The drive of a letter, or nullopt.
std::optional<DriveInfo> DriveOf(char16_t letter);
// The type of the drive named by a path's first letter ("C:", "C:\", "c:\x");
// NoRootDir for an unknown letter or a text without a drive.
DriveType GetDriveType(std::u16string_view rootPath);
// The volume label of a drive; nullopt when the drive is unknown.
std::optional<std::u16string> VolumeLabel(char16_t letter);

// Free bytes available to this user and total bytes of the volume holding the
// path; false (values untouched) when it cannot be read.
bool DiskFreeSpace(std::u16string_view internalPath, std::uint64_t& freeBytes, std::uint64_t& totalBytes);
// A drive is ready when its volume is still there and its root can be opened
// and its sizes read.
bool DriveReady(char16_t letter);
// False when the drive's volume is no longer mounted at its root (see
// DriveInfo::rootDevice); true for any other drive.
bool VolumePresent(char16_t letter);

// Calls changed (on the GUI thread) after the drive map was read again because
// volumes were mounted or unmounted. An empty function stops the calls.
void WatchMounts(std::function<void()> changed);
// Calls what WatchMounts was given, as a change of the mounts would, without
// reading the mounts again (tests set the map first).
void SimulateMountsChangedForTesting();

// One mounted volume as the mount table describes it.
struct MountFacts {
  std::string path;
  std::string fsType;
  std::string device;
  std::u16string label;        // file-system label, else the mount's display name
  bool shownByDesktop = false; // what the desktop's volume monitor would show
  bool canEject = false;
};
// The drive map of a mount table: "/" is C:; the volumes a user sees get D:
// onward in mount-point order (a path mounted twice counts once, the later
// mount winning); letters end at Z:. Types follow the file-system type.
std::vector<DriveInfo> BuildDriveMap(const std::vector<MountFacts>& mounts);

// The letter and remainder of a host path: the longest matching mount root.
// Used by PathToInternal.
struct HostPathDrive {
  char16_t letter = u'C';
  std::string_view rest;  // the part after the mount root, without leading "/"
};
HostPathDrive DriveOfHostPath(std::string_view absoluteHostPath);
// The mount root of a letter ("/" for C:), or nullopt.
std::optional<std::string> MountRootOf(char16_t letter);

}  // namespace host
