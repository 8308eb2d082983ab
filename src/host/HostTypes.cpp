// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/HostTypes.h"

#include <cerrno>
#include <ctime>

namespace host {
namespace {
// Kept per thread, like GetLastError: a call on one thread never changes what another thread
// reads.
thread_local std::uint32_t lastErrorCode = 0;
// Seconds between the two epochs; 1970-01-01 UTC as a file time is this value times 10,000,000.
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;
}  // namespace

std::uint32_t Win32ErrorCode(Error e) {
  switch (e) {
    case Error::None: return 0;
    case Error::NotFound: return 2;        // ERROR_FILE_NOT_FOUND
    case Error::PathNotFound: return 3;    // ERROR_PATH_NOT_FOUND
    case Error::AccessDenied: return 5;    // ERROR_ACCESS_DENIED
    case Error::NotSameDevice: return 17;  // ERROR_NOT_SAME_DEVICE
    case Error::NotReady: return 21;       // ERROR_NOT_READY
    case Error::Busy: return 32;           // ERROR_SHARING_VIOLATION
    case Error::DiskFull: return 112;      // ERROR_DISK_FULL
    case Error::InvalidName: return 123;   // ERROR_INVALID_NAME
    case Error::Exists: return 183;        // ERROR_ALREADY_EXISTS
    case Error::NotSupported: return 50;   // ERROR_NOT_SUPPORTED
    case Error::Other: return 31;          // ERROR_GEN_FAILURE
  }
  // Reached only for a value outside the enum's named members, which reads as Other.
  return 31;
}

// Several errno values share one Error: EACCES, EPERM, EROFS and EISDIR all read as AccessDenied.
// Anything not listed is Other.
Error ErrorFromErrno(int err) {
  switch (err) {
    case 0: return Error::None;
    case ENOENT: return Error::NotFound;
    case ENOTDIR:
    case ELOOP: return Error::PathNotFound;
    case EEXIST:
    case ENOTEMPTY: return Error::Exists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return Error::AccessDenied;
    case EXDEV: return Error::NotSameDevice;
    case EBUSY:
    case ETXTBSY: return Error::Busy;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return Error::InvalidName;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV: return Error::NotReady;
    case ENOSPC:
    case EDQUOT: return Error::DiskFull;
    case ENOTSUP: return Error::NotSupported;
    default: return Error::Other;
  }
}

std::uint32_t LastErrorCode() { return lastErrorCode; }
void SetLastErrorCode(std::uint32_t code) { lastErrorCode = code; }

Error SetLastError(Error e) {
  lastErrorCode = Win32ErrorCode(e);
  return e;
}

FileTime FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds) {
  // Earlier seconds would wrap the unsigned result, so they clamp to 0. Example: seconds 0 and
  // nanoseconds 500 give 11644473600 * 10,000,000 + 5 = 116444736000000005.
  if (seconds < -kSecondsFrom1601To1970) return 0;
  return static_cast<FileTime>(seconds + kSecondsFrom1601To1970) * 10000000ULL + nanoseconds / 100;
}

bool FileTimeToLocalTime(FileTime t, LocalTime& out) {
  // The sub-second part is dropped here and taken back as milliseconds below: t =
  // 116444736012345678 gives 11644473601 seconds, which is one second past 1970, and milliseconds
  // (t / 10000) % 1000 = 234.
  const std::int64_t totalSeconds = static_cast<std::int64_t>(t / 10000000ULL);
  const std::time_t unixSeconds = static_cast<std::time_t>(totalSeconds - kSecondsFrom1601To1970);
  std::tm tm{};
  // localtime_r applies the current time zone; it fails for a time it cannot break down, and then
  // out is left as it was.
  if (!localtime_r(&unixSeconds, &tm)) return false;
  // struct tm counts years from 1900 and months from 0; LocalTime holds the calendar values.
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.dayOfWeek = tm.tm_wday;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.milliseconds = static_cast<int>((t / 10000ULL) % 1000ULL);
  return true;
}

}  // namespace host
