// SPDX-License-Identifier: GPL-3.0-or-later
// The peek beside the candidate list, driven as a user drives it: clicks on
// the candidates, the Down and Space keys, a click on the size caption to
// re-peek, and the text pane's context menu.
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/clrpicker.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/VrnCaptionPanel.h"
#include "controls/VrnImgPanel.h"
#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "controls/wxXiButton.h"
#include "foundation/Message.h"
#include "host/Paths.h"
#include "peek/PeekController.h"
#include "peek/PeekHost.h"
#include "peek/VrnTextCtrl.h"
#include "prefs/CommandTable.h"
#include "prefs/DlgPref.h"
#include "prefs/PageLooks.h"
#include "prefs/PrefPage.h"
#include "rename/ui/RenamePanel.h"
#include "support/ControlsExpect.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Runs the event loop until cond holds (false after the time is up).
bool WaitFor(const std::function<bool()>& cond, int milliseconds = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    wxYield();
    wxMilliSleep(2);
  }
  return true;
}

// Lets the toolkit handle what is queued (simulated input reaches it late).
void Settle(int milliseconds = 150) {
  WaitFor([] { return false; }, milliseconds);
}

wxPoint CentreOnScreen(wxWindow* w) { return w->ClientToScreen(wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2)); }

// Reads from this thread as another user would: root reads every file, so
// its file-system identity is changed for the time being.
class AsOtherUser {
public:
  AsOtherUser() {
    if (geteuid() == 0) setfsuid(65534);
  }
  ~AsOtherUser() {
    if (geteuid() == 0) setfsuid(0);
  }
};

class PeekTest : public testing::Test {
protected:
  static constexpr int kTextSize = 10240;

  void SetUp() override {
    std::string ten;
    while (ten.size() < kTextSize) ten += "line " + std::to_string(ten.size()) + " of the log\n";
    ten.resize(kTextSize);
    work_.MakeFile("ten.log", ten);
    work_.MakeFile("empty.txt");
    work_.MakeFile("bom16.txt", "\xFF\xFE" "H\0e\0l\0l\0o\0"s);
    work_.MakeFile("bom8.txt", "\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F" "e");
    work_.MakeFile("ansi.txt", "ABCDEFGH");
    work_.MakeFile("sjis.txt", "\x93\xFA\x96\x7B\x8C\xEA");  // in Shift-JIS (CP932)
    work_.MakeFile("korean.txt", "\xB0\xA1\xC7\xD1\xB1\xB9");  // in CP949
    work_.MakeFile("zero.png");
    wxImage picture(800, 600);
    picture.SetRGB(wxRect(0, 0, 800, 600), 40, 120, 200);
    ASSERT_TRUE(picture.SaveFile((work_.path() / "pic.png").string(), wxBITMAP_TYPE_PNG));

    frame_ = new MainFrame(wxEmptyString, wxSize(1000, 700));
    frame_->Bits().Set(peekbit::kTextPeek, true);
    frame_->Bits().Set(peekbit::kImagePeek, true);
    frame_->Show(true);
    frame_->RunCommand(cmd::ViewStatusBar);
    frame_->Raise();
    ASSERT_TRUE(WaitFor([this] { return frame_->IsShownOnScreen(); }));
  }

  void TearDown() override {
    if (frame_) frame_->Close(true);
    wxTheApp->ProcessPendingEvents();
  }

  std::u16string Internal(const fs::path& p) const { return host::PathToInternal(p.string()); }
  VrnFileListView* List() const { return frame_->FileList(); }
  PeekController* Peek() const { return frame_->Peek(); }
  // The text as the file holds it: the pane may hold spaces of its own to wrap at.
  wxString Text() const { return Peek()->TextPane() ? Peek()->TextPane()->FileText() : wxString(); }
  wxString Status(int field) const { return frame_->GetStatusBar()->GetStatusText(field); }
  wxString Caption() const { return frame_->Panel()->RepeekCaption()->Caption(); }
  std::int64_t Reads() const { return Peek()->Reader().ReadsPerformed(); }

