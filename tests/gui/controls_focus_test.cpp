// SPDX-License-Identifier: GPL-3.0-or-later
// The controls we draw ourselves show where the keyboard focus is: their
// pixels with the focus differ from their pixels without it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFilterComboBox.h"
#include "controls/VrnGradComboBox.h"
#include "controls/VrnImgPanel.h"
#include "host/Paths.h"
#include "peek/VrnTextCtrl.h"
#include "support/ScreenPixels.h"
#include "support/TestEnv.h"

namespace {

using testenv::DifferentPixels;
using testenv::Pixels;
using testenv::Shown;

// Runs the toolkit's loop (paints, focus changes) until done() or ms pass.
bool RunLoop(const std::function<bool()>& done, int ms) {
  // Returns false as soon as the deadline passes with done() still false, so callers can assert on
  // a timeout.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Lets the toolkit paint what the focus change asked for.
void Settle() { RunLoop([] { return false; }, 200); }

// A control's name for failure messages, and a factory that builds the control under the parent it
// is given.
struct Case {
  const char* what;
  std::function<wxWindow*(wxWindow*)> make;
};

TEST(FocusVisible, OurControlsDrawTheFocus) {
  testenv::TempDir folder;
  // Two subfolders give the directory list rows to show.
  folder.MakeDir("one");
  folder.MakeDir("two");
  const Case cases[] = {
      {"filter box",
       [](wxWindow* parent) {
         auto* box = new VrnFilterComboBox;
         box->Create(parent, 0, nullptr, wxID_ANY, wxDefaultPosition, wxSize(200, -1));
         box->FillFilters(VrnFilterComboBox::DefaultFilters());
         box->SetSelection(0);
         return box;
       }},
      {"encoding box",
       [](wxWindow* parent) {
         auto* box = new VrnGradComboBox(parent, wxID_ANY, wxCB_READONLY | wxBORDER_NONE, wxSize(200, -1));
         box->Append("Unicode (UTF-8)");
         box->SetSelection(0);
         return box;
       }},
      {"directory list",
       [&](wxWindow* parent) {
         auto* list = new VrnDirList;
         list->Create(parent, u'C', 0, u"", u"", wxID_ANY, wxDefaultPosition, wxSize(200, 120));
         list->SetDirectoryW(host::PathToInternal(folder.path().string()), false);
         return list;
       }},
      {"peek picture",
       [](wxWindow* parent) { return new VrnImgPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 120)); }},
      {"peek text",
       [](wxWindow* parent) {
         auto* text = new VrnTextCtrl(parent, VrnTextCtrl::kPeekId, wxDefaultPosition, wxSize(200, 120));
         text->ShowText(u"first line\nsecond line\n", {});
         return text;
       }},
  };
  // Each control gets its own frame together with a plain button, which takes the focus away from
  // the control.
  for (const Case& c : cases) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, c.what, wxPoint(0, 0), wxSize(300, 220));
    auto* other = new wxButton(frame, wxID_ANY, "Other");
    wxWindow* control = c.make(frame);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(other, 0, wxALL, 4);
    box->Add(control, 0, wxALL, 4);
    frame->SetSizer(box);
    frame->Layout();
    frame->Show();
    frame->Raise();
    RunLoop([&] { return frame->IsShownOnScreen(); }, 5000);

    other->SetFocus();
    Settle();
    const Pixels without = Shown(control);
    control->SetFocus();
    Settle();
    // Focus changes can land later than SetFocus returns, so the check waits until the button no
    // longer holds the focus.
    ASSERT_TRUE(RunLoop([&] { return wxWindow::FindFocus() != other; }, 3000))
        << c.what;
    const Pixels with = Shown(control);
    EXPECT_GT(DifferentPixels(without, with), 0) << c.what << " looks the same with the focus";
    // And the mark goes with the focus.
    other->SetFocus();
    Settle();
    // Exactly zero changed pixels are required: once the focus is back on the button, the control
    // must match its unfocused snapshot.
    EXPECT_EQ(DifferentPixels(without, Shown(control)), 0) << c.what << " keeps a focus mark";
    // Every frame opens at (0, 0), so each one is destroyed and given time to vanish before the
    // next case draws in the same place.
    frame->Destroy();
    Settle();
  }
}

}  // namespace
