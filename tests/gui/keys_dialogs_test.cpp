// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard in dialogs, typed through the X server: mnemonics and the
// default button of our buttons, the preview dialog's keys, "+" on both check
// lists, and the To box after its warning.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "controls/VrnCheckListBox.h"
#include "controls/VrnGradComboBox.h"
#include "controls/wxXiButton.h"
#include "host/Paths.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/PreviewRow.h"
#include "rename/ui/RenamePanel.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"

namespace {

using testenv::FocusOn;
using testenv::Press;
using testenv::RunUntil;
using testenv::WhenShown;

// A dialog with a text field, a check box and three of our buttons, the
// second of them the default.
class ButtonDialog : public wxDialog {
public:
  // Lays out a field, a check box and a row of three wxXiButtons. Each button's click appends its
  // own label to pressed, so a case can check both which buttons fired and in what order.
  ButtonDialog() : wxDialog(nullptr, wxID_ANY, "keys", wxPoint(60, 60), wxSize(420, 160)) {
    auto* box = new wxBoxSizer(wxVERTICAL);
    field = new wxTextCtrl(this, wxID_ANY, "text");
    box->Add(field, 0, wxEXPAND | wxALL, 5);
    check = new wxCheckBox(this, wxID_ANY, "A check box");
    box->Add(check, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The "&" in each label marks its mnemonic: Alt+P, Alt+N and Alt+C. The letters differ, so
    // each Alt key matches exactly one button.
    for (const char* label : {"&Preview Result", "Rename &Now", "&Cancel"}) {
      auto* b = new wxXiButton(this, wxID_ANY, label, wxSize(110, 26), true);
      // The label is captured by pointer to a string literal and copied into pressed as a
      // std::string. That is why the cases compare against the literal label text, "&" included.
      b->Bind(wxEVT_BUTTON, [this, label](wxCommandEvent&) { pressed.push_back(label); });
      row->Add(b, 0, wxALL, 3);
      buttons.push_back(b);
    }
    box->Add(row);
    SetSizer(box);
    // "Rename &Now" is the default. Enter typed in the field or on the check box is expected to
    // press it, while Enter on another button presses that button instead.
    buttons[1]->SetDefault();
  }
  wxTextCtrl* field;
  wxCheckBox* check;
  std::vector<wxXiButton*> buttons;
  std::vector<std::string> pressed;
};

TEST(XiButtonKeys, MnemonicsPressTheirButtonAndEnterPressesTheDefault) {
  // The order here must match the targets array built for each case: focus Check picks index 1,
  // the check box.
  enum Target { Field, Check, FirstButton, ThirdButton };
  const struct {
    const char* what;
    Target focus;
    int key;
    int modifiers;
    std::vector<std::string> pressed;
  } cases[] = {
      {"Alt+P from the text", Field, 'p', wxMOD_ALT, {"&Preview Result"}},
      {"Alt+N from the check box", Check, 'n', wxMOD_ALT, {"Rename &Now"}},
      {"Alt+C from another button", FirstButton, 'c', wxMOD_ALT, {"&Cancel"}},
      {"Enter in the text presses the default", Field, WXK_RETURN, wxMOD_NONE, {"Rename &Now"}},
      {"Enter on the check box presses the default", Check, WXK_RETURN, wxMOD_NONE, {"Rename &Now"}},
      {"keypad Enter presses the default", Field, WXK_NUMPAD_ENTER, wxMOD_NONE, {"Rename &Now"}},
      {"Enter on another button presses that one", ThirdButton, WXK_RETURN, wxMOD_NONE, {"&Cancel"}},
      {"a plain letter presses nothing", Check, 'n', wxMOD_NONE, {}},
      {"Alt with a letter no button has presses nothing", Field, 'q', wxMOD_ALT, {}},
  };
  // Each case gets a new dialog, so pressed starts empty and no focus or default state carries
  // over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* dlg = new ButtonDialog;
    dlg->Show();
    // Built after Show so each pointer belongs to this case's dialog.
    wxWindow* targets[] = {dlg->field, dlg->check, dlg->buttons[0], dlg->buttons[2]};
    ASSERT_TRUE(FocusOn(targets[c.focus]));
    Press(c.key, c.modifiers);
    // Returns as soon as any button fires. When nothing should fire (c.pressed empty), the wait is
    // cut from 2000 to 300, because it can only end by timing out.
    RunUntil([&] { return !dlg->pressed.empty(); }, c.pressed.empty() ? 300 : 2000);
    EXPECT_EQ(dlg->pressed, c.pressed);
    // The dialog is destroyed, not deleted, and the queued events get a turn before the next case
    // builds its own dialog.
    dlg->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
}

// "Rename &Now" is both a mnemonic target and the default, and it is disabled. "&Preview Result"
// is hidden. Alt+N, Alt+P and Enter therefore each aim at a button that must not react.
TEST(XiButtonKeys, ADisabledOrHiddenButtonIgnoresItsMnemonicAndEnter) {
  auto* dlg = new ButtonDialog;
  dlg->Show();
  dlg->buttons[1]->Disable();
  dlg->buttons[0]->Hide();
  ASSERT_TRUE(FocusOn(dlg->field));
  Press('n', wxMOD_ALT);
  Press('p', wxMOD_ALT);
  Press(WXK_RETURN);
  // Nothing is expected to happen, so there is no condition to wait for; a fixed settle gives any
  // wrong press time to arrive.
  testenv::Settle(200);
  EXPECT_TRUE(dlg->pressed.empty());
  dlg->Destroy();
  wxTheApp->ProcessPendingEvents();
}

// ---------------------------------------------------------------- the preview dialog

class PreviewKeys : public testing::Test {
protected:
  // A shown frame serves as the parent that each preview dialog is built on. TearDown destroys it
  // after the test.
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "preview parent", wxPoint(10, 10), wxSize(700, 500));
    frame_->Show();
  }
  void TearDown() override {
    frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }

