// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the program shows reads on the desktop theme in use. The test
// runs once per theme (GTK_THEME is set for the process by CTest, before the
// toolkit starts): the main window, the rename preview, a warning, the open
// drive selector and the preferences' Looks page are put on the screen, and
// the contrast of each text is measured from the pixels the X server shows.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/odcombo.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/uiaction.h>
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>
#include <wx/vlbox.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnDriveCombo.h"
#include "browse/ui/VrnFileListView.h"
#include "browse/ui/VrnFilterComboBox.h"
#include "controls/DlgVrnMsg.h"
#include "controls/TextColours.h"
#include "controls/VrnGradComboBox.h"
#include "controls/VrnMessage.h"
#include "controls/VrnStaticText.h"
#include "controls/wxXiButton.h"
#include "foundation/Contrast.h"
#include "host/Paths.h"
#include "prefs/CommandTable.h"
#include "prefs/DlgPref.h"
#include "prefs/PageLooks.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/PreviewRow.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"

namespace {

std::uint32_t Rgb(const wxImage& image, int x, int y) {
  return static_cast<std::uint32_t>(image.GetRed(x, y)) | static_cast<std::uint32_t>(image.GetGreen(x, y)) << 8 |
         static_cast<std::uint32_t>(image.GetBlue(x, y)) << 16;
}

// What a text region shows: how well its text stands out from what is
// behind it, and the two colours.
struct Reading {
  double contrast = 1.0;
  std::uint32_t ink = 0, ground = 0;
};

// The background of a pixel is the colour most pixels of its line have:
// its row for a flat fill or a top-to-bottom gradient, its column for a
// left-to-right one (whichever explains more pixels). Text is thin and
// anti-aliased, so it never holds the commonest colour of a line.
// Each column that holds some text reads as the strongest pixel (the core of
// a stroke) within a letter's width of it, and the region reads as its
// weakest such column: a text legible at one end of a gradient and not at
// the other fails. With no column holding text (text about as light as its
// ground), the strongest pixel of the whole region is the reading.
Reading ReadText(const wxImage& image) {
  const int w = image.GetWidth(), h = image.GetHeight();
  Reading best;
  if (w < 1 || h < 1) return best;
  auto modes = [&](bool rows) {
    std::vector<std::uint32_t> out(rows ? h : w);
    for (int line = 0; line < static_cast<int>(out.size()); ++line) {
      std::unordered_map<std::uint32_t, int> count;
      const int n = rows ? w : h;
      for (int i = 0; i < n; ++i) ++count[rows ? Rgb(image, i, line) : Rgb(image, line, i)];
      out[line] = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    }
    return out;
  };
  const std::vector<std::uint32_t> rowMode = modes(true), colMode = modes(false);
  int rowFit = 0, colFit = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      rowFit += Rgb(image, x, y) == rowMode[y];
      colFit += Rgb(image, x, y) == colMode[x];
    }
  const bool byRow = rowFit >= colFit;
  constexpr int kLetter = 8;    // pixels either side
  constexpr double kInk = 1.5;  // a pixel this far from its ground belongs to a stroke
  std::vector<Reading> column(w);
  std::vector<bool> inked(w, false);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const std::uint32_t ground = byRow ? rowMode[y] : colMode[x], ink = Rgb(image, x, y);
      const double c = ContrastRatio(ink, ground);
      if (c >= kInk) inked[x] = true;
      if (c > column[x].contrast) column[x] = {c, ink, ground};
      if (c > best.contrast) best = {c, ink, ground};
    }
  Reading weakest{1e9, 0, 0};
  for (int x = 0; x < w; ++x) {
    if (!inked[x]) continue;
    Reading near;
    for (int i = std::max(0, x - kLetter); i <= std::min(w - 1, x + kLetter); ++i)
      if (column[i].contrast > near.contrast) near = column[i];
    if (near.contrast < weakest.contrast) weakest = near;
  }
  return weakest.contrast < 1e9 ? weakest : best;
}

// The pixels of a screen rectangle as the X server shows them.
wxImage Grab(const wxRect& r) {
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
  if (!pixbuf) return wxImage();
  wxImage image(r.width, r.height);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
  const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      image.SetRGB(x, y, p[0], p[1], p[2]);
    }
  g_object_unref(pixbuf);
  return image;
}

