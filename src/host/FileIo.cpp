// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/Paths.h"

namespace host {
namespace {

class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

private:
  int fd_;
};

Error OpenError(int err) { return SetLastError(ErrorFromErrno(err)); }

}  // namespace

Error ReadFileBytes(std::u16string_view internalPath, std::string& out, std::uint64_t maxBytes) {
  out.clear();
  const auto path = PathToHost(internalPath);
  if (!path) return SetLastError(Error::PathNotFound);
  // A name the user gave may lead to anything: a FIFO or a device must not
  // make the open or the reads wait, so only a regular file is read.
  Fd fd(open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return OpenError(errno);
  struct stat st {};
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return SetLastError(Error::AccessDenied);
  // A regular file: reads wait for the data as usual again.
  fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  char buf[65536];
  while (out.size() < maxBytes) {
    const std::uint64_t want = std::min<std::uint64_t>(sizeof buf, maxBytes - out.size());
    const ssize_t n = read(fd.get(), buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return OpenError(errno);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return SetLastError(Error::None);
}

Error ReadStateFile(std::u16string_view internalPath, std::string& out, std::uint64_t cap) {
  out.clear();
  const auto path = PathToHost(internalPath);
  if (!path) return SetLastError(Error::PathNotFound);
  Fd fd(open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return errno == ELOOP ? SetLastError(Error::InvalidName) : OpenError(errno);
  struct stat st {};
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > cap)
    return SetLastError(Error::InvalidName);
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = read(fd.get(), out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      out.clear();
      return OpenError(err);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return SetLastError(Error::None);
}

Error WriteFileBytes(std::u16string_view internalPath, std::string_view bytes) {
  const auto path = PathToHost(internalPath);
  if (!path) return SetLastError(Error::PathNotFound);
  std::string temp = *path + ".XXXXXX";
  Fd fd(mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return OpenError(errno);
  // Keep the permissions of the file being replaced; a new one gets the usual mode.
  struct stat old {};
  if (lstat(path->c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(fd.get(), old.st_mode & 07777);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd.get(), 0666 & ~mask);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      unlink(temp.c_str());
      return OpenError(err);
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd.get()) != 0 || close(fd.release()) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    return OpenError(err);
  }
  // Replacing is what we want here: this is our own file being rewritten.
  if (rename(temp.c_str(), path->c_str()) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    return OpenError(err);
  }
  return SetLastError(Error::None);
}

bool IsWriteProtected(std::u16string_view internalPath) {
  const auto path = PathToHost(internalPath);
  struct stat st {};
  if (!path || lstat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The mode says what the owner wants, also to a user the kernel lets write anyway.
  return (st.st_mode & S_IWUSR) == 0 || faccessat(AT_FDCWD, path->c_str(), W_OK, AT_EACCESS) != 0;
}

Error CheckReadable(std::u16string_view internalPath) {
  const auto path = PathToHost(internalPath);
  if (!path) return SetLastError(Error::PathNotFound);
  Fd fd(open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return OpenError(errno);
  struct stat st {};
  if (fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) return SetLastError(Error::AccessDenied);
  return SetLastError(Error::None);
}

}  // namespace host
