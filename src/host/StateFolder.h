// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder of state files the program keeps for itself (the rename journal):
// opened once, locked against other processes with flock, and written only
// through new files that are put in place by rename, so nothing planted at a
// file's name (a symbolic link, a hard link, a FIFO) is ever followed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/HostTypes.h"

namespace host {

class StateFolder {
public:
  // Opens the folder (internal path), creating it and the folders on the way
  // when create is set.
  StateFolder(std::u16string_view internalFolder, bool create);
  ~StateFolder();
  StateFolder(const StateFolder&) = delete;
  StateFolder& operator=(const StateFolder&) = delete;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  enum class LockResult { Taken, Busy, Failed };
  // Takes the folder's exclusive lock. With wait, a lock held by another
  // process is waited for, and beforeWaiting (when given) is called once
  // first; without, Busy comes back at once. The lock goes with the object.
  LockResult Lock(bool wait, const std::function<void()>& beforeWaiting = {});
  void Unlock();
  bool Locked() const { return locked_; }

  // Reads a regular file of the folder, at most cap bytes. A symbolic link,
  // a FIFO, a device or a larger file is Error::InvalidName (damaged); a
  // missing one NotFound. A directory or a file with more than one link is
  // not the program's to read, write or remove: Error::AccessDenied.
  // capOfHead, when given, sees the first bytes (up to 64 KiB) and returns
  // the largest size a file that starts so can have; a larger file is
  // damaged and is not read further. progress, when given, is told the bytes
  // read of the file's size as a large file is read a few MiB at a time.
  Error Read(std::string_view name, std::string& out, std::uint64_t cap,
             const std::function<std::uint64_t(std::string_view head)>& capOfHead = {},
             const std::function<void(std::uint64_t done, std::uint64_t size)>& progress = {}) const;
  // What is at a name of the folder, not following a link.
  enum class Entry { Missing, OwnFile, Foreign, Other };
  // OwnFile: a regular file with one link; Foreign: a directory or a file
  // with more than one link (never ours to replace or append to); Other:
  // anything else (a link, a FIFO: damaged, ours to remove).
  Entry Inspect(std::string_view name) const;
  // Removes a file of the folder (missing is fine).
  void Remove(std::string_view name) const;
  // Renames a file of the folder over another one of the folder.
  bool Replace(std::string_view from, std::string_view to) const;
  // Makes the folder's entries durable (fsync of the folder).
  bool Sync() const;

private:
  int fd_ = -1;
  bool locked_ = false;
};

// A new file in a state folder: created exclusively under a unique name
// (O_CREAT|O_EXCL|O_NOFOLLOW), written, then put in place under its final
// name. After Commit the file stays open, so further bytes can be appended.
class NewStateFile {
public:
  explicit NewStateFile(const StateFolder& folder);
  ~NewStateFile();
  NewStateFile(const NewStateFile&) = delete;
  NewStateFile& operator=(const NewStateFile&) = delete;

  bool ok() const { return fd_ >= 0 && !failed_; }
  // Buffered write; errors show in ok() and Commit().
  void Write(std::string_view bytes);
  void Write16(std::u16string_view text);  // UTF-16LE units
  // Writes what is buffered, optionally fdatasync, puts the file in place
  // (replacing finalName) and, when durable, syncs the folder.
  bool Commit(std::string_view finalName, bool durable);
  // Instead of a new file: opens an existing regular file of the folder for
  // appending (never through a link). False when there is none.
  bool AppendTo(std::string_view name);
  // After Commit or AppendTo: appends at the end of the file (written at once by Flush).
  void Append(char byte) { Write(std::string_view(&byte, 1)); }
  bool Flush();

private:
  const StateFolder& folder_;
  int fd_ = -1;
  bool failed_ = false;
  bool committed_ = false;
  std::string temp_;
  std::string buffer_;
};

// Test seam: how many data and folder syncs state files have had so far.
int SyncCountForTesting();

}  // namespace host
