// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences dialog on a recording host: what each page shows on a
// first start, what OK, Apply and Cancel hand back, and every refusal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/filedlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/MainMenuBar.h"
#include "controls/HelpBook.h"
#include "host/Paths.h"
#include "controls/VrnCaptionPanel.h"
#include "controls/VrnCheckListBox.h"
#include "controls/VrnGlyphVListBox.h"
#include "controls/VrnGradComboBox.h"
#include "controls/WxText.h"
#include "controls/wxXiButton.h"
#include "prefs/DlgChangeShortcut.h"
#include "prefs/DlgPref.h"
#include "prefs/PageFilter.h"
#include "prefs/PageGeneral.h"
#include "prefs/PageList.h"
#include "prefs/PageLooks.h"
#include "prefs/PagePeek.h"
#include "prefs/PageSequential.h"
#include "prefs/PageShortcut.h"
#include "support/ControlsExpect.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// What the dialog edits, kept the way the main window keeps it; every apply
// call is recorded.
class RecordingHost : public PrefHost {
public:
  // The host starts as a first start would: the option integers get their defaults, and the
  // shortcut table is filled from the given menu bar. The first test checks what the dialog shows
  // against these values.
  explicit RecordingHost(wxMenuBar* bar) : bar_(bar) {
    ints.ApplyDefaults();
    InstallDefaultShortcuts(shortcuts, bar_);
  }

  // The accessors hand out references to the public fields below. The dialog reads and writes them
  // in place, and the tests inspect them directly after OK or Apply.
  OptionBits& PrefBits() override { return bits; }
  OptionInts& PrefInts() override { return ints; }
  wxMenuBar* PrefMenuBar() override { return bar_; }
  bool ConfirmInPlaceEdit() const override { return confirmInPlace; }
  void SetConfirmInPlaceEdit(bool on) override { confirmInPlace = on; }
  // Each Apply call only appends a text to `calls`, so tests can check which host updates a button
  // caused, and with which argument, through `Called`.
  void ApplyDoubleClickCommand(int command) override { calls.push_back("double-click " + std::to_string(command)); }
  void ApplyDirHistoryMax(int count) override { calls.push_back("dir history " + std::to_string(count)); }
  // Both histories are cut to `count` entries only when `count` is at least 1. For example, with
  // 40 entries and a count of 32, both shrink to 32. With -1, which the dialog stores for a spin
  // value of 0, both keep all 40.
  void ApplyComboHistoryMax(int count) override {
    calls.push_back("combo history " + std::to_string(count));
    for (auto* list : {&general, &sequential})
      if (count >= 1 && list->size() > static_cast<std::size_t>(count)) list->resize(count);
  }
  // The flag picks the general or the sequential history. The reference lets the dialog add an
  // accepted interposer to the front of the host's own vector.
  std::vector<std::u16string>& InterposerHistory(bool isGeneral) override { return isGeneral ? general : sequential; }
  std::int32_t& InterposerPositionRef() override { return position; }
  std::vector<std::u16string> FilterList() const override { return filters; }
  int FilterSelection() const override { return filterSelection; }
  // The list and its selection are kept, so the filter test can compare `filters` after OK with
  // the rows left on the page.
  void ApplyFilterList(const std::vector<std::u16string>& list, int selection) override {
    filters = list;
    filterSelection = selection;
    calls.push_back("filters");
  }
  void ApplyAlwaysCustomDigits(bool on) override { calls.push_back(on ? "digits on" : "digits off"); }
  const ShortcutTable& Shortcuts() const override { return shortcuts; }
  // The table is merged into `shortcuts` with a null third argument rather than `bar_`. The log
  // then records "shortcuts", which the first test uses to tell that the Shortcut page applied
  // nothing.
  void ApplyShortcuts(const ShortcutTable& table) override {
    ApplyShortcutTable(shortcuts, table, nullptr);
    calls.push_back("shortcuts");
  }
  std::u16string& TextPeekExtensions() override { return peekExtensions; }
  std::int32_t& PeekCodePage() override { return codePage; }
  std::uint32_t& ImageExtensionBits() override { return extensionBits; }
  void RebuildImageExtensions() override { calls.push_back("image extensions"); }
  // Records, for example, "text peek on" or "image peek off".
  void ApplyPeekEnabled(bool text, bool on) override {
    calls.push_back(std::string(text ? "text" : "image") + (on ? " peek on" : " peek off"));
  }
  colours::Scheme& ColourScheme() override { return scheme; }
  void ApplyColourScheme() override { calls.push_back("colours"); }
  void ApplyGradientButtons(bool on) override { calls.push_back(on ? "gradient on" : "gradient off"); }
  // Builds one log entry per call. For example, `dirList` false with {1,1,0,1,1} gives "exclude
  // candidates 1 1 0 1 1", the exact text the close-box test looks for.
  void ApplyExclusions(bool dirList, const std::array<bool, 5>& exclude) override {
    std::string call = dirList ? "exclude dirs" : "exclude candidates";
    for (bool b : exclude) call += b ? " 1" : " 0";
    calls.push_back(call);
  }
  void RefreshPanes() override { calls.push_back("refresh"); }

  // An exact match against any entry, in any order, so a call counts however many others came
  // before it.
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

  OptionBits bits;
  OptionInts ints;
  ShortcutTable shortcuts;
  bool confirmInPlace = true;
  std::vector<std::u16string> general, sequential;
  std::int32_t position = 0;
  // Three filters with the first selected. The filter test starts from these 3 rows, with "txt" at
  // row 1.
  std::vector<std::u16string> filters{u"*", u"txt", u"htm;html"};
  int filterSelection = 0;
  std::u16string peekExtensions = u"txt;log";
  std::int32_t codePage = 0;
  // No image extension set. With the "Specific Extensions" viewer choice, OK on the Peek page asks
  // about this before it stores anything.
  std::uint32_t extensionBits = 0;
  // The default scheme, so the Looks page shows the default colours unless a test replaces the
  // scheme first.
  colours::Scheme scheme = colours::DefaultScheme();
  // Every Apply and refresh call, in the order made. Tests that expect nothing to reach the host
  // check that it is empty.
  std::vector<std::string> calls;

private:
  // Not owned: the frame that holds the bar outlives the host's use of it in each test.
  wxMenuBar* bar_;
};

// Lets the toolkit handle what is pending (events, redraws, the X server's replies).
void Settle(int rounds = 8) {
  // Each round handles queued events, yields to the toolkit and sleeps 5 ms. The default 8 rounds
  // give at least 40 ms of sleep for the X server's replies.
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxMilliSleep(5);
  }
}

// A real click at the middle of a window, through the X server.
void Click(wxWindow* window, bool twice = false) {
  // The window is drawn and the queue drained first, so its screen rectangle is final before the
  // pointer is moved there.
  window->Update();
  Settle();
  wxUIActionSimulator sim;
  const wxRect r = window->GetScreenRect();
  sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
  // The move is handled before the click, so the button press lands on the window now under the
  // pointer.
  Settle();
  if (twice)
    sim.MouseDblClick();
  else
    sim.MouseClick();
  Settle();
}

// `Char` sends the key down and up, with the modifiers held around it. The editor tests therefore
// see a complete key stroke from each call.
void Press(int key, int modifiers = wxMOD_NONE) {
  wxUIActionSimulator sim;
  sim.Char(key, modifiers);
  Settle();
}

