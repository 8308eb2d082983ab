// SPDX-License-Identifier: GPL-3.0-or-later
// The peek as a user meets it when the program starts, on a screen of its
// own under a window manager: the failure message of a broken picture that is
// selected at start opens in front of the main window and takes the keyboard.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/FrameOptions.h"
#include "foundation/SettingsStore.h"
#include "foundation/TextState.h"
#include "host/FileIo.h"
#include "host/Paths.h"
#include "peek/PeekHost.h"
#include "support/TestEnv.h"
#include "support/WmSession.h"

// After the program's headers: X11 defines None and Success as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace fs = std::filesystem;
using testenv::WmSession;

namespace {

// The windows of a root property (a list of windows), or the one window.
std::vector<Window> WindowsOf(Display* x, const char* property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Window> windows;
  if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, property, False), 0, 4096, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    windows.assign(ids, ids + count);
  }
  if (data) XFree(data);
  return windows;
}

// Bottom to top.
std::vector<Window> Stacking(Display* x) { return WindowsOf(x, "_NET_CLIENT_LIST_STACKING"); }

Window Active(Display* x) {
  const std::vector<Window> active = WindowsOf(x, "_NET_ACTIVE_WINDOW");
  return active.empty() ? 0 : active.front();
}

// The settings of the last session: its folder, and the image peek on.
void LastSession(const fs::path& settings, const fs::path& folder) {
  TextState state;
  state.directory = host::PathToInternal(folder.string());
  // X11 makes None a macro; no error is the enum's zero value.
  ASSERT_EQ(host::WriteFileBytes(host::PathToInternal((settings / "Tavirune.str").string()), EncodeTextState(state)),
            host::Error{});
  SettingsStore store;
  store.SetFilePath(host::PathToInternal((settings / "Tavirune.ini").string()));
  store.Load();
  store.SetInt(2, u"1run", 0);
  OptionBits bits;
  bits.Set(peekbit::kImagePeek, true);
  const auto bytes = bits.ToBytes();
  store.PutBlob(2, u"bits", bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  ASSERT_TRUE(store.Save());
}

TEST(PeekAtStart, ABrokenPictureSelectedAtStartOpensItsMessageInFrontWithTheKeyboard) {
  WmSession wm(1366, 768);
  if (!wm.Ready()) GTEST_SKIP() << wm.Why();
  const struct {
    const char* name;
    std::string bytes;
  } pictures[] = {{"a_empty.png", ""}, {"a_damaged.png", "\x89PNG\r\n\x1a\n not a picture"}};
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.name);
    testenv::ProgramSandbox sandbox;
    testenv::TempDir folder;
    folder.MakeFile(picture.name, picture.bytes);  // the first entry, selected at start
    folder.MakeFile("notes.txt", "text");
    LastSession(sandbox.Settings(), folder.path());

    ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, sandbox));
    const Window main = wm.FindWindow("Tavirune v");
    ASSERT_NE(main, 0u);
    const Window message = wm.FindWindow("Tavirune - Peek Image");
    ASSERT_NE(message, 0u);
    wm.Pause(500);

    const std::vector<Window> stack = Stacking(wm.X());
    const auto mainAt = std::find(stack.begin(), stack.end(), main);
    const auto messageAt = std::find(stack.begin(), stack.end(), message);
    ASSERT_NE(mainAt, stack.end());
    ASSERT_NE(messageAt, stack.end());
    EXPECT_GT(messageAt, mainAt) << "the message lies behind the main window";
    EXPECT_EQ(Active(wm.X()), message);

    // Return reaches the message (it has the focus) and closes it.
    wm.Key("Return");
    EXPECT_TRUE(wm.WindowGone(message));
    const int status = wm.Signal(SIGTERM);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

}  // namespace
