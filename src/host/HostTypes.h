// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small value types shared by every host service: error results, entry
// attributes in the Win32 bit layout the rest of the program tests, and the
// entry record of a directory listing.
#include <cstdint>
#include <string>

namespace host {

// What went wrong, coarse enough for callers to choose a message. Every
// service also records the matching Win32-style code (see LastErrorCode).
enum class Error {
  None = 0,
  NotFound,       // the entry does not exist
  PathNotFound,   // a directory on the way is missing, or the path cannot be reached (unknown drive, network path)
  Exists,         // the target name is taken (also: directory not empty)
  AccessDenied,   // permissions, read-only medium
  NotSameDevice,  // a move would cross volumes
  Busy,           // in use
  InvalidName,    // empty name, NUL, a separator inside a single name, name too long
  NotReady,       // no medium
  DiskFull,
  NotSupported,   // the file system or service cannot do it (e.g. no trash there)
  Other,
};

// Win32-style numbers for the errors above (2, 3, 183, 5, 17, 32, 123, 21, 112, 50; 31 for Other).
std::uint32_t Win32ErrorCode(Error e);
// Maps an errno value to an Error.
Error ErrorFromErrno(int err);

// The code of the last failing host call on this thread (0 after success),
// like GetLastError. SetLastErrorCode lets callers store codes of their own.
std::uint32_t LastErrorCode();
void SetLastErrorCode(std::uint32_t code);
// Records e as this thread's last error and returns it.
Error SetLastError(Error e);

// Entry attributes, Win32 bit values.
namespace attr {
constexpr std::uint32_t ReadOnly = 0x1;
constexpr std::uint32_t Hidden = 0x2;
constexpr std::uint32_t System = 0x4;
constexpr std::uint32_t Directory = 0x10;
constexpr std::uint32_t Archive = 0x20;
constexpr std::uint32_t Normal = 0x80;
constexpr std::uint32_t ReparsePoint = 0x400;  // a symbolic link
constexpr std::uint32_t Compressed = 0x800;
constexpr std::uint32_t Encrypted = 0x4000;
constexpr std::uint32_t Invalid = 0xFFFFFFFF;  // what an attribute query returns on failure
}  // namespace attr

// A 64-bit file time: 100-nanosecond intervals since 1601-01-01 UTC.
using FileTime = std::uint64_t;

// One directory entry. Hidden: the name starts with "."; read-only: the owner
// has no write permission; system: FIFO, socket or device; a symbolic link
// carries ReparsePoint, plus Directory when it leads to a directory. Size is 0
// for directories and links.
struct DirEntry {
  std::u16string name;  // internal (UTF-16) form of the host name
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;
  FileTime lastWriteTime = 0;

  bool IsDirectory() const { return (attributes & attr::Directory) != 0; }
};

// Broken-down local time of a file time, like SYSTEMTIME.
struct LocalTime {
  int year = 0, month = 0, dayOfWeek = 0, day = 0;  // month 1-12, dayOfWeek 0 = Sunday
  int hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// File time from seconds and nanoseconds since 1970; 0 for times before 1601.
FileTime FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds);
// The local (time-zone adjusted) calendar time of a file time; false when it cannot be represented.
bool FileTimeToLocalTime(FileTime t, LocalTime& out);

}  // namespace host
