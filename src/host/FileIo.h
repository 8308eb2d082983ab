// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and writes on internal paths, for settings and state files
// and for reading the start of a file.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/HostTypes.h"

namespace host {

// Reads at most maxBytes from the start of a file into out (replaced): a
// file the user named, so links are followed, but only a regular file is
// read, opened without blocking; a FIFO, a device or a directory is
// AccessDenied.
Error ReadFileBytes(std::u16string_view internalPath, std::string& out, std::uint64_t maxBytes = UINT64_MAX);
// Reads a settings or state file, which someone else may have planted: never
// through a symbolic link, never waiting on a FIFO or device, only a regular
// file of at most cap bytes. Anything else fails (InvalidName), and the
// caller takes its defaults.
Error ReadStateFile(std::u16string_view internalPath, std::string& out, std::uint64_t cap);
// Writes the bytes as the whole file: written beside it into a new file of
// a unique name (created exclusively) and then put in place, so a failed
// write never leaves a cut-off file, and a link planted at the name is
// replaced, never followed.
Error WriteFileBytes(std::u16string_view internalPath, std::string_view bytes);
// Whether an existing file is one its owner made read-only (no owner write
// bit) or one this user may not write; false when there is no such file.
bool IsWriteProtected(std::u16string_view internalPath);
// Why a file cannot be opened for reading (None when it can).
Error CheckReadable(std::u16string_view internalPath);

}  // namespace host