  void Enter(const fs::path& dir) {
    frame_->DirList()->SetDirectoryW(Internal(dir), true);
    Settle(50);
  }

  // A click on the candidate's name.
  void Click(const std::string& name) {
    const long item = static_cast<long>(List()->FindByName(FromUtf8(name)));
    ASSERT_GE(item, 0) << name;
    List()->EnsureVisible(item);
    Settle(50);
    wxRect rect;
    ASSERT_TRUE(List()->GetItemRect(item, rect));
    sim_.MouseMove(List()->ClientToScreen(wxPoint(rect.x + 30, rect.y + rect.height / 2)));
    Settle(30);
    sim_.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return List()->NextSelected(-1) == item; })) << name;
    Settle(50);
  }

  // A real click in the middle of a window.
  void ClickOn(wxWindow* w) {
    w->Update();
    Settle(10);
    sim_.MouseMove(CentreOnScreen(w));
    Settle(10);
    sim_.MouseClick();
    Settle(20);
  }

  void ClickCaption() {
    sim_.MouseMove(CentreOnScreen(frame_->Panel()->RepeekCaption()));
    Settle(30);
    sim_.MouseClick();
    Settle();
  }

  // Space on the list selects the entry that has the focus again.
  void PressSpaceInList() {
    sim_.MouseMove(List()->ClientToScreen(wxPoint(List()->GetClientSize().x / 2, List()->GetClientSize().y - 5)));
    List()->SetFocus();
    Settle(50);
    sim_.Char(WXK_SPACE);
    Settle();
  }

  bool PictureShown() { return WaitFor([this] { return !Peek()->ImagePending(); }); }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  MainFrame* frame_ = nullptr;
  wxUIActionSimulator sim_;
};

// The colours the pane gives its text at these places, as "fg/bg" each.
std::vector<std::string> ColoursAt(VrnTextCtrl* pane, std::initializer_list<long> places) {
  std::vector<std::string> out;
  for (long at : places) {
    wxTextAttr style;
    pane->GetStyle(at, style);
    out.push_back((style.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX) + "/" +
                   style.GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX))
                      .ToStdString());
  }
  return out;
}

// A new colour scheme, set in Preferences with the mouse, recolours the text
// already shown, not only the pane behind it, and the text peeked next.
TEST_F(PeekTest, ANewSchemeRecoloursTheShownTextAtOnce) {
  Enter(work_.path());
  Click("ten.log");
  ASSERT_EQ(Peek()->Shown(), PeekPane::Text);
  VrnTextCtrl* pane = Peek()->TextPane();
  const long end = pane->GetLastPosition() - 1;
  ASSERT_GT(end, 10);

  const wxColour text(250, 220, 40), back(20, 40, 90);
  const std::string wanted = (text.GetAsString(wxC2S_HTML_SYNTAX) + "/" + back.GetAsString(wxC2S_HTML_SYNTAX)).ToStdString();
  auto* dialog = new DlgPref(frame_, *frame_, wxPoint(30, 30), DlgPref::kLooks);
  dialog->Show();
  // A slow start (a sanitizer build) maps the dialog later: the clicks wait for it.
  ASSERT_TRUE(WaitFor([&] { return dialog->IsShownOnScreen(); }, 20000));
  Settle(100);
  auto* looks = static_cast<PageLooks*>(dialog->PageAt(DlgPref::kLooks));
  looks->Picker(colours::kForeground)->SetColour(back);
  looks->Picker(colours::kBackground)->SetColour(text);
  ClickOn(looks->SwapPanes());  // the swap puts them the right way round
  ASSERT_TRUE(WaitFor([&] { return looks->Picker(colours::kForeground)->GetColour() == text; }));
  ClickOn(dialog->ButtonOf(wxID_OK));
  const std::int32_t applied = colours::Rgb(text.Red(), text.Green(), text.Blue());
  const bool changed = WaitFor([&] { return frame_->ColourScheme()[colours::kForeground] == applied; });
  dialog->Destroy();
  Settle(40);

  ASSERT_TRUE(changed) << "OK did not apply the scheme";
  ASSERT_EQ(frame_->ColourScheme()[colours::kBackground], colours::Rgb(back.Red(), back.Green(), back.Blue()));
  ASSERT_EQ(Peek()->TextPane(), pane);
  EXPECT_EQ(ColoursAt(pane, {0, end / 2, end}), std::vector<std::string>(3, wanted));
  // And a text peeked afterwards.
  Click("ansi.txt");
  Click("ten.log");
  ASSERT_EQ(Peek()->Shown(), PeekPane::Text);
  EXPECT_EQ(ColoursAt(Peek()->TextPane(), {0, 5}), std::vector<std::string>(2, wanted));
}