std::string Hex(std::uint32_t c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return text;
}

// The texts found on the screen and what each measured.
class Survey {
public:
  void Measure(const std::string& what, wxRect screenRect) {
    screenRect.Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    if (screenRect.width < 2 || screenRect.height < 2) return;
    const Reading r = ReadText(Grab(screenRect));
    ++count_;
    if (r.contrast < kMinTextContrast) {
      std::ostringstream out;
      out << what << ": " << Hex(r.ink) << " on " << Hex(r.ground) << " is " << r.contrast << ":1";
      failures_.push_back(out.str());
    }
  }
  int Count() const { return count_; }
  const std::vector<std::string>& Failures() const { return failures_; }

  // Every label-like control below root that is shown, enabled and not blank.
  // Disabled controls are left out: their dimmed text is meant to recede.
  void Walk(wxWindow* root) {
    for (wxWindow* child : root->GetChildren()) {
      if (!child->IsShownOnScreen() || child->IsTopLevel()) continue;
      Walk(child);
      if (!child->IsEnabled()) continue;
      const wxString label = wxControl::RemoveMnemonics(child->GetLabel()).Strip(wxString::both);
      const std::string name =
          wxString(child->GetClassInfo()->GetClassName()).ToStdString() + " \"" + label.ToStdString() + "\"";
      if (dynamic_cast<wxStaticTextBase*>(child) || dynamic_cast<VrnStaticText*>(child)) {
        if (!label.empty()) Measure(name, child->GetScreenRect());
      } else if (dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxRadioButton*>(child)) {
        if (!label.empty()) Measure(name, GtkChildRect(child, gtk_bin_get_child(GTK_BIN(child->GetHandle()))));
      } else if (auto* box = dynamic_cast<wxStaticBox*>(child)) {
        if (!label.empty()) Measure(name, GtkChildRect(box, gtk_frame_get_label_widget(GTK_FRAME(box->GetHandle()))));
      } else if (auto* combo = dynamic_cast<wxOwnerDrawnComboBox*>(child)) {
        MeasureClosedCombo(combo);
      }
    }
  }

  void MeasureClosedCombo(wxOwnerDrawnComboBox* combo) {
    const wxString name = std::string("combo box \"") + combo->GetValue().ToStdString() + "\"";
    if (combo->GetValue().empty()) return;
    if (wxTextCtrl* entry = combo->GetTextCtrl()) {
      wxRect r = entry->GetScreenRect();
      Measure(name.ToStdString(), r.Deflate(2, 2));
      return;
    }
    // The row painter writes after the row's picture, if any.
    wxRect r = combo->GetTextRect();
    r.Deflate(0, 1);  // not the frame
    const int skip = HasPicture(combo) ? 32 : 10;
    r.x += skip;
    r.width -= skip;
    Measure(name.ToStdString(), wxRect(combo->ClientToScreen(r.GetPosition()), r.GetSize()));
  }

  // The rows of an open combo box list, after their pictures.
  void MeasureOpenCombo(wxOwnerDrawnComboBox* combo) {
    auto* list = dynamic_cast<wxVListBox*>(combo->GetPopupControl()->GetControl());
    ASSERT_NE(list, nullptr);
    const int skip = HasPicture(combo) ? 32 : 10;
    for (size_t n = list->GetVisibleRowsBegin(); n < list->GetVisibleRowsEnd() && n < list->GetItemCount(); ++n) {
      wxRect r = list->GetItemRect(n);
      r.x += skip;
      r.width -= skip;
      Measure("open list row " + combo->GetString(static_cast<unsigned>(n)).ToStdString() +
                  (list->IsSelected(n) ? " (selected)" : ""),
              wxRect(list->ClientToScreen(r.GetPosition()), r.GetSize()));
    }
  }

private:
  static bool HasPicture(wxOwnerDrawnComboBox* combo) {
    return dynamic_cast<VrnDriveCombo*>(combo) || dynamic_cast<VrnFilterComboBox*>(combo);
  }
  // Where a GTK widget inside a control shows on the screen.
  static wxRect GtkChildRect(wxWindow* control, GtkWidget* inner) {
    if (!inner) return {};
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(inner, control->GetHandle(), 0, 0, &x, &y)) return {};
    return wxRect(control->GetScreenPosition() + wxPoint(x, y),
                  wxSize(gtk_widget_get_allocated_width(inner), gtk_widget_get_allocated_height(inner)));
  }

  int count_ = 0;
  std::vector<std::string> failures_;
};

