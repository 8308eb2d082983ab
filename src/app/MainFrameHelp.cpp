// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: the Help menu (help book, credits, About box).
#include "app/MainFrame.h"
#include "controls/DlgAbout.h"
#include "controls/HelpBook.h"
#include "controls/VrnMessage.h"
#include "host/gui/Windowing.h"
#include "prefs/CommandTable.h"

void MainFrame::OnHelp() { ShowHelpBook(this); }

void MainFrame::OnAbout(int id) {
  if (id == cmd::Credits) {
    ShowMessage(MessageGradient(), wxOK | wxICON_INFORMATION, this, CreditsText(), MessageTitle("Credits"));
    return;
  }
  FetchAboutPosition();
  // Where the compositor places windows the stored place stays as it is.
  const bool canPlace = host::CanPlaceWindows();
  const bool placed = canPlace && (aboutPos_[0] >= 0 || aboutPos_[1] >= 0);
  DlgAbout box(this, placed ? wxPoint(aboutPos_[0], aboutPos_[1]) : wxDefaultPosition);
  if (!placed) box.CentreOnParent();
  box.ShowModal();
  if (canPlace) {
    const wxPoint at = box.GetPosition();
    aboutPos_[0] = at.x;
    aboutPos_[1] = at.y;
  }
  box.Dismantle();
}