TEST_F(PeekTest, AnEmptyTextFileReadsNothing) {
  testenv::MessageRecorder recorder;
  Enter(work_.path());
  const auto before = Reads();
  Click("empty.txt");
  EXPECT_EQ(Status(2), "Empty Text File");
  EXPECT_EQ(Reads(), before);
  ASSERT_NE(Peek()->TextPane(), nullptr);
  EXPECT_TRUE(Peek()->TextPane()->IsShown());
  EXPECT_TRUE(Text().empty());
  EXPECT_TRUE(recorder.shown.empty());
}

TEST_F(PeekTest, ALogShowsItsFirstTwoKilobytesAndARepeekShowsTheRest) {
  Enter(work_.path());
  Click("ten.log");
  EXPECT_EQ(Text().length(), 2048u);
  EXPECT_EQ(Peek()->State(), peek::kStateInitial);
  EXPECT_EQ(Caption(), "2 KB");
  EXPECT_EQ(Status(2), "[ASCII (ANSI 437)] - ten.log");
  EXPECT_EQ(Peek()->Shown(), PeekPane::Text);

  ClickCaption();
  EXPECT_EQ(Text().length(), static_cast<std::size_t>(kTextSize));
  EXPECT_EQ(Peek()->State(), peek::kStateWhole);
  EXPECT_EQ(Caption(), "10 KB");

  const auto reads = Reads();
  ClickCaption();
  EXPECT_EQ(Status(2), "Re-peek not performed.");
  EXPECT_EQ(Reads(), reads);
}

TEST_F(PeekTest, AFiveMegabyteFileShowsTwoKilobytesThenHalfAMegabyteThenThreeMegabytesThenNoMore) {
  testenv::TempDir big;
  std::string line = std::string(63, 'z') + "\n";
  std::string text;
  text.reserve(5 * 1024 * 1024);
  while (text.size() < 5 * 1024 * 1024) text += line;
  big.MakeFile("big.txt", text);
  Enter(big.path());
  Click("big.txt");
  struct Stage {
    std::size_t shown;
    const char* caption;
    int state;
  };
  const Stage stages[] = {{2048, "2 KB", peek::kStateInitial},
                          {524288, "512 KB", peek::kStateRepeeked},
                          {3145728, "3 MB", peek::kStateLastRepeek}};
  for (std::size_t i = 0; i < std::size(stages); ++i) {
    if (i > 0) ClickCaption();
    EXPECT_TRUE(WaitFor([&] { return Text().length() == stages[i].shown; }, 20000)) << Text().length();
    EXPECT_EQ(Caption(), stages[i].caption);
    EXPECT_EQ(Peek()->State(), stages[i].state);
  }
  ClickCaption();
  EXPECT_EQ(Status(2), "Re-peek not performed.");
  EXPECT_EQ(Text().length(), 3145728u);
}