  // Fills the dialog with rows of names such as "newa"/"olda", "newb"/"oldb" (for i = 0, 1). The
  // preview state is then set from the checked count, as a real fill would leave it.
  std::unique_ptr<DlgRenPreview> Make(int rows) {
    auto dlg = std::make_unique<DlgRenPreview>(DlgRenPreview::Links{}, false);
    EXPECT_TRUE(dlg->Build(frame_, true, wxPoint(40, 40), wxSize(420, 360)));
    dlg->BeginAppend();
    for (int i = 0; i < rows; ++i) {
      auto row = std::make_unique<PreviewRow>();
      row->newName.Assign(u"new" + std::u16string(1, char16_t(u'a' + i)));
      row->oldName.Assign(u"old" + std::u16string(1, char16_t(u'a' + i)));
      dlg->AppendRow(std::move(row));
    }
    dlg->EndAppend();
    dlg->UpdatePreviewState(dlg->CountChecked());
    return dlg;
  }

  wxFrame* frame_ = nullptr;
};

TEST_F(PreviewKeys, EnterRenamesFromAnywhereButCancelAndTheMnemonicsPressTheirButtons) {
  // Must match the order of the targets array in the callback: Cancel is index 3, RenameNow index
  // 4.
  enum Target { List, FullPath, CheckAll, Cancel, RenameNow };
  const struct {
    const char* what;
    Target focus;
    int key;
    int modifiers;
    int result;
  } cases[] = {
      {"Enter in the list", List, WXK_RETURN, wxMOD_NONE, DlgRenPreview::kRenameNow},
      {"Enter on Full Path", FullPath, WXK_RETURN, wxMOD_NONE, DlgRenPreview::kRenameNow},
      {"Enter on Check All / None", CheckAll, WXK_RETURN, wxMOD_NONE, DlgRenPreview::kRenameNow},
      {"Enter on Rename Now", RenameNow, WXK_RETURN, wxMOD_NONE, DlgRenPreview::kRenameNow},
      {"Enter on Cancel cancels", Cancel, WXK_RETURN, wxMOD_NONE, DlgRenPreview::kCancel},
      {"Alt+N in the list", List, 'n', wxMOD_ALT, DlgRenPreview::kRenameNow},
      {"Alt+C in the list", List, 'c', wxMOD_ALT, DlgRenPreview::kCancel},
      {"Escape in the list", List, WXK_ESCAPE, wxMOD_NONE, DlgRenPreview::kCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dlg = Make(3);
    // The callback is registered before ShowModal and runs once the dialog is shown inside the
    // modal loop. There it focuses the target, types the key and waits for the loop to end, so
    // ShowModal returns the code the key chose.
    WhenShown<DlgRenPreview>([&](DlgRenPreview& d) {
      wxWindow* targets[] = {d.List(), d.FullPathBox(), d.CheckAllBox(), d.CancelButton(), d.RenameNowButton()};
      ASSERT_TRUE(FocusOn(targets[c.focus]));
      Press(c.key, c.modifiers);
      // Keeps the callback from returning until the key has ended the modal loop.
      RunUntil([&] { return !d.IsModal(); });
    });
    EXPECT_EQ(dlg->ShowModal(), c.result);
  }
}

TEST_F(PreviewKeys, TheListHasTheFocusOnOpeningAndShowsWhichRowItActsOn) {
  auto dlg = Make(3);
  bool listFocused = false;
  // -2 is neither a row nor the -1 meaning no row, so a value never filled in fails every check.
  int focusRowOpen = -2, focusRowAfterDown = -2, focusRowAway = -2;
  bool uncheckedBySpace = false;
  WhenShown<DlgRenPreview>([&](DlgRenPreview& d) {
    RunUntil([&] { return wxWindow::FindFocus() == d.List(); });
    listFocused = wxWindow::FindFocus() == d.List();
    focusRowOpen = d.List()->FocusRow();
    // The row that shows the focus is the one the keys act on.
    Press(WXK_SPACE);
    // Rows start checked, so the Space press on row 0 shows up as row 0 becoming unchecked.
    uncheckedBySpace = !d.List()->IsChecked(0);
    Press(WXK_DOWN);
    focusRowAfterDown = d.List()->FocusRow();
    ASSERT_TRUE(FocusOn(d.FullPathBox()));
    // With the focus outside the list, FocusRow is expected to report -1.
    focusRowAway = d.List()->FocusRow();
    // None of the keys above closes the dialog, so the modal loop is ended here.
    d.EndModal(DlgRenPreview::kCancel);
  });
  dlg->ShowModal();
  EXPECT_TRUE(listFocused);
  EXPECT_EQ(focusRowOpen, 0);
  EXPECT_TRUE(uncheckedBySpace);
  EXPECT_EQ(focusRowAfterDown, 1);
  EXPECT_EQ(focusRowAway, -1);
}

// ---------------------------------------------------------------- "+" on both lists

TEST(CheckListKeys, PlusFromTheMainKeyboardOrTheKeypadChecksMinusUnchecks) {
  const struct {
    const char* what;
    int key;
    int modifiers;
    // startChecked is applied to row 1 of both lists before each case. This lets "-" be seen
    // unchecking and "+" be seen checking. For example, "keypad -" starts true and expects false.
    bool startChecked;
    bool checked;
  } cases[] = {
      {"Shift+= types +", '=', wxMOD_SHIFT, false, true},
      {"keypad +", WXK_NUMPAD_ADD, wxMOD_NONE, false, true},
      {"-", '-', wxMOD_NONE, true, false},
      {"keypad -", WXK_NUMPAD_SUBTRACT, wxMOD_NONE, true, false},
      {"Space toggles", WXK_SPACE, wxMOD_NONE, false, true},
      {"= alone does nothing", '=', wxMOD_NONE, false, false},
  };
  auto* frame = new wxFrame(nullptr, wxID_ANY, "lists", wxPoint(20, 20), wxSize(500, 300));
  auto* box = new wxBoxSizer(wxHORIZONTAL);
  auto* plain = new VrnCheckListBox(frame, wxID_ANY);
  for (auto name : {u"one", u"two"}) plain->AddRow(name);
  auto* preview = new PreviewCheckList(frame, wxID_ANY);
  for (auto name : {u"one", u"two"}) {
    auto row = std::make_unique<PreviewRow>();
    row->newName.Assign(name);
    preview->AddRow(std::move(row));
  }
  // The preview list's rows are synced after they are added, so the Check calls that follow have
  // rows to act on.
  preview->SyncRowCount();
  preview->Check(0, false);  // rows come checked; the one not under the keys stays unchecked
  box->Add(plain, 1, wxEXPAND);
  box->Add(preview, 1, wxEXPAND);
  frame->SetSizer(box);
  frame->Show();
  frame->Layout();
  // Row 1 is selected in both lists, so the keys act on row 1. Row 0 is checked after every press
  // to show it is never touched.
  plain->SetSelection(1);
  preview->SetSelection(1);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Resetting both lists each time keeps the cases independent of the order they run in.
    plain->Check(1, c.startChecked);
    preview->Check(1, c.startChecked);
    ASSERT_TRUE(FocusOn(plain));
    Press(c.key, c.modifiers);
    EXPECT_EQ(plain->IsChecked(1), c.checked) << "VrnCheckListBox";
    EXPECT_FALSE(plain->IsChecked(0));
    ASSERT_TRUE(FocusOn(preview));
    Press(c.key, c.modifiers);
    EXPECT_EQ(preview->IsChecked(1), c.checked) << "preview list";
    EXPECT_FALSE(preview->IsChecked(0));
  }
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
}

