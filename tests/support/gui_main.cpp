// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the GUI tests: isolates the user folders, the session bus and
// the X display, starts the toolkit without entering its main loop, and runs the tests on
// the GUI thread.
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "support/TestEnv.h"

namespace {
class GuiTestApp : public wxApp {
public:
  bool OnInit() override {
    wxInitAllImageHandlers();
    return true;
  }
};
}  // namespace

int main(int argc, char** argv) {
  testenv::IsolateUserFolders();
  testing::InitGoogleTest(&argc, argv);
  // No service installed on the machine may answer on the bus in place of
  // a test's stand-in.
  if (!testenv::StartPrivateSessionBus(TAVIRUNE_TEST_BUS_CONFIG)) return 1;
  // That bus has no accessibility service to start; no test needs one.
  setenv("NO_AT_BRIDGE", "1", 1);
  // A screen of its own: GUI tests run side by side.
  testenv::StartPrivateDisplay();
  wxApp::SetInstance(new GuiTestApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) return 1;
  if (!wxTheApp->CallOnInit()) return 1;
  int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