TEST_F(PeekTest, ByteOrderMarksAreNotShownAndCodePagesDecodeToTheirCharacters) {
  frame_->PeekCodePage() = 932;  // the preference for unidentifiable text
  Enter(work_.path());
  const struct {
    const char* file;
    std::u16string text;
    const char* status;
  } cases[] = {
      {"bom16.txt", u"Hello", "[UTF-16 LE (BOM)] - bom16.txt"},
      {"bom8.txt", u"Gr\u00FC\u00DFe", "[UTF-8 (BOM)] - bom8.txt"},
      {"korean.txt", u"\uAC00\uD55C\uAD6D", "[ANSI [949]] - korean.txt"},
      {"sjis.txt", u"\u65E5\u672C\u8A9E", "[ANSI [932]] - sjis.txt"},
  };
  for (const auto& c : cases) {
    Click(c.file);
    EXPECT_EQ(FromWx(Text()), c.text) << c.file;
    EXPECT_EQ(Status(2), c.status);
  }
}

TEST_F(PeekTest, ReloadAsUtf16BigEndianSwapsTheBytePairsAndReselectingReadsNothing) {
  Enter(work_.path());
  Click("ansi.txt");
  ASSERT_EQ(Text(), "ABCDEFGH");
  VrnTextCtrl* pane = Peek()->TextPane();

  // Right click, then down the menu: Select All, Reload As, into it, down to UTF-16 BE.
  bool menuSeen = false;
  wxTimer keys;
  keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    menuSeen = true;
    wxUIActionSimulator menuKeys;
    for (int key : {WXK_DOWN, WXK_DOWN, WXK_RIGHT, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN})
      menuKeys.Char(key);
    menuKeys.Char(WXK_RETURN);
  });
  sim_.MouseMove(CentreOnScreen(pane));
  Settle(30);
  keys.StartOnce(400);
  sim_.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(WaitFor([&] { return Peek()->Reader().Encoding() == 65003; })) << "menu opened: " << menuSeen;
  EXPECT_EQ(FromWx(Text()), u"\u4142\u4344\u4546\u4748");
  EXPECT_EQ(Status(2), "[UTF-16 BE] - ansi.txt");

  // The menu offered what it should: nothing selected to copy.
  wxMenu* menu = Peek()->ContextMenu();
  EXPECT_FALSE(menu->IsEnabled(peekcmd::kCopy));
  EXPECT_TRUE(menu->IsEnabled(peekcmd::kSelectAll));
  EXPECT_TRUE(menu->IsEnabled(peekcmd::kReloadMenu));

  // Selected again, the entry shows what it showed, even though the file changed.
  work_.MakeFile("ansi.txt", "changed!");
  const auto reads = Reads();
  PressSpaceInList();
  EXPECT_EQ(Reads(), reads);
  EXPECT_EQ(FromWx(Text()), u"\u4142\u4344\u4546\u4748");
}

TEST_F(PeekTest, AFileWithoutReadPermissionAsksOnceThenOnlyTellsTheStatusBar) {
  const fs::path locked = work_.MakeFile("locked.txt", "secret");
  chmod(locked.c_str(), 0);
  Enter(work_.path());
  // A picture shown before: it must not stay beside (or behind the message of) the locked file.
  Click("pic.png");
  ASSERT_TRUE(PictureShown());
  ASSERT_TRUE(Peek()->ImagePane()->IsShown());
  InstallGuiMessageFunction();
  wxString title, text;
  bool pictureBehind = true;
  {
    AsOtherUser other;
    wxTEST_DIALOG(Click("locked.txt"), wxExpectModal<DlgVrnMsg>(wxID_OK, [&](DlgVrnMsg& dialog) {
                    title = dialog.GetTitle();
                    text = dialog.Text();
                    pictureBehind = Peek()->ImagePane()->IsShown();
                    dialog.ClickCheckBox();
                  }));
  }
  EXPECT_FALSE(pictureBehind);
  EXPECT_EQ(Peek()->Shown(), PeekPane::None);
  EXPECT_EQ(title, "Tavirune - Peek Text");
  EXPECT_EQ(text,
            "Error!\n\nAccess denied.\n\nPlease make sure the current user has high-enough privilege to open the "
            "file or directory.");
  EXPECT_EQ(Peek()->State(), peek::kStateAccessDenied);
  EXPECT_TRUE(frame_->Bits().Test(peekbit::kNoDeniedMessage));

  Click("ten.log");
  {
    AsOtherUser other;
    Click("locked.txt");  // no dialog: an unexpected one fails the test
  }
  SetMessageFunction({});
  EXPECT_EQ(Status(1), "Access denied opening --->");
  EXPECT_EQ(Peek()->State(), peek::kStateAccessDenied);
}