// ---------------------------------------------------------------- the To box after its warning

// The warning box as on screen: it takes the focus while it is up; OK ends it.
class WarningTakesFocus : public wxExpectModalBase<wxMessageDialog, WarningTakesFocus> {
public:
  explicit WarningTakesFocus(wxWindow* elsewhere) : elsewhere_(elsewhere) {}

protected:
  // wxTEST_DIALOG calls this in place of showing the wxMessageDialog. Moving the focus away and
  // returning OK recreates what the real box does. The code under test then has to put the focus
  // back on To.
  int OnInvoked(wxMessageDialog*) const override {
    elsewhere_->SetFocus();
    testenv::Settle(50);
    return wxID_OK;
  }

private:
  wxWindow* elsewhere_;
};

TEST(ToWarning, FocusReturnsToToWithTheCaretAtTheEndAndNothingSelected) {
  // Settings go to a folder of the test's own, and messages are recorded rather than shown.
  testenv::OwnSettingsFolder settings;
  testenv::MessageRecorder recorder;
  auto* frame = new MainFrame(wxEmptyString, wxSize(900, 640));
  frame->Show(true);
  VrnGradComboBox* to = frame->Notebook()->ToBox();
  VrnGradComboBox* from = frame->Notebook()->FromBox();
  ASSERT_TRUE(FocusOn(to));
  // ChangeValue sets the text without a change event. Putting the caret at the end makes the typed
  // "*" append, giving "name*".
  to->ChangeValue("name");
  to->SetInsertionPointEnd();

  // The warning box takes the focus while it is up, as on screen.
  wxTEST_DIALOG(
      {
        Press('8', wxMOD_SHIFT);  // "*"
        RunUntil([&] { return to->GetValue() == "name*"; });
      },
      WarningTakesFocus(from));
  testenv::Settle(200);
  EXPECT_EQ(to->GetValue(), "name*");
  wxWindow* focus = wxWindow::FindFocus();
  bool inTo = false;
  // The focus may be on a window inside the combo box, so the parents are walked up to look for
  // To.
  for (wxWindow* w = focus; w; w = w->GetParent()) inTo = inTo || w == to;
  EXPECT_TRUE(inTo);
  long selFrom = 0, selTo = 0;
  to->GetSelection(&selFrom, &selTo);
  EXPECT_EQ(selFrom, selTo) << "nothing selected";
  // "name*" has 5 characters, so 5 is the caret at the end of the text.
  EXPECT_EQ(to->GetInsertionPoint(), 5);
  // The next Backspace takes one character, not the whole text.
  Press(WXK_BACK);
  // Had the whole text been selected, Backspace would have left it empty instead of "name".
  EXPECT_EQ(to->GetValue(), "name");
  frame->Close(true);
  wxTheApp->ProcessPendingEvents();
}

}  // namespace
