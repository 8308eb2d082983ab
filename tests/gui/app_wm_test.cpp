// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user starts it, on screens of their own under a window
// manager: where its windows go, what it remembers of them, Stay On Top at
// start, and an end by SIGTERM while a dialog is open.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/FrameOptions.h"
#include "foundation/SettingsStore.h"
#include "foundation/TextState.h"
#include "host/FileIo.h"
#include "host/Paths.h"
#include "support/TestEnv.h"
#include "support/WmSession.h"

namespace fs = std::filesystem;
using testenv::WmSession;
using testenv::XRect;

namespace {

const char* const kMainTitle = "Tavirune v";
const char* const kPreviewTitle = "Preview Rename Results";

// The settings folder of one start of the program, and the folder it shows.
class Scene {
public:
  Scene() {
    files_.MakeFile("photo_1.jpg", "1");
    files_.MakeFile("photo_2.jpg", "2");
    files_.MakeFile("notes.txt", "3");
  }
  // The program's own folders: its home, runtime and settings folder.
  const testenv::ProgramSandbox& Sandbox() const { return sandbox_; }
  fs::path Ini() const { return sandbox_.Settings() / "Tavirune.ini"; }

  // The texts the program starts with (its last folder and From/To).
  void Texts(const std::u16string& from, const std::u16string& to) {
    TextState state;
    state.directory = host::PathToInternal(files_.path().string());
    state.fromText = from;
    state.toText = to;
    host::WriteFileBytes(host::PathToInternal((sandbox_.Settings() / "Tavirune.str").string()), EncodeTextState(state));
  }
  // Stored values; the first-run flag clear unless asked.
  template <std::size_t N>
  void Words(int section, const char16_t* key, const std::array<std::int32_t, N>& words) {
    Store([&](SettingsStore& s) { s.PutBlob(section, key, words.data(), N * 4); });
  }
  void Bytes(int section, const char16_t* key, const std::string& bytes) {
    Store([&](SettingsStore& s) { s.PutBlob(section, key, bytes.data(), static_cast<std::uint32_t>(bytes.size())); });
  }
  void Bits(std::initializer_list<OptionBit> on) {
    OptionBits bits;
    for (OptionBit b : on) bits.Set(b, true);
    const auto bytes = bits.ToBytes();
    Store([&](SettingsStore& s) { s.PutBlob(2, u"bits", bytes.data(), bytes.size()); });
  }
  template <std::size_t N>
  std::optional<std::array<std::int32_t, N>> Read(int section, const char16_t* key) {
    SettingsStore s;
    s.SetFilePath(host::PathToInternal(Ini().string()));
    std::array<std::int32_t, N> words{};
    std::uint32_t size = 0;
    if (!s.Load() || !s.GetBlob(section, key, words.data(), N * 4, &size) || size != N * 4) return std::nullopt;
    return words;
  }
  bool Saved() {
    SettingsStore s;
    s.SetFilePath(host::PathToInternal(Ini().string()));
    return s.Load() && s.GetInt(2, u"1run", 1) == 0;
  }

private:
  template <class F>
  void Store(F put) {
    SettingsStore s;
    s.SetFilePath(host::PathToInternal(Ini().string()));
    s.Load();
    if (s.GetInt(2, u"1run", -1) < 0) s.SetInt(2, u"1run", 0);
    put(s);
    ASSERT_TRUE(s.Save());
  }