void Pump(int rounds = 10) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
}

// Shows everything painted before the pixels are read.
void Painted(wxWindow* window) {
  window->Refresh();
  window->Update();
  testenv::Settle(250);
}

class ThemeContrast : public testing::Test {
protected:
  void SetUp() override {
    // Long names, so every row's text reaches past the pictures the test leaves out.
    for (const char* name : {"holiday photo number one of many.jpg", "notes about the long journey home.txt",
                             "the final report, second version.pdf"})
      work_.MakeFile(std::string("a folder with a long name for the test/") + name, "x");
    work_.MakeDir("a folder with a long name for the test/a sub-folder with a long name too");
    folder_ = work_.path() / "a folder with a long name for the test";
  }
  void TearDown() override {
    if (frame_) {
      frame_->Close(true);
      Pump();
    }
  }
  MainFrame* Open() {
    frame_ = new MainFrame(wxEmptyString, wxSize(1000, 700));
    frame_->Move(0, 0);
    frame_->Show(true);
    frame_->DirList()->SetDirectoryW(host::PathToInternal(folder_.string()), false);
    // Whole names: the dots of a shortened one are too fine to read as
    // strokes, and a selected row (the list has the focus at the start)
    // would read as faint.
    frame_->FileList()->SetColumnWidth(0, 420);
    Pump(30);
    Painted(frame_);
    return frame_;
  }
  static void Report(const Survey& survey, const char* what) {
    std::string all;
    for (const std::string& f : survey.Failures()) all += "\n  " + f;
    EXPECT_TRUE(survey.Failures().empty()) << what << ": " << survey.Failures().size() << " of " << survey.Count()
                                           << " texts below " << kMinTextContrast << ":1" << all;
  }

  // The rows of the directory list from the left edge of their text: each
  // row is indented by its depth and shows a 16 pixel picture first.
  // The main window painted, and every text in it measured.
  Survey MeasureMainWindow() {
    frame_->Raise();
    Painted(frame_);
    Survey survey;
    survey.Walk(frame_);
    MeasureDirList(survey);
    MeasureFileList(survey);
    return survey;
  }
  void MeasureDirList(Survey& survey) {
    VrnDirList* list = frame_->DirList();
    const std::u16string current = host::PathToInternal(folder_.string());
    int separators = static_cast<int>(std::count(current.begin(), current.end(), u'\\'));
    const int pathRows = separators + 1;  // the drive root and each folder down to the current one
    for (size_t n = list->GetVisibleRowsBegin(); n < list->GetVisibleRowsEnd() && n < list->GetItemCount(); ++n) {
      const int depth = static_cast<int>(n) < pathRows ? static_cast<int>(n) : separators + 1;
      wxRect r = list->GetItemRect(n);
      const int textLeft = depth * 8 + 2 + 16 + 3;
      r.x += textLeft;
      r.width -= textLeft;
      survey.Measure("directory row " + std::to_string(n) + (list->IsSelected(n) ? " (selected)" : ""),
                     wxRect(list->ClientToScreen(r.GetPosition()), r.GetSize()));
    }
  }

  void MeasureFileList(Survey& survey) {
    VrnFileListView* list = frame_->FileList();
    for (long i = 0; i < list->GetItemCount(); ++i) {
      wxRect r;
      if (!list->GetItemRect(i, r, wxLIST_RECT_LABEL)) continue;
      // The name column after the row's picture (a report row's label
      // rectangle is the whole row), inside the frame of the current row.
      int picture = 0, unused = 0;
      if (wxImageList* images = list->GetImageList(wxIMAGE_LIST_SMALL)) images->GetSize(0, picture, unused);
      r.x += picture + 18;
      r.width = list->GetColumnWidth(0) - picture - 22;
      r.y += 3;
      r.height -= 8;
      survey.Measure("candidate row " + list->GetItemText(i).ToStdString() +
                         (list->GetItemState(i, wxLIST_STATE_SELECTED) ? " (selected)" : ""),
                     wxRect(list->ClientToScreen(r.GetPosition()), r.GetSize()));
    }
  }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  std::filesystem::path folder_;
  MainFrame* frame_ = nullptr;
};

