// SPDX-License-Identifier: GPL-3.0-or-later
// The program at a screen scale of 200 % (GDK_SCALE=2): every picture it
// shows, a 16 x 16 tool image as much as the About box's logo, is drawn from
// as many device pixels as it covers (32 x 32 for 16 x 16), never from its
// 100 % pixels blown up; and every window fits the work area, on a 1366 x 768
// screen at 200 % (2732 x 1536 device pixels) and on the 683 x 384 logical
// pixels of a 1366 x 768 screen at 200 %.
//
// CTest starts this program with GDK_SCALE=2 and a 2732 x 1536 screen
// (tests/CMakeLists.txt): GTK reads the scale once, as it starts.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/combo.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "app/MainFrame.h"
#include "browse/ui/BrowseArt.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnDriveCombo.h"
#include "browse/ui/VrnFilterComboBox.h"
#include "controls/DlgAbout.h"
#include "controls/DlgVrnMsg.h"
#include "controls/EmbeddedImage.h"
#include "controls/ScreenArea.h"
#include "controls/VrnCheckListBox.h"
#include "controls/VrnImgPanel.h"
#include "controls/wxXiButton.h"
#include "foundation/TextState.h"
#include "host/FileIo.h"
#include "host/Paths.h"
#include "prefs/CommandTable.h"
#include "prefs/DlgPref.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"
#include "support/WmSession.h"

using testenv::Settle;

namespace {

constexpr double kScale = 2.0;

// Whether the picture is a smaller one with each pixel made a 2 x 2 block:
// what a 16 pixel picture asked for at 32 pixels looks like.
bool PixelDoubled(const wxBitmap& bitmap) {
  const wxImage image = bitmap.ConvertToImage();
  if (image.GetWidth() < 2 || image.GetHeight() < 2) return false;
  for (int y = 0; y + 1 < image.GetHeight(); y += 2)
    for (int x = 0; x + 1 < image.GetWidth(); x += 2)
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        if (image.GetRed(x, y) != image.GetRed(x + dx, y + dy) ||
            image.GetGreen(x, y) != image.GetGreen(x + dx, y + dy) ||
            image.GetBlue(x, y) != image.GetBlue(x + dx, y + dy))
          return false;
        if (image.HasAlpha() && image.GetAlpha(x, y) != image.GetAlpha(x + dx, y + dy)) return false;
      }
  return true;
}

// A picture drawn on a window at 200 %: its device pixels cover its logical
// size twice over in each direction, and are not a smaller picture's blown up.
void ExpectSharp(const wxBitmap& bitmap, const std::string& what) {
  ASSERT_TRUE(bitmap.IsOk()) << what;
  const wxSize device = bitmap.GetSize();
  const wxSize logical(static_cast<int>(bitmap.GetLogicalWidth() + 0.5), static_cast<int>(bitmap.GetLogicalHeight() + 0.5));
  EXPECT_GE(device.x, logical.x * kScale) << what << ": " << device.x << " device pixels for " << logical.x;
  EXPECT_GE(device.y, logical.y * kScale) << what << ": " << device.y << " device pixels for " << logical.y;
  EXPECT_FALSE(PixelDoubled(bitmap)) << what << ": a smaller picture blown up";
}

// The picture a bundle gives a window: what a tool bar or a menu draws there.
void ExpectSharp(const wxBitmapBundle& bundle, const wxWindow* window, const std::string& what) {
  ASSERT_TRUE(bundle.IsOk()) << what;
  ExpectSharp(BitmapForWindow(bundle, window), what);
}

std::string Name(const wxString& text) { return std::string(wxStripMenuCodes(text).utf8_str()); }

// Every picture the program draws itself inside a window: on its buttons,
// radio lists and picture panels. Returns how many were looked at.
int ExpectSharpPicturesIn(wxWindow* window, const std::string& where) {
  int count = 0;
  if (auto* button = dynamic_cast<wxXiButton*>(window); button && button->GetBitmap().IsOk()) {
    ExpectSharp(button->GetBitmap(), where + ", button \"" + Name(button->GetLabel()) + "\" (id " +
                                         std::to_string(button->GetId()) + ")");
    ++count;
  }
  if (auto* list = dynamic_cast<VrnCheckListBox*>(window); list && list->RadioGlyph(true).IsOk()) {
    ExpectSharp(list->RadioGlyph(true), where + ", chosen radio glyph");
    ExpectSharp(list->RadioGlyph(false), where + ", radio glyph");
    count += 2;
  }
  if (auto* panel = dynamic_cast<VrnImgPanel*>(window); panel && panel->ShownBitmap().IsOk()) {
    ExpectSharp(panel->ShownBitmap(), where + ", picture of " + std::to_string(panel->GetSize().x) + "x" +
                                          std::to_string(panel->GetSize().y));
    ++count;
  }
  for (wxWindow* child : window->GetChildren()) count += ExpectSharpPicturesIn(child, where);
  return count;
}

