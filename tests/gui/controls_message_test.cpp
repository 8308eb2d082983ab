// SPDX-License-Identifier: GPL-3.0-or-later
// The message dialog, the message functions and the input dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "controls/DlgInputQuery.h"
#include "controls/DlgVrnMsg.h"
#include "controls/VrnImgPanel.h"
#include "controls/VrnMessage.h"
#include "controls/wxXiButton.h"
#include "foundation/Message.h"
#include "support/ControlsExpect.h"

namespace {

// Button ids in the order Buttons() returns them, so both which buttons exist and their order are
// compared.
std::vector<wxWindowID> IdsOf(const DlgVrnMsg& dialog) {
  std::vector<wxWindowID> ids;
  for (wxXiButton* button : dialog.Buttons()) ids.push_back(button->GetId());
  return ids;
}

// The caption follows the program name after " - "; an empty caption gives the bare name with no
// dash.
TEST(MessageTitle, NamesTheProgram) {
  EXPECT_EQ(MessageTitle("Credits"), "Tavirune - Credits");
  EXPECT_EQ(MessageTitle("VrnStrW::FormatString"), "Tavirune - VrnStrW::FormatString");
  EXPECT_EQ(MessageTitle(""), "Tavirune");
}

// wxTEST_DIALOG answers the modal DlgVrnMsg by pressing `pressed`, after first running the lambda
// on it. The returned value is not the wx id: with wxOK | wxCANCEL and Cancel pressed the call
// returns 16, and with wxNO | wxCANCEL and No pressed it returns 8.
TEST(ShowMessage, ButtonsResultsAndDefaults) {
  const struct {
    long style;
    std::vector<wxWindowID> buttons;
    wxWindowID defaultButton;
    wxWindowID pressed;
    int result;
  } cases[] = {
      {0x104, {wxID_OK}, wxID_OK, wxID_OK, 4},
      {0x40A, {wxID_YES, wxID_NO}, wxID_YES, wxID_YES, 2},
      {0x80A, {wxID_YES, wxID_NO}, wxID_YES, wxID_NO, 8},
      {wxOK | wxCANCEL | wxICON_ERROR, {wxID_OK, wxID_CANCEL}, wxID_OK, wxID_CANCEL, 16},
      {wxYES | wxNO | wxCANCEL, {wxID_YES, wxID_NO, wxID_CANCEL}, wxID_YES, wxID_CANCEL, 16},
      {wxNO | wxCANCEL, {wxID_NO, wxID_CANCEL}, wxID_NO, wxID_NO, 8},
  };
  for (const auto& c : cases) {
    // Tags each failure in this iteration with the style in hex, so the failing table row can be
    // identified.
    SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
    int result = -1;
    wxTEST_DIALOG(result = ShowMessage(true, c.style, nullptr, "Proceed?", MessageTitle("Test")),
                  wxExpectModal<DlgVrnMsg>(c.pressed, [&](DlgVrnMsg& dialog) {
                    EXPECT_EQ(IdsOf(dialog), c.buttons);
                    EXPECT_EQ(dialog.GetId(), 11027);
                    EXPECT_EQ(dialog.GetTitle(), "Tavirune - Test");
                    // When there is no default item the comparison uses 0, which matches no
                    // expected default, so a missing default fails.
                    EXPECT_EQ(dialog.GetDefaultItem() ? dialog.GetDefaultItem()->GetId() : 0, c.defaultButton);
                    // ResultCode reads 0 while the dialog is still showing, before any button has
                    // been pressed.
                    EXPECT_EQ(dialog.ResultCode(), 0);
                    // Without a check cell argument, no check box is built.
                    EXPECT_EQ(dialog.CheckBox(), nullptr);
                    for (wxXiButton* button : dialog.Buttons()) {
                      // Each button carries the stock label of its own id and a valid bitmap.
                      EXPECT_EQ(button->GetLabel(), wxGetStockLabel(button->GetId()));
                      EXPECT_TRUE(button->GetBitmap().IsOk());
                    }
                  }));
    EXPECT_EQ(result, c.result);
  }
}

// Plain wxOK shows no icon image; each of the error, exclamation, information and question flags
// gives one.
TEST(ShowMessage, IconFollowsTheFirstIconFlag) {
  const struct {
    long style;
    bool hasIcon;
  } cases[] = {{wxOK, false}, {wxOK | wxICON_ERROR, true}, {wxOK | wxICON_EXCLAMATION, true},
               {wxOK | wxICON_INFORMATION, true}, {wxYES_NO | wxICON_QUESTION, true}};
  for (const auto& c : cases) {
    wxTEST_DIALOG(ShowMessage(true, c.style, nullptr, "text", "title"),
                  wxExpectModal<DlgVrnMsg>(wxID_OK, [&](DlgVrnMsg& dialog) {
                    EXPECT_EQ(dialog.IconPanel()->Image().IsOk(), c.hasIcon) << c.style;
                  }));
  }
}

// The caller's cell starts at 7, so finding 0 while the dialog is up proves it was overwritten
// when the dialog was built. After one click it returns 1 whether OK or Cancel closes the dialog,
// and two clicks bring it back to 0.
TEST(ShowMessage, CheckCellIsZeroUnlessClicked) {
  const struct {
    int clicks;
    wxWindowID pressed;
    unsigned char cell;
  } cases[] = {{0, wxID_OK, 0}, {0, wxID_CANCEL, 0}, {1, wxID_OK, 1}, {1, wxID_CANCEL, 1}, {2, wxID_OK, 0}};
  for (const auto& c : cases) {
    unsigned char cell = 7;
    wxTEST_DIALOG(ShowMessage(true, wxOK | wxCANCEL | wxICON_EXCLAMATION, nullptr, "Careful", "t", &cell),
                  wxExpectModal<DlgVrnMsg>(c.pressed, [&](DlgVrnMsg& dialog) {
                    ASSERT_NE(dialog.CheckBox(), nullptr);
                    EXPECT_EQ(dialog.CheckBox()->GetId(), 11386);
                    EXPECT_EQ(dialog.CheckBox()->GetLabel(), "Don't show this message again.");
                    EXPECT_EQ(cell, 0);  // cleared when the dialog is built
                    for (int i = 0; i < c.clicks; ++i) dialog.ClickCheckBox();
                  }));
    EXPECT_EQ(cell, c.cell) << c.clicks << " clicks";
  }
}

// While a message with the same text and title is open, a second ShowMessage opens nothing. It
// returns that dialog's current result instead: 0 before any button, then 8 after Press(wxID_NO),
// even when its style differs. The outer call still returns 2, the answer from wxID_YES given by
// the hook.
TEST(ShowMessage, DuplicateRequestGetsTheOpenDialogsResult) {
  std::vector<int> duplicates;
  int result = 0;
  wxTEST_DIALOG(result = ShowMessage(true, 0x40A, nullptr, "Same text", "Same title"),
                wxExpectModal<DlgVrnMsg>(wxID_YES, [&](DlgVrnMsg& dialog) {
                  // No second dialog appears: the test hook would fail on one.
                  duplicates.push_back(ShowMessage(true, 0x40A, nullptr, "Same text", "Same title"));
                  dialog.Press(wxID_NO);
                  duplicates.push_back(ShowMessage(true, 0x104, nullptr, "Same text", "Same title"));
                }));
  EXPECT_EQ(duplicates, (std::vector<int>{0, 8}));
  EXPECT_EQ(result, 2);
}

// LastMessagePosition keeps the point where a message was left, here (140, 120), and the next
// message opens at that same point.
TEST(ShowMessage, SecondMessageOpensWhereTheFirstWasLeft) {
  wxTEST_DIALOG(ShowMessage(true, wxOK, nullptr, "first", "t"),
                wxExpectModal<DlgVrnMsg>(wxID_OK, [](DlgVrnMsg& dialog) { dialog.Move(140, 120); }));
  EXPECT_EQ(LastMessagePosition(), wxPoint(140, 120));
  wxPoint seen;
  wxTEST_DIALOG(ShowMessage(true, wxYES_NO, nullptr, "second", "t"),
                wxExpectModal<DlgVrnMsg>(wxID_NO, [&](DlgVrnMsg& dialog) { seen = dialog.GetPosition(); }));
  EXPECT_EQ(seen, wxPoint(140, 120));
}

// For one line, the text control is the text extent plus 10. The client width covers 32 + 10 +
// text + 10 but stays within 200 pixels of it, and the minimum size equals the size, so the dialog
// cannot be shrunk.
TEST(ShowMessage, SizeFollowsTheText) {
  // One line: the text control is the text's width + 10 and the dialog fits it.
  wxTEST_DIALOG(ShowMessage(true, wxOK | wxICON_INFORMATION, nullptr, "A short message.", "t"),
                wxExpectModal<DlgVrnMsg>(wxID_OK, [](DlgVrnMsg& dialog) {
                  const int textWidth = dialog.GetTextExtent("A short message.").x;
                  EXPECT_EQ(dialog.TextControl()->GetSize().x, textWidth + 10);
                  EXPECT_GE(dialog.GetClientSize().x, 32 + 10 + textWidth + 10);
                  EXPECT_LT(dialog.GetClientSize().x, 32 + 10 + textWidth + 10 + 200);
                  EXPECT_EQ(dialog.GetMinSize(), dialog.GetSize());
                }));

  // Several lines of normal length: width by the rule.
  const wxString lines = "First line\n\nA somewhat longer second line of text.";
  wxTEST_DIALOG(ShowMessage(true, wxOK | wxICON_INFORMATION, nullptr, lines, "t"),
                wxExpectModal<DlgVrnMsg>(wxID_OK, [&](DlgVrnMsg& dialog) {
                  // Several lines go into a wxStaticText, and the margin after the text grows from
                  // 10 to 30. The height covers the text's minimum height plus 42.
                  EXPECT_NE(dynamic_cast<wxStaticText*>(dialog.TextControl()), nullptr);
                  const int textWidth = dialog.TextControl()->GetMinSize().x;
                  EXPECT_GE(dialog.GetClientSize().x, 32 + 10 + textWidth + 30);
                  EXPECT_GE(dialog.GetClientSize().y, dialog.TextControl()->GetMinSize().y + 22 + 20);
                }));

  // A very long line: two thirds of the screen, wrapped.
  const int screen = wxGetDisplaySize().x;
  wxString longLine = "Path:\n";
  for (int i = 0; i < screen / 20; ++i) longLine += "abcdefghij ";
  wxTEST_DIALOG(ShowMessage(true, wxOK, nullptr, longLine, "t"),
                wxExpectModal<DlgVrnMsg>(wxID_OK, [&](DlgVrnMsg& dialog) {
                  EXPECT_EQ(dialog.GetClientSize().x, screen / 6 * 4);
                  EXPECT_LE(dialog.TextControl()->GetSize().x, screen / 6 * 4);
                }));
}

// InstallGuiMessageFunction sends ShowCoreMessage, with its msg:: flags and UTF-16 text, to this
// dialog. The caption gains the program prefix, é arrives intact as UTF-8-decoded text, Yes
// returns msg::kYes, and the cell, starting at 5, becomes 1 after one click.
// SetMessageFunction({}) then removes the function again.
TEST(ShowMessage, CoreMessagesReachTheDialog) {
  InstallGuiMessageFunction();
  unsigned char cell = 5;
  int result = 0;
  wxTEST_DIALOG(result = ShowCoreMessage(msg::kYesNo | msg::kIconQuestion, u"Delete \u00e9t\u00e9?", u"Delete", &cell),
                wxExpectModal<DlgVrnMsg>(wxID_YES, [](DlgVrnMsg& dialog) {
                  EXPECT_EQ(dialog.GetTitle(), "Tavirune - Delete");
                  EXPECT_EQ(dialog.Text(), wxString::FromUTF8("Delete \xC3\xA9t\xC3\xA9?"));
                  dialog.ClickCheckBox();
                }));
  SetMessageFunction({});
  EXPECT_EQ(result, msg::kYes);
  EXPECT_EQ(cell, 1);
}

// No test hook here: an idle handler finds the modal DlgVrnMsg among the top-level windows,
// records the pointer and the widest button's screen centre, and presses Cancel. The pointer must
// have been at that centre while the dialog was up, and back at its starting point once
// ShowMessage returns.
TEST(ShowMessage, PointerVisitsTheWidestButtonAndComesBack) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "pointer", wxPoint(0, 0), wxSize(300, 200));
  frame->Show();
  // Puts the pointer at a known point inside the frame, so its later restoration can be checked
  // against that point.
  frame->WarpPointer(7, 9);
  const wxPoint start = wxGetMousePosition();

  wxPoint pointerWhileShown, widestCentre;
  wxString widestLabel;
  auto onIdle = [&](wxIdleEvent& event) {
    // Skip keeps other idle handlers running.
    event.Skip();
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<DlgVrnMsg*>(window);
      // Skips the parent frame and any other window that is not a modal message.
      if (!dialog || !dialog->IsModal()) continue;
      // The pointer was moved before the first idle time of the dialog.
      pointerWhileShown = wxGetMousePosition();
      wxXiButton* widest = dialog->WidestButton();
      widestLabel = widest->GetLabelText();
      widestCentre = widest->GetScreenRect().GetPosition() + widest->GetSize() / 2;
      dialog->Press(wxID_CANCEL);
    }
  };
  wxTheApp->Bind(wxEVT_IDLE, onIdle);
  const int result = ShowMessage(true, wxOK | wxCANCEL, frame, "Pointer", "t");
  wxTheApp->Unbind(wxEVT_IDLE, onIdle);

  EXPECT_EQ(result, 16);
  EXPECT_EQ(widestLabel, "Cancel");
  EXPECT_EQ(pointerWhileShown, widestCentre);
  EXPECT_EQ(wxGetMousePosition(), start);
  frame->Destroy();
}

