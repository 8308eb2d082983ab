// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window does with the stored places and sizes of its windows
// when the display lets it place them (X) and when it does not (Wayland):
// the display's answer comes from host::WindowPlacementAnswer, so both
// kinds run here on the tests' own X server.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/toolbar.h>

#include "app/MainFrame.h"
#include "app/MainFrameRename.h"
#include "controls/DlgAbout.h"
#include "controls/DlgVrnMsg.h"
#include "controls/VrnMessage.h"
#include "controls/ScreenArea.h"
#include "foundation/FrameOptions.h"
#include "foundation/SettingsStore.h"
#include "host/Paths.h"
#include "host/gui/Windowing.h"
#include "prefs/CommandTable.h"
#include "prefs/DlgChangeShortcut.h"
#include "prefs/DlgPref.h"
#include "rename/ui/RenameCommand.h"
#include "support/ControlsExpect.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

template <std::size_t N>
using Words = std::array<std::int32_t, N>;

// Notes where a dialog was as it was shown, and closes it.
template <class Dialog>
class ExpectPlaced : public wxExpectModalBase<Dialog, ExpectPlaced<Dialog>> {
public:
  ExpectPlaced(wxPoint* at, int code) : at_(at), code_(code) {}

protected:
  int OnInvoked(Dialog* dialog) const override {
    *at_ = dialog->GetPosition();
    return code_;
  }

private:
  wxPoint* at_;
  int code_;
};

class PlacementTest : public testing::Test {
protected:
  void TearDown() override {
    if (frame_) Close();
  }
  MainFrame* Open() {
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Show(true);
    wxTheApp->ProcessPendingEvents();
    return frame_;
  }
  void Close() {
    frame_->Close(true);
    frame_ = nullptr;
    wxTheApp->ProcessPendingEvents();
  }
  // A settings folder of its own for each case of a table.
  void FreshSettings() {
    settings_.reset();
    settings_ = std::make_unique<testenv::OwnSettingsFolder>();
  }
  std::unique_ptr<SettingsStore> Store() const {
    auto s = std::make_unique<SettingsStore>();
    s->SetFilePath(host::PathToInternal((settings_->path() / "Tavirune.ini").string()));
    s->Load();
    return s;
  }
  template <std::size_t N>
  void Stored(const char16_t* key, const Words<N>& words) {
    const auto s = Store();
    s->SetInt(2, u"1run", 0);
    s->PutBlob(1, key, words.data(), N * 4);
    ASSERT_TRUE(s->Save());
  }
  template <std::size_t N>
  std::optional<Words<N>> Saved(int section, const char16_t* key) const {
    const auto s = Store();
    Words<N> words{};
    std::uint32_t size = 0;
    if (!s->GetBlob(section, key, words.data(), N * 4, &size) || size != N * 4) return std::nullopt;
    return words;
  }

  std::unique_ptr<testenv::OwnSettingsFolder> settings_ = std::make_unique<testenv::OwnSettingsFolder>();
  MainFrame* frame_ = nullptr;
};

std::string Show(const wxRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

TEST_F(PlacementTest, TheStoredRectangleIsPlacedOnlyWhereWindowsCanBePlacedAndItsSizeAlways) {
  struct Case {
    bool canPlace;
    Words<4> stored;
    wxSize shown;  // the size the window opens at
    bool placed;   // at the stored place
  };
  const Case cases[] = {
      {true, {150, 100, 820, 600}, {820, 600}, true},
      {false, {150, 100, 820, 600}, {820, 600}, false},
      // Beyond the screen's right and bottom edges: a place nowhere, a size still.
      {false, {4000, 3000, 820, 600}, {820, 600}, false},
      // Wholly left of and above the screen, as a minimised window is
      // recorded: neither its place nor its size is taken.
      {false, {-5000, -4000, 820, 600}, {900, 640}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.canPlace ? "can place " : "cannot place ") + Show(wxRect(c.stored[0], c.stored[1],
                                                                                       c.stored[2], c.stored[3])));
    FreshSettings();
    host::WindowPlacementAnswer answer(c.canPlace);
    Stored<4>(u"rt", c.stored);
    Open();
    EXPECT_EQ(frame_->GetSize(), c.shown);
    EXPECT_EQ(frame_->GetPosition() == wxPoint(c.stored[0], c.stored[1]), c.placed) << Show(frame_->GetRect());
    // A new size is kept; the place is what the session can vouch for.
    frame_->SetSize(wxSize(860, 630));
    wxTheApp->ProcessPendingEvents();
    const wxRect left = frame_->GetRect();
    Close();
    const auto saved = Saved<4>(1, u"rt");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)[2], 860);
    EXPECT_EQ((*saved)[3], 630);
    if (c.canPlace) {
      EXPECT_EQ(wxPoint((*saved)[0], (*saved)[1]), left.GetPosition());
    } else {
      EXPECT_EQ((*saved)[0], c.stored[0]);
      EXPECT_EQ((*saved)[1], c.stored[1]);
    }
  }
}

