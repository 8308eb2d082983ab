// SPDX-License-Identifier: GPL-3.0-or-later
// The drive selector while volumes come and go: rows follow the mounts, and a
// drive whose volume is gone is not ready, even though its mount folder is left.
#include <sys/stat.h>

#include "browse_fixture.h"
#include "controls/WxText.h"
#include "host/CurrentDirectory.h"
#include "host/Drives.h"
#include "foundation/Message.h"

namespace browsetest {
namespace {

class HotPlugTest : public BrowseTest {
protected:
  void SetUp() override {
    stick = tmp.MakeDir("media/stick");
    tmp.MakeDir("media/stick/photos");
    card = tmp.MakeDir("media/card");
    struct stat st {};
    ASSERT_EQ(stat(stick.c_str(), &st), 0);
    device = static_cast<std::uint64_t>(st.st_dev);
    Map({Drive(u'D', stick, u"Stick", device)});
    BrowseTest::SetUp();
    frame->drives->FillDrives();
    Go(tmp.path());
    shown.clear();
  }
  void TearDown() override {
    BrowseTest::TearDown();
    host::SetDrivesForTesting({});
  }
  static host::DriveInfo Drive(char16_t letter, const std::filesystem::path& root, std::u16string label,
                               std::uint64_t rootDevice) {
    host::DriveInfo d{letter, root.string(), host::DriveType::Removable, std::move(label), "vfat", "/dev/sdx1"};
    d.rootDevice = rootDevice;
    return d;
  }
  static void Map(std::vector<host::DriveInfo> extra) {
    std::vector<host::DriveInfo> drives{{u'C', "/", host::DriveType::Fixed, u"System", "ext4", "/dev/sda1"}};
    for (auto& d : extra) drives.push_back(std::move(d));
    host::SetDrivesForTesting(std::move(drives));
  }
  std::vector<wxString> Rows() const {
    std::vector<wxString> rows;
    for (unsigned i = 0; i < frame->drives->GetCount(); ++i) rows.push_back(frame->drives->GetString(i));
    return rows;
  }
  std::filesystem::path stick, card;
  std::uint64_t device = 0;
};

TEST_F(HotPlugTest, RowsFollowVolumesMountedAndUnmountedWhileTheProgramRuns) {
  // Each volume by its label and where it is mounted.
  const wxString system = "System (/)";
  const wxString stickRow = "Stick (" + wxString::FromUTF8(stick.string()) + ")";
  const wxString cardRow = "Card (" + wxString::FromUTF8(card.string()) + ")";
  EXPECT_EQ(Rows(), (std::vector<wxString>{system, stickRow}));
  // A card is put in.
  Map({Drive(u'D', stick, u"Stick", device), Drive(u'E', card, u"Card", device)});
  host::SimulateMountsChangedForTesting();
  EXPECT_EQ(Rows(), (std::vector<wxString>{system, stickRow, cardRow}));
  EXPECT_EQ(frame->drives->GetSelection(), 0);  // the current drive stays selected
  // The stick is taken out.
  Map({Drive(u'E', card, u"Card", device)});
  host::SimulateMountsChangedForTesting();
  EXPECT_EQ(Rows(), (std::vector<wxString>{system, cardRow}));
  EXPECT_EQ(frame->drives->GetSelection(), 0);
}

TEST_F(HotPlugTest, ADriveWhoseVolumeIsGoneIsNotReadyAndNeverEnteredAsAFolder) {
  ASSERT_TRUE(host::DriveReady(u'D'));
  // Unmounted behind the program's back: the folder is still there, on another device.
  Map({Drive(u'D', stick, u"Stick", device + 1)});
  EXPECT_FALSE(host::VolumePresent(u'D'));
  EXPECT_FALSE(host::DriveReady(u'D'));
  const std::u16string before = frame->dirs->GetCurrentDirW();
  // Picked from the selector: the "Select Drive" message, and the drive stays.
  frame->drives->SetSelection(1);
  wxCommandEvent e(wxEVT_COMBOBOX, frame->drives->GetId());
  e.SetInt(1);
  e.SetEventObject(frame->drives);
  frame->drives->GetEventHandler()->ProcessEvent(e);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, u"Select Drive");
  EXPECT_EQ(frame->dirs->GetCurrentDirW(), before);
  // Typed as a path: not entered either.
  shown.clear();
  EXPECT_FALSE(frame->dirs->SetDirectoryW(u"D:\\photos", true));
  EXPECT_EQ(frame->dirs->GetCurrentDirW(), before);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(ToUtf8(shown[0].text), "Drive [" + stick.string() + "] is not yet ready !");
  EXPECT_NE(host::SetCurrentDirectory(u"D:\\photos"), host::Error::None);
}

// The volume of the folder shown goes while the program runs (taken out, or
// unmounted with its mount folder left behind): the user is told, and the
// root folder is shown instead of an empty drive.
TEST_F(HotPlugTest, AVolumeGoneWhileShownIsToldAndTheRootFolderIsShown) {
  struct Case {
    const char* what;
    std::vector<host::DriveInfo> after;
  };
  const Case cases[] = {{"taken out", {}}, {"unmounted, folder left", {Drive(u'D', stick, u"Stick", device + 1)}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map({Drive(u'D', stick, u"Stick", device)});
    host::SimulateMountsChangedForTesting();
    ASSERT_TRUE(Go(stick / "photos"));
    ASSERT_EQ(frame->dirs->GetCurrentDirW().substr(0, 2), u"D:");
    shown.clear();
    Map(c.after);
    host::SimulateMountsChangedForTesting();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"Select Drive");
    EXPECT_EQ(ToUtf8(shown[0].text), "The volume of the drive [Stick (" + stick.string() +
                                         ")] has been unmounted or taken out.\n\nThe root folder is shown instead.");
    EXPECT_EQ(frame->dirs->GetCurrentDirW().substr(0, 3), u"C:\\");
    EXPECT_EQ(frame->dirs->GetCurrentDirW().size(), 3u);
    EXPECT_EQ(frame->drives->GetSelection(), 0);
  }
  // Another volume going leaves the folder shown as it is, without a word.
  Map({Drive(u'D', stick, u"Stick", device), Drive(u'E', card, u"Card", device)});
  host::SimulateMountsChangedForTesting();
  ASSERT_TRUE(Go(stick / "photos"));
  shown.clear();
  Map({Drive(u'D', stick, u"Stick", device)});
  host::SimulateMountsChangedForTesting();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(frame->dirs->GetCurrentDirW().substr(0, 2), u"D:");
}

}  // namespace
}  // namespace browsetest