// Runs a real modal message and, once it is on screen, hands it to act.
int ShowAndAct(long style, const std::function<void(DlgVrnMsg&)>& act) {
  // acted keeps act to a single run, even if idle events arrive more than once while the dialog is
  // up.
  bool acted = false;
  auto onIdle = [&](wxIdleEvent& event) {
    event.Skip();
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<DlgVrnMsg*>(window);
      if (!dialog || !dialog->IsModal() || acted) continue;
      acted = true;
      act(*dialog);
    }
  };
  // The handler is bound on the application so it receives idle events during the dialog's own
  // modal loop, and it is unbound as soon as the call returns.
  wxTheApp->Bind(wxEVT_IDLE, onIdle);
  const int result = ShowMessage(true, style, nullptr, "Escape test", "t");
  wxTheApp->Unbind(wxEVT_IDLE, onIdle);
  return result;
}

// escape feeds a wxEVT_CHAR_HOOK Escape straight to the dialog, closeBox calls Close as the
// title-bar box does, and escapeKey types a real Escape after raising the dialog and focusing its
// default button. From the table: Escape presses Cancel (16), else OK (4), else No (8); closing
// without Cancel or OK answers No.
TEST(ShowMessage, EscapeAndCloseBoxFollowTheDialogRules) {
  auto escape = [](DlgVrnMsg& dialog) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(key);
  };
  auto closeBox = [](DlgVrnMsg& dialog) { dialog.Close(); };
  // Escape typed as a user does, into the shown question.
  auto escapeKey = [](DlgVrnMsg& dialog) {
    dialog.Raise();
    if (wxWindow* def = dialog.GetDefaultItem()) def->SetFocus();
    wxUIActionSimulator().Char(WXK_ESCAPE);
  };
  const struct {
    const char* name;
    long style;
    std::function<void(DlgVrnMsg&)> act;
    int result;
  } cases[] = {
      {"Escape presses Cancel", wxOK | wxCANCEL, escape, 16},
      {"Escape without Cancel presses OK", wxOK | wxICON_INFORMATION, escape, 4},
      {"close box presses Cancel", wxYES | wxNO | wxCANCEL, closeBox, 16},
      {"Escape answers a question without Cancel with No", wxYES_NO | wxICON_QUESTION, escape, 8},
      {"the Escape key too", wxYES_NO | wxICON_QUESTION, escapeKey, 8},
      {"close box without Cancel or OK answers No", wxYES_NO | wxICON_QUESTION, closeBox, 8},
  };
  // ShowAndAct runs the real modal loop, so each key or close goes through the dialog's own
  // handlers.
  for (const auto& c : cases) EXPECT_EQ(ShowAndAct(c.style, c.act), c.result) << c.name;
}

