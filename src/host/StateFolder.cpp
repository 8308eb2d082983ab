// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/StateFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>

#include "host/Paths.h"

namespace host {
namespace {

// Process-wide count of successful fsync and fdatasync calls, read by SyncCountForTesting.
std::atomic<int> syncs{0};

// Creates each ancestor in turn with mode 0700: for "/a/b" it tries "/a", then "/a/b".
bool MakeFolders(const std::string& path) {
  // The search starts at 1 to skip the leading slash; at npos, substr takes the whole path as the
  // last step.
  for (std::size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
    const std::string part = path.substr(0, pos);
    // An existing part counts as made; the constructor's O_DIRECTORY open rejects one that is no
    // directory.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (pos == std::string::npos) return true;
  }
}

// Names like ".tmp-4321-0-123456": the counter separates names within the process, the salt names
// from earlier processes with the same pid.
std::string UniqueTempName() {
  static std::atomic<unsigned> counter{0};
  static const unsigned long long salt = std::random_device{}() * 0x9E3779B97F4A7C15ull;
  return ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
         std::to_string(salt % 1000000007ull);
}

// write may take fewer bytes than asked, so it loops; EINTR retries, any other error fails.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

StateFolder::StateFolder(std::u16string_view internalFolder, bool create) {
  const auto path = PathToHost(internalFolder);
  // An unmappable path leaves fd_ negative, and later calls fail.
  if (!path || path->empty()) return;
  if (create && !MakeFolders(*path)) return;
  // O_NOFOLLOW rejects a symbolic link as the folder; later *at calls all work relative to this
  // descriptor.
  fd_ = open(path->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

StateFolder::~StateFolder() {
  if (fd_ >= 0) close(fd_);  // also ends the lock
}

StateFolder::LockResult StateFolder::Lock(bool wait, const std::function<void()>& beforeWaiting) {
  if (fd_ < 0) return LockResult::Failed;
  // A second Lock through this object is a no-op reporting Taken, and one Unlock releases it.
  if (locked_) return LockResult::Taken;
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return LockResult::Failed;
    if (!wait) return LockResult::Busy;
    // Called once, just before blocking.
    if (beforeWaiting) beforeWaiting();
    // A signal interrupting the wait restarts it.
    while (flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) return LockResult::Failed;
  }
  locked_ = true;
  return LockResult::Taken;
}

void StateFolder::Unlock() {
  if (locked_ && fd_ >= 0) flock(fd_, LOCK_UN);
  locked_ = false;
}

Error StateFolder::Read(std::string_view name, std::string& out, std::uint64_t cap,
                        const std::function<std::uint64_t(std::string_view head)>& capOfHead,
                        const std::function<void(std::uint64_t done, std::uint64_t size)>& progress) const {
  out.clear();
  if (fd_ < 0) return SetLastError(Error::PathNotFound);
  const std::string n(name);
  // O_NONBLOCK keeps a FIFO from blocking the open; O_NOFOLLOW makes a link fail with ELOOP,
  // reported as InvalidName.
  const int fd = openat(fd_, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return SetLastError(errno == ELOOP ? Error::InvalidName : ErrorFromErrno(errno));
  struct stat st {};
  Error result = Error::None;
  auto readUpTo = [&](std::size_t size) {
    std::size_t done = out.size();
    out.resize(size);
    // A few MiB at a time, so that the progress moves.
    constexpr std::size_t kPiece = 4 << 20;
    while (done < out.size()) {
      const ssize_t got = read(fd, out.data() + done, std::min(out.size() - done, kPiece));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
      if (progress) progress(done, out.size());
    }
    out.resize(done);  // a file that shrank meanwhile reads as what is there
  };
  if (fstat(fd, &st) != 0) {
    result = Error::InvalidName;
  } else if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink != 1)) {
    result = Error::AccessDenied;
  } else if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > cap) {
    result = Error::InvalidName;
  } else {
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (capOfHead) {
      // The head (64 KiB, or less for a smaller file) decides the real cap: a 200 KiB file whose
      // head allows 100 KiB is rejected.
      readUpTo(static_cast<std::size_t>(std::min<std::uint64_t>(size, 64 * 1024)));
      if (size > capOfHead(out)) result = Error::InvalidName;
    }
    // Continues after the head already read.
    if (result == Error::None) readUpTo(static_cast<std::size_t>(size));
  }
  close(fd);
  if (result != Error::None) out.clear();
  return SetLastError(result);
}

StateFolder::Entry StateFolder::Inspect(std::string_view name) const {
  struct stat st {};
  if (fd_ < 0 || fstatat(fd_, std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Entry::Missing : Entry::Other;
  // The same ownership rule as Read.
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink != 1)) return Entry::Foreign;
  return S_ISREG(st.st_mode) ? Entry::OwnFile : Entry::Other;
}

void StateFolder::Remove(std::string_view name) const {
  if (fd_ >= 0) unlinkat(fd_, std::string(name).c_str(), 0);
}

bool StateFolder::Replace(std::string_view from, std::string_view to) const {
  // Within the folder, renameat replaces any existing target in one step.
  return fd_ >= 0 && renameat(fd_, std::string(from).c_str(), fd_, std::string(to).c_str()) == 0;
}

bool StateFolder::Sync() const {
  if (fd_ < 0 || fsync(fd_) != 0) return false;
  syncs.fetch_add(1);
  return true;
}

int SyncCountForTesting() { return syncs.load(); }

NewStateFile::NewStateFile(const StateFolder& folder) : folder_(folder) {
  if (!folder.ok()) return;
  // Up to 16 names; a collision (EEXIST) tries another, any other error stops with fd_ negative.
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    temp_ = UniqueTempName();
    fd_ = openat(folder.fd(), temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno != EEXIST) break;
  }
}