// Answers the toolkit's own message box with OK and keeps its caption and text.
class ExpectNativeBox : public wxExpectModalBase<wxMessageDialog, ExpectNativeBox> {
public:
  // The caller owns both strings. They must live until `wxTEST_DIALOG` has run the expectation.
  ExpectNativeBox(wxString* caption, wxString* text) : caption_(caption), text_(text) {}

protected:
  // Returning `wxID_OK` ends the modal message box as if OK had been pressed.
  int OnInvoked(wxMessageDialog* dialog) const override {
    *caption_ = dialog->GetTitle();
    *text_ = dialog->GetMessage();
    return wxID_OK;
  }

private:
  wxString* caption_;
  wxString* text_;
};

// Presses a button of the program's message dialog and keeps its title and text.
class ExpectMessage : public wxExpectModalBase<DlgVrnMsg, ExpectMessage> {
public:
  ExpectMessage(wxWindowID button, wxString* title, wxString* text) : button_(button), title_(title), text_(text) {}

protected:
  // The title and text are copied before the button is pressed. Whatever `Press` returns becomes
  // the modal's result, so the dialog acts on the chosen button.
  int OnInvoked(DlgVrnMsg* dialog) const override {
    *title_ = dialog->GetTitle();
    *text_ = dialog->Text();
    return dialog->Press(button_);
  }

private:
  wxWindowID button_;
  wxString* title_;
  wxString* text_;
};

class PrefDialogTest : public testing::Test {
protected:
  // The host is built after `SetMenuBar`, so it gets the frame's real bar for its default
  // shortcuts. The remembered editor position is cleared so that a position saved by an earlier
  // test cannot leak into this one.
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(300, 200));
    frame_->SetMenuBar(BuildMainMenuBar());
    frame_->Show();
    host_ = std::make_unique<RecordingHost>(frame_->GetMenuBar());
    DlgChangeShortcut::ForgetPosition();
  }
  void TearDown() override {
    // `Destroy` only schedules deletion. Settling lets the dialog go before the frame that is its
    // parent is destroyed in turn.
    if (dialog_) dialog_->Destroy();
    Settle();
    frame_->Destroy();
    Settle();
  }

  // The dialog is parented to the frame at (20, 20) and opens on `page`. `dialog_` is simply
  // overwritten, so tests that open again destroy the previous dialog first.
  DlgPref* Open(int page) {
    dialog_ = new DlgPref(frame_, *host_, wxPoint(20, 20), page);
    dialog_->Show();
    // A new window needs the X server's round trips before it takes clicks.
    Settle(40);
    return dialog_;
  }
  template <class T>
  T* PageOf(int page) {
    // The page is selected first, because pages are built only when first shown. The cast is
    // unchecked, so `T` must match the page type at that index.
    dialog_->SelectPage(page);
    Settle();
    return static_cast<T*>(dialog_->PageAt(page));
  }
  wxXiButton* Button(wxWindowID id) { return dialog_->ButtonOf(id); }

  wxFrame* frame_ = nullptr;
  std::unique_ptr<RecordingHost> host_;
  DlgPref* dialog_ = nullptr;
};

TEST_F(PrefDialogTest, FirstStartShowsTheDefaultOfEveryOption) {
  Open(DlgPref::kGeneral);
  EXPECT_EQ(dialog_->GetTitle(), "Preferences...");
  // 700 x 500, unless the page shown needs more in this font: then as much as it needs.
  const wxSize least = dialog_->GetMinSize();
  // Whatever the font, the minimum is never below 600 x 420. The size is 700 x 500 raised to the
  // minimum on each axis. For example, a minimum of 720 x 430 gives 720 x 500.
  EXPECT_GE(least.x, 600);
  EXPECT_GE(least.y, 420);
  EXPECT_EQ(dialog_->GetSize(), wxSize(std::max(700, least.x), std::max(500, least.y)));
  EXPECT_EQ(dialog_->Book()->GetPageCount(), 7u);
  const char* titles[] = {"General", "Filter", "Sequential", "Shortcut", "Peek", "Looks", "List"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(dialog_->Book()->GetPageText(i), titles[i]);
    EXPECT_EQ(dialog_->Level(i), i == 0 ? 2 : 0) << "pages are built when first shown";
  }

  // The action list behaves as a radio list: exactly one row is checked, and on a first start it
  // is Run Associated.
  auto* general = PageOf<PageGeneral>(DlgPref::kGeneral);
  const std::vector<int> checked = general->ActionList()->CheckedRows();
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(static_cast<int>(general->ActionList()->RowData(checked[0])), cmd::RunAssociated);
  EXPECT_EQ(general->ActionList()->RowText(checked[0]), u"Run Associated...");
  // Every box but Confirm In Place starts off. That box is instead checked for being disabled,
  // since its value comes from the host's `confirmInPlace`, which is true.
  for (int i = 0; i < PageGeneral::kBoxCount; ++i)
    if (i != PageGeneral::kConfirmInPlace) {
      EXPECT_FALSE(general->Box(i)->GetValue()) << i;
    }
  EXPECT_FALSE(general->Box(PageGeneral::kConfirmInPlace)->IsEnabled());
  // 16 and 32 come from `ints.ApplyDefaults()` in the host's constructor.
  EXPECT_EQ(general->DirHistorySpin()->GetValue(), 16);
  EXPECT_EQ(general->ComboHistorySpin()->GetValue(), 32);
  EXPECT_FALSE(general->InterposerCombo()->IsEnabled());

  auto* sequential = PageOf<PageSequential>(DlgPref::kSequential);
  EXPECT_EQ(sequential->DigitsSpin()->GetValue(), 5);
  EXPECT_FALSE(sequential->DigitsBox()->GetValue());
  EXPECT_FALSE(sequential->DigitsSpin()->IsEnabled());

  auto* peek = PageOf<PagePeek>(DlgPref::kPeek);
  // Sizes are shown as text. The stored values are checked later in bytes: 2048 for "2 KB" and
  // 524288 for "512 KB".
  EXPECT_EQ(peek->InitialSize()->GetValue(), "2 KB");
  EXPECT_EQ(peek->RepeekSize()->GetValue(), "512 KB");
  EXPECT_TRUE(peek->ViewerChoice(0)->GetValue());
  EXPECT_FALSE(peek->AllExtensions()->IsEnabled());
  for (int i = 0; i < PagePeek::kImageExtensionCount; ++i) EXPECT_FALSE(peek->Extension(i)->GetValue());
  for (int i = 0; i < PagePeek::kSwitchCount; ++i) EXPECT_FALSE(peek->Switch(i)->GetValue());

  auto* looks = PageOf<PageLooks>(DlgPref::kLooks);
  EXPECT_TRUE(looks->TransparentBox()->GetValue());
  EXPECT_FALSE(looks->Picker(colours::kImageBackground)->IsEnabled());
  EXPECT_EQ(looks->Picker(colours::kGradientInitial)->GetColour(), wxColour(210, 210, 250));
  EXPECT_FALSE(looks->GradientBox()->GetValue());

  auto* list = PageOf<PageList>(DlgPref::kList);
  for (int g = 0; g < 2; ++g) {
    EXPECT_FALSE(list->Master(g)->GetValue());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(list->Box(g, i)->GetValue());
  }

  // No extension checked, but the first viewer choice does not use them:
  // Apply asks nothing.
  wxString title, text;
  // `Optional()` lets the test pass whether or not a message appears. The expected result is that
  // none does, which leaves `text` empty.
  wxTEST_DIALOG(Click(Button(wxID_APPLY)), ExpectMessage(wxID_YES, &title, &text).Optional());
  EXPECT_EQ(text, "");
  EXPECT_EQ(host_->extensionBits, 0u);
  // "Specific Extensions" with none checked: OK asks. No keeps the dialog
  // open with nothing of the page applied; Yes turns png on.
  peek->ViewerChoice(0)->SetValue(false);
  peek->ViewerChoice(2)->SetValue(true);
  // A value no size box carries, so any store of the Peek page's sizes would overwrite it visibly.
  host_->ints[optint::kRepeekSize] = -7;
  // The refusal comes before any of the page's values are stored. That is why -7 and the viewer
  // bits are checked unchanged after No.
  wxTEST_DIALOG(Click(Button(wxID_OK)), ExpectMessage(wxID_NO, &title, &text));
  EXPECT_TRUE(text.StartsWith("No extension is set to be used!"));
  EXPECT_TRUE(dialog_->IsShown());
  EXPECT_EQ(host_->ints[optint::kRepeekSize], -7);
  EXPECT_EQ(host_->bits.words[0] & 0x30u, 0u);  // the viewer choice is not stored either
  wxTEST_DIALOG(Click(Button(wxID_OK)), ExpectMessage(wxID_YES, &title, &text));
  EXPECT_EQ(title, "Tavirune - Internal Image Viewer Extensions");
  EXPECT_TRUE(text.StartsWith("No extension is set to be used!"));
  EXPECT_FALSE(dialog_->IsShown());
  EXPECT_EQ(dialog_->GetReturnCode(), DlgPref::kOk);
  EXPECT_EQ(host_->extensionBits, 1u);
  // Once Yes allows it, the page stores its shown sizes in bytes: 512 × 1024 = 524288 and 2 × 1024
  // = 2048, so the -7 is gone.
  EXPECT_EQ(host_->ints[optint::kRepeekSize], 524288);
  EXPECT_EQ(host_->ints[optint::kInitialPeekSize], 2048);
  EXPECT_EQ(host_->ints[optint::kDoubleClickCommand], cmd::RunAssociated);
  // Masking with `~0x0u` keeps the whole word, so every bit of `words[1]` must still be clear.
  EXPECT_EQ(host_->bits.words[1] & ~0x0u, 0u);
  EXPECT_FALSE(host_->Called("shortcuts")) << "the Shortcut page was never shown";
  EXPECT_FALSE(host_->Called("filters"));
}