int ExpectSharpMenu(wxMenu* menu, const wxWindow* window, const std::string& where) {
  int count = 0;
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->GetSubMenu()) count += ExpectSharpMenu(item->GetSubMenu(), window, where);
    if (!item->GetBitmapBundle().IsOk()) continue;
    ExpectSharp(item->GetBitmapBundle(), window, where + " \"" + Name(item->GetItemLabel()) + "\"");
    ++count;
  }
  return count;
}

// The window lies wholly on the work area of its screen.
void ExpectOnWorkArea(wxWindow* window, const std::string& what) {
  const wxRect area = WorkAreaOf(window);
  const wxRect rect = window->GetScreenRect();
  EXPECT_TRUE(area.Contains(rect)) << what << ": " << rect.x << "," << rect.y << " " << rect.width << "x"
                                   << rect.height << " on a work area of " << area.width << "x" << area.height;
}

class HiDpi : public testing::Test {
protected:
  void TearDown() override {
    if (frame_) {
      frame_->Close(true);
      frame_ = nullptr;
      wxTheApp->ProcessPendingEvents();
    }
  }

  MainFrame* Open() {
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Show(true);
    frame_->DirList()->SetDirectoryW(host::PathToInternal(work_.path().string()), false);
    Settle(300);
    for (int id : {cmd::ViewToolBar, cmd::ViewCandidatesToolbar})
      if (!frame_->GetMenuBar()->IsChecked(id)) frame_->RunCommand(id);
    Settle(300);
    return frame_;
  }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  testenv::MessageRecorder recorder_;
  MainFrame* frame_ = nullptr;
};

TEST_F(HiDpi, TheScreenIsAt200Percent) {
  // Else every other test here would look at 100 %.
  Open();
  ASSERT_EQ(frame_->GetDPIScaleFactor(), kScale) << "GDK_SCALE=" << (std::getenv("GDK_SCALE") ? std::getenv("GDK_SCALE") : "");
}

TEST(HiDpiPictures, EveryPictureOfOursHasThePixelsOfTwiceItsSize) {
  const std::vector<std::string> names = EmbeddedPictureNames();
  ASSERT_GE(names.size(), 18u);  // tool, button, list, message and About pictures
  for (const std::string& name : names) {
    EXPECT_GE(EmbeddedSharpScale(name.c_str()), kScale) << name << " has neither a drawing nor an @2x picture";
    const wxBitmapBundle bundle = LoadEmbeddedBundle(name.c_str());
    ASSERT_TRUE(bundle.IsOk()) << name;
    ExpectSharp(BitmapAtScale(bundle, kScale), name);
    // At 100 % the picture is the PNG as it always was.
    const wxImage own = LoadEmbeddedImage(name.c_str());
    const wxImage at100 = BitmapAtScale(bundle, 1.0).ConvertToImage();
    ASSERT_EQ(at100.GetSize(), own.GetSize()) << name;
    EXPECT_EQ(0, memcmp(at100.GetData(), own.GetData(), own.GetWidth() * own.GetHeight() * 3)) << name;
  }
}

TEST(HiDpiPictures, TheBrowsingPicturesHaveTheDevicePixelsOfTheirScale) {
  // From the icon theme where it has them, else drawn at the device size;
  // either way 16 x 16 on the screen from 32 x 32 pixels.
  const struct {
    const char* what;
    wxBitmap picture;
  } cases[] = {
      {"folder", browseart::Folder(kScale)},
      {"open folder", browseart::OpenFolder(kScale)},
      {"path folder", browseart::PathFolder(kScale)},
      {"hidden folder", browseart::HiddenFolder(false, kScale)},
      {"hidden folder on dark", browseart::HiddenFolder(true, kScale)},
      {"marked folder", browseart::MarkedFolder(false, kScale)},
      {"marked path folder", browseart::MarkedFolder(true, kScale)},
      {"file", browseart::File(kScale)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.picture.IsOk()) << c.what;
    EXPECT_EQ(c.picture.GetSize(), wxSize(32, 32)) << c.what;
    EXPECT_EQ(browseart::LogicalWidth(c.picture), 16) << c.what;
    EXPECT_EQ(browseart::LogicalHeight(c.picture), 16) << c.what;
  }
  // At 100 % they are the 16 x 16 pictures they always were.
  EXPECT_EQ(browseart::Folder().GetSize(), wxSize(16, 16));
  EXPECT_EQ(browseart::MarkedFolder(true).GetScaleFactor(), 1.0);
}

