// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SHGetFileInfoW's type name, by file name only (no disk access): the shared
// MIME database's description of the type guessed from the name, cached per
// type. Unknown types read as Windows says them: "XYZ File" (the extension in
// upper case), "File" for a name without an extension.
#include <string>
#include <string_view>
#include <vector>

namespace host {

std::u16string FileTypeName(std::u16string_view internalName);
// The content type guessed from the name ("image/png"; "application/octet-stream" when unknown).
std::string ContentTypeOfName(std::u16string_view internalName);
// Theme icon names for the type, best first (for the GUI to look up).
std::vector<std::string> IconNamesOfName(std::u16string_view internalName);
std::vector<std::string> IconNamesOfContentType(const std::string& contentType);
// Icon names of a directory.
std::vector<std::string> FolderIconNames();

}  // namespace host