// The controls of a page a user can reach: shown, enabled, taking the
// keyboard; texts, frames and pictures are not.
void CollectControls(wxWindow* parent, std::vector<wxWindow*>& out) {
  // Hidden windows and everything under them are skipped, since a user cannot reach them.
  for (wxWindow* child : parent->GetChildren()) {
    if (!child->IsShown()) continue;
    const bool passive = dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxStaticBox*>(child) ||
                         dynamic_cast<wxStaticBitmap*>(child);
    // `wxListCtrl` is tested by name as well as through `wxControl`, so a list counts as one
    // control either way.
    const bool control = dynamic_cast<wxControl*>(child) || dynamic_cast<wxListCtrl*>(child);
    if (control && !passive) {
      // Disabled controls and controls that refuse keyboard focus are left out, because Tab is not
      // expected to stop on them.
      if (child->IsEnabled() && child->AcceptsFocusFromKeyboard()) out.push_back(child);
      continue;  // a control's own parts are the control
    }
    // Anything that is not a control, such as a panel, is searched for the controls inside it.
    CollectControls(child, out);
  }
}

TEST_F(PrefDialogTest, TabReachesEveryControlOfEveryPageAndEnterPressesOk) {
  for (int p = 0; p < DlgPref::kPageCount; ++p) {
    SCOPED_TRACE(p);
    Open(p);
    wxUIActionSimulator sim;
    // The pointer is put on the dialog, since without a window manager the keyboard goes to the
    // window under the pointer. The tree then takes focus as the starting point.
    sim.MouseMove(dialog_->GetScreenRect().GetTopLeft() + wxPoint(10, 10));
    dialog_->Book()->GetTreeCtrl()->SetFocus();
    Settle();
    std::vector<wxWindow*> controls;
    CollectControls(dialog_->PageAt(p), controls);
    ASSERT_FALSE(controls.empty());
    std::set<wxWindow*> reached;
    bool radioReached = false, hasRadio = false;
    for (wxWindow* c : controls) hasRadio = hasRadio || dynamic_cast<wxRadioButton*>(c);
    // One Tab per control, plus eight, leaves room for stops outside the page, such as the tree
    // and the dialog's buttons, while still passing every control.
    for (int i = 0; i < static_cast<int>(controls.size()) + 8; ++i) {
      Press(WXK_TAB);
      // Every ancestor of the focused window up to the dialog is marked. Focus on an inner part of
      // a composite control then counts as reaching that control.
      for (wxWindow* w = wxWindow::FindFocus(); w && w != dialog_; w = w->GetParent()) {
        reached.insert(w);
        if (dynamic_cast<wxRadioButton*>(w)) radioReached = true;
      }
    }
    // A Tab never ends the dialog. Only the Enter below should close it.
    ASSERT_TRUE(dialog_->IsShown());
    for (wxWindow* c : controls) {
      // Radio buttons take one Tab stop per group, the chosen one.
      if (dynamic_cast<wxRadioButton*>(c)) continue;
      EXPECT_TRUE(reached.count(c)) << c->GetClassInfo()->GetClassName() << " \"" << c->GetLabel() << "\"";
    }
    if (hasRadio) {
      EXPECT_TRUE(radioReached);
    }
    // Back in the tree, Enter presses OK.
    dialog_->Book()->GetTreeCtrl()->SetFocus();
    Settle();
    Press(WXK_RETURN);
    EXPECT_FALSE(dialog_->IsShown());
    EXPECT_EQ(dialog_->ResultCode(), DlgPref::kOk);
    // `dialog_` is cleared so `TearDown` does not destroy it again, and the next `Open` starts
    // fresh.
    dialog_->Destroy();
    dialog_ = nullptr;
    Settle();
  }
}

// Collects the leaves a user sees: each shown window that has no children, or that is a control.
// Other containers are searched. Unlike `CollectControls`, static texts, frames and pictures count
// here.
void CollectShown(wxWindow* parent, std::vector<wxWindow*>& out) {
  for (wxWindow* child : parent->GetChildren()) {
    if (!child->IsShown()) continue;
    if (child->GetChildren().empty() || dynamic_cast<wxControl*>(child))
      out.push_back(child);
    else
      CollectShown(child, out);
  }
}

