// SPDX-License-Identifier: GPL-3.0-or-later
// Host services on 100,000 entries of one directory, each against a floor
// measured in the same run on the same directory:
//   rename:  DirectoryRenamer (UTF-16 names in, conversion, checks) against a
//            bare renameat2(RENAME_NOREPLACE) loop over prepared byte names;
//   listing: DirectoryReader (names converted, attributes, times) against a
//            bare readdir + statx loop.
// Rounds alternate between floor and ours so that cache effects fall on both.
// Prints each time and the ratio ours / floor. Also the cost of FileTypeName.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/Directory.h"
#include "host/FileTypes.h"
#include "host/MoveFile.h"
#include "host/Names.h"
#include "host/Paths.h"

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

std::string NameOf(const char* prefix, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%sholiday photo %06d.jpg", prefix, i);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int rounds = 3;
  char pattern[] = "/tmp/tavirune-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string dir = pattern;
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < count; ++i) close(openat(dirFd, NameOf("a ", i).c_str(), O_CREAT | O_WRONLY, 0644));

  // Names in the form each side gets them.
  const char* prefixes[] = {"a ", "b ", "c "};
  std::vector<std::string> bytes[3];
  std::vector<std::u16string> wide[3];
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < count; ++i) {
      bytes[p].push_back(NameOf(prefixes[p], i));
      wide[p].push_back(host::NameToInternal(bytes[p].back()));
    }
  const std::u16string internalDir = host::PathToInternal(dir);

  double floorRename = 0, oursRename = 0;
  int at = 0;  // which prefix the files carry now
  for (int r = 0; r < rounds; ++r) {
    int next = (at + 1) % 3;
    auto t0 = Clock::now();
    for (int i = 0; i < count; ++i)
      if (renameat2(dirFd, bytes[at][i].c_str(), dirFd, bytes[next][i].c_str(), RENAME_NOREPLACE) != 0) return 2;
    floorRename += Since(t0);
    at = next;
    next = (at + 1) % 3;
    t0 = Clock::now();
    host::DirectoryRenamer renamer(internalDir);
    for (int i = 0; i < count; ++i)
      if (renamer.Rename(wide[at][i], wide[next][i]) != host::Error::None) return 3;
    oursRename += Since(t0);
    at = next;
  }

  double floorList = 0, oursList = 0;
  std::size_t floorSeen = 0, oursSeen = 0;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = Clock::now();
    {
      const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
      DIR* d = fdopendir(fd);
      while (dirent* e = readdir(d)) {
        struct statx stx;
        if (statx(fd, e->d_name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME, &stx) == 0) ++floorSeen;
      }
      closedir(d);
    }
    floorList += Since(t0);
    t0 = Clock::now();
    {
      host::DirectoryReader reader(internalDir);
      host::DirEntry e;
      while (reader.Next(e)) ++oursSeen;
    }
    oursList += Since(t0);
  }

  host::FileTypeName(u"warm-up.jpg");  // the first call reads the type database
  auto t0 = Clock::now();
  std::size_t typeChars = 0;
  for (int i = 0; i < count; ++i) typeChars += host::FileTypeName(wide[0][i]).size();
  const double typeNames = Since(t0);

  std::printf("entries: %d, rounds: %d\n", count, rounds);
  std::printf("rename  floor %.3f s  ours %.3f s  ratio %.3f\n", floorRename, oursRename, oursRename / floorRename);
  std::printf("listing floor %.3f s  ours %.3f s  ratio %.3f  (%zu / %zu entries)\n", floorList, oursList,
              oursList / floorList, floorSeen, oursSeen);
  std::printf("type names: %.3f us per name (%zu chars)\n", typeNames / count * 1e6, typeChars);
  close(dirFd);
  std::filesystem::remove_all(dir);
  return 0;
}
