#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliArgs.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  cli::ParseResult parsed = cli::ParseArguments(args);
  if (!parsed.request) {
    std::fprintf(stderr, "tavirune-cli: %s\n\n%s", parsed.error.c_str(), std::string(cli::UsageText()).c_str());
    return 2;
  }
  return 1;
}