TEST_F(PrefDialogTest, EveryPageShowsEveryControlAtTheDialogsMinimumSize) {
  for (int p = 0; p < DlgPref::kPageCount; ++p) {
    SCOPED_TRACE(p);
    Open(p);
    // The dialog is shrunk to its minimum, so each control must fit by position or by scrolling.
    dialog_->SetSize(dialog_->GetMinSize());
    Settle(20);
    PrefPage* page = dialog_->PageAt(p);
    std::vector<wxWindow*> shown;
    CollectShown(page, shown);
    ASSERT_FALSE(shown.empty());
    for (wxWindow* w : shown) {
      // Scrolled to where the control is, as Tab or the scroll bar would.
      int unitX = 1, unitY = 1;
      page->GetScrollPixelsPerUnit(&unitX, &unitY);
      const wxPoint view = page->GetViewStart();
      // The control's position in the page's virtual area is its client position plus the view
      // start times the pixels per unit. For example, client y 30 with a view start of 10 units of
      // 15 px gives 180, so it scrolls to unit 12.
      const wxPoint inVirtual = page->ScreenToClient(w->GetScreenPosition()) +
                                wxPoint(view.x * std::max(unitX, 1), view.y * std::max(unitY, 1));
      // Only a page with scroll units is scrolled. A -1 leaves that axis where it is.
      if (unitX > 0 || unitY > 0)
        page->Scroll(unitX > 0 ? inVirtual.x / unitX : -1, unitY > 0 ? inVirtual.y / unitY : -1);
      Settle(2);
      const wxRect r(page->ScreenToClient(w->GetScreenPosition()), w->GetSize());
      const wxSize client = page->GetClientSize();
      const wxString what = wxString(w->GetClassInfo()->GetClassName()) + " \"" + w->GetLabel() + "\"";
      EXPECT_GE(r.x, 0) << what;
      EXPECT_GE(r.y, 0) << what;
      EXPECT_LE(r.GetRight(), client.x) << what;
      // The bottom is checked only when the control is no taller than the client area, since a
      // taller one cannot fit at any scroll position.
      if (r.height <= client.y) {
        EXPECT_LE(r.GetBottom(), client.y) << what;
      }
    }
    dialog_->Destroy();
    dialog_ = nullptr;
    Settle();
  }
}

TEST_F(PrefDialogTest, EscapeInAnOpenListClosesTheListOnlyAndKeepsTheEdits) {
  Open(DlgPref::kGeneral);
  auto* general = static_cast<PageGeneral*>(dialog_->PageAt(DlgPref::kGeneral));
  const bool wasOn = general->InterposerBox()->GetValue();
  // Clicked only when off, so the box ends up on either way. Clicking it when already on would
  // undo the edit.
  if (!wasOn) Click(general->InterposerBox());  // an edit, and the boxes below it are enabled
  general->InterposerCombo()->SetValue("edited");
  VrnGradComboBox* combo = general->PositionCombo();
  ASSERT_TRUE(combo->IsEnabled());
  Click(combo);
  // The popup must really be open, or the first Escape would cancel the dialog and the test would
  // check nothing.
  ASSERT_TRUE(combo->IsPopupShown());
  Press(WXK_ESCAPE);
  EXPECT_FALSE(combo->IsPopupShown());
  EXPECT_TRUE(dialog_->IsShown());
  EXPECT_TRUE(general->InterposerBox()->GetValue());
  EXPECT_EQ(general->InterposerCombo()->GetValue(), "edited");
  // With the list closed, Escape cancels the dialog as before.
  Press(WXK_ESCAPE);
  EXPECT_FALSE(dialog_->IsShown());
  EXPECT_EQ(dialog_->ResultCode(), DlgPref::kCancel);
}

TEST_F(PrefDialogTest, PeekSizesAreStoredInBytesAndHalfAKilobyteShowsAgain) {
  // A nonzero extension mask is set up front, so no extension question can interrupt the Apply
  // below, which has no `wxTEST_DIALOG` to answer it.
  host_->extensionBits = 1;
  Open(DlgPref::kPeek);
  auto* peek = static_cast<PagePeek*>(dialog_->PageAt(DlgPref::kPeek));
  peek->RepeekSize()->SetSelection(peek->RepeekSize()->FindString("1 MB"));
  peek->InitialSize()->SetSelection(peek->InitialSize()->FindString("0.5 KB"));
  Click(Button(wxID_APPLY));
  EXPECT_TRUE(dialog_->IsShown());
  EXPECT_EQ(dialog_->ResultCode(), DlgPref::kApplied);
  // "1 MB" is stored as 1024 × 1024 = 1048576 and "0.5 KB" as 512. Apply leaves the dialog open
  // with `kApplied` and refreshes the panes.
  EXPECT_EQ(host_->ints[optint::kRepeekSize], 1048576);
  EXPECT_EQ(host_->ints[optint::kInitialPeekSize], 512);
  EXPECT_TRUE(host_->Called("refresh"));
  // Cancel after an Apply ends with `kCancel`, though the Apply's values stay with the host.
  Click(Button(wxID_CANCEL));
  EXPECT_EQ(dialog_->GetReturnCode(), DlgPref::kCancel);
  dialog_->Destroy();

  Open(DlgPref::kPeek);
  peek = static_cast<PagePeek*>(dialog_->PageAt(DlgPref::kPeek));
  EXPECT_EQ(peek->InitialSize()->GetValue(), "0.5 KB");
  EXPECT_EQ(peek->RepeekSize()->GetValue(), "1 MB");
  // A stored size no item carries leaves the box empty and the value alone.
  dialog_->Destroy();
  // 12345 matches no item, so the box opens with no selection, and OK stores nothing over it.
  host_->ints[optint::kRepeekSize] = 12345;
  Open(DlgPref::kPeek);
  peek = static_cast<PagePeek*>(dialog_->PageAt(DlgPref::kPeek));
  EXPECT_EQ(peek->RepeekSize()->GetSelection(), wxNOT_FOUND);
  Click(Button(wxID_OK));
  EXPECT_EQ(host_->ints[optint::kRepeekSize], 12345);
}

TEST_F(PrefDialogTest, AnInterposerWithASlashIsRefusedAndKeepsTheDialogOpenOnItsPage) {
  // A known history, so the test can show that the refused value is not added and the accepted one
  // goes in front.
  host_->general = {u"-", u"_"};
  Open(DlgPref::kGeneral);
  auto* general = static_cast<PageGeneral*>(dialog_->PageAt(DlgPref::kGeneral));
  Click(general->InterposerBox());
  ASSERT_TRUE(general->InterposerBox()->GetValue());
  EXPECT_TRUE(general->InterposerCombo()->IsEnabled());
  general->InterposerCombo()->SetValue("a/b");
  // The List page is shown when OK is pressed, so the test can see the refusal bring General back.
  dialog_->SelectPage(DlgPref::kList);
  Settle();

  wxString boxCaption, boxText, title, text;
  // Two modals come in this order: the toolkit's box about the characters, then the program's
  // message that the interposer is not updated.
  wxTEST_DIALOG(Click(Button(wxID_OK)), ExpectNativeBox(&boxCaption, &boxText),
                ExpectMessage(wxID_OK, &title, &text));
  EXPECT_EQ(boxCaption, "Sequential Settings");
  EXPECT_EQ(boxText, "The following chararacters are not allowed for a file path or a directory name:\n\n"
                     "\\/:*?\"<>|");
  EXPECT_EQ(title, "Tavirune - General Interposer");
  EXPECT_EQ(text, "The general renaming interposer string is not updated!");
  EXPECT_TRUE(dialog_->IsShown());
  EXPECT_EQ(dialog_->CurrentPage(), DlgPref::kGeneral);
  // No button's code is recorded for a refused OK, so the result stays 0.
  EXPECT_EQ(dialog_->ResultCode(), 0);
  EXPECT_EQ(host_->general, (std::vector<std::u16string>{u"-", u"_"}));

  // Corrected, OK applies it but the dialog stays until another page is chosen.
  general->InterposerCombo()->SetValue("+");
  Click(Button(wxID_OK));
  EXPECT_TRUE(dialog_->IsShown());
  // "+" is added in front of the existing entries, and nothing else in the history moves.
  EXPECT_EQ(host_->general, (std::vector<std::u16string>{u"+", u"-", u"_"}));
  dialog_->SelectPage(DlgPref::kFilter);
  Click(Button(wxID_OK));
  EXPECT_FALSE(dialog_->IsShown());
  EXPECT_EQ(dialog_->GetReturnCode(), DlgPref::kOk);
}

