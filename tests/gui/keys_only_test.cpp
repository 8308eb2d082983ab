// SPDX-License-Identifier: GPL-3.0-or-later
// The program with the keyboard alone: Tab reaches every control of the main
// window and each shows that it has the focus; a rename is typed, previewed,
// done and undone through real keys, with no pointer event.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "browse/ui/VrnFilterComboBox.h"
#include "controls/DlgVrnMsg.h"
#include "controls/VrnMessage.h"
#include "controls/VrnGradComboBox.h"
#include "controls/wxXiButton.h"
#include "foundation/Message.h"
#include "host/Paths.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/PreviewRow.h"
#include "rename/ui/RenamePanel.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"
// Xlib's names (None, Success...) last: they are macros.
#include <gdk/gdkx.h>
#include "support/ScreenPixels.h"
#include "support/WmSession.h"

namespace {

namespace fs = std::filesystem;
using testenv::Press;
using testenv::RunUntil;
using testenv::Settle;

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool Within(wxWindow* window, wxWindow* control) {
  for (wxWindow* w = window; w; w = w->GetParent())
    if (w == control) return true;
  return false;
}
bool FocusWithin(wxWindow* control) { return Within(wxWindow::FindFocus(), control); }

// The control that has the focus, as the user sees it: the wx window whose
// widget holds GTK's focus widget (a choice's focus is on a button inside it,
// which wx does not know), and a combo box, not the entry inside it.
wxWindow* Focused(wxWindow* top, const std::vector<wxWindow*>& composites) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
  if (!focus) return nullptr;
  wxWindow* owner = nullptr;
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    GtkWidget* widget = w->GetHandle();
    if (widget && (widget == focus || gtk_widget_is_ancestor(focus, widget))) owner = w;  // the deepest wins
    for (wxWindow* child : w->GetChildren())
      if (!child->IsTopLevel()) walk(child);
  };
  walk(top);
  for (wxWindow* c : composites)
    if (Within(owner, c)) return c;
  return owner;
}

std::string Describe(wxWindow* w) {
  if (!w) return "(nothing)";
  std::string text = wxString(w->GetClassInfo()->GetClassName()).ToStdString();
  if (!w->GetLabel().empty()) text += " \"" + w->GetLabel().ToStdString() + "\"";
  if (!w->GetName().empty()) text += " " + w->GetName().ToStdString();
  if (w->GetParent() && !w->IsTopLevel())
    text += " in " + wxString(w->GetParent()->GetClassInfo()->GetClassName()).ToStdString() + " " +
            w->GetParent()->GetName().ToStdString();
  return text;
}

// Keys until the focus is in the control: at most limit presses.
bool TabTo(wxWindow* control, int limit = 60) {
  for (int i = 0; i < limit && !FocusWithin(control); ++i) Press(WXK_TAB);
  return FocusWithin(control);
}

// The control looks different with the focus (now) than without it, after
// leave() moved the focus on: the mark is seen where it is and goes with it.
// Margin pixels around it count, where a ring may be drawn.
void ExpectFocusShown(wxWindow* control, const std::function<void()>& leave, const std::string& where) {
  Settle(250);
  ASSERT_NE(control, nullptr) << where << ": no focus";
  const testenv::Pixels with = testenv::Shown(control, 3);
  leave();
  Settle(250);
  const testenv::Pixels without = testenv::Shown(control, 3);
  EXPECT_GT(testenv::DifferentPixels(with, without), 0)
      << where << ": " << Describe(control) << " looks the same with the focus as without";
  // Both renderings kept for a person to look at.
  if (const char* folder = std::getenv("TAVIRUNE_FOCUS_SHOTS")) {
    static int step = 0;
    ++step;
    for (const auto& [pixels, tag] : {std::pair{&with, "with"}, std::pair{&without, "without"}}) {
      if (pixels->rgb.empty()) continue;
      wxImage image(pixels->width, pixels->height, false);
      std::copy(pixels->rgb.begin(), pixels->rgb.end(), image.GetData());
      image.SaveFile(wxString::Format("%s/%02d-%s-%s.png", folder, step, where, tag), wxBITMAP_TYPE_PNG);
    }
  }
}

