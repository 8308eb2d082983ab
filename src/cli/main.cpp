// SPDX-License-Identifier: GPL-3.0-or-later
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "host/HeapHint.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
#ifdef SIGPIPE
  // Output piped into a reader that stops early ("| head") must not end the
  // process halfway through a batch; the renames go on, the output is lost.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // A batch keeps several strings per name; on a large folder filling fresh
  // memory page by page costs as much as a third of the renames themselves.
  host::PrepareHeapForLargeLists();
  std::vector<std::string> args(argv + 1, argv + argc);
  // Asked for, the usage is the output and no error.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(std::string(cli::UsageText()).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("tavirune-cli %d.%d.%d\n", TAVIRUNE_VERSION_MAJOR, TAVIRUNE_VERSION_MINOR, TAVIRUNE_VERSION_PATCH);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  cli::ParseResult parsed = cli::ParseArguments(args);
  if (!parsed.request) {
    std::fprintf(stderr, "tavirune-cli: %s\n\n%s", parsed.error.c_str(), std::string(cli::UsageText()).c_str());
    return cli::exitcode::kUsage;
  }
  // Test seam: TAVIRUNE_CLI_STOP_AFTER=k ends the process after k renames.
  if (const char* stop = std::getenv("TAVIRUNE_CLI_STOP_AFTER"); stop && *stop)
    parsed.request->stopAfter = std::strtoll(stop, nullptr, 10);
  return cli::RunCommand(*parsed.request);
}