TEST_F(PrefDialogTest, TheCloseBoxEndsWithTheLastButtonsCode) {
  Open(DlgPref::kList);
  dialog_->Close();
  Settle();
  EXPECT_FALSE(dialog_->IsShown());
  // A close with no button pressed before it gives `kNone`.
  EXPECT_EQ(dialog_->GetReturnCode(), DlgPref::kNone);
  dialog_->Destroy();

  Open(DlgPref::kList);
  auto* list = static_cast<PageList*>(dialog_->PageAt(DlgPref::kList));
  // The master box checks all five boxes of its group, and unchecking any one of them clears the
  // master.
  Click(list->Master(1));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(list->Box(1, i)->GetValue());
  Click(list->Box(1, 2));
  EXPECT_FALSE(list->Master(1)->GetValue());
  Click(Button(wxID_APPLY));
  // Group 1 is the candidate list. With box 2 cleared, the call carries "1 1 0 1 1".
  EXPECT_TRUE(host_->Called("exclude candidates 1 1 0 1 1"));
  EXPECT_FALSE(host_->Called("exclude dirs 0 0 0 0 0")) << "an unchanged group is not reloaded";
  // Only the masked bits are compared, so other options in these words do not matter to the test.
  EXPECT_EQ(host_->bits.words[1] & 0xF0000000u, 0xE0000000u);
  EXPECT_EQ(host_->bits.words[2] & 1u, 1u);
  dialog_->Close();
  Settle();
  // Closing after an Apply keeps `kApplied` as the result, unlike Cancel after Apply above.
  EXPECT_EQ(dialog_->GetReturnCode(), DlgPref::kApplied);
}

TEST_F(PrefDialogTest, FiltersRefuseDuplicatesAndTheLastRemoval) {
  Open(DlgPref::kFilter);
  auto* page = static_cast<PageFilter*>(dialog_->PageAt(DlgPref::kFilter));
  VrnGlyphVListBox* list = page->List();
  ASSERT_EQ(list->RowCount(), 3);
  EXPECT_EQ(list->GetSelection(), 0);
  // At row 0, Up is disabled and Down enabled. The buttons follow the selection.
  EXPECT_FALSE(page->Button(PageFilter::kUp)->IsEnabled());
  EXPECT_TRUE(page->Button(PageFilter::kDown)->IsEnabled());

  wxString title, text, title2, text2;
  // "TXT" is the "txt" filter again: filters ignore letter case.
  wxTEST_DIALOG(Click(page->Button(PageFilter::kAdd)), wxExpectModal<DlgInputQuery>(wxID_OK, wxString("TXT")),
                ExpectMessage(wxID_OK, &title, &text), wxExpectModal<DlgInputQuery>(wxID_OK, wxString("*.jpg")),
                ExpectMessage(wxID_OK, &title2, &text2), wxExpectModal<DlgInputQuery>(wxID_OK, wxString("jpg;png")));
  EXPECT_EQ(title, "Tavirune - Add Filter");
  EXPECT_EQ(text, "Duplicate extension filter already exists.\n\nPlease specify different extension(s).");
  EXPECT_TRUE(text2.StartsWith("'*.' (asterisk and dot) sequence is not allowed"));
  // The new filter goes at the end and is selected, so Down turns disabled there.
  ASSERT_EQ(list->RowCount(), 4);
  EXPECT_EQ(list->RowText(3), u"jpg;png");
  EXPECT_EQ(list->GetSelection(), 3);
  EXPECT_FALSE(page->Button(PageFilter::kDown)->IsEnabled());

  // Confirming the edited filter unchanged counts as a duplicate too.
  list->SetSelection(1);
  wxTEST_DIALOG(Click(page->Button(PageFilter::kEdit)), wxExpectModal<DlgInputQuery>(wxID_OK),
                ExpectMessage(wxID_OK, &title, &text), wxExpectModal<DlgInputQuery>(wxID_CANCEL));
  EXPECT_EQ(title, "Tavirune - Edit Filter Extension(s)");
  EXPECT_EQ(text, "Duplicate extension filter already exists.\n\nPlease specify a different one.");

  // Up swaps "txt" into row 0, and the selection moves with it.
  Click(page->Button(PageFilter::kUp));
  EXPECT_EQ(list->RowText(0), u"txt");
  EXPECT_EQ(list->GetSelection(), 0);

  // Rows are removed from the end until one is left, so the last remaining one is "txt".
  while (list->RowCount() > 1) {
    list->SetSelection(list->RowCount() - 1);
    Click(page->Button(PageFilter::kRemove));
  }
  wxTEST_DIALOG(Click(page->Button(PageFilter::kRemove)), ExpectMessage(wxID_OK, &title, &text));
  EXPECT_EQ(text, "The one-and-only item should not be deleted !");
  EXPECT_EQ(list->RowCount(), 1);
  // With nothing selected, Remove asks for a choice instead, and afterwards row 0 is selected.
  list->SetSelection(wxNOT_FOUND);
  wxTEST_DIALOG(Click(page->Button(PageFilter::kRemove)), ExpectMessage(wxID_OK, &title, &text));
  EXPECT_EQ(text, "Please choose an item to be deleted !");
  EXPECT_EQ(list->GetSelection(), 0);

  Click(Button(wxID_OK));
  EXPECT_EQ(host_->filters, (std::vector<std::u16string>{u"txt"}));
}

TEST_F(PrefDialogTest, MaxComboHistoryZeroRemovesNothing) {
  // 40 entries in each history, more than the default limit of 32, so any trimming would show.
  for (int i = 0; i < 40; ++i) host_->general.push_back(u"g" + FromWx(wxString::Format("%d", i)));
  host_->sequential = host_->general;
  Open(DlgPref::kGeneral);
  auto* general = static_cast<PageGeneral*>(dialog_->PageAt(DlgPref::kGeneral));
  general->ComboHistorySpin()->SetFocus();
  general->ComboHistorySpin()->SetValue(0);
  Click(Button(wxID_OK));
  // A spin value of 0 is stored and passed on as -1. The host's trim runs only for counts of 1 or
  // more, so both histories keep all 40.
  EXPECT_EQ(host_->ints[optint::kMaxComboHistory], -1);
  EXPECT_TRUE(host_->Called("combo history -1"));
  EXPECT_EQ(host_->general.size(), 40u);
  EXPECT_EQ(host_->sequential.size(), 40u);
}