TEST_F(PlacementTest, WithoutAStoredRectangleTheSavedPlaceIsTheCentreWhereWindowsCannotBePlaced) {
  host::WindowPlacementAnswer answer(false);
  Open();
  EXPECT_EQ(frame_->GetSize(), wxSize(900, 640));
  const wxRect area = WorkAreaOf(frame_);
  // Not moved there by the program: the saved place is not read back from the window.
  const wxPoint centre(area.x + (area.width - 900) / 2, area.y + (area.height - 640) / 2);
  EXPECT_NE(frame_->GetPosition(), centre);
  Close();
  const auto saved = Saved<4>(1, u"rt");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[0], centre.x);
  EXPECT_EQ((*saved)[1], centre.y);
  EXPECT_EQ((*saved)[2], 900);
  EXPECT_EQ((*saved)[3], 640);
}

TEST_F(PlacementTest, DialogPlacesAreUsedAndKeptOnlyWhereWindowsCanBePlaced) {
  const Words<2> prefs{310, 170};
  const Words<2> about{55, 44};
  for (const bool canPlace : {true, false}) {
    SCOPED_TRACE(canPlace ? "can place" : "cannot place");
    FreshSettings();
    host::WindowPlacementAnswer answer(canPlace);
    Stored<2>(u"prf", prefs);
    Stored<2>(u"abt", about);
    Open();
    wxPoint prefsAt, aboutAt;
    wxTEST_DIALOG(frame_->RunCommand(cmd::Preferences), ExpectPlaced<DlgPref>(&prefsAt, DlgPref::kCancel));
    wxTEST_DIALOG(frame_->RunCommand(cmd::About), ExpectPlaced<DlgAbout>(&aboutAt, wxID_OK));
    EXPECT_EQ(prefsAt == wxPoint(prefs[0], prefs[1]), canPlace);
    EXPECT_EQ(aboutAt == wxPoint(about[0], about[1]), canPlace);
    Close();
    // Left where they were shown: what a session that places them keeps.
    EXPECT_EQ(Saved<2>(1, u"prf"), (canPlace ? Words<2>{prefsAt.x, prefsAt.y} : prefs));
    EXPECT_EQ(Saved<2>(1, u"abt"), (canPlace ? Words<2>{aboutAt.x, aboutAt.y} : about));
  }
}

TEST_F(PlacementTest, MessagesAndTheShortcutEditorGoBackToWhereTheyWereLeftOnlyWhereWindowsCanBePlaced) {
  // Each remembers, for this run, where the last one was left.
  const wxPoint left(77, 66), leftAgain(210, 150);
  auto message = [](const char* text, const wxPoint& moveTo) {
    wxPoint shownAt;
    wxTEST_DIALOG(ShowMessage(true, wxOK, nullptr, text, "t"),
                  wxExpectModal<DlgVrnMsg>(wxID_OK, [&](DlgVrnMsg& dialog) {
                    shownAt = dialog.GetPosition();
                    dialog.Move(moveTo);
                  }));
    return shownAt;
  };
  ShortcutTable table;
  auto editor = [&table](const wxPoint& moveTo) {
    auto* dialog = new DlgChangeShortcut(nullptr, "Preview Result", table[0], table, false);
    const wxPoint opensAt = dialog->GetPosition();
    dialog->Move(moveTo);
    delete dialog;
    return opensAt;
  };
  for (const bool canPlace : {true, false}) {
    SCOPED_TRACE(canPlace ? "can place" : "cannot place");
    {
      host::WindowPlacementAnswer placing(true);
      message("first", left);
      DlgChangeShortcut::ForgetPosition();
      editor(left);
    }
    ASSERT_EQ(LastMessagePosition(), left);
    ASSERT_EQ(DlgChangeShortcut::RememberedPosition(), left);
    host::WindowPlacementAnswer answer(canPlace);
    EXPECT_EQ(message("second", leftAgain) == left, canPlace);
    EXPECT_EQ(LastMessagePosition(), canPlace ? leftAgain : left);
    EXPECT_EQ(editor(leftAgain) == left, canPlace);
    EXPECT_EQ(DlgChangeShortcut::RememberedPosition(), canPlace ? leftAgain : left);
  }
}