TEST(ThemeContrastReader, FindsTheInkOfATextAndItsGround) {
  // The reader itself, on texts painted here: a light grey on white reads
  // as barely there, dark red on white and white on a gradient as strong.
  const struct {
    wxColour ink, from, to;
    bool gradient;
    double atLeast, below;
  } cases[] = {
      {{238, 238, 236}, {255, 255, 255}, {255, 255, 255}, false, 1.0, 1.3},
      {{15, 0, 0}, {255, 255, 255}, {255, 255, 255}, false, 15.0, 21.1},
      {{255, 255, 255}, {74, 74, 114}, {90, 90, 130}, true, 5.0, 21.1},
      {{255, 255, 255}, {250, 250, 250}, {202, 202, 202}, true, 1.0, 1.7},
      // One colour over the whole selection gradient: fine at the dark end, not at the pale one.
      {{255, 255, 255}, {74, 74, 114}, {200, 200, 240}, true, 1.0, 2.5},
  };
  for (const auto& c : cases) {
    wxBitmap bitmap(160, 24, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.GradientFillLinear(wxRect(0, 0, 160, 24), c.from, c.to, c.gradient ? wxRIGHT : wxDOWN);
      dc.SetTextForeground(c.ink);
      dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
      dc.SetBackgroundMode(wxTRANSPARENT);
      dc.DrawText("Filesystem root (/)", 4, 4);
    }
    const Reading r = ReadText(bitmap.ConvertToImage());
    EXPECT_GE(r.contrast, c.atLeast) << c.ink.GetAsString().ToStdString();
    EXPECT_LT(r.contrast, c.below) << c.ink.GetAsString().ToStdString();
  }
}

TEST_F(ThemeContrast, TheSurveyCatchesTextThatDoesNotRead) {
  // On the screen, under the theme: a label and a check box in a light grey
  // on white are found and fail, the same label in black passes.
  auto* frame = new wxFrame(nullptr, wxID_ANY, "probe", wxPoint(0, 0), wxSize(400, 200));
  auto* panel = new wxPanel(frame);
  panel->SetBackgroundColour(*wxWHITE);
  auto* pale = new wxStaticText(panel, wxID_ANY, "Nothing to do with a blank string!", wxPoint(10, 10));
  pale->SetForegroundColour(wxColour(235, 235, 235));
  auto* box = new wxCheckBox(panel, wxID_ANY, "Don't show this message again.", wxPoint(10, 50));
  box->SetForegroundColour(wxColour(235, 235, 235));
  auto* dark = new wxStaticText(panel, wxID_ANY, "Nothing to do with a blank string!", wxPoint(10, 90));
  dark->SetForegroundColour(*wxBLACK);
  frame->Show();
  Pump(20);
  Painted(frame);
  Survey survey;
  survey.Walk(frame);
  EXPECT_EQ(survey.Count(), 3);
  ASSERT_EQ(survey.Failures().size(), 2u);
  EXPECT_NE(survey.Failures()[0].find("Nothing to do"), std::string::npos);
  EXPECT_NE(survey.Failures()[1].find("Don't show"), std::string::npos);
  frame->Destroy();
  Pump();
}

TEST_F(ThemeContrast, TheThemeAsked) {
  // A dark theme has dark views: proof that GTK took the theme given.
  const char* theme = std::getenv("GTK_THEME");
  if (!theme) GTEST_SKIP() << "GTK_THEME not set: the desktop's own theme";
  const std::string name = theme;
  EXPECT_EQ(ThemeIsDark(), name == "Adwaita:dark" || name == "HighContrastInverse") << name;
}

TEST_F(ThemeContrast, MainWindow) {
  Open();
  const Survey survey = MeasureMainWindow();
  EXPECT_GE(survey.Count(), 20);
  Report(survey, "main window");
}

