// SPDX-License-Identifier: GPL-3.0-or-later
// The drive selector on a machine with one more volume than it has: a
// tmpfs mounted where the desktop shows removable media, made in a private
// mount namespace of this test process, so nothing is mounted outside it.
// Needs root (CAP_SYS_ADMIN), as the CI machine runs the tests.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <string>

#include <wx/app.h>

#include "browse_fixture.h"
#include "controls/WxText.h"
#include "host/Drives.h"
#include "host/Names.h"

namespace browsetest {
namespace {

constexpr const char* kStick = "/media/TAVI STICK";

// Mounts a tmpfs over /media (inside the namespace only) and another one at
// kStick; an error text when the process may not.
std::string MountAStick() {
  if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("making / private: ") + std::strerror(errno);
  mkdir("/media", 0755);  // on a machine without one; empty, and stays so outside
  if (mount("tavirune-media", "/media", "tmpfs", 0, "mode=0755,size=1m") != 0)
    return std::string("mounting /media: ") + std::strerror(errno);
  if (mkdir(kStick, 0755) != 0) return std::string("mkdir: ") + std::strerror(errno);
  if (mount("tavirune-stick", kStick, "tmpfs", 0, "mode=0755,size=1m") != 0)
    return std::string("mounting the stick: ") + std::strerror(errno);
  mkdir("/media/TAVI STICK/photos", 0755);
  return {};
}

TEST(VolumeRows, AMountedVolumeIsListedByItsNameAndMountPointWithoutALetter) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
  const std::string failed = MountAStick();
  ASSERT_EQ(failed, "") << failed;
  host::RefreshDrives();

  BrowserFrame* frame = new BrowserFrame;
  frame->Show();
  frame->drives->FillDrives();
  std::vector<wxString> rows;
  for (unsigned i = 0; i < frame->drives->GetCount(); ++i) rows.push_back(frame->drives->GetString(i));
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].AfterLast('(').BeforeLast(')'), "/") << rows[0];
  const wxString stickRow = "TAVI STICK (/media/TAVI STICK)";
  EXPECT_NE(std::find(rows.begin(), rows.end(), stickRow), rows.end()) << testing::PrintToString(rows);
  for (const wxString& row : rows) EXPECT_FALSE(row.Matches("?:*")) << "a drive letter: " << row;

  // Picked, it shows the volume's folder as the host names it.
  const int at = static_cast<int>(std::find(rows.begin(), rows.end(), stickRow) - rows.begin());
  frame->drives->SetSelection(at);
  wxCommandEvent e(wxEVT_COMBOBOX, frame->drives->GetId());
  e.SetInt(at);
  e.SetEventObject(frame->drives);
  frame->drives->GetEventHandler()->ProcessEvent(e);
  EXPECT_EQ(frame->edit->GetValue(), wxString::FromUTF8(kStick));
  EXPECT_EQ(frame->dirs->RowAt(1).name, u"photos");
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
}

}  // namespace
}  // namespace browsetest