TEST_F(PrefDialogTest, ChoosingAnotherDoubleClickActionDisablesTheRunBoxesButKeepsTheirValues) {
  // Sets a bit in the first word so that, as the next check shows, the No Run Confirm box starts
  // enabled. The test then sees whether that bit survives when the box is disabled.
  host_->bits.Set({0, 0x00020000}, true);
  Open(DlgPref::kGeneral);
  auto* general = static_cast<PageGeneral*>(dialog_->PageAt(DlgPref::kGeneral));
  EXPECT_TRUE(general->Box(PageGeneral::kNoRunConfirm)->IsEnabled());
  VrnCheckListBox* list = general->ActionList();
  // Row 0 is "Explore Here": a click on its radio glyph checks it.
  const wxRect row = list->GetItemRect(0);
  // The click goes to the centre of row 0's glyph area, converted from the list's client
  // coordinates to the screen, rather than the row's centre.
  const wxRect glyph = VrnCheckListBox::CheckBoxArea(row);
  wxUIActionSimulator sim;
  const wxPoint at = list->ClientToScreen(wxPoint(glyph.x + glyph.width / 2, glyph.y + glyph.height / 2));
  sim.MouseMove(at);
  Settle();
  sim.MouseClick();
  Settle();
  EXPECT_TRUE(list->IsChecked(0));
  EXPECT_FALSE(list->IsChecked(1));
  // Choosing another action disables the run boxes. The OK below still keeps the preset bit.
  EXPECT_FALSE(general->Box(PageGeneral::kNoRunConfirm)->IsEnabled());
  EXPECT_FALSE(general->Box(PageGeneral::kImageViewer)->IsEnabled());
  Click(Button(wxID_OK));
  EXPECT_EQ(host_->ints[optint::kDoubleClickCommand], cmd::ExploreHere);
  EXPECT_TRUE(host_->bits.Test({0, 0x00020000}));
}

template <class T>
T* FindChild(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
    if (T* deeper = FindChild<T>(child)) return deeper;
  }
  return nullptr;
}

TEST_F(PrefDialogTest, HelpOpensTheBookAtTheSectionOfThePageShown) {
  // The help book is taken from beside the test executable, given as the path the program uses
  // internally.
  SetHelpBookPathForTesting(host::PathToInternal((fs::path(TAVIRUNE_EXE_PATH).parent_path() / "tvr_USA.htb").string()));
  Open(DlgPref::kShortcut);
  Click(Button(wxID_HELP));
  // Polls up to 200 single settle rounds, at least 1 s of sleeps, for the viewer's frame to exist.
  for (int i = 0; i < 200 && !(HelpBookViewer() && HelpBookViewer()->GetFrame()); ++i) Settle(1);
  ASSERT_TRUE(HelpBookViewer() && HelpBookViewer()->GetFrame());
  auto* page = FindChild<wxHtmlWindow>(HelpBookViewer()->GetFrame()->GetHelpWindow());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetOpenedPageTitle(), "Preferences, colours and shortcuts");
  EXPECT_EQ(page->GetOpenedAnchor(), "shortcut");
  HelpBookViewer()->GetFrame()->Close(true);
  // The override is cleared, so later tests do not open this book.
  SetHelpBookPathForTesting({});
}

// ---- Shortcuts ----

class ChangeShortcutTest : public PrefDialogTest {
protected:
  // The editor works on `table_`, a copy of the host's shortcuts, so the host's table stays
  // untouched. Entry 7 is the one shown as "[F9]".
  DlgChangeShortcut* OpenEditor(int index) {
    table_ = host_->shortcuts;
    editor_ = new DlgChangeShortcut(frame_, "Preview Result", table_[index], table_, false);
    editor_->Show();
    Settle(40);
    // Without a window manager the keyboard goes to the window under the pointer.
    wxUIActionSimulator sim;
    const wxRect r = editor_->CapturePanel()->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    editor_->CapturePanel()->SetFocus();
    Settle();
    return editor_;
  }
  // The editor is destroyed before the base tear-down destroys the frame that is its parent.
  void TearDown() override {
    if (editor_) editor_->Destroy();
    PrefDialogTest::TearDown();
  }
  wxString Shown() const { return editor_->CapturePanel()->Caption(); }

  // Presses a key and leaves it down (a modifier is held as a user holds it).
  void Down(int key) {
    // Only the key-down is sent. A matching `Up` must follow, or the key stays held for the steps
    // after it.
    wxUIActionSimulator sim;
    sim.KeyDown(key);
    Settle();
  }
  void Up(int key) {
    wxUIActionSimulator sim;
    sim.KeyUp(key);
    Settle();
  }

  ShortcutTable table_;
  DlgChangeShortcut* editor_ = nullptr;
};

TEST_F(ChangeShortcutTest, ModifiersCollectInPressOrderAndTheResultUsesTheFixedOrder) {
  OpenEditor(7);
  EXPECT_EQ(editor_->CurrentText()->GetLabel(), "[F9]");
  EXPECT_EQ(Shown(), "[NONE]");
  Down(WXK_CONTROL);
  // While modifiers are held, they are shown in the order pressed, joined by " + ". Once a key
  // comes, the text is the fixed "Ctrl+Shift+key" form.
  EXPECT_EQ(Shown(), "[Ctrl]");
  Down(WXK_SHIFT);
  EXPECT_EQ(Shown(), "[Ctrl + Shift]");
  Down('A');
  EXPECT_EQ(Shown(), "[Ctrl+Shift+A]");
  Up('A');
  Up(WXK_SHIFT);
  Up(WXK_CONTROL);
  EXPECT_EQ(editor_->Candidate().flags, shortcut::kCtrl | shortcut::kShift);
  EXPECT_EQ(editor_->Candidate().keyCode, 'A');

  Down(WXK_SHIFT);
  EXPECT_EQ(Shown(), "[Shift]");
  Down(WXK_CONTROL);
  EXPECT_EQ(Shown(), "[Shift + Ctrl]");
  Down('B');
  EXPECT_EQ(Shown(), "[Ctrl+Shift+B]");
  Up('B');
  Up(WXK_CONTROL);
  Up(WXK_SHIFT);

  // The mask starts again after a key: Ctrl, B, then A alone.
  Down(WXK_CONTROL);
  Down('B');
  Up('B');
  Up(WXK_CONTROL);
  Down('A');
  Up('A');
  EXPECT_EQ(Shown(), "[A]");
  EXPECT_EQ(editor_->Candidate().flags, 0);
  EXPECT_EQ(editor_->Candidate().keyCode, 'A');

  // Enter, Escape and Tab are keys like any other: the dialog stays.
  Press(WXK_ESCAPE);
  EXPECT_EQ(Shown(), "[ESC]");
  Press(WXK_TAB);
  EXPECT_EQ(Shown(), "[TAB]");
  Press(WXK_RETURN);
  EXPECT_EQ(Shown(), "[ENTER]");
  EXPECT_TRUE(editor_->IsShown());
  EXPECT_EQ(wxWindow::FindFocus(), editor_->CapturePanel());
}

TEST_F(ChangeShortcutTest, OkRefusesTheCommandsOwnShortcutAndAComboWithoutKey) {
  OpenEditor(7);
  // F9 is the command's current shortcut, so OK refuses it as already assigned.
  Press(WXK_F9);
  wxString title, text;
  wxTEST_DIALOG(Click(editor_->OkButton()), ExpectMessage(wxID_OK, &title, &text));
  EXPECT_EQ(title, "Tavirune - Change Shortcut");
  EXPECT_EQ(text, "The shortcut is already assigned to [Preview Result]\n\nPlease try different one.");
  EXPECT_TRUE(editor_->IsShown());
  EXPECT_EQ(Shown(), "[F9]");

  // A modifier alone, with no normal key, is refused when OK is pressed.
  Down(WXK_CONTROL);
  Up(WXK_CONTROL);
  wxTEST_DIALOG(Click(editor_->OkButton()), ExpectMessage(wxID_OK, &title, &text));
  EXPECT_EQ(text, "Error!\n\nNo normal key has been assigned to the current command.\n\nPlease retry!");
  EXPECT_TRUE(editor_->IsShown());

  Press(WXK_F11);
  Click(editor_->OkButton());
  EXPECT_FALSE(editor_->IsShown());
  EXPECT_EQ(editor_->GetReturnCode(), wxID_OK);
  // The position is read before deletion. Once the idle time has deleted the editor, the
  // remembered position must equal it.
  const wxPoint where = editor_->GetPosition();
  editor_->Destroy();
  editor_ = nullptr;
  Settle();  // a dialog is deleted when the toolkit is idle
  EXPECT_EQ(DlgChangeShortcut::RememberedPosition(), where);
}

