// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry point: the toolkit creates the application object.
// --version alone is answered before the toolkit starts, so that it works
// without a display.
#include <cstdio>
#include <cstring>

#include "app/TaviruneApp.h"

wxIMPLEMENT_APP_NO_MAIN(TaviruneApp);

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("tavirune %d.%d.%d\n", TAVIRUNE_VERSION_MAJOR, TAVIRUNE_VERSION_MINOR, TAVIRUNE_VERSION_PATCH);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return wxEntry(argc, argv);
}