// The native box is a plain wxMessageDialog, so the standard hook answers it and wxNO is returned
// unchanged.
TEST(NativeMessageBox, AnsweredLikeAnyMessageDialog) {
  int result = 0;
  wxTEST_DIALOG(result = ShowNativeMessageBox("Sure?", "Tavirune", wxYES_NO | wxICON_QUESTION, nullptr),
                wxExpectModal<wxMessageDialog>(wxNO));
  EXPECT_EQ(result, wxNO);
}

// The field shows the value with the caret after its last character (3 for "txt") and no
// selection, with OK as the default and a size of at least 560×130. Cancel returns false and
// leaves value untouched even though "changed" was entered.
TEST(InputQuery, ShowsTheValueAndKeepsItOnCancel) {
  wxString value = "txt";
  bool confirmed = true;
  wxTEST_DIALOG(confirmed = InputQuery("New name:", value, "Tavirune - New", true),
                wxExpectModal<DlgInputQuery>(wxID_CANCEL, "changed", [](DlgInputQuery& dialog) {
                  EXPECT_EQ(dialog.GetId(), 11348);
                  EXPECT_EQ(dialog.GetTitle(), "Tavirune - New");
                  EXPECT_EQ(dialog.Field()->GetValue(), "txt");
                  EXPECT_EQ(dialog.Field()->GetInsertionPoint(), 3);
                  long from = -1, to = -1;
                  dialog.Field()->GetSelection(&from, &to);
                  EXPECT_EQ(from, to);
                  EXPECT_EQ(dialog.GetDefaultItem(), dialog.OkButton());
                  EXPECT_GE(dialog.GetSize().x, 560);
                  EXPECT_GE(dialog.GetSize().y, 130);
                }));
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(value, "txt");
}

// wxID_OK, wxID_YES, wxID_YESTOALL and the plain codes 2, 4 and 240 confirm and copy the field,
// spaces and é included; wxID_CANCEL, wxID_NO and 0 keep "old". confirmed starts at the opposite
// of its expected value, so only a real assignment passes.
TEST(InputQuery, AffirmativeEndsCopyTheField) {
  const struct {
    int end;
    bool confirmed;
  } ends[] = {{wxID_OK, true}, {wxID_YES, true}, {wxID_YESTOALL, true}, {2, true}, {4, true}, {240, true},
              {wxID_CANCEL, false}, {wxID_NO, false}, {0, false}};
  for (const auto& e : ends) {
    std::u16string value = u"old";
    bool confirmed = !e.confirmed;
    wxTEST_DIALOG(confirmed = InputQuery("Prompt", value, "t", false),
                  wxExpectModal<DlgInputQuery>(e.end, wxString::FromUTF8(" new \xC3\xA9 ")));
    EXPECT_EQ(confirmed, e.confirmed) << e.end;
    EXPECT_EQ(value, e.confirmed ? u" new \u00e9 " : u"old") << e.end;
  }
}

}  // namespace