TEST_F(PeekTest, APictureShowsItsSizeAndAZeroBytePngFailsWithItsPath) {
  testenv::MessageRecorder recorder;
  Enter(work_.path());
  Click("ansi.txt");
  Click("pic.png");
  ASSERT_TRUE(PictureShown());
  EXPECT_EQ(Status(2), "[ 800 x 600 ]");
  EXPECT_EQ(Peek()->Shown(), PeekPane::Image);
  ASSERT_NE(Peek()->ImagePane(), nullptr);
  EXPECT_TRUE(Peek()->ImagePane()->IsShown());
  EXPECT_FALSE(Peek()->TextPane()->IsShown());
  const wxSize area = frame_->PeekPanel()->GetClientSize();
  const wxImage& shown = Peek()->ImagePane()->Image();
  ASSERT_TRUE(shown.IsOk());
  EXPECT_LE(shown.GetWidth(), area.x);
  EXPECT_LE(shown.GetHeight(), area.y);
  EXPECT_EQ(shown.GetRed(shown.GetWidth() / 2, shown.GetHeight() / 2), 40);
  EXPECT_TRUE(recorder.shown.empty());

  Click("zero.png");
  ASSERT_TRUE(PictureShown());
  ASSERT_EQ(recorder.shown.size(), 1u);
  const std::string hostPath = (work_.path() / "zero.png").string();
  const std::u16string path(hostPath.begin(), hostPath.end());
  EXPECT_EQ(recorder.shown[0].text, u"Failed loading the image file:\n\n" + path);
  EXPECT_EQ(recorder.shown[0].caption, u"Peek Image");
  EXPECT_EQ(recorder.shown[0].style, msg::kOk | msg::kIconExclamation);
  EXPECT_FALSE(Peek()->ImagePane()->IsShown());
  EXPECT_EQ(Peek()->Shown(), PeekPane::None);
}

TEST_F(PeekTest, ABrokenPictureSelectedAtStartWaitsForTheWindowBeforeItsMessageOpens) {
  testenv::TempDir pics;
  pics.MakeFile("a.png");  // zero bytes: the first entry, selected at start
  pics.MakeFile("b.txt", "text");
  Enter(pics.path());
  // The next start opens this folder with the image peek on.
  frame_->Close(true);
  wxTheApp->ProcessPendingEvents();
  frame_ = nullptr;

  MainFrame* starting = nullptr;
  struct Seen {
    std::u16string text;
    bool windowOnScreen;
  };
  std::vector<Seen> seen;
  ScopedMessageFunction messages([&](int, std::u16string_view text, std::u16string_view, unsigned char*) {
    seen.push_back({std::u16string(text), starting && starting->IsShownOnScreen()});
    return msg::kOk;
  });
  starting = new MainFrame(wxEmptyString, wxSize(1000, 700));
  frame_ = starting;
  ASSERT_EQ(starting->FileList()->NextSelected(-1), starting->FileList()->FindByName(u"a.png"));
  // The picture fails while the window is not up yet: its message waits.
  Settle(600);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(starting->Peek()->ImagePending());

  starting->Show(true);
  ASSERT_TRUE(WaitFor([&] { return !seen.empty(); }));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].windowOnScreen);
  const std::string hostPath = (pics.path() / "a.png").string();
  const std::u16string path(hostPath.begin(), hostPath.end());
  EXPECT_EQ(seen[0].text, u"Failed loading the image file:\n\n" + path);
  EXPECT_FALSE(starting->Peek()->ImagePending());
}