TEST_F(ThemeContrast, SelectedRowsReadWithTheFocusInTheirListAndElsewhere) {
  // A candidate picked with a click, then the focus in the From box: the
  // selected rows of the candidate and directory lists, in a list with and
  // without the focus. (Without a window manager no window is ever the
  // active one: GTK paints as for a window in the background.)
  Open();
  VrnFileListView* list = frame_->FileList();
  ASSERT_GE(list->GetItemCount(), 2);
  wxRect row;
  ASSERT_TRUE(list->GetItemRect(1, row, wxLIST_RECT_LABEL));
  wxUIActionSimulator sim;
  sim.MouseMove(list->ClientToScreen(row.GetPosition() + wxPoint(row.width / 2, row.height / 2)));
  Pump();
  sim.MouseClick();
  ASSERT_TRUE(testenv::RunUntil([&] { return list->GetItemState(1, wxLIST_STATE_SELECTED) != 0; }));
  for (wxWindow* focus : {static_cast<wxWindow*>(list), static_cast<wxWindow*>(frame_->Notebook()->FromBox())}) {
    const std::string where = focus == list ? "focus in the list" : "focus in the From box";
    ASSERT_TRUE(testenv::FocusOn(focus)) << where;
    Painted(frame_);
    Survey survey;
    MeasureFileList(survey);
    MeasureDirList(survey);
    EXPECT_GE(survey.Count(), 4) << where;
    Report(survey, where.c_str());
  }
}

TEST_F(ThemeContrast, OpenDriveSelector) {
  Open();
  VrnDriveCombo* drives = nullptr;
  std::function<void(wxWindow*)> find = [&](wxWindow* w) {
    for (wxWindow* c : w->GetChildren()) {
      if (auto* d = dynamic_cast<VrnDriveCombo*>(c)) drives = d;
      find(c);
    }
  };
  find(frame_);
  ASSERT_NE(drives, nullptr);
  Survey survey;
  survey.MeasureClosedCombo(drives);
  drives->Popup();
  Pump(20);
  auto* list = drives->GetPopupControl()->GetControl();
  Painted(list);
  survey.MeasureOpenCombo(drives);
  drives->Dismiss();
  Pump();
  EXPECT_GE(survey.Count(), 2);
  Report(survey, "drive selector");
}

TEST_F(ThemeContrast, RenamePreview) {
  Open();
  frame_->Notebook()->SetTexts("o", "0");
  Survey survey;
  bool shown = false;
  testenv::WhenShown<DlgRenPreview>([&](DlgRenPreview& dialog) {
    shown = true;
    // The first row selected: the selection's gradient behind a long name.
    PreviewCheckList* list = dialog.List();
    list->SetSelection(0);
    Painted(&dialog);
    survey.Walk(&dialog);
    for (size_t n = list->GetVisibleRowsBegin(); n < list->GetVisibleRowsEnd() && n < list->GetItemCount(); ++n) {
      wxRect r = list->GetItemRect(n);
      // After the check box square (3 + 14 pixels and a gap).
      r.x += 22;
      r.width -= 22;
      survey.Measure("preview row " + std::to_string(n) + (list->IsSelected(n) ? " (selected)" : ""),
                     wxRect(list->ClientToScreen(r.GetPosition()), r.GetSize()));
    }
    dialog.EndModal(wxID_CANCEL);
  });
  frame_->RunCommand(cmd::PreviewResult);
  ASSERT_TRUE(shown);
  EXPECT_GE(survey.Count(), 4);
  Report(survey, "rename preview");
}

TEST_F(ThemeContrast, WarningMessage) {
  Open();
  Survey survey;
  unsigned char dontShow = 0;
  testenv::WhenShown<DlgVrnMsg>([&](DlgVrnMsg& dialog) {
    Painted(&dialog);
    survey.Walk(&dialog);
    dialog.EndModal(wxOK);
  });
  ShowMessage(true, wxOK | wxICON_EXCLAMATION, frame_, "Nothing to do with a blank string!", MessageTitle("Warning"),
              &dontShow);
  EXPECT_GE(survey.Count(), 2);  // the text and the check box
  Report(survey, "warning message");
}

TEST_F(ThemeContrast, LooksPage) {
  Open();
  auto* dialog = new DlgPref(frame_, *frame_, wxPoint(30, 30), DlgPref::kLooks);
  dialog->Show();
  Pump(40);
  dialog->Raise();
  Painted(dialog);
  Survey survey;
  survey.Walk(dialog->PageAt(DlgPref::kLooks));
  dialog->Destroy();
  Pump();
  EXPECT_GE(survey.Count(), 8);
  Report(survey, "Looks page");
}

