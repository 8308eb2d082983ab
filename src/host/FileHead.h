// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bounded reads of the start of a file, for a quick look at files the user
// selects. Only regular files are read: opening a named pipe or a device
// must never block the window or read endlessly.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/HostTypes.h"

namespace host {

struct FileHead {
  Error error = Error::None;
  std::uint64_t fileSize = 0;   // the size when the file was opened
  std::uint64_t bytesRead = 0;  // what arrived in the buffer
};

// Reads at most maxBytes from the start of the file into out. out keeps its
// capacity between calls, so a caller reading small heads again and again
// does not allocate. A directory gives AccessDenied, any other non-regular
// entry NotSupported. The error is also this thread's last error.
FileHead ReadFileHead(std::u16string_view internalPath, std::uint64_t maxBytes, std::string& out);

}  // namespace host