TEST_F(PeekTest, HoldingDownOverTextsEndsOnTheLastSelectedText) {
  testenv::TempDir texts;
  for (int i = 0; i < 30; ++i) {
    const std::string name = "t" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt";
    texts.MakeFile(name, "this is " + name + "\n");
  }
  Enter(texts.path());
  Click("t00.txt");
  ASSERT_EQ(Text(), "this is t00.txt\n");
  for (int i = 0; i < 25; ++i) sim_.Char(WXK_DOWN);  // faster than the screen redraws
  ASSERT_TRUE(WaitFor([&] { return List()->NextSelected(-1) == 25; }));
  EXPECT_TRUE(WaitFor([&] { return Text() == "this is t25.txt\n"; })) << Text();
  EXPECT_FALSE(Peek()->StepPending());
  EXPECT_EQ(Status(2), "[ASCII (ANSI 437)] - t25.txt");
  EXPECT_EQ(Caption(), "16 B");
}

TEST_F(PeekTest, HoldingDownOverPicturesEndsOnTheLastSelectedPicture) {
  testenv::TempDir photos;
  const unsigned char reds[] = {10, 60, 110, 160, 210};
  for (int i = 0; i < 5; ++i) {
    wxImage photo(1600, 1200);
    photo.SetRGB(wxRect(0, 0, 1600, 1200), reds[i], 0, 0);
    ASSERT_TRUE(photo.SaveFile((photos.path() / ("p" + std::to_string(i) + ".jpg")).string(), wxBITMAP_TYPE_JPEG));
  }
  Enter(photos.path());
  Click("p0.jpg");
  ASSERT_TRUE(PictureShown());
  for (int i = 0; i < 4; ++i) sim_.Char(WXK_DOWN);  // faster than the pictures decode
  ASSERT_TRUE(WaitFor([&] { return List()->NextSelected(-1) == 4; }));
  ASSERT_TRUE(PictureShown());
  Settle();
  const wxImage& shown = Peek()->ImagePane()->Image();
  ASSERT_TRUE(shown.IsOk());
  EXPECT_NEAR(shown.GetRed(shown.GetWidth() / 2, shown.GetHeight() / 2), reds[4], 8);
  EXPECT_EQ(Status(2), "[ 1600 x 1200 ]");
}

TEST_F(PeekTest, DirectoriesAreNotReadInDirectoryMode) {
  testenv::MessageRecorder recorder;
  work_.MakeDir("notes.txt");
  Enter(work_.path());
  frame_->RunCommand(cmd::DirectoryMode);
  Settle();
  Click("notes.txt");
  EXPECT_TRUE(recorder.shown.empty());
  EXPECT_EQ(Peek()->Shown(), PeekPane::None);
  EXPECT_NE(Status(2), "Last Error Code : 5");
}

