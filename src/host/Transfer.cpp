// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Transfer.h"

#include <gio/gio.h>
#include <fcntl.h>
#include <dirent.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>

#include "host/Directory.h"
#include "host/MoveFile.h"
#include "host/Names.h"
#include "host/Paths.h"

namespace host {
namespace {

struct Job {
  Job(TransferObserver& o, GCancellable* c) : observer(o), cancellable(c) {}
  TransferObserver& observer;
  GCancellable* cancellable;
  std::uint64_t total = 0;
  std::uint64_t done = 0;       // bytes of finished files
  std::uint64_t current = 0;    // bytes of the file being copied
  std::u16string currentPath;
  bool cancelled = false;
  bool conflict = false;  // a name at or below the current entry was taken
  bool error = false;     // something at or below the current entry failed
  std::int64_t made = 0;  // entries created at the destination: files, folders, links
  Error firstError = Error::None;
  // A move across volumes: each source entry copied, as it was when its copy
  // was complete. Only entries that are still so are removed afterwards.
  bool recordSources = false;
  std::map<std::string, struct stat> copied;
  void Copied(const std::string& hostFrom, const struct stat& st) {
    if (recordSources) copied[hostFrom] = st;
  }

  void Fail(Error e) {
    error = true;
    if (firstError == Error::None) firstError = e;
  }
  bool Report() {
    if (!cancelled && !observer.Progress(currentPath, done + current, total)) {
      cancelled = true;
      g_cancellable_cancel(cancellable);
    }
    return !cancelled;
  }
};

std::u16string Join(std::u16string_view dir, std::u16string_view name) {
  std::u16string out(dir);
  if (!out.empty() && out.back() != u'\\') out.push_back(u'\\');
  out += name;
  return out;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool Lexists(const std::string& hostPath) {
  struct stat st {};
  return lstat(hostPath.c_str(), &st) == 0;
}

// Total bytes of regular files below an entry (links not followed).
std::uint64_t SizeOf(const std::u16string& path) {
  DirEntry e;
  if (!QueryEntry(path, e)) return 0;
  if (!(e.attributes & attr::Directory) || (e.attributes & attr::ReparsePoint)) return e.size;
  std::uint64_t sum = 0;
  DirectoryReader reader(path);
  DirEntry child;
  while (reader.Next(child)) sum += SizeOf(Join(path, child.name));
  return sum;
}

Error FromGError(const GError* e) {
  if (!e || e->domain != G_IO_ERROR) return Error::Other;
  switch (e->code) {
    case G_IO_ERROR_NOT_FOUND: return Error::NotFound;
    case G_IO_ERROR_EXISTS: return Error::Exists;
    case G_IO_ERROR_PERMISSION_DENIED: return Error::AccessDenied;
    case G_IO_ERROR_NO_SPACE: return Error::DiskFull;
    case G_IO_ERROR_BUSY: return Error::Busy;
    case G_IO_ERROR_READ_ONLY: return Error::AccessDenied;
    case G_IO_ERROR_NOT_SUPPORTED: return Error::NotSupported;
    default: return Error::Other;
  }
}

void OnProgress(goffset current, goffset, gpointer data) {
  auto* job = static_cast<Job*>(data);
  job->current = static_cast<std::uint64_t>(current);
  job->Report();
}

// Removes an entry and everything below it (our own source after a move
// across volumes, or our own half-made copy).
bool RemoveTree(const std::string& hostPath) {
  struct stat st {};
  if (lstat(hostPath.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return unlink(hostPath.c_str()) == 0;
  const std::u16string internal = PathToInternal(hostPath);
  bool ok = true;
  {
    DirectoryReader reader(internal);
    DirEntry e;
    while (reader.Next(e)) ok = RemoveTree(hostPath + "/" + NameToHost(e.name)) && ok;
  }
  return rmdir(hostPath.c_str()) == 0 && ok;
}

// Asks about a taken name; false when the entry is to be left out.
bool Proceed(Job& job, const std::u16string& target) {
  if (job.observer.OnConflict(target) == ConflictChoice::Cancel) {
    job.cancelled = true;
    g_cancellable_cancel(job.cancellable);
  }
  job.conflict = true;
  return false;
}

constexpr std::size_t kChunk = 1 << 20;

// A file is copied under a hidden name of this form in its destination
// folder, and given its own name only when it is complete and on the disk:
// a copy cut off (a crash, kill -9) never leaves a part under the real name.
// While a copy writes it holds a lock on its file, so a later copy can tell
// a leftover of a copy that ended (unlocked) from one still running.
constexpr std::string_view kPartPrefix = ".tavirune-part-";

std::string PartName() {
  static unsigned counter = 0;
  char random[16] = {};
  const std::uint32_t r = g_random_int();
  snprintf(random, sizeof random, "%08x", r);
  return std::string(kPartPrefix) + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" + random;
}

std::string FolderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Gives the complete file its name, never replacing one: renameat2 with
// RENAME_NOREPLACE, or link + unlink where the file system has no such flag.
int NameWithoutReplacing(const std::string& part, const std::string& target) {
  if (renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  if (link(part.c_str(), target.c_str()) != 0) return errno;
  unlink(part.c_str());
  return 0;
}

}  // namespace

void RemoveCopyLeftovers(const std::string& hostFolder) {
  const int dir = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  std::vector<std::string> leftovers;
  if (DIR* d = fdopendir(dup(dir))) {
    while (dirent* e = readdir(d))
      if (std::string_view(e->d_name).starts_with(kPartPrefix)) leftovers.emplace_back(e->d_name);
    closedir(d);
  }
  for (const std::string& name : leftovers) {
    const int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Only a plain file of this user that no running copy holds.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1 &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(dir, name.c_str(), 0);
    close(fd);
  }
  close(dir);
}

namespace {

// Copies the bytes of one regular file into a new file under a hidden name
// of the destination folder (created exclusively), gives it the source's
// mode and times, syncs it, and only then gives it its name, never
// replacing an entry. Each chunk is reported, so a cancel lands within one
// chunk.
Error CopyFileContents(Job& job, const std::string& hostFrom, const std::string& hostTo, const struct stat& st,
                       bool& taken) {
  taken = false;
  if (Lexists(hostTo)) {
    taken = true;
    return Error::Exists;
  }
  const int in = open(hostFrom.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return ErrorFromErrno(errno);
  std::string part;
  int out = -1;
  for (int attempt = 0; attempt < 16 && out < 0; ++attempt) {
    part = JoinHost(FolderOf(hostTo), PartName());
    out = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0 && errno != EEXIST) break;
  }
  if (out < 0) {
    const int err = errno;
    close(in);
    return ErrorFromErrno(err);
  }
  flock(out, LOCK_EX | LOCK_NB);
  Error result = Error::None;
  bool inKernel = true;
  std::unique_ptr<char[]> buffer;
  for (;;) {
    ssize_t n = -1;
    if (inKernel) {
      n = copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
      // Not across these file systems: copy through our own buffer.
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        inKernel = false;
        continue;
      }
    } else {
      if (!buffer) buffer.reset(new char[kChunk]);
      n = read(in, buffer.get(), kChunk);
      for (ssize_t written = 0; n > 0 && written < n;) {
        const ssize_t w = write(out, buffer.get() + written, static_cast<std::size_t>(n - written));
        if (w < 0) {
          if (errno == EINTR) continue;
          n = -1;
          break;
        }
        written += w;
      }
    }
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result = ErrorFromErrno(errno);
      break;
    }
    job.current += static_cast<std::uint64_t>(n);
    if (!job.Report()) break;
  }
  // What the copy holds is the source as it is now only when nothing was
  // written to it meanwhile; otherwise the source stays where it is.
  if (result == Error::None && !job.cancelled) {
    struct stat after {};
    if (fstat(in, &after) == 0 && after.st_size == st.st_size && after.st_mtim.tv_sec == st.st_mtim.tv_sec &&
        after.st_mtim.tv_nsec == st.st_mtim.tv_nsec && job.current == static_cast<std::uint64_t>(st.st_size))
      job.Copied(hostFrom, after);
  }
  if (result == Error::None && !job.cancelled) {
    fchmod(out, st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out, times);
    if (fsync(out) != 0) result = ErrorFromErrno(errno);
  }
  if (result == Error::None && !job.cancelled) {
    if (const int err = NameWithoutReplacing(part, hostTo); err != 0) {
      taken = err == EEXIST;
      result = ErrorFromErrno(err);
    }
  }
  // Not named (failed, cancelled, taken meanwhile): the part goes.
  if (result != Error::None || job.cancelled) unlink(part.c_str());
  if (close(out) != 0 && result == Error::None) result = ErrorFromErrno(errno);
  close(in);
  return result;
}

// Copies one entry; true when it was copied whole. Works on host paths; the
// internal ones are for what the user sees.
bool CopyTree(Job& job, const std::u16string& from, const std::string& hostFrom, const std::u16string& to,
              const std::string& hostTo) {
  if (job.cancelled) return false;
  struct stat st {};
  if (lstat(hostFrom.c_str(), &st) != 0) {
    job.Fail(ErrorFromErrno(errno));
    return false;
  }
  // A directory that meets a directory of the same name merges into it, as
  // file managers do; any other taken name is a question.
  bool merge = false;
  if (struct stat target {}; lstat(hostTo.c_str(), &target) == 0) {
    if (!S_ISDIR(st.st_mode) || !S_ISDIR(target.st_mode)) return Proceed(job, to);
    merge = true;
  }
  job.currentPath = from;
  if (S_ISDIR(st.st_mode)) {
    if (merge) RemoveCopyLeftovers(hostTo);
    if (!merge && mkdir(hostTo.c_str(), (st.st_mode & 07777) | S_IRWXU) != 0) {
      if (errno == EEXIST) return Proceed(job, to);
      job.Fail(ErrorFromErrno(errno));
      return false;
    }
    if (!merge) ++job.made;
    bool whole = true;
    DirectoryReader reader(from, u"*", EntryDetail::Kinds);
    DirEntry e;
    while (!job.cancelled && reader.Next(e)) {
      const std::string hostName = NameToHost(e.name);
      whole = CopyTree(job, Join(from, e.name), JoinHost(hostFrom, hostName), Join(to, e.name), JoinHost(hostTo, hostName)) &&
              whole;
    }
    if (reader.error() != Error::None) {
      job.Fail(reader.error());
      whole = false;
    }
    if (!merge) {
      chmod(hostTo.c_str(), st.st_mode & 07777);
      // Last, as the entries made inside changed the folder's times.
      const struct timespec times[2] = {st.st_atim, st.st_mtim};
      utimensat(AT_FDCWD, hostTo.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    return whole && !job.cancelled;
  }
  job.current = 0;
  if (S_ISREG(st.st_mode)) {
    bool taken = false;
    const Error e = CopyFileContents(job, hostFrom, hostTo, st, taken);
    job.current = 0;
    if (taken) return Proceed(job, to);
    if (e == Error::None && !job.cancelled) {
      ++job.made;
      job.done += static_cast<std::uint64_t>(st.st_size);
      job.Report();
      return !job.cancelled;
    }
    if (e != Error::None) job.Fail(e);
    return false;
  }
  // Links and special files: GIO copies them as they are.
  std::unique_ptr<GFile, decltype(&g_object_unref)> src(g_file_new_for_path(hostFrom.c_str()), g_object_unref);
  std::unique_ptr<GFile, decltype(&g_object_unref)> dst(g_file_new_for_path(hostTo.c_str()), g_object_unref);
  GError* error = nullptr;
  // No OVERWRITE flag: GIO creates the target exclusively.
  const bool ok = g_file_copy(src.get(), dst.get(),
                              static_cast<GFileCopyFlags>(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA),
                              job.cancellable, OnProgress, &job, &error);
  job.current = 0;
  if (ok) {
    ++job.made;
    job.Copied(hostFrom, st);
    job.Report();
    return !job.cancelled;
  }
  const Error e = FromGError(error);
  const bool wasCancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  g_error_free(error);
  if (e == Error::Exists) return Proceed(job, to);
  RemoveTree(hostTo);
  if (!wasCancelled) job.Fail(e);
  return false;
}

bool Unchanged(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Bytes a writer added in the instant between the last look and the unlink
// are in the file still open here: they go back under the source's name (or
// beside it when that is taken again).
void Restore(int fd, const std::string& hostPath) {
  std::string target = hostPath;
  int out = -1;
  for (int n = 1; n < 100 && out < 0; ++n) {
    out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0 && errno != EEXIST) return;
    if (out < 0) target = hostPath + ".restored-" + std::to_string(n);
  }
  if (out < 0) return;
  char buffer[65536];
  off_t at = 0;
  for (ssize_t n; (n = pread(fd, buffer, sizeof buffer, at)) > 0; at += n)
    if (write(out, buffer, static_cast<std::size_t>(n)) != n) break;
  struct stat st {};
  if (fstat(fd, &st) == 0) fchmod(out, st.st_mode & 07777);
  fsync(out);
  close(out);
}

// Removes, below a source entry that was moved by copying, what was copied
// and is unchanged since; the rest stays, counted in kept.
void RemoveCopied(Job& job, const std::string& hostPath, std::int64_t& kept) {
  struct stat now {};
  if (lstat(hostPath.c_str(), &now) != 0) return;
  if (S_ISDIR(now.st_mode)) {
    std::vector<std::string> children;
    if (DIR* d = opendir(hostPath.c_str())) {
      while (dirent* e = readdir(d))
        if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
          children.emplace_back(e->d_name);
      closedir(d);
    }
    for (const std::string& child : children) RemoveCopied(job, JoinHost(hostPath, child), kept);
    // A directory with something left in it stays, with what is left.
    rmdir(hostPath.c_str());
    return;
  }
  const auto it = job.copied.find(hostPath);
  if (it == job.copied.end() || !Unchanged(it->second, now)) {
    ++kept;  // new since, or changed since its copy
    return;
  }
  if (!S_ISREG(now.st_mode)) {
    if (unlink(hostPath.c_str()) != 0) ++kept;
    return;
  }
  const int fd = open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat held {};
  if (fd < 0 || fstat(fd, &held) != 0 || !Unchanged(it->second, held) || unlink(hostPath.c_str()) != 0) {
    if (fd >= 0) close(fd);
    ++kept;
    return;
  }
  if (fstat(fd, &held) == 0 && !Unchanged(it->second, held)) {
    Restore(fd, hostPath);
    ++kept;
  }
  close(fd);
}

std::string RealPath(const std::string& hostPath) {
  if (hostPath.empty()) return {};
  char* real = realpath(hostPath.c_str(), nullptr);
  std::string out = real ? real : "";
  free(real);
  return out;
}

bool Inside(const std::string& inner, const std::string& outer) {
  if (inner.empty() || outer.empty()) return false;
  return inner == outer || (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
                            (outer == "/" || inner[outer.size()] == '/'));
}

}  // namespace

TransferOutcome TransferEntries(TransferKind kind, std::u16string_view sourceDir,
                                const std::vector<std::u16string>& names, std::u16string_view destinationDir,
                                TransferObserver& observer) {
  TransferOutcome outcome;
  const std::u16string source = FullPath(sourceDir), destination = FullPath(destinationDir);
  const auto hostDestination = PathToHost(destination);
  if (!IsDirectory(source) || !IsDirectory(destination) || !hostDestination) {
    outcome.firstError = Error::PathNotFound;
    outcome.failed = static_cast<int>(names.size());
    return outcome;
  }
  // Into the directory the entries are in (also when reached through a link):
  // every entry would meet itself, and a "merge" with itself could remove it.
  const std::string realDestination = RealPath(*hostDestination);
  if (realDestination.empty() || realDestination == RealPath(PathToHost(source).value_or(""))) {
    outcome.firstError = SetLastError(Error::Exists);
    outcome.failed = static_cast<int>(names.size());
    return outcome;
  }
  RemoveCopyLeftovers(*hostDestination);
  std::unique_ptr<GCancellable, decltype(&g_object_unref)> cancellable(g_cancellable_new(), g_object_unref);
  Job job(observer, cancellable.get());
  for (const auto& n : names) job.total += SizeOf(Join(source, n));

  for (const auto& name : names) {
    if (job.cancelled) break;
    const std::u16string from = Join(source, name), to = Join(destination, name);
    const auto hostFrom = PathToHost(from);
    job.conflict = job.error = false;
    job.currentPath = from;
    if (!hostFrom || !Lexists(*hostFrom)) {
      job.Fail(Error::NotFound);
      ++outcome.failed;
      continue;
    }
    // A directory never goes into itself or below itself.
    if (Inside(realDestination, RealPath(*hostFrom))) {
      job.Fail(Error::InvalidName);
      ++outcome.failed;
      continue;
    }
    bool whole = false;
    const std::int64_t madeBefore = job.made;
    if (kind == TransferKind::Move) {
      const Error e = MoveFile(from, to);
      if (e == Error::None) {
        job.done += SizeOf(to);
        job.Report();
        whole = true;
      } else if (e == Error::Exists && !(IsDirectory(from) && IsDirectory(to))) {
        Proceed(job, to);
      } else if (e != Error::NotSameDevice && e != Error::Exists) {
        job.Fail(e);
      } else {
        // Across volumes, or into a directory of the same name: copy, then
        // remove the source only when the copy is whole, and of it only
        // what was copied and is unchanged since: what was written or made
        // there while the copy ran stays.
        job.recordSources = true;
        job.copied.clear();
        whole = CopyTree(job, from, *hostFrom, to, JoinHost(*hostDestination, NameToHost(name))) && !job.conflict &&
                !job.error;
        if (whole) {
          std::int64_t kept = 0;
          RemoveCopied(job, *hostFrom, kept);
          if (kept > 0) {
            outcome.keptAtSource += kept;
            ++outcome.partlyMoved;
            whole = false;
          } else if (Lexists(*hostFrom)) {
            job.Fail(Error::AccessDenied);
            whole = false;
          }
        }
        job.recordSources = false;
        job.copied.clear();
      }
    } else {
      whole = CopyTree(job, from, *hostFrom, to, JoinHost(*hostDestination, NameToHost(name))) && !job.conflict &&
              !job.error;
    }
    // A copy stays a copy; a name moved whole took its entries along.
    if (kind == TransferKind::Copy || !whole) outcome.copiedEntries += job.made - madeBefore;
    if (whole) ++outcome.completed;
    else if (job.error) ++outcome.failed;
    else if (job.conflict) ++outcome.skipped;
  }
  outcome.cancelled = job.cancelled;
  outcome.firstError = job.firstError;
  SetLastError(job.firstError);
  return outcome;
}

}  // namespace host