TEST_F(PlacementTest, ThePreviewRecordGivesItsSizeAndItsPlaceOnlyWhereWindowsCanBePlaced) {
  struct Case {
    bool canPlace;
    Words<5> stored;
    wxPoint position;
    wxSize size;
  };
  const Case cases[] = {
      {true, {0, 120, 80, 520, 410}, {120, 80}, {520, 410}},
      {false, {0, 120, 80, 520, 410}, wxDefaultPosition, {520, 410}},
      // Off every screen: as good as no record where places count; its size where they do not.
      {false, {0, 5000, 4000, 520, 410}, wxDefaultPosition, {520, 410}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.canPlace ? "can place " : "cannot place ") + std::to_string(c.stored[1]));
    FreshSettings();
    host::WindowPlacementAnswer answer(c.canPlace);
    Stored<5>(u"_wnd_state_", c.stored);
    Open();
    const RenameCommand::DialogPlacement place = FrameRenameCommand(*frame_).PlaceDialog();
    EXPECT_EQ(place.position, c.position);
    EXPECT_EQ(place.size, c.size);
    // What the record keeps of its place once the dialog is closed.
    if (!c.canPlace) {
      EXPECT_EQ(place.recordPlace, wxPoint(c.stored[1], c.stored[2]));
    }
    Close();
  }
  // Where places count, a record off every screen is none: the dialog goes where it is put.
  FreshSettings();
  Stored<5>(u"_wnd_state_", Words<5>{0, 5000, 4000, 520, 410});
  Open();
  const RenameCommand::DialogPlacement place = FrameRenameCommand(*frame_).PlaceDialog();
  EXPECT_NE(place.size, wxSize(520, 410));
}

TEST_F(PlacementTest, StayOnTopIsShownUnavailableWithItsReasonAndTheStoredChoiceStays) {
  OptionBits bits;
  bits.Set(optbit::kStayOnTop, true);
  bits.Set(optbit::kViewToolBar, true);
  for (const bool canPlace : {true, false}) {
    SCOPED_TRACE(canPlace ? "can place" : "cannot place");
    FreshSettings();
    host::WindowPlacementAnswer answer(canPlace);
    {
      const auto s = Store();
      s->SetInt(2, u"1run", 0);
      const auto bytes = bits.ToBytes();
      s->PutBlob(2, u"bits", bytes.data(), bytes.size());
      ASSERT_TRUE(s->Save());
    }
    Open();
    wxMenuItem* item = frame_->GetMenuBar()->FindItem(cmd::StayOnTop);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->IsEnabled(), canPlace);
    EXPECT_EQ(item->IsChecked(), canPlace);
    EXPECT_EQ(frame_->HasFlag(wxSTAY_ON_TOP), canPlace);
    EXPECT_EQ(item->GetHelp().Contains("Wayland"), !canPlace) << item->GetHelp();
    wxToolBar* tools = frame_->GetToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetToolEnabled(frameids::kStayOnTopTool), canPlace);
    EXPECT_EQ(tools->GetToolShortHelp(frameids::kStayOnTopTool).Contains("Wayland"), !canPlace);
    // The command (as a shortcut gives it) switches it off and on again,
    // and cannot switch it on where it is unavailable.
    frame_->RunCommand(cmd::StayOnTop);
    EXPECT_FALSE(frame_->HasFlag(wxSTAY_ON_TOP));
    frame_->RunCommand(cmd::StayOnTop);
    EXPECT_EQ(frame_->HasFlag(wxSTAY_ON_TOP), canPlace);
    EXPECT_EQ(item->IsChecked(), canPlace);
    Close();
    std::uint8_t bytes[OptionBits::kBytes];
    std::uint32_t size = 0;
    ASSERT_TRUE(Store()->GetBlob(2, u"bits", bytes, sizeof bytes, &size));
    OptionBits saved;
    saved.FromBytes(bytes, size);
    EXPECT_TRUE(saved.Test(optbit::kStayOnTop));
  }
}

}  // namespace
