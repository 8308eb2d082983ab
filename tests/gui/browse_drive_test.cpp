// SPDX-License-Identifier: GPL-3.0-or-later
// The drive selector with a drive map of test volumes.
#include "browse_fixture.h"
#include "controls/WxText.h"
#include "host/Drives.h"
#include "host/Names.h"

namespace browsetest {
namespace {

// Fixture that installs a fake map of three drives and drives the frame's drive selector as a user
// would.
class DriveTest : public BrowseTest {
protected:
  // The drive map must be set before BrowseTest::SetUp and FillDrives, or the frame would list
  // drives from the real map; clearing shown last means each test counts only its own messages.
  void SetUp() override {
    volume = tmp.MakeDir("volume");
    tmp.MakeDir("volume/docs");
    // C is fixed at "/", D is removable at the real volume directory, and E's mount point is never
    // created, which the tests treat as a drive with no medium; D's label keeps its backslash and
    // E has no label.
    host::SetDrivesForTesting({
        {u'C', "/", host::DriveType::Fixed, u"System", "ext4", "/dev/sda1"},
        {u'D', volume.string(), host::DriveType::Removable, u"Stick\\One", "vfat", "/dev/sdb1"},
        {u'E', (tmp.path() / "nomedium").string(), host::DriveType::CdRom, u"", "iso9660", "/dev/sr0"},
    });
    BrowseTest::SetUp();
    frame->drives->FillDrives();
    Go(tmp.path());
    shown.clear();
  }
  void TearDown() override {
    BrowseTest::TearDown();
    // Emptying the map stops these drives from leaking into later tests.
    host::SetDrivesForTesting({});
  }
  // SetSelection alone sends no wxEVT_COMBOBOX, so the event is built and processed by hand; the
  // int carries the row as a user's choice would.
  void Pick(int row) {
    frame->drives->SetSelection(row);
    wxCommandEvent e(wxEVT_COMBOBOX, frame->drives->GetId());
    e.SetInt(row);
    e.SetEventObject(frame->drives);
    frame->drives->GetEventHandler()->ProcessEvent(e);
  }
  std::filesystem::path volume;
};

// The current directory is under "/", so row 0 (C) is selected after SetUp.
TEST_F(DriveTest, RowsShowLabelAndMountPointWithoutALetter) {
  ASSERT_EQ(frame->drives->GetCount(), 3u);
  EXPECT_EQ(frame->drives->GetString(0), "System (/)");
  EXPECT_EQ(frame->drives->GetString(1), "Stick\\One (" + wxString::FromUTF8(volume.string()) + ")");
  // No label: the mount point alone.
  EXPECT_EQ(frame->drives->GetString(2), wxString::FromUTF8((tmp.path() / "nomedium").string()));
  EXPECT_EQ(frame->drives->GetSelection(), 0);
  EXPECT_EQ(frame->drives->CurrentDrive(), u'C');
}

TEST_F(DriveTest, PickingAReadyDriveGoesToItsDirectory) {
  Pick(1);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(frame->dirs->GetCurrentDirW(), u"D:\\");
  EXPECT_EQ(frame->files->GetCurrentDirW(), u"D:\\");
  EXPECT_EQ(frame->drives->CurrentDrive(), u'D');
  // At a drive root the list is the drive row and the sub-directories.
  ASSERT_EQ(frame->dirs->RowCount(), 2u);
  EXPECT_EQ(frame->dirs->RowAt(0).flags, dirrow::DriveRow);
  EXPECT_EQ(frame->dirs->RowAt(1).name, u"docs");
}

// E's mount point does not exist, so the pick is refused and the selection goes back to row 0.
TEST_F(DriveTest, PickingADriveWithoutMediumKeepsThePreviousOne) {
  const auto before = frame->dirs->GetCurrentDirW();
  Pick(2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, u"The drive [" + host::Utf8ToUtf16((tmp.path() / "nomedium").string()) +
                               u"] is empty or unavailable for now.\n\nThe drive won't change.");
  EXPECT_EQ(shown[0].caption, u"Select Drive");
  EXPECT_EQ(frame->drives->GetSelection(), 0);
  EXPECT_EQ(frame->dirs->GetCurrentDirW(), before);
}

// A path with another drive letter moves the selector too, and history keeps the C: directory that
// was left.
TEST_F(DriveTest, APathOnAnotherDriveSelectsThatDrive) {
  EXPECT_TRUE(frame->dirs->SetDirectoryW(u"D:\\docs", true));
  EXPECT_EQ(frame->dirs->GetCurrentDirW(), u"D:\\docs");
  EXPECT_EQ(frame->drives->GetSelection(), 1);
  // The directory left on C: is what history remembers.
  EXPECT_EQ(frame->dirs->History().Entries(HistoryDir::Backward).front(), Internal(tmp.path()));
  EXPECT_EQ(frame->dirs->GetPreviousDirW(), Internal(tmp.path()));
  // Back on C:, the drive's own directory is where we left it.
  EXPECT_TRUE(frame->dirs->StepHistory(HistoryDir::Backward));
  EXPECT_EQ(frame->dirs->GetCurrentDirW(), Internal(tmp.path()));
  EXPECT_EQ(frame->drives->GetSelection(), 0);
}

// Reaching E through a path gives a different message and caption from picking it, and returns
// false.
TEST_F(DriveTest, ADriveNotReadyForAPath) {
  const auto before = frame->dirs->GetCurrentDirW();
  EXPECT_FALSE(frame->dirs->SetDirectoryW(u"E:\\x", true));
  EXPECT_EQ(frame->dirs->GetCurrentDirW(), before);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].text, u"Drive [" + host::Utf8ToUtf16((tmp.path() / "nomedium").string()) + u"] is not yet ready !");
  EXPECT_EQ(shown[0].caption, u"Drive Change");
  EXPECT_EQ(frame->drives->GetSelection(), 0);
}

}  // namespace
}  // namespace browsetest