TEST_F(ChangeShortcutTest, OkRefusesAKeyTheMainWindowsListsAndFieldsTakeFirstAndSaysWhy) {
  // A case is the modifiers held, the key, the caption expected, and a phrase the refusal must
  // contain. A null `reason` means OK accepts.
  struct Case {
    std::vector<int> held;
    int key;
    const char* shown;
    const char* reason;  // nullptr: accepted
  };
  const char* const types = "types text";
  const char* const moves = "to move and to confirm";
  const Case cases[] = {
      {{}, 'Q', "[Q]", types},
      {{WXK_SHIFT}, 'Q', "[Shift+Q]", types},
      {{}, '7', "[7]", types},
      {{}, ',', "[,]", types},
      {{}, WXK_TAB, "[TAB]", moves},
      {{}, WXK_RETURN, "[ENTER]", moves},
      {{}, WXK_ESCAPE, "[ESC]", moves},
      {{}, WXK_SPACE, "[SPACE]", moves},
      {{WXK_CONTROL}, WXK_LEFT, "[Ctrl+LEFT]", moves},
      {{}, WXK_DOWN, "[DOWN]", moves},
      {{WXK_ALT}, WXK_TAB, "[Alt+TAB]", moves},
      {{WXK_CONTROL}, 'Q', "[Ctrl+Q]", nullptr},
      {{WXK_ALT}, '7', "[Alt+7]", nullptr},
      {{}, WXK_F11, "[F11]", nullptr},
      {{}, WXK_INSERT, "[INS]", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    OpenEditor(7);
    // Modifiers go down first and come up in reverse order after the key, as a user's hand would
    // release them.
    for (int m : c.held) Down(m);
    Down(c.key);
    Up(c.key);
    for (auto m = c.held.rbegin(); m != c.held.rend(); ++m) Up(*m);
    ASSERT_EQ(Shown(), c.shown);
    if (c.reason) {
      wxString title, text;
      wxTEST_DIALOG(Click(editor_->OkButton()), ExpectMessage(wxID_OK, &title, &text));
      EXPECT_EQ(title, "Tavirune - Change Shortcut");
      // The refusal starts with the shown caption and " cannot be a shortcut", and names why in
      // the reason's phrase.
      EXPECT_TRUE(text.StartsWith(wxString(c.shown) + " cannot be a shortcut")) << text;
      EXPECT_NE(text.find(c.reason), wxString::npos) << text;
      EXPECT_TRUE(editor_->IsShown());
    } else {
      Click(editor_->OkButton());
      EXPECT_FALSE(editor_->IsShown());
      EXPECT_EQ(editor_->GetReturnCode(), wxID_OK);
    }
    editor_->Destroy();
    editor_ = nullptr;
    Settle();
  }
}

TEST_F(PrefDialogTest, ShortcutPageEditsAWorkingTableThatOnlyOkHandsBack) {
  Open(DlgPref::kShortcut);
  auto* page = static_cast<PageShortcut*>(dialog_->PageAt(DlgPref::kShortcut));
  wxListCtrl* list = page->List();
  // One row per command. Column 1 holds the shortcut text, for example "DEL" for Delist Selected
  // in row 4.
  ASSERT_EQ(list->GetItemCount(), CommandTable::kCount);
  EXPECT_EQ(list->GetItemText(4), "Delist Selected");
  wxListItem item;
  item.SetId(4);
  item.SetColumn(1);
  item.SetMask(wxLIST_MASK_TEXT);
  list->GetItem(item);
  EXPECT_EQ(item.GetText(), "DEL");

  wxString title, text;
  // Clear answered Yes empties every row on the page. The host still has Delete for row 4 until
  // OK.
  wxTEST_DIALOG(Click(page->ClearButton()), ExpectMessage(wxID_YES, &title, &text));
  EXPECT_EQ(title, "Tavirune - Clear Shortcuts");
  for (long row = 0; row < list->GetItemCount(); ++row) {
    item.SetId(row);
    list->GetItem(item);
    EXPECT_EQ(item.GetText(), "") << row;
  }
  EXPECT_EQ(host_->shortcuts[4].keyCode, WXK_DELETE) << "nothing is applied before OK";
  // Reset answered No keeps the cleared working table, so row 4's key code stays 0.
  wxTEST_DIALOG(Click(page->ResetButton()), ExpectMessage(wxID_NO, &title, &text));
  EXPECT_EQ(title, "Tavirune - Default Shortcuts");
  EXPECT_EQ(page->Working()[4].keyCode, 0);

  // Activating a row opens the editor for it; its answer lands in the row.
  class Answer : public wxExpectModalBase<DlgChangeShortcut, Answer> {
  protected:
    // Feeds Ctrl, then K, straight through `HandleKey` without the X server, then closes with OK
    // so the row takes the candidate.
    int OnInvoked(DlgChangeShortcut* editor) const override {
      editor->HandleKey(WXK_CONTROL);
      editor->HandleKey('K');
      return wxID_OK;
    }
  };
  // Row 2 is selected and focused and the pointer put over the list, so the Enter below activates
  // that row.
  list->SetItemState(2, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  {
    wxUIActionSimulator sim;
    const wxRect r = list->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
  }
  list->SetFocus();
  Settle();
  wxTEST_DIALOG(Press(WXK_RETURN), Answer());
  item.SetId(2);
  list->GetItem(item);
  EXPECT_EQ(item.GetText(), "Ctrl+K");
  Click(Button(wxID_OK));
  // OK hands the working table back. Row 2 gets Ctrl+K, and row 4 stays cleared, because the Reset
  // was refused.
  EXPECT_EQ(host_->shortcuts[2].keyCode, 'K');
  EXPECT_EQ(host_->shortcuts[2].flags, shortcut::kCtrl);
  EXPECT_EQ(host_->shortcuts[4].keyCode, 0);
  // The menu follows the table: the command in row 2 shows Ctrl+K after a tab, and Delist Selected
  // shows no shortcut.
  EXPECT_EQ(frame_->GetMenuBar()->FindItem(cmd::UndoMultiple)->GetItemLabel(), "Undo Multiple...\tCtrl+K");
  EXPECT_EQ(frame_->GetMenuBar()->FindItem(cmd::DelistSelected)->GetItemLabel(), "Delist Selected");
}

// ---- Colours ----

std::string HandBuiltDefaultFile() {
  const std::u16string text = u"0=0f0000\n1=ffffff\n2=ffffff\n3=d2d2fa\n4=64648c\n5=000000\n";
  // The layout as built here is a 4-byte little-endian count of 8, then the eight tag characters
  // each followed by a byte 0x80, then two zero bytes.
  std::string bytes("\x08\x00\x00\x00", 4);
  for (char c : std::string("Tavirune")) {
    bytes.push_back(c);
    bytes.push_back(static_cast<char>(0x80));
  }
  bytes += std::string("\x00\x00", 2);
  // 0x36 is 54, the text's length in UTF-16 units: six lines of nine units. The odd file below
  // writes its own `lines.size()` in this place.
  bytes += std::string("\x36\x00\x00\x00", 4);
  for (char16_t c : text) {
    // Each unit is written low byte first, with the high byte as zero. That holds for the ASCII
    // text used here.
    bytes.push_back(static_cast<char>(c));
    bytes.push_back('\0');
  }
  bytes += std::string("\x00\x00", 2);
  return bytes;
}

TEST_F(PrefDialogTest, ExportWritesTheFormatByteForByteAndImportReadsItBack) {
  testenv::TempDir dir;
  Open(DlgPref::kLooks);
  auto* looks = static_cast<PageLooks*>(dialog_->PageAt(DlgPref::kLooks));
  const fs::path file = dir.path() / "scheme.set";
  wxString title, text;
  // The file dialog is answered with the path, and the export ends with a success message.
  wxTEST_DIALOG(Click(looks->ExportButton()), wxExpectModal<wxFileDialog>(wxString::FromUTF8(file.string())),
                ExpectMessage(wxID_OK, &title, &text));
  EXPECT_EQ(title, "Tavirune - Export Color Settings");
  EXPECT_EQ(text, "Export Success!");
  EXPECT_EQ(testenv::ReadFileBytes(file), HandBuiltDefaultFile());

  // Change every picker, then import: all six come back; Transparent stays as it was.
  for (int slot = 0; slot < colours::kSlots; ++slot) looks->Picker(slot)->SetColour(wxColour(1, 2, 3));
  wxTEST_DIALOG(Click(looks->ImportButton()), wxExpectModal<wxFileDialog>(wxString::FromUTF8(file.string())),
                ExpectMessage(wxID_OK, &title, &text));
  EXPECT_EQ(text, "Import Success!");
  EXPECT_EQ(looks->PickerScheme(), (colours::Scheme{colours::Rgb(15, 0, 0), colours::Rgb(255, 255, 255),
                                                    colours::Rgb(255, 255, 255), colours::Rgb(210, 210, 250),
                                                    colours::Rgb(100, 100, 140), 0}));
  EXPECT_TRUE(looks->TransparentBox()->GetValue());
  // Export and import touch only the pickers. The host sees nothing until OK or Apply.
  EXPECT_TRUE(host_->calls.empty()) << "nothing reaches the main window before OK or Apply";

  // Only slot 2 named, with odd lines around it: only "Selected Text" changes.
  const std::u16string lines = u"7=ffffff\nx=000000\n2=ff0000\n";
  std::string odd("\x08\x00\x00\x00", 4);
  for (char c : std::string("Tavirune")) {
    odd.push_back(c);
    odd.push_back(static_cast<char>(0x80));
  }
  odd += std::string("\x00\x00", 2);
  // One count byte is enough here: three nine-unit lines make 27. Three zero bytes complete the
  // 4-byte field.
  odd.push_back(static_cast<char>(lines.size()));
  odd += std::string("\x00\x00\x00", 3);
  for (char16_t c : lines) {
    odd.push_back(static_cast<char>(c));
    odd.push_back('\0');
  }
  odd += std::string("\x00\x00", 2);
  const fs::path oddFile = dir.MakeFile("odd.set", odd);
  wxTEST_DIALOG(Click(looks->ImportButton()), wxExpectModal<wxFileDialog>(wxString::FromUTF8(oddFile.string())),
                ExpectMessage(wxID_OK, &title, &text));
  EXPECT_EQ(looks->Picker(colours::kSelectedText)->GetColour(), wxColour(255, 0, 0));
  EXPECT_EQ(looks->Picker(colours::kForeground)->GetColour(), wxColour(15, 0, 0));

  // A file holding the tag as plain text is refused and changes no picker.
  std::string plain = odd;
  // Offsets 5 + 2i are the 0x80 bytes after each tag character: 4 count bytes, then pairs. Zeroing
  // them leaves the tag as plain UTF-16 text.
  for (int i = 0; i < 8; ++i) plain[5 + 2 * i] = 0;
  const fs::path plainFile = dir.MakeFile("plain.set", plain);
  const colours::Scheme before = looks->PickerScheme();
  wxTEST_DIALOG(Click(looks->ImportButton()), wxExpectModal<wxFileDialog>(wxString::FromUTF8(plainFile.string())),
                ExpectMessage(wxID_OK, &title, &text));
  EXPECT_EQ(title, "Tavirune - Import Color Settings");
  EXPECT_EQ(text, "No valid color settings file or could not open the file for color settings import!");
  EXPECT_EQ(looks->PickerScheme(), before);

  // A FIFO (nobody writes to it) or a device named as the file is refused
  // at once: the dialog does not wait on it.
  const fs::path fifo = dir.path() / "colours.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& special : {fifo, fs::path("/dev/zero")}) {
    SCOPED_TRACE(special.string());
    // Cleared so the refusal text left from the plain-file import cannot satisfy this check.
    text.clear();
    wxTEST_DIALOG(Click(looks->ImportButton()), wxExpectModal<wxFileDialog>(wxString::FromUTF8(special.string())),
                  ExpectMessage(wxID_OK, &title, &text));
    EXPECT_EQ(text, "No valid color settings file or could not open the file for color settings import!");
    EXPECT_EQ(looks->PickerScheme(), before);
  }

  // OK hands the scheme over.
  Click(Button(wxID_OK));
  EXPECT_EQ(host_->scheme[colours::kSelectedText], colours::Rgb(255, 0, 0));
  // Transparent stayed on through the imports, so OK stores the transparent value for the image
  // background.
  EXPECT_EQ(host_->scheme[colours::kImageBackground], colours::kTransparent);
  EXPECT_TRUE(host_->Called("colours"));
}

TEST_F(PrefDialogTest, ResetColoursThenCancelLeavesTheSchemeAlone) {
  // The last entry is black rather than transparent, so the page opens with Transparent off.
  host_->scheme = {colours::Rgb(200, 200, 200), colours::Rgb(20, 20, 30), colours::Rgb(255, 255, 0),
                   colours::Rgb(40, 40, 90), colours::Rgb(10, 10, 40), colours::Rgb(0, 0, 0)};
  const colours::Scheme before = host_->scheme;
  Open(DlgPref::kLooks);
  auto* looks = static_cast<PageLooks*>(dialog_->PageAt(DlgPref::kLooks));
  EXPECT_FALSE(looks->TransparentBox()->GetValue());
  // Swap exchanges the foreground and background pickers: 200 and 20 trade places.
  Click(looks->SwapPanes());
  EXPECT_EQ(looks->Picker(colours::kForeground)->GetColour(), wxColour(20, 20, 30));
  EXPECT_EQ(looks->Picker(colours::kBackground)->GetColour(), wxColour(200, 200, 200));
  wxString title, text;
  wxTEST_DIALOG(Click(looks->ResetButton()), ExpectMessage(wxID_YES, &title, &text));
  EXPECT_EQ(text, "Restore default clors?");
  EXPECT_EQ(title, "Tavirune - Default Colors");
  // Reset answered Yes puts back the default pickers, 100, 100, 140 for the gradient's end, and
  // turns Transparent on.
  EXPECT_EQ(looks->Picker(colours::kGradientFinal)->GetColour(), wxColour(100, 100, 140));
  EXPECT_TRUE(looks->TransparentBox()->GetValue());
  Click(Button(wxID_CANCEL));
  EXPECT_EQ(dialog_->GetReturnCode(), DlgPref::kCancel);
  // Cancel hands back nothing: the scheme is unchanged and no call was logged.
  EXPECT_EQ(host_->scheme, before);
  EXPECT_TRUE(host_->calls.empty());
}

}  // namespace