TEST(KeysOnly, EveryControlIsReachedByTabAndShowsTheFocusThenARenameIsDoneAndUndone) {
  // A window manager, as a desktop has: it gives the main window the
  // keyboard back when a dialog closes.
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  struct WindowManager {
    int pid;
    ~WindowManager() {
      if (pid > 0) testenv::StopChild(pid, 2000);
    }
  } wm{testenv::StartWindowManager(display, std::getenv("DISPLAY"))};
  if (wm.pid <= 0) GTEST_SKIP() << "openbox is not installed (scripts/deps.sh installs it)";
  testenv::OwnSettingsFolder settings;
  testenv::TempDir work;
  for (const char* name : {"photo1.jpg", "photo2.jpg", "notes.txt"}) work.MakeFile(name, "x");
  auto* frame = new MainFrame(wxEmptyString, wxSize(1000, 680));
  struct CloseAtEnd {
    MainFrame* frame;
    ~CloseAtEnd() {
      frame->Close(true);
      wxTheApp->ProcessPendingEvents();
    }
  } closeAtEnd{frame};
  frame->Show(true);
  frame->DirList()->SetDirectoryW(host::PathToInternal(work.path().string()), true);
  frame->Raise();
  ASSERT_TRUE(RunUntil([&] { return frame->IsActive() && wxWindow::FindFocus(); }, 5000));
  Settle(300);

  // One round of Tab through the main window: each control reached once,
  // each showing its focus, until the focus comes back.
  ModeNotebook* modes = frame->Notebook();
  const std::vector<wxWindow*> composites = {modes->FromBox(), modes->ToBox(), frame->FilterBox(),
                                             frame->EncodingCombo(), frame->FileList()};
  std::vector<wxWindow*> reached;
  wxWindow* first = Focused(frame, composites);
  reached.push_back(first);
  for (int i = 0; i < 80; ++i) {
    wxWindow* now = Focused(frame, composites);
    ASSERT_NE(now, nullptr) << "no focus after " << Describe(reached.back());
    ExpectFocusShown(now, [] { Press(WXK_TAB); }, "Tab round");
    wxWindow* next = Focused(frame, composites);
    ASSERT_NE(next, now) << "Tab stays in " << Describe(now);
    if (next == first) break;
    ASSERT_EQ(std::count(reached.begin(), reached.end(), next), 0)
        << "Tab comes back to " << Describe(next) << " before the round is done";
    reached.push_back(next);
  }
  // Every control the keyboard may reach is reached: each shown, enabled
  // window that takes the focus and holds none that does.
  std::function<bool(wxWindow*)> takesFocus = [&](wxWindow* w) {
    return w->IsShownOnScreen() && w->IsEnabled() && w->AcceptsFocusFromKeyboard();
  };
  std::function<bool(wxWindow*)> holdsFocusable = [&](wxWindow* w) {
    for (wxWindow* c : w->GetChildren())
      if (!c->IsTopLevel() && (takesFocus(c) || holdsFocusable(c))) return true;
    return false;
  };
  std::vector<wxWindow*> reachable;
  std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
    if (takesFocus(w) && !holdsFocusable(w)) reachable.push_back(w);
    for (wxWindow* c : w->GetChildren())
      if (!c->IsTopLevel()) collect(c);
  };
  for (wxWindow* c : frame->GetChildren()) collect(c);
  for (wxWindow* w : reachable)
    EXPECT_TRUE(std::any_of(reached.begin(), reached.end(),
                            [&](wxWindow* r) { return Within(w, r) || Within(r, w); }))
        << Describe(w) << " is not reached by Tab";
  const std::pair<const char*, wxWindow*> needed[] = {
      {"directory list", frame->DirList()},       {"candidate list", frame->FileList()},
      {"filter box", frame->FilterBox()},         {"From", modes->FromBox()},
      {"To", modes->ToBox()},                     {"Rename Scope", frame->Panel()->ScopeList()},
      {"Preview Result", frame->Panel()->PreviewButton()}, {"peek area", frame->PeekPanel()}};
  for (const auto& [what, control] : needed)
    EXPECT_NE(std::find(reached.begin(), reached.end(), control), reached.end()) << what << " is not reached by Tab";
  EXPECT_GE(reachable.size(), std::size(needed));

  // The rename: From and To typed, Preview Result pressed with Enter.
  wxUIActionSimulator keys;
  ASSERT_TRUE(TabTo(modes->FromBox()));
  keys.Text("photo");
  ASSERT_TRUE(TabTo(modes->ToBox()));
  keys.Text("holiday");
  Settle(200);
  EXPECT_EQ(modes->FromText(), "photo");
  EXPECT_EQ(modes->ToText(), "holiday");
  ASSERT_TRUE(TabTo(frame->Panel()->PreviewButton()));

  bool previewed = false;
  testenv::WhenShown<DlgRenPreview>([&](DlgRenPreview& dlg) {
    previewed = true;
    ASSERT_TRUE(RunUntil([&] { return FocusWithin(dlg.List()); }));
    EXPECT_EQ(dlg.RowCount(), 2);
    // The preview's own controls show the focus as Tab moves through them.
    ExpectFocusShown(dlg.List(), [] { Press(WXK_TAB); }, "preview");
    for (int i = 0; i < 8 && !FocusWithin(dlg.List()); ++i) {
      wxWindow* now = wxWindow::FindFocus();
      ExpectFocusShown(now, [] { Press(WXK_TAB); }, "preview");
    }
    ASSERT_TRUE(FocusWithin(dlg.List())) << "Tab does not come back to the list";
    Press(WXK_RETURN);  // Enter renames from the list
    RunUntil([&] { return !dlg.IsModal(); });
  });
  Press(WXK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return previewed; }, 10000));
  ASSERT_TRUE(RunUntil([&] { return Entries(work.path()) ==
                                    std::vector<std::string>{"holiday1.jpg", "holiday2.jpg", "notes.txt"}; },
                       10000))
      << ::testing::PrintToString(Entries(work.path()));

  // Undo through the menu: Alt+C opens Commands with its first item, Undo
  // Multiple, chosen, and Enter takes it; the question is answered with
  // Enter on its focused button, and so is the result.
  int messages = 0;
  std::function<void(DlgVrnMsg&)> answer = [&](DlgVrnMsg& msg) {
    ++messages;
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_TRUE(focus && Within(focus, &msg)) << "message " << messages << " has no focus";
    const auto& buttons = msg.Buttons();
    ASSERT_NE(std::find(buttons.begin(), buttons.end(), focus), buttons.end()) << Describe(focus);
    if (buttons.size() > 1) {
      // The focus shows on the button it is on, and moves to the next one.
      wxWindow* next = buttons[(std::find(buttons.begin(), buttons.end(), focus) - buttons.begin() + 1) %
                               buttons.size()];
      ExpectFocusShown(focus, [] { Press(WXK_TAB); }, "message");
      ASSERT_TRUE(FocusWithin(next)) << Describe(wxWindow::FindFocus());
      Press(WXK_TAB, wxMOD_SHIFT);
      ASSERT_EQ(wxWindow::FindFocus(), focus);
    }
    Press(WXK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return !msg.IsModal(); })) << "Enter does not answer message " << messages;
    // The question's answer brings the result.
    if (messages == 1) testenv::WhenShown<DlgVrnMsg>(answer);
  };
  testenv::WhenShown<DlgVrnMsg>(answer);
  // The program's own messages, not the tests' silent ones.
  struct OwnMessages {
    MessageFunction previous = SetMessageFunction({});
    OwnMessages() { InstallGuiMessageFunction(); }
    ~OwnMessages() { SetMessageFunction(std::move(previous)); }
  } ownMessages;
  Press('c', wxMOD_ALT);
  Press(WXK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return messages == 2; }, 15000)) << messages << " message(s) seen";
  EXPECT_TRUE(RunUntil(
      [&] { return Entries(work.path()) == std::vector<std::string>{"notes.txt", "photo1.jpg", "photo2.jpg"}; },
      5000))
      << ::testing::PrintToString(Entries(work.path()));
}

}  // namespace


