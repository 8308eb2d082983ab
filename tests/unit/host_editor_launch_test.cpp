// SPDX-License-Identifier: GPL-3.0-or-later
// "Open With Text Editor" without a graphical text editor registered on the
// desktop: $VISUAL or $EDITOR split into words without a shell, the file one
// more word, in a terminal window unless the desktop knows the program as a
// graphical one. Every program here is a stand-in that writes down its
// arguments; the desktop database is the test's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/Paths.h"
#include "host/Shell.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

TEST(OpenInTextEditor, EditorVariablesAreWordsAndTerminalEditorsGetATerminal) {
  testenv::TempDir tmp;
  // Only the test's own desktop entries count (set before GIO reads any).
  const fs::path data = tmp.path() / "data";
  fs::create_directories(data / "applications");
  setenv("XDG_DATA_DIRS", (tmp.path() / "no-system-data").c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  tmp.MakeFile("data/applications/tavirune-test-gui.desktop",
               "[Desktop Entry]\nType=Application\nName=Stand-in GUI editor\nExec=tavirune-test-gui %F\n"
               "Terminal=false\n");
  tmp.MakeFile("data/applications/tavirune-test-tui.desktop",
               "[Desktop Entry]\nType=Application\nName=Stand-in TUI editor\nExec=tavirune-test-tui %F\n"
               "Terminal=true\n");
  // Stand-ins on PATH: each writes its name and its arguments, one a line.
  const fs::path bin = tmp.path() / "bin";
  const fs::path record = tmp.path() / "record";
  for (const char* program : {"x-terminal-emulator", "tavirune-test-gui", "tavirune-test-tui", "myvim"}) {
    const fs::path script = tmp.MakeFile(std::string("bin/") + program,
                                         std::string("#!/bin/sh\n{ echo ") + program +
                                             "; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > " +
                                             record.string() + ".part\nmv " + record.string() + ".part " +
                                             record.string() + "\n");
    fs::permissions(script, fs::perms::owner_all);
  }
  const fs::path spaced = tmp.MakeFile("my editors/ed it", "#!/bin/sh\n");
  fs::permissions(spaced, fs::perms::owner_all);
  setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  const fs::path file = tmp.MakeFile("notes; rm -rf x.txt", "text");

  const struct {
    std::string visual, editor;
    std::string expected;  // what the stand-in writes down
  } cases[] = {
      {"myvim -x", "", "x-terminal-emulator\n-e\nmyvim\n-x\n" + file.string() + "\n"},
      {"", spaced.string(), "x-terminal-emulator\n-e\n" + spaced.string() + "\n" + file.string() + "\n"},
      {"tavirune-test-gui --wait", "myvim", "tavirune-test-gui\n--wait\n" + file.string() + "\n"},
      {"", "tavirune-test-tui  -R", "x-terminal-emulator\n-e\ntavirune-test-tui\n-R\n" + file.string() + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.visual + "|" + c.editor);
    fs::remove(record);
    setenv("VISUAL", c.visual.c_str(), 1);
    setenv("EDITOR", c.editor.c_str(), 1);
    EXPECT_EQ(host::OpenInTextEditor(host::PathToInternal(file.string())), host::LaunchResult::Ok);
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testenv::ReadFileBytes(record), c.expected);
  }
}

}  // namespace
