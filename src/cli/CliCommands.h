// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of tavirune-cli. Each returns the process exit status:
// 0 all done, 1 nothing to do or refused, 3 some renames failed.
#include "cli/CliArgs.h"

namespace cli {

namespace exitcode {
inline constexpr int kDone = 0;
inline constexpr int kNothing = 1;
inline constexpr int kUsage = 2;
inline constexpr int kFailures = 3;
}  // namespace exitcode

int RunCommand(const Request& request);

}  // namespace cli