  testenv::ProgramSandbox sandbox_;
  testenv::TempDir files_;
};

// A screen with a window manager, skipping the test where none can run.
#define SESSION(name, w, h)                      \
  WmSession name(w, h);                          \
  if (!name.Ready()) GTEST_SKIP() << name.Why();

std::string Show(const XRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

bool EndedCleanly(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// ---------------------------------------------------------------- everything on the work area

TEST(WindowPlacement, EveryWindowLiesOnTheWorkAreaOnCommonScreens) {
  const std::pair<int, int> screens[] = {{1280, 900}, {1366, 768}};
  for (const auto& [w, h] : screens) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SESSION(wm, w, h);
    const XRect area = wm.WorkArea();
    // First start: the main window centred on the work area; the preview on it.
    {
      Scene s;
      s.Texts(u"photo", u"pic");
      ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
      const Window main = wm.FindWindow(kMainTitle);
      ASSERT_NE(main, 0u);
      const XRect frame = wm.SettledFrame(main);
      EXPECT_TRUE(frame.Within(area)) << Show(frame);
      // At its first-start size, not shrunk to its minimum on the way.
      EXPECT_GE(frame.width, 900) << Show(frame);
      EXPECT_GE(frame.height, 640) << Show(frame);
      EXPECT_NEAR(frame.x + frame.width / 2, area.x + area.width / 2, 2) << Show(frame);
      EXPECT_NEAR(frame.y + frame.height / 2, area.y + area.height / 2, 2) << Show(frame);
      ASSERT_TRUE(wm.Activate(main));
      wm.Key("F9");
      const Window preview = wm.FindWindow(kPreviewTitle);
      ASSERT_NE(preview, 0u);
      wm.Pause(300);
      EXPECT_TRUE(wm.Frame(preview).Within(area)) << Show(wm.Frame(preview));
      wm.Key("Escape");
      EXPECT_TRUE(wm.WindowGone(preview));
      EXPECT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
      // GTK found no widget laid out smaller than it can be, while the
      // window manager was deciding the frame.
      EXPECT_EQ(wm.ProgramErrors().find("Gtk-CRITICAL"), std::string::npos) << wm.ProgramErrors();
    }
    // A stored preview placement that runs off the bottom is pulled onto the screen.
    {
      Scene s;
      s.Texts(u"photo", u"pic");
      s.Words<5>(1, u"_wnd_state_", {0, 200, h - 150, 500, 400});
      ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
      const Window main = wm.FindWindow(kMainTitle);
      ASSERT_NE(main, 0u);
      ASSERT_TRUE(wm.Activate(main));
      wm.Key("F9");
      const Window preview = wm.FindWindow(kPreviewTitle);
      ASSERT_NE(preview, 0u);
      wm.Pause(300);
      EXPECT_TRUE(wm.Frame(preview).Within(area)) << Show(wm.Frame(preview));
      wm.Key("Escape");
      EXPECT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
    }
    // A message: over the main window, centred on it, on the screen.
    {
      Scene s;
      s.Texts(u"same", u"same");
      ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
      const Window main = wm.FindWindow(kMainTitle);
      ASSERT_NE(main, 0u);
      // F9 once the window is where it stays.
      wm.SettledFrame(main);
      ASSERT_TRUE(wm.Activate(main));
      wm.Key("F9");
      const Window message = wm.FindWindow("Tavirune - ");
      ASSERT_NE(message, 0u);
      wm.Pause(300);
      const XRect m = wm.Frame(message), f = wm.Frame(main);
      EXPECT_TRUE(m.Within(area)) << Show(m);
      EXPECT_NEAR(m.x + m.width / 2, f.x + f.width / 2, 3) << Show(m) << " over " << Show(f);
      EXPECT_NEAR(m.y + m.height / 2, f.y + f.height / 2, 3) << Show(m) << " over " << Show(f);
      wm.Key("Return");
      EXPECT_TRUE(wm.WindowGone(message));
      EXPECT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
    }
  }
}

// ---------------------------------------------------------------- the main window's rectangle

TEST(WindowPlacement, AStoredRectangleIsClampedToTheWorkAreaOnLoadAndOnSave) {
  SESSION(wm, 1366, 768);
  const XRect area = wm.WorkArea();
  const std::array<std::int32_t, 4> stored[] = {
      {0, 0, INT_MAX, INT_MAX},
      {100, 100, 2000000000, 500},
      {2000000000, 2000000000, 800, 600},
      {-5000, 50, 700, 500},
      {INT_MIN, INT_MIN, 700, 500},
  };
  for (const auto& rt : stored) {
    SCOPED_TRACE(std::to_string(rt[0]) + "," + std::to_string(rt[1]) + " " + std::to_string(rt[2]) + "x" +
                 std::to_string(rt[3]));
    Scene s;
    s.Words<4>(1, u"rt", rt);
    ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
    const Window main = wm.FindWindow(kMainTitle);
    ASSERT_NE(main, 0u);
    wm.Pause(300);
    EXPECT_TRUE(wm.Frame(main).Within(area)) << Show(wm.Frame(main));
    EXPECT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
    const auto saved = s.Read<4>(1, u"rt");
    ASSERT_TRUE(saved.has_value());
    const XRect r{(*saved)[0], (*saved)[1], (*saved)[2], (*saved)[3]};
    EXPECT_TRUE(r.Within(area)) << Show(r);
  }
}

TEST(WindowPlacement, StartingMaximisedThenRestoringGivesTheStoredRectangle) {
  SESSION(wm, 1366, 768);
  Scene s;
  s.Words<4>(1, u"rt", {120, 90, 760, 520});
  s.Bits({optbit::kMaximized});
  ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
  const Window main = wm.FindWindow(kMainTitle);
  ASSERT_NE(main, 0u);
  wm.Pause(500);
  EXPECT_TRUE(wm.HasState(main, "_NET_WM_STATE_MAXIMIZED_VERT"));
  ASSERT_TRUE(wm.SetState(main, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", false));
  wm.Pause(500);
  const XRect frame = wm.Frame(main);
  EXPECT_NEAR(frame.width, 760, 2) << Show(frame);
  EXPECT_NEAR(frame.height, 520, 2) << Show(frame);
  EXPECT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
  const auto saved = s.Read<4>(1, u"rt");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[2], 760);
  EXPECT_EQ((*saved)[3], 520);
}

TEST(WindowPlacement, StayOnTopStoredOnIsAppliedAtStart) {
  SESSION(wm, 1366, 768);
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    Scene s;
    if (on) s.Bits({optbit::kStayOnTop});
    ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
    const Window main = wm.FindWindow(kMainTitle);
    ASSERT_NE(main, 0u);
    wm.Pause(300);
    EXPECT_EQ(wm.HasState(main, "_NET_WM_STATE_ABOVE"), on);
    EXPECT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
  }
}

TEST(WindowPlacement, EveryBarShownAtStartIsLaidOutWithoutAToolkitWarning) {
  // While the window manager decides the frame, GTK shows the window once at
  // a few pixels; no bar may be laid out at that size.
  SESSION(wm, 1366, 768);
  for (bool maximised : {false, true}) {
    SCOPED_TRACE(maximised);
    Scene s;
    if (maximised)
      s.Bits({optbit::kViewToolBar, optbit::kViewStatusBar, optbit::kViewCandidatesToolbar, optbit::kViewDirInput,
              optbit::kMaximized});
    else
      s.Bits({optbit::kViewToolBar, optbit::kViewStatusBar, optbit::kViewCandidatesToolbar, optbit::kViewDirInput});
    ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
    const Window main = wm.FindWindow(kMainTitle);
    ASSERT_NE(main, 0u);
    wm.SettledFrame(main);
    wm.Pause(500);
    EXPECT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
    const std::string errors = wm.ProgramErrors();
    EXPECT_EQ(errors.find("Gtk-WARNING"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Gtk-CRITICAL"), std::string::npos) << errors;
  }
}

// ---------------------------------------------------------------- the preferences dialog's place

TEST(PreferencesPlacement, OpensWhereItWasLeftAndOnTheScreenWhenThatIsOffIt) {
  SESSION(wm, 1366, 768);
  const XRect area = wm.WorkArea();
  struct Case {
    std::array<std::int32_t, 2> stored;
    bool exact;  // false: off the screen, so anywhere on it
  };
  const Case cases[] = {{{310, 170}, true}, {{40, 200}, true}, {{5000, 4000}, false}, {{-3000, 50}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored[0]) + "," + std::to_string(c.stored[1]));
    Scene s;
    s.Words<2>(1, u"prf", c.stored);
    ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
    const Window main = wm.FindWindow(kMainTitle);
    ASSERT_NE(main, 0u);
    wm.SettledFrame(main);
    ASSERT_TRUE(wm.Activate(main));
    wm.Key("o", {"Alt_L"});
    wm.Pause(200);
    wm.Key("Return");  // Preferences, the first command of the Options menu
    const Window prefs = wm.FindWindow("Preferences");
    ASSERT_NE(prefs, 0u);
    // The dialog takes its place back from the window manager in its first
    // moments on the screen; a slow (sanitizer) build may do so after the
    // frame has seemed still for a while. Its place is read after that.
    wm.Pause(2500);
    const XRect frame = wm.SettledFrame(prefs);
    EXPECT_TRUE(frame.Within(area)) << Show(frame);
    if (c.exact) {
      EXPECT_NEAR(frame.x, c.stored[0], 2) << Show(frame);
      EXPECT_NEAR(frame.y, c.stored[1], 2) << Show(frame);
    }
    wm.Key("Escape");
    EXPECT_TRUE(wm.WindowGone(prefs));
    EXPECT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
    // Where it was closed is what is kept.
    const auto saved = s.Read<2>(1, u"prf");
    ASSERT_TRUE(saved.has_value());
    EXPECT_NEAR((*saved)[0], frame.x, 2);
    EXPECT_NEAR((*saved)[1], frame.y, 2);
  }
}

// ---------------------------------------------------------------- the preview's placement record

TEST(PreviewPlacement, ClosedMaximisedOpensMaximisedAndTheFirstRunSavesIt) {
  SESSION(wm, 1366, 768);
  Scene s;
  s.Texts(u"photo", u"pic");  // no settings file: a first run
  ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
  Window main = wm.FindWindow(kMainTitle);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(wm.Activate(main));
  wm.Key("F9");
  Window preview = wm.FindWindow(kPreviewTitle);
  ASSERT_NE(preview, 0u);
  ASSERT_TRUE(wm.SetState(preview, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", true));
  wm.Pause(300);
  wm.Key("Escape");
  ASSERT_TRUE(wm.WindowGone(preview));
  ASSERT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
  const auto record = s.Read<5>(1, u"_wnd_state_");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ((*record)[0] & 0xFF, 1);
  const XRect area = wm.WorkArea();
  EXPECT_TRUE((XRect{(*record)[1], (*record)[2], (*record)[3], (*record)[4]}.Within(area)));

  ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
  main = wm.FindWindow(kMainTitle);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(wm.Activate(main));
  wm.Key("F9");
  preview = wm.FindWindow(kPreviewTitle);
  ASSERT_NE(preview, 0u);
  wm.Pause(500);
  EXPECT_TRUE(wm.HasState(preview, "_NET_WM_STATE_MAXIMIZED_VERT"));
  // Restored, it takes the place it had before it was maximised.
  ASSERT_TRUE(wm.SetState(preview, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", false));
  wm.Pause(300);
  EXPECT_TRUE(wm.Frame(preview).Within(area)) << Show(wm.Frame(preview));
  EXPECT_NEAR(wm.Frame(preview).width, (*record)[3], 2);
  wm.Key("Escape");
  EXPECT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
}

TEST(PreviewPlacement, ABadRecordIsIgnoredNeverReadOrSavedBack) {
  SESSION(wm, 1366, 768);
  const XRect area = wm.WorkArea();
  const struct {
    const char* what;
    std::string bytes;
  } records[] = {
      {"8 bytes", std::string("\0\0\0\0\x50\0\0\0", 8)},
      {"24 bytes", std::string(24, '\x10')},
      {"off every screen", [] {
         const std::int32_t v[5] = {0, 6000, 5000, 400, 300};
         return std::string(reinterpret_cast<const char*>(v), sizeof v);
       }()},
      {"no size", [] {
         const std::int32_t v[5] = {0, 100, 100, 0, -7};
         return std::string(reinterpret_cast<const char*>(v), sizeof v);
       }()},
  };
  for (const auto& r : records) {
    SCOPED_TRACE(r.what);
    Scene s;
    s.Texts(u"photo", u"pic");
    s.Bytes(1, u"_wnd_state_", r.bytes);
    ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
    const Window main = wm.FindWindow(kMainTitle);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(wm.Activate(main));
    wm.Key("F9");
    const Window preview = wm.FindWindow(kPreviewTitle);
    ASSERT_NE(preview, 0u);
    wm.Pause(300);
    const XRect shown = wm.Frame(preview);
    EXPECT_TRUE(shown.Within(area)) << Show(shown);
    EXPECT_GE(shown.width, 200);
    EXPECT_GE(shown.height, 200);
    wm.Key("Escape");
    ASSERT_TRUE(wm.WindowGone(preview));
    EXPECT_TRUE(EndedCleanly(wm.Signal(SIGTERM)));
    // What is saved is where the dialog really was.
    const auto saved = s.Read<5>(1, u"_wnd_state_");
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE((XRect{(*saved)[1], (*saved)[2], (*saved)[3], (*saved)[4]}.Within(area)));
  }
}

// ---------------------------------------------------------------- SIGTERM with a dialog open

TEST(Termination, SigtermWithAModalDialogOpenClosesCleanlyAndSaves) {
  SESSION(wm, 1366, 768);
  const struct {
    const char* what;
    std::u16string from, to;
    const char* title;
    bool menu;  // File > New Directory instead of F9
  } cases[] = {
      {"preview", u"photo", u"pic", kPreviewTitle, false},
      {"message", u"same", u"same", "Tavirune - ", false},
      {"the system's message box", u"matches nothing", u"pic", kPreviewTitle, false},
      {"input", u"photo", u"pic", "Create New Directory", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.Texts(c.from, c.to);
    ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, s.Sandbox()));
    const Window main = wm.FindWindow(kMainTitle);
    ASSERT_NE(main, 0u);
    // Keys once the window is where it stays: until the window manager has
    // given the window its size, the menu bar is not shown yet.
    wm.SettledFrame(main);
    ASSERT_TRUE(wm.Activate(main));
    if (c.menu) {
      wm.Key("f", {"Alt_L"});
      wm.Key("Return");  // its first item
    } else {
      wm.Key("F9");
    }
    const Window dialog = wm.FindWindow(c.title);
    ASSERT_NE(dialog, 0u);
    wm.Pause(200);
    const int status = wm.Signal(SIGTERM);
    EXPECT_TRUE(EndedCleanly(status)) << "wait status " << status;
    EXPECT_TRUE(s.Saved());
  }
}

}  // namespace