TEST_F(ThemeContrast, PanesFollowTheThemeUntilTheUserSetsASchemeOfTheirOwn) {
  Open();
  // The default scheme: the panes are white with dark text on a light theme,
  // and take the theme's own view colours on a dark one.
  const bool dark = ThemeIsDark();
  const wxColour defaultBack = dark ? wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX) : wxColour(255, 255, 255);
  EXPECT_EQ(frame_->FileList()->GetBackgroundColour(), defaultBack);
  EXPECT_EQ(frame_->Notebook()->GetPage(0)->GetBackgroundColour(), defaultBack);
  EXPECT_EQ(frame_->DirList()->GetBackgroundColour(), defaultBack);

  // A scheme set on the Looks page wins on every theme.
  const wxColour text(60, 20, 0), back(250, 240, 200);
  auto* dialog = new DlgPref(frame_, *frame_, wxPoint(30, 30), DlgPref::kLooks);
  dialog->Show();
  Pump(40);
  auto* looks = static_cast<PageLooks*>(dialog->PageAt(DlgPref::kLooks));
  looks->Picker(colours::kForeground)->SetColour(text);
  looks->Picker(colours::kBackground)->SetColour(back);
  wxXiButton* ok = dialog->ButtonOf(wxID_OK);
  dialog->Raise();
  Painted(dialog);
  wxUIActionSimulator sim;
  sim.MouseMove(ok->GetScreenRect().GetPosition() + wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
  Pump();
  sim.MouseClick();
  testenv::RunUntil([&] { return frame_->FileList()->GetBackgroundColour() == back; });
  dialog->Destroy();
  Pump();
  for (wxWindow* pane : {static_cast<wxWindow*>(frame_->FileList()), frame_->Notebook()->GetPage(0),
                         static_cast<wxWindow*>(frame_->DirList())}) {
    EXPECT_EQ(pane->GetBackgroundColour(), back) << pane->GetName();
  }
  EXPECT_EQ(frame_->FileList()->GetForegroundColour(), text);
  // And what it shows still reads.
  const Survey survey = MeasureMainWindow();
  Report(survey, "main window with the user's scheme");
}

TEST_F(ThemeContrast, ARunningProgramFollowsTheDesktopIntoTheOtherKindOfTheme) {
  // The desktop switches between a light and a dark theme while the main
  // window is open (the settings GTK watches, as a desktop changes them):
  // the panes take the new theme's colours and every text still reads.
  Open();
  const bool wasDark = ThemeIsDark();
  const char* asked = std::getenv("GTK_THEME");
  const std::string theme = asked ? asked : "";
  // GTK_THEME pins the theme; without it GTK follows its settings.
  g_unsetenv("GTK_THEME");
  GtkSettings* settings = gtk_settings_get_default();
  auto switchTo = [&](bool dark) {
    g_object_set(settings, "gtk-theme-name", "Adwaita", "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE,
                 nullptr);
    return testenv::RunUntil([&] { return ThemeIsDark() == dark; }, 5000);
  };
  ASSERT_TRUE(switchTo(!wasDark));
  const wxColour back = !wasDark ? wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX) : wxColour(255, 255, 255);
  EXPECT_TRUE(testenv::RunUntil([&] { return frame_->FileList()->GetBackgroundColour() == back; }, 3000))
      << frame_->FileList()->GetBackgroundColour().GetAsString().ToStdString() << " for "
      << back.GetAsString().ToStdString();
  EXPECT_EQ(frame_->DirList()->GetBackgroundColour(), back);
  EXPECT_EQ(frame_->Notebook()->GetPage(0)->GetBackgroundColour(), back);
  const Survey survey = MeasureMainWindow();
  Report(survey, !wasDark ? "main window after the switch to a dark theme" : "main window after the switch to a light theme");
  // The theme the test began with, for the tests after this one.
  if (!theme.empty()) g_setenv("GTK_THEME", theme.c_str(), TRUE);
  switchTo(wasDark);
}

}  // namespace
