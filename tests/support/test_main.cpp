// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/TestEnv.h"

int main(int argc, char** argv) {
  // Called before InitGoogleTest parses its flags and before any test runs.
  testenv::IsolateUserFolders();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
