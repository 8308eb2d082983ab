// SPDX-License-Identifier: GPL-3.0-or-later
// The program under a Wayland compositor (GDK_BACKEND=wayland), typed into
// through the compositor's keyboard as a user types: it starts, previews,
// renames, undoes, hands a second start over to itself and quits; the
// compositor places its windows, so stored places stay in the settings file
// as they were while sizes are applied and saved.
//
// TAVIRUNE_WAYLAND_SHOTS=<folder> keeps a picture of each step there.
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <wx/menu.h>

#include "app/MainMenuBar.h"
#include "foundation/FrameOptions.h"
#include "foundation/SettingsStore.h"
#include "foundation/TextState.h"
#include "host/FileIo.h"
#include "host/Paths.h"
#include "controls/WxText.h"
#include "prefs/CommandTable.h"
#include "prefs/ShortcutTable.h"
#include "support/TestEnv.h"
#include "support/WaylandSession.h"

namespace fs = std::filesystem;
using testenv::WaylandSession;

namespace {

const char* const kMainTitle = "Tavirune v";
const char* const kPreviewTitle = "Preview Rename Results";

template <std::size_t N>
using Words = std::array<std::int32_t, N>;

std::unique_ptr<SettingsStore> StoreAt(const fs::path& ini) {
  auto s = std::make_unique<SettingsStore>();
  s->SetFilePath(host::PathToInternal(ini.string()));
  s->Load();
  return s;
}

template <std::size_t N>
void Put(SettingsStore& s, const char16_t* key, const Words<N>& words) {
  s.PutBlob(1, key, words.data(), N * 4);
}

template <std::size_t N>
std::optional<Words<N>> Get(const SettingsStore& s, int section, const char16_t* key) {
  Words<N> words{};
  std::uint32_t size = 0;
  if (!s.GetBlob(section, key, words.data(), N * 4, &size) || size != N * 4) return std::nullopt;
  return words;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A picture of the step, where pictures are asked for.
void Shot(WaylandSession& wl, const char* step) {
  if (const char* folder = std::getenv("TAVIRUNE_WAYLAND_SHOTS"))
    wl.Screenshot(fs::path(folder) / (std::string(step) + ".png"));
}

}  // namespace

TEST(Wayland, RenamesAndUndoesByKeysAndKeepsStoredPlacesWhileSavingSizes) {
  WaylandSession wl(1280, 1024);
  if (!wl.Ready()) GTEST_SKIP() << wl.Why();

  testenv::ProgramSandbox sandbox;
  testenv::TempDir files;
  files.MakeFile("photo_1.jpg", "1");
  files.MakeFile("photo_2.jpg", "2");
  files.MakeFile("notes.txt", "3");
  TextState texts;
  texts.directory = host::PathToInternal(files.path().string());
  texts.fromText = u"photo";
  texts.toText = u"pic";
  host::WriteFileBytes(host::PathToInternal((sandbox.Settings() / "Tavirune.str").string()), EncodeTextState(texts));
  // Places no screen has, which a session that can place windows would
  // correct; here they are not the program's to use or to change.
  const Words<4> mainRect{4000, 3000, 900, 700};
  const Words<2> prefPlace{310, 170};
  const Words<2> aboutPlace{55, 44};
  const Words<5> previewRecord{0, 5000, 4000, 520, 410};
  const fs::path ini = sandbox.Settings() / "Tavirune.ini";
  {
    const auto s = StoreAt(ini);
    s->SetInt(2, u"1run", 0);
    Put(*s, u"rt", mainRect);
    Put(*s, u"prf", prefPlace);
    Put(*s, u"abt", aboutPlace);
    Put(*s, u"_wnd_state_", previewRecord);
    // The usual keys, and keys of the user's for two menu commands: a menu
    // that has just opened here may miss its first key.
    const std::unique_ptr<wxMenuBar> bar(BuildMainMenuBar());
    ShortcutTable keys;
    InstallDefaultShortcuts(keys, bar.get());
    keys[CommandTable::IndexOf(cmd::UndoMultiple)] = {0, WXK_F11, cmd::UndoMultiple, nullptr};
    keys[CommandTable::IndexOf(cmd::Quit)] = {0, WXK_F12, cmd::Quit, nullptr};
    for (int i = 0; i < CommandTable::kCount; ++i) {
      const auto record = EncodeShortcut(keys[i]);
      s->PutBlob(5, ShortcutKey(i), record.data(), record.size());
    }
    OptionBits bits;
    bits.Set(optbit::kStayOnTop, true);
    const auto bytes = bits.ToBytes();
    s->PutBlob(2, u"bits", bytes.data(), bytes.size());
    ASSERT_TRUE(s->Save());
  }

  ASSERT_TRUE(wl.StartProgram(TAVIRUNE_EXE_PATH, sandbox));
  const auto main = wl.WaitForWindow(kMainTitle, 60000);
  ASSERT_TRUE(main.has_value()) << wl.ProgramErrors();
  // The stored size, whatever the stored place.
  EXPECT_NEAR(main->width, mainRect[2], 60);
  EXPECT_NEAR(main->height, mainRect[3], 60);
  // Keys go to the focused window: the compositor focuses a new one.
  ASSERT_TRUE(wl.WaitForFocus(kMainTitle).has_value());
  Shot(wl, "1-main");

  // The preview opens at its stored size; Enter renames.
  wl.Keys({KEY_F9});
  const auto preview = wl.WaitForFocus(kPreviewTitle);
  ASSERT_TRUE(preview.has_value()) << wl.ProgramErrors();
  EXPECT_NEAR(preview->width, previewRecord[3], 60);
  EXPECT_NEAR(preview->height, previewRecord[4], 60);
  Shot(wl, "2-preview");
  // A busy machine may show and focus the dialog before the toolkit in it
  // takes keys: a key it lost is pressed again while the dialog stays.
  bool previewGone = false;
  for (int tries = 0; tries < 5 && !previewGone; ++tries) {
    wl.Keys({KEY_ENTER});
    previewGone = wl.WaitWindowGone(kPreviewTitle, 4000);
  }
  EXPECT_TRUE(previewGone);
  EXPECT_TRUE(WaitFor([&] { return fs::exists(files.path() / "pic_1.jpg") && fs::exists(files.path() / "pic_2.jpg"); },
                      10000));
  EXPECT_FALSE(fs::exists(files.path() / "photo_1.jpg"));
  Shot(wl, "3-renamed");

  // Commands > Undo Multiple (the menu's first item), through the menu bar's key.
  // The menu bar opens from its key.
  wl.Keys({KEY_F10});
  wl.Pause(500);
  wl.Keys({KEY_RIGHT});
  wl.Pause(500);
  Shot(wl, "4-menu");
  wl.Keys({KEY_ESC});
  wl.Keys({KEY_ESC});
  // Undo Multiple by the key the user gave it; Yes is the question's default.
  wl.Keys({KEY_F11});
  ASSERT_TRUE(wl.WaitForFocus("Tavirune - Undo Multiple").has_value());
  Shot(wl, "5-undo");
  wl.Pause(1000);  // the question takes keys (see the preview above)
  wl.Keys({KEY_ENTER});
  EXPECT_TRUE(WaitFor(
      [&] { return fs::exists(files.path() / "photo_1.jpg") && fs::exists(files.path() / "photo_2.jpg"); }, 10000));
  EXPECT_FALSE(fs::exists(files.path() / "pic_1.jpg"));
  EXPECT_TRUE(fs::exists(files.path() / "notes.txt"));
  // The report of it, under the same title, goes with OK.
  ASSERT_TRUE(wl.WaitForFocus("Tavirune - Undo Multiple").has_value());
  Shot(wl, "6-undone");
  wl.Keys({KEY_ENTER});
  EXPECT_TRUE(wl.WaitWindowGone("Tavirune - Undo Multiple"));

  // A second start hands its folder over to this one and ends.
  testenv::TempDir other;
  const pid_t second = wl.StartAnother(TAVIRUNE_EXE_PATH, sandbox, {other.path().string()});
  ASSERT_GT(second, 0);
  int status = -1;
  EXPECT_TRUE(WaitFor([&] { return waitpid(second, &status, WNOHANG) == second; }, 30000));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(wl.WaitForFocus(kMainTitle).has_value());
  Shot(wl, "7-handed-over");

  // Quit by the key the user gave it.
  wl.Keys({KEY_F12});
  wl.Pause(500);
  Shot(wl, "8-quit");
  const int end = wl.WaitExit(20000);
  ASSERT_NE(end, -1) << "still running";
  EXPECT_TRUE(WIFEXITED(end) && WEXITSTATUS(end) == 0) << end;
  EXPECT_EQ(wl.ProgramErrors().find("CRITICAL"), std::string::npos) << wl.ProgramErrors();

  // Places as they were; sizes as the windows had them.
  const auto stored = StoreAt(ini);
  const SettingsStore& saved = *stored;
  const auto rect = Get<4>(saved, 1, u"rt");
  ASSERT_TRUE(rect.has_value());
  EXPECT_EQ((*rect)[0], mainRect[0]);
  EXPECT_EQ((*rect)[1], mainRect[1]);
  EXPECT_EQ((*rect)[2], mainRect[2]);
  EXPECT_EQ((*rect)[3], mainRect[3]);
  EXPECT_EQ(Get<2>(saved, 1, u"prf"), prefPlace);
  EXPECT_EQ(Get<2>(saved, 1, u"abt"), aboutPlace);
  const auto record = Get<5>(saved, 1, u"_wnd_state_");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ((*record)[1], previewRecord[1]);
  EXPECT_EQ((*record)[2], previewRecord[2]);
  EXPECT_NEAR((*record)[3], preview->width, 60);
  EXPECT_NEAR((*record)[4], preview->height, 60);
  // Stay On Top could not be had here; the choice stays for another session.
  std::uint8_t bitBytes[OptionBits::kBytes];
  std::uint32_t size = 0;
  ASSERT_TRUE(saved.GetBlob(2, u"bits", bitBytes, sizeof bitBytes, &size));
  OptionBits bits;
  bits.FromBytes(bitBytes, size);
  EXPECT_TRUE(bits.Test(optbit::kStayOnTop));
}

TEST(Wayland, AFolderDraggedOntoTheWindowBecomesTheCurrentDirectory) {
  // Dragged from another program's window with the compositor's pointer,
  // pressed, moved and let go over the candidates: the same drop the X
  // tests hand to the drop target, here through the compositor's own drag.
  WaylandSession wl(1280, 1024);
  if (!wl.Ready()) GTEST_SKIP() << wl.Why();
  testenv::ProgramSandbox sandbox;
  testenv::TempDir files;
  files.MakeFile("start/photo_1.jpg", "1");
  files.MakeFile("dropped here/notes.txt", "2");
  const fs::path start = files.path() / "start", target = files.path() / "dropped here";
  TextState texts;
  texts.directory = host::PathToInternal(start.string());
  const fs::path str = sandbox.Settings() / "Tavirune.str";
  host::WriteFileBytes(host::PathToInternal(str.string()), EncodeTextState(texts));

  ASSERT_TRUE(wl.StartProgram(TAVIRUNE_EXE_PATH, sandbox));
  const auto main = wl.WaitForWindow(kMainTitle, 60000);
  ASSERT_TRUE(main.has_value()) << wl.ProgramErrors();
  ASSERT_GT(wl.StartAnother(TAVIRUNE_DRAG_SOURCE_PATH, sandbox, {target.string()}), 0);
  const auto source = wl.WaitForWindow("Drag source");
  ASSERT_TRUE(source.has_value());
  Shot(wl, "drop-1-before");
  // From the middle of the source to the candidates' side of the main window.
  ASSERT_TRUE(wl.Drag(source->x + source->width / 2, source->y + source->height / 2, main->x + main->width / 4,
                      main->y + main->height * 2 / 3))
      << "sway gave no virtual pointer";
  wl.Pause(1000);
  Shot(wl, "drop-2-after");

  // The directory it shows is kept as it closes.
  const int end = wl.Signal(SIGTERM, 20000);
  ASSERT_NE(end, -1) << "still running";
  std::string bytes;
  ASSERT_EQ(host::ReadFileBytes(host::PathToInternal(str.string()), bytes), host::Error::None);
  const TextState saved = DecodeTextState(bytes);
  EXPECT_TRUE(host::SamePath(saved.directory, host::PathToInternal(target.string())))
      << ToWx(saved.directory).utf8_str() << wl.ProgramErrors();
}