TEST_F(HiDpi, TheToolBarMenusAndButtonsOfTheMainWindowAreSharp) {
  Open();
  wxToolBar* tools = frame_->GetToolBar();
  ASSERT_NE(tools, nullptr);
  int count = 0;
  for (size_t i = 0; i < tools->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
    if (tool->IsSeparator() || tool->IsStretchableSpace()) continue;
    ExpectSharp(tool->GetNormalBitmapBundle(), tools, "tool \"" + Name(tool->GetLabel()) + "\"");
    ++count;
  }
  EXPECT_GE(count, 15);
  // The two check tools show another picture while they are on.
  for (int id : {cmd::StayOnTop, cmd::DirectoryMode}) frame_->RunCommand(id);
  Settle(100);
  for (size_t i = 0; i < tools->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
    if (tool->IsToggled()) ExpectSharp(tool->GetNormalBitmapBundle(), tools, "tool \"" + Name(tool->GetLabel()) + "\" on");
  }
  for (int id : {cmd::StayOnTop, cmd::DirectoryMode}) frame_->RunCommand(id);

  wxMenuBar* bar = frame_->GetMenuBar();
  int items = 0;
  for (size_t m = 0; m < bar->GetMenuCount(); ++m) items += ExpectSharpMenu(bar->GetMenu(m), frame_, "menu item");
  EXPECT_GE(items, 15);
  // The history and navigation buttons above the candidates list.
  EXPECT_GE(ExpectSharpPicturesIn(frame_, "main window"), 5);
}

TEST_F(HiDpi, TheDropButtonsOfTheDrawnBoxesAreAsWideAsTheirTextIsHigh) {
  // The drive selector and the filter box: their buttons are sized in
  // logical pixels from the text, as the toolkit's own boxes are, so at
  // 200 % they cover twice the device pixels and the arrow has room.
  Open();
  int found = 0;
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
      walk(child);
      auto* box = dynamic_cast<wxComboCtrl*>(child);
      if (!box || !(dynamic_cast<VrnDriveCombo*>(box) || dynamic_cast<VrnFilterComboBox*>(box))) continue;
      ++found;
      const wxSize button = box->GetButtonSize();
      EXPECT_GE(button.x, box->GetCharHeight() + 4)
          << Name(box->GetClassInfo()->GetClassName()) << ": a button " << button.x << " wide beside text "
          << box->GetCharHeight() << " high";
      EXPECT_LE(button.x, box->GetSize().x / 3) << Name(box->GetClassInfo()->GetClassName());
    }
  };
  walk(frame_);
  EXPECT_EQ(found, 2);
}

TEST_F(HiDpi, ThePreferencesButtonsAndRadioListAreSharpAndTheDialogFits) {
  Open();
  bool shown = false;
  testenv::WhenShown<DlgPref>([&](DlgPref& dialog) {
    shown = true;
    Settle(300);
    int count = 0;
    for (int page = 0; page < DlgPref::kPageCount; ++page) {
      dialog.SelectPage(page);
      Settle(150);
      count += ExpectSharpPicturesIn(&dialog, "preferences page " + std::to_string(page));
    }
    EXPECT_GE(count, 4);  // OK and Cancel at least, each time
    EXPECT_NE(dialog.ButtonOf(wxID_OK)->GetBitmap().GetScaleFactor(), 1.0);
    ExpectOnWorkArea(&dialog, "preferences");
    testenv::FocusOn(dialog.ButtonOf(wxID_CANCEL));
    testenv::Press(WXK_ESCAPE);
  });
  frame_->RunCommand(cmd::Preferences);
  EXPECT_TRUE(shown);
}

TEST_F(HiDpi, MessagesShowSharpIconsStripsAndButtonsAndFit) {
  Open();
  const struct {
    long style;
    wxString text;
  } cases[] = {
      {wxOK | wxICON_INFORMATION, "Rename performed."},
      {wxYES_NO | wxCANCEL | wxICON_QUESTION, "Proceed?"},
      {wxOK | wxICON_WARNING, "The name is longer than the file system allows."},
      {wxOK | wxICON_ERROR, "Cannot rename:\n" + wxString('x', 400) + wxString('\n', 80) + "end"},
  };
  for (const auto& c : cases) {
    DlgVrnMsg dialog(frame_, "Tavirune - t", c.style, c.text, true, nullptr);
    dialog.Show();
    Settle(300);
    const std::string what = "message " + std::to_string(c.style);
    // The icon, the two strips and one picture per button.
    EXPECT_GE(ExpectSharpPicturesIn(&dialog, what), 4) << what;
    ExpectOnWorkArea(&dialog, what);
    dialog.Hide();
  }
}

