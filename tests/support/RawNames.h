// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The raw byte names in a directory, read straight from the host with no
// decoding, so tests see exactly what a rename left on disk.
#include <dirent.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace testenv {

inline std::set<std::string> RawNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) {
    ADD_FAILURE() << "cannot list " << dir;
    return names;
  }
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.insert(n);
  }
  closedir(d);
  return names;
}

}  // namespace testenv
