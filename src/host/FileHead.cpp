// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/FileHead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/Paths.h"

namespace host {

FileHead ReadFileHead(std::u16string_view internalPath, std::uint64_t maxBytes, std::string& out) {
  FileHead head;
  out.clear();
  const auto path = PathToHost(internalPath);
  if (!path) {
    head.error = SetLastError(Error::PathNotFound);
    return head;
  }
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer.
  const int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    head.error = SetLastError(ErrorFromErrno(errno));
    return head;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    head.error = SetLastError(ErrorFromErrno(errno));
  } else if (S_ISDIR(st.st_mode)) {
    head.error = SetLastError(Error::AccessDenied);
  } else if (!S_ISREG(st.st_mode)) {
    head.error = SetLastError(Error::NotSupported);
  }
  if (head.error != Error::None) {
    close(fd);
    return head;
  }
  // A regular file: reads wait for the data as usual again.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  head.fileSize = static_cast<std::uint64_t>(st.st_size);
  // A file that grew since it was listed is still read only up to maxBytes.
  const std::uint64_t want = std::min<std::uint64_t>(maxBytes, head.fileSize);
  out.resize(static_cast<std::size_t>(want));
  std::uint64_t got = 0;
  while (got < want) {
    const ssize_t n = read(fd, out.data() + got, static_cast<std::size_t>(want - got));
    if (n < 0) {
      if (errno == EINTR) continue;
      head.error = SetLastError(ErrorFromErrno(errno));
      break;
    }
    if (n == 0) break;  // the file shrank since fstat
    got += static_cast<std::uint64_t>(n);
  }
  close(fd);
  out.resize(static_cast<std::size_t>(got));
  head.bytesRead = got;
  if (head.error == Error::None) SetLastError(Error::None);
  return head;
}

}  // namespace host