TEST_F(HiDpi, TheAboutBoxPicturesAreSharpAndTheBoxFits) {
  Open();
  DlgAbout box(frame_, wxDefaultPosition);
  int count = 0;
  testenv::WhenShown<DlgAbout>([&](DlgAbout& dialog) {
    Settle(400);
    count = ExpectSharpPicturesIn(&dialog, "About box");
    ExpectOnWorkArea(&dialog, "About box");
    dialog.EndModal(wxID_OK);
  });
  box.ShowModal();
  EXPECT_EQ(count, 2);  // the logo and the picture below the version
}

// ------------------------------------------------------- the windows on small screens

std::string Show(const testenv::XRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

// The program as a user starts it, on a screen of width x height device
// pixels at 200 %: the main window, the preview, the preferences, the help
// and the About box each lie wholly on the work area. roomy: the screen has
// room for every window's content, so GTK has nothing to complain of while
// laying the main window, the preview and the preferences out. (On 683 x 384
// logical pixels the preferences are squeezed below what their check boxes
// need; GTK's help viewer warns at 200 % whatever the screen.)
void ExpectWindowsOnScreen(int width, int height, bool roomy) {
  SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " at 200 %");
  testenv::WmSession wm(width, height);
  if (!wm.Ready()) GTEST_SKIP() << wm.Why();
  const testenv::XRect area = wm.WorkArea();
  testenv::ProgramSandbox sandbox;
  testenv::TempDir files;
  files.MakeFile("photo_1.jpg", "1");
  files.MakeFile("photo_2.jpg", "2");
  // Something to preview: the folder and the From and To texts of a last run.
  TextState state;
  state.directory = host::PathToInternal(files.path().string());
  state.fromText = u"photo";
  state.toText = u"pic";
  host::WriteFileBytes(host::PathToInternal((sandbox.Settings() / "Tavirune.str").string()), EncodeTextState(state));
  // The program takes this process's GDK_SCALE with it.
  ASSERT_TRUE(wm.StartProgram(TAVIRUNE_EXE_PATH, sandbox));
  const Window main = wm.FindWindow("Tavirune v");
  ASSERT_NE(main, 0u);
  const testenv::XRect frame = wm.SettledFrame(main);
  EXPECT_TRUE(frame.Within(area)) << "main window " << Show(frame) << " on " << Show(area);

  auto expectOpens = [&](const char* title, const auto& open, const char* close,
                         const std::vector<const char*>& closeModifiers = {}) {
    ASSERT_TRUE(wm.Activate(main));
    open();
    const Window w = wm.FindWindow(title);
    ASSERT_NE(w, 0u) << title;
    // A dialog takes its place back from the window manager in its first moments.
    wm.Pause(2000);
    const testenv::XRect r = wm.SettledFrame(w);
    EXPECT_TRUE(r.Within(area)) << title << " " << Show(r) << " on " << Show(area);
    wm.Key(close, closeModifiers);
    EXPECT_TRUE(wm.WindowGone(w)) << title;
  };
  expectOpens("Preview Rename Results", [&] { wm.Key("F9"); }, "Escape");
  expectOpens("Preferences", [&] {
    wm.Key("o", {"Alt_L"});
    wm.Pause(200);
    wm.Key("Return");  // the first command of the Options menu
  }, "Escape");
  if (roomy) {
    EXPECT_EQ(wm.ProgramErrors().find("Gtk-CRITICAL"), std::string::npos) << wm.ProgramErrors();
  }
  expectOpens("Tavirune Help", [&] { wm.Key("F1"); }, "F4", {"Alt_L"});
  expectOpens("About Tavirune", [&] {
    wm.Key("h", {"Alt_L"});
    wm.Pause(200);
    wm.Key("Up");  // the last command of the Help menu
    wm.Key("Return");
  }, "Escape");
  const int status = wm.Signal(SIGTERM);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(HiDpiOnScreen, EveryWindowFitsA1366x768ScreenAt200Percent) { ExpectWindowsOnScreen(2732, 1536, true); }

TEST(HiDpiOnScreen, EveryWindowFitsThe683x384PixelsOfA1366x768ScreenAt200Percent) {
  ExpectWindowsOnScreen(1366, 768, false);
}

}  // namespace