// Closes and removes any temp file, then appends to an existing file instead.
bool NewStateFile::AppendTo(std::string_view name) {
  if (fd_ >= 0) {
    close(fd_);
    if (!committed_) unlinkat(folder_.fd(), temp_.c_str(), 0);
    fd_ = -1;
  }
  // Keeps the destructor from unlinking temp_.
  committed_ = true;
  failed_ = false;
  buffer_.clear();
  if (!folder_.ok()) return false;
  // O_NONBLOCK keeps a FIFO from blocking; fstat then rejects it.
  fd_ = openat(folder_.fd(), std::string(name).c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  // A file with another link may be someone else's: never appended to.
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

NewStateFile::~NewStateFile() {
  if (fd_ < 0) return;
  // Bytes not flushed are dropped, as a process that ends here would drop them.
  close(fd_);
  if (!committed_) unlinkat(folder_.fd(), temp_.c_str(), 0);
}

void NewStateFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= (1u << 20)) Flush();
}

void NewStateFile::Write16(std::u16string_view text) {
  const std::size_t at = buffer_.size();
  // Each UTF-16 unit takes two bytes, low byte first: 'A' (0x0041) becomes 0x41 0x00.
  buffer_.resize(at + 2 * text.size());
  char* out = buffer_.data() + at;
  for (char16_t c : text) {
    *out++ = static_cast<char>(c & 0xFF);
    *out++ = static_cast<char>(c >> 8);
  }
  if (buffer_.size() >= (1u << 20)) Flush();
}

bool NewStateFile::Flush() {
  if (fd_ < 0 || failed_) return false;
  // A failed write sets failed_ for good: later Flush and Commit return false.
  if (!buffer_.empty() && !WriteAll(fd_, buffer_.data(), buffer_.size())) failed_ = true;
  buffer_.clear();
  return !failed_;
}

bool NewStateFile::Commit(std::string_view finalName, bool durable) {
  if (!Flush()) return false;
  if (durable) {
    // Data reaches the disk before the rename, so the final name never shows unwritten bytes.
    if (fdatasync(fd_) != 0) {
      failed_ = true;
      return false;
    }
    syncs.fetch_add(1);
  }
  // On failure committed_ stays false, and the destructor removes the temp file.
  if (!folder_.Replace(temp_, finalName)) return false;
  committed_ = true;
  // The folder is synced so the rename survives a crash; a false here leaves the file already in
  // place.
  if (durable && !folder_.Sync()) return false;
  return true;
}

}  // namespace host
