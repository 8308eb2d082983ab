#pragma once
// Whole-file reads and writes on internal paths, for settings and state files
// and for reading the start of a file.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/HostTypes.h"

namespace host {

// Reads at most maxBytes from the start of a file into out (replaced).
Error ReadFileBytes(std::u16string_view internalPath, std::string& out, std::uint64_t maxBytes = UINT64_MAX);
// Writes the bytes as the whole file: written beside it under a temporary name
// and then put in place, so a failed write never leaves a cut-off file.
Error WriteFileBytes(std::u16string_view internalPath, std::string_view bytes);
// Why a file cannot be opened for reading (None when it can).
Error CheckReadable(std::u16string_view internalPath);

}  // namespace host