// A link to a text file is peeked as its target (the list gives a link no
// size of its own); Ctrl+A and Ctrl+C in the pane put exactly the file's
// text on the clipboard: none of the zero-width spaces that break a long
// run for the layout, while one that is in the file stays.
TEST_F(PeekTest, ALinkShowsItsTargetsTextAndCopyGivesTheFilesOwnText) {
  const std::string text = "first line\n" + std::string(1100, 'q') + "\nzero\xE2\x80\x8Bwidth \xF0\x9F\x98\x80 " +
                           std::string(700, 'r') + "\nend\n";
  ASSERT_LT(text.size(), 2048u);
  work_.MakeFile("long.txt", text);
  fs::create_symlink("long.txt", work_.path() / "link.txt");
  Enter(work_.path());
  Click("link.txt");
  EXPECT_EQ(Peek()->State(), peek::kStateWhole);
  EXPECT_EQ(Peek()->Shown(), PeekPane::Text);
  EXPECT_TRUE(Status(2).EndsWith("] - link.txt")) << Status(2);
  EXPECT_TRUE(Text().StartsWith("first line\n"));

  // The pane, as a user gets there: a click into it, then the keys.
  VrnTextCtrl* pane = Peek()->TextPane();
  sim_.MouseMove(pane->ClientToScreen(wxPoint(pane->GetClientSize().x / 2, 10)));
  Settle(30);
  sim_.MouseClick();
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == pane; }));
  if (wxTheClipboard->Open()) {
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
  sim_.Char('a', wxMOD_CONTROL);
  Settle(50);
  sim_.Char('c', wxMOD_CONTROL);
  Settle();
  wxString copied;
  ASSERT_TRUE(WaitFor([&] {
    if (!wxTheClipboard->Open()) return false;
    wxTextDataObject data;
    const bool got = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    copied = data.GetText();
    return got && !copied.empty();
  }));
  EXPECT_EQ(copied, wxString::FromUTF8(text));
}

// Status texts of a peek go once they no longer apply: a picture's size
// when the next picture fails, an encoding in directory mode, an
// access-denied notice when the next entry is peeked.
TEST_F(PeekTest, StatusTextsGoWhenTheyNoLongerApply) {
  testenv::MessageRecorder recorder;
  const fs::path locked = work_.MakeFile("locked.txt", "secret");
  chmod(locked.c_str(), 0);
  Enter(work_.path());
  Click("pic.png");
  ASSERT_TRUE(PictureShown());
  EXPECT_EQ(Status(2), "[ 800 x 600 ]");
  Click("zero.png");
  ASSERT_TRUE(PictureShown());
  EXPECT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(Status(2), "");

  Click("ansi.txt");
  EXPECT_TRUE(Status(2).EndsWith("] - ansi.txt")) << Status(2);
  Click("ten.log");
  Click("ansi.txt");  // read again: its encoding again
  EXPECT_TRUE(Status(2).EndsWith("] - ansi.txt")) << Status(2);
  frame_->RunCommand(cmd::DirectoryMode);
  Settle();
  EXPECT_EQ(Status(2), "");
  frame_->RunCommand(cmd::DirectoryMode);
  Settle();

  frame_->Bits().Set(peekbit::kNoDeniedMessage, true);
  {
    AsOtherUser other;
    Click("locked.txt");
  }
  EXPECT_EQ(Status(1), "Access denied opening --->");
  Click("ansi.txt");
  EXPECT_EQ(Status(1), "");
}

// Named pipes called like a text or a picture: peeking them neither waits
// for a writer nor shows anything of them.
TEST_F(PeekTest, AFifoNamedLikeATextOrAPictureIsNotWaitedFor) {
  testenv::MessageRecorder recorder;
  ASSERT_EQ(mkfifo((work_.path() / "pipe.txt").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((work_.path() / "pipe.png").c_str(), 0600), 0);
  Enter(work_.path());
  Click("ten.log");
  Click("pipe.txt");
  EXPECT_TRUE(Text().empty());
  Click("pipe.png");
  ASSERT_TRUE(PictureShown());
  EXPECT_EQ(Peek()->Shown(), PeekPane::None);
  ASSERT_EQ(recorder.shown.size(), 1u);
  const std::string hostPath = (work_.path() / "pipe.png").string();
  EXPECT_EQ(recorder.shown[0].text, u"Failed loading the image file:\n\n" + std::u16string(hostPath.begin(), hostPath.end()));
}

}  // namespace
