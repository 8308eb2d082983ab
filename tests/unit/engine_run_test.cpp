// SPDX-License-Identifier: GPL-3.0-or-later
// The rename run against a recorder that answers from a script, on real
// files in a temporary directory.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "browse/CandidateSource.h"
#include "foundation/Message.h"
#include "foundation/VrnStrW.h"
#include "host/Paths.h"
#include "host/Process.h"
#include "rename/PreviewRow.h"
#include "rename/RenameCommand.h"
#include "rename/RenameRun.h"
#include "rename/RenameUi.h"
#include "rename/RenameWorkspace.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// One call the run made to the message box, stored in call order so a test can check both how many
// messages appeared and which came first.
struct Shown {
  MessageKind kind;
  int style;
  std::u16string text;
  std::u16string caption;
};

// Records everything the run tells the user and answers questions from a script.
class RecorderUi : public RenameUi {
public:
  // Every call is recorded before it is answered. A style without the kYes bit is a plain notice
  // and gets kOk. A question takes the oldest scripted answer. If no answer is left, the test
  // fails and the call returns kNo, so the run can still finish instead of acting on an answer
  // nobody gave.
  int Message(MessageKind kind, int style, std::u16string_view text, std::u16string_view caption) override {
    shown.push_back({kind, style, std::u16string(text), std::u16string(caption)});
    if (!(style & msg::kYes)) return msg::kOk;
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << ToUtf8(text);
      return msg::kNo;
    }
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  // Keeps every text written to a field, in order, rather than only the last one. Some tests
  // compare the whole sequence, such as the six writes to field 2 checked in
  // EveryRowFailingKeepsTheFirstBatch.
  void SetStatus(int field, std::u16string_view text) override { status[field].emplace_back(text); }
  RenameControlValues ReadControls() override { return controls; }
  void Focus(RenameInput input) override { focus.push_back(input); }
  // Stored as 0 or 1 so that the starting -1 still shows the run never called this.
  void SetUndoEnabled(bool on) override { undoEnabled = on ? 1 : 0; }
  void ShowFailureList(std::u16string_view text) override { failureLists.emplace_back(text); }
  void Renamed(std::u16string_view oldName, std::u16string_view newName) override {
    renamed.emplace_back(ToUtf8(oldName), ToUtf8(newName));
  }

  std::u16string LastStatus(int field) const {
    auto it = status.find(field);
    return it == status.end() || it->second.empty() ? u"<none>" : it->second.back();
  }

  // Handed back by value on each ReadControls, so a test can change a control between two runs and
  // the next run reads the new value.
  RenameControlValues controls;
  // Consumed front first, one per question; tests load exactly as many answers as they expect
  // questions.
  std::deque<int> answers;
  std::vector<Shown> shown;
  std::map<int, std::vector<std::u16string>> status;
  std::vector<RenameInput> focus;
  // -1 until SetUndoEnabled is first called.
  int undoEnabled = -1;
  std::vector<std::u16string> failureLists;
  std::vector<std::pair<std::string, std::string>> renamed;
};

// The candidate list over a real directory.
class DirWorkspace : public RenameWorkspace {
public:
  // The test directory is converted to the internal path form once; CurrentDirectory falls back to
  // it while `current` is empty.
  explicit DirWorkspace(const fs::path& dir) : dir_(host::PathToInternal(dir.string())) {}

  // Lists the current directory through the program's own candidate listing, with `filter`, so
  // mode and ordering match the real list. If listing fails, ASSERT_TRUE returns from this
  // function before names_ is cleared, so the old names stay in place.
  void Load() {
    std::vector<Candidate> found;
    ASSERT_TRUE(ListCandidates(CurrentDirectory(), filter, found));
    names_.clear();
    for (auto& c : found) names_.emplace_back(std::u16string_view(c.name));
  }
  std::int64_t CandidateCount() const override { return static_cast<std::int64_t>(names_.size()); }
  // No bounds check: the caller must pass an index in [0, CandidateCount()).
  const VrnStrW& CandidateName(std::int64_t i) const override { return names_[static_cast<std::size_t>(i)]; }
  // Linear scan using the program's candidate-name comparison; -1 when no name compares equal.
  std::int64_t FindCandidate(std::u16string_view name) const override {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (CompareCandidateNames(names_[i].View(), name) == 0) return static_cast<std::int64_t>(i);
    return -1;
  }
  // Stores the pointer itself, not a copy of the name. It points into a preview row, so it is only
  // usable while that PreviewRows object lives; PreviewPlacesRenamedCandidatesInListOrder checks
  // the addresses.
  void LinkNewName(std::int64_t i, const VrnStrW* n) override { links[i] = n; }
  bool DirectoryMode() const override { return filter.directoryMode; }
  // The run's rows point at the names, so the list is read again only when
  // a test asks for it; count the requests.
  void RelistCandidates() override { ++relists; }
  bool FilterSelected() const override { return filterSelected; }
  // A test can point the workspace at another directory by setting `current` directly, without
  // going through ChangeDirectory.
  std::u16string CurrentDirectory() const override { return current.empty() ? dir_ : current; }
  // Like the directory list: going elsewhere re-lists the candidates, which
  // ends the names the preview was computed from.
  bool ChangeDirectory(std::u16string_view d) override {
    // Always succeeds. Afterwards `current` is no longer empty, so later calls to CurrentDirectory
    // return the new directory.
    current.assign(d);
    ++directoryChanges;
    Load();
    return true;
  }
  // Counted rather than acted on; only directory-mode runs are expected to call it (once per run
  // in DirectoryModeRenamesDirectoriesByWholeName).
  void DirectoriesRenamed() override { ++directoryRefills; }

  CandidateFilter filter;
  bool filterSelected = true;
  std::u16string current;
  int relists = 0, directoryChanges = 0, directoryRefills = 0;
  // Keyed by candidate index, one entry per candidate the preview linked to a row.
  std::map<std::int64_t, const VrnStrW*> links;

private:
  std::u16string dir_;
  // CandidateName returns references into this vector, so a Load that refills it leaves earlier
  // references unusable.
  std::vector<VrnStrW> names_;
};

// The members are built in their declared order, not the initializer order. `dir` must exist
// before `ws` reads its path, and `ui` and `ws` must exist before `run` takes them.
class RenameRunTest : public ::testing::Test {
protected:
  // `run` holds `ui` and `ws` for the whole test, so tests change their state in place rather than
  // replacing them.
  RenameRunTest() : ws(dir.path()), run(ui, ws) {}

  // Each file holds "contents of <name>", so after a rename ExpectContents can tell which original
  // file now carries each name. The list is reloaded afterwards so the run sees the new files.
  void Make(std::initializer_list<const char*> names) {
    for (const char* n : names) dir.MakeFile(n, std::string("contents of ") + n);
    ws.Load();
  }
  // Scope and range default to position 0. For example, PreviewPlacesRenamedCandidatesInListOrder
  // passes range 2, and every "a" in the stem of banana.a becomes "x" (bxnxnx.a) while the
  // extension keeps its "a".
  void Common(const char16_t* from, const char16_t* to, int scope = 0, int range = 0) {
    ui.controls.modePage = 0;
    ui.controls.fromText = from;
    ui.controls.toText = to;
    ui.controls.scopePosition = scope;
    ui.controls.rangePosition = range;
  }
  // Sorted so the result does not depend on the order directory_iterator yields entries.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir.path())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Every file still holds the contents it was made with under its old name.
  void ExpectContents(const std::map<std::string, std::string>& nowToOld) const {
    for (auto& [now, old] : nowToOld)
      EXPECT_EQ(testenv::ReadFileBytes(dir.path() / now), "contents of " + old) << now;
  }
  // Each row becomes "old>new", in row order.
  std::vector<std::string> RowNames(const PreviewRows& rows) const {
    std::vector<std::string> out;
    for (std::int64_t r = 0; r < rows.RowCount(); ++r)
      out.push_back(ToUtf8(rows.RowAt(r)->oldName.View()) + ">" + ToUtf8(rows.RowAt(r)->newName.View()));
    return out;
  }
  // Gives the file's full path in the program's internal path form, which is how failure paths are
  // reported.
  std::u16string InternalPath(const std::string& name) const {
    return host::PathToInternal((dir.path() / name).string());
  }

  // Deleted on destruction of the fixture, so each test starts with an empty directory.
  testenv::TempDir dir;
  RecorderUi ui;
  DirWorkspace ws;
  RenameRun run;
};

// ---- Validation ----

struct ValidationCase {
  const char* what;
  int mode;
  std::u16string from, to;
  bool filterSelected;
  MessageKind kind;
  int style;
  std::u16string text;
  std::u16string caption;
  std::vector<RenameInput> focus;
  // True when field 2 is expected to have been written, which only happens once the text checks
  // have passed.
  bool statusCleared;
};

// The cases fix the order of the checks. A blank From is reported before an invalid To, an invalid
// To before identical From and To, and the filter check comes last. In Sequential mode (mode 1) a
// blank From is accepted, but To is still checked.
TEST_F(RenameRunTest, ValidationRefusesInOrder) {
  const std::u16string kInvalid =
      u"The following chararacters are not allowed for a file path or a directory name:\n\n\\/:*?\"<>|";
  const ValidationCase cases[] = {
      {"blank From", 0, u"", u"x", true, MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
       u"Nothing to do with a blank string!", u"Preview Rename Results", {RenameInput::From}, false},
      {"blank From beats invalid To", 0, u"", u"a|b", true, MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
       u"Nothing to do with a blank string!", u"Preview Rename Results", {RenameInput::From}, false},
      {"invalid To", 0, u"a", u"x:y", true, MessageKind::SystemBox, msg::kOk | msg::kIconExclamation, kInvalid,
       u"Preview Rename Results", {RenameInput::To}, false},
      {"invalid To in Sequential", 1, u"", u"x/y", true, MessageKind::SystemBox, msg::kOk | msg::kIconExclamation,
       kInvalid, u"Preview Rename Results", {RenameInput::To}, false},
      {"same texts in other case", 0, u"Abc", u"aBC", true, MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
       u"No effect with the same strings!", u"Preview Rename Results", {RenameInput::From}, false},
      {"invalid To beats same texts", 0, u"a?", u"a?", true, MessageKind::SystemBox,
       msg::kOk | msg::kIconExclamation, kInvalid, u"Preview Rename Results", {RenameInput::To}, false},
      {"invalid To in a host name's form", 0, u"a", u"x\uF03Ay", true, MessageKind::SystemBox,
       msg::kOk | msg::kIconExclamation, kInvalid, u"Preview Rename Results", {RenameInput::To}, false},
      {"line feed in To", 0, u"a", u"x\ny", true, MessageKind::SystemBox, msg::kOk | msg::kIconExclamation,
       std::u16string(renamerun::kControlCharsMessage), u"Preview Rename Results", {RenameInput::To}, false},
      {"escape in To", 1, u"", u"\x1B[31m", true, MessageKind::SystemBox, msg::kOk | msg::kIconExclamation,
       std::u16string(renamerun::kControlCharsMessage), u"Preview Rename Results", {RenameInput::To}, false},
      {"C1 control in To", 0, u"a", u"x\u0085y", true, MessageKind::SystemBox, msg::kOk | msg::kIconExclamation,
       std::u16string(renamerun::kControlCharsMessage), u"Preview Rename Results", {RenameInput::To}, false},
      {"direction control in To", 1, u"", u"\u202Egnp.exe", true, MessageKind::SystemBox,
       msg::kOk | msg::kIconExclamation, std::u16string(renamerun::kControlCharsMessage), u"Preview Rename Results",
       {RenameInput::To}, false},
      {"no filter", 0, u"a", u"b", false, MessageKind::Dialog, msg::kOk | msg::kIconInformation,
       u"Please choose a file filter first!", u"Preview Rename Results", {}, true},
  };
  Make({"abc.txt"});
  for (const auto& c : cases) {
    // Assigning a default-constructed recorder clears every recorded list and any queued answers.
    // `run` keeps its reference to `ui`, so the object must be reset in place, not swapped for a
    // new one.
    RecorderUi fresh;
    ui = fresh;
    ui.controls.modePage = c.mode;
    ui.controls.fromText = c.from;
    ui.controls.toText = c.to;
    ws.filterSelected = c.filterSelected;
    PreviewRows rows;
    // Each refusal must return kRefused, show exactly one message and build no rows.
    EXPECT_EQ(run.ComputeRenames(rows, RenamePhase::Preview), renamerun::kRefused) << c.what;
    ASSERT_EQ(ui.shown.size(), 1u) << c.what;
    EXPECT_EQ(ui.shown[0].kind, c.kind) << c.what;
    EXPECT_EQ(ui.shown[0].style, c.style) << c.what;
    EXPECT_EQ(ui.shown[0].text, c.text) << c.what;
    EXPECT_EQ(ui.shown[0].caption, c.caption) << c.what;
    EXPECT_EQ(ui.focus, c.focus) << c.what;
    // Only the "no filter" case reaches the point where field 2 is cleared; the earlier refusals
    // leave it untouched.
    EXPECT_EQ(ui.status.count(2) == 1, c.statusCleared) << c.what;
    EXPECT_EQ(rows.RowCount(), 0) << c.what;
  }
  // No refusal touches the disk.
  EXPECT_EQ(Files(), std::vector<std::string>{"abc.txt"});
}

// The same blank-From refusal as in preview, but the caption names the execution command instead
// of the preview.
TEST_F(RenameRunTest, ExecutionPhaseRefusalCarriesItsCaption) {
  Make({"abc.txt"});
  Common(u"", u"x");
  PreviewRows rows;
  EXPECT_EQ(run.ComputeRenames(rows, RenamePhase::Execution), renamerun::kRefused);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].caption, u"Rename &Now");
}

TEST_F(RenameRunTest, EmptyCandidateListIsRefused) {
  // No files were made, so the list is empty.
  ws.Load();
  Common(u"a", u"b");
  PreviewRows rows;
  EXPECT_EQ(run.ComputeRenames(rows, RenamePhase::Preview), renamerun::kRefused);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text,
            u"No rename target names are listed.\n\nPlease try choosing another filter for listing candidates.");
  EXPECT_EQ(ui.shown[0].style, msg::kOk | msg::kIconInformation);
  // Field 2 was cleared by validation and nothing else was written.
  EXPECT_EQ(ui.status[2], std::vector<std::u16string>{u""});
}

// ---- Preview ----

TEST_F(RenameRunTest, PreviewPlacesRenamedCandidatesInListOrder) {
  // The files are made out of name order; the rows still come out as apple then banana, following
  // the candidate list. cherry.txt has no "a", so it gets no row.
  Make({"banana.a", "cherry.txt", "apple.txt"});
  Common(u"a", u"x", 0, 2);
  PreviewRows rows;
  EXPECT_EQ(run.ComputeRenames(rows, RenamePhase::Preview), 2);
  EXPECT_EQ(RowNames(rows), (std::vector<std::string>{"apple.txt>xpple.txt", "banana.a>bxnxnx.a"}));
  EXPECT_EQ(ui.LastStatus(2), u"2 candidate(s) for renaming.");
  // Each renamed candidate's record points at its row's new name.
  ASSERT_EQ(ws.links.size(), 2u);
  EXPECT_EQ(ws.links[0], &rows.RowAt(0)->newName);
  EXPECT_EQ(ws.links[1], &rows.RowAt(1)->newName);
  // A preview turns Undo off.
  EXPECT_EQ(ui.undoEnabled, 0);
}

TEST_F(RenameRunTest, NoMatchGivesNoItemMessage) {
  Make({"one.txt", "two.txt"});
  Common(u"zz", u"y");
  PreviewRows rows;
  int asked = 0;
  // The comma expression counts each call and returns 4. `asked` staying 0 shows that with nothing
  // matched the user is never asked to confirm.
  RenameCommandOutcome out = RunRenameCommand(run, ui, rows, [&](std::int64_t) { return ++asked, 4; });
  EXPECT_EQ(out.previewCount, 0);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(ui.LastStatus(2), u"No match found for renaming.");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, MessageKind::SystemBox);
  EXPECT_EQ(ui.shown[0].text, u"No item identified for re-naming.");
  EXPECT_EQ(ui.shown[0].caption, u"Preview Rename Results");
  EXPECT_EQ(ui.shown[0].style, msg::kOk | msg::kIconInformation);
}

TEST_F(RenameRunTest, CancelRenamesNothing) {
  Make({"one.txt", "two.txt"});
  Common(u"o", u"0");
  PreviewRows rows;
  // With this answer to the preview the command does not execute; the status fields report the
  // cancel and no undo record is made.
  RenameCommandOutcome out = RunRenameCommand(run, ui, rows, [](std::int64_t) { return 16; });
  EXPECT_FALSE(out.executed);
  EXPECT_EQ(ui.LastStatus(2), u"Rename operation canceled.");
  EXPECT_EQ(ui.LastStatus(1), u"Rename not performed.");
  EXPECT_EQ(Files(), (std::vector<std::string>{"one.txt", "two.txt"}));
  EXPECT_TRUE(run.Undo().IsEmpty());
}

TEST_F(RenameRunTest, SequentialNumbersFollowRenamedCandidates) {
  Make({"a1.jpg", "b.jpg", "a2.jpg", "a3.jpg"});
  // Sequential mode with numbering starting at 1: the three renamed rows get 1, 2 and 3, and the
  // one-digit width means leading zeros add nothing.
  ui.controls.modePage = 1;
  ui.controls.fromText = u"a";
  ui.controls.toText = u"pic";
  ui.controls.startNumber = 1;
  ui.controls.leadingZeros = true;
  PreviewRows rows;
  EXPECT_EQ(run.ComputeRenames(rows, RenamePhase::Preview), 3);
  // b.jpg takes no number, so the numbers stay consecutive; the width comes
  // from the number of candidates (4 -> one digit).
  EXPECT_EQ(RowNames(rows), (std::vector<std::string>{"a1.jpg>pic11.jpg", "a2.jpg>pic22.jpg", "a3.jpg>pic33.jpg"}));
}

// ---- The executable's own entry ----

TEST_F(RenameRunTest, OwnExecutableIsNeverRenamed) {
  std::u16string exe = host::ExecutablePath();
  // The internal path uses backslashes. If there were none, rfind would return npos, npos + 1
  // wraps to 0, and substr would keep the whole string.
  std::string own = ToUtf8(exe.substr(exe.rfind(u'\\') + 1));
  dir.MakeFile(own, "program");
  ws.Load();
  // Its name is the only candidate: the user is told, nothing is previewed.
  Common(u"_", u"-", 1, 2);
  PreviewRows rows;
  // The run returns 0 rather than kRefused: the executable's entry is dropped, and the run reports
  // no match instead of refusing.
  EXPECT_EQ(run.ComputeRenames(rows, RenamePhase::Preview), 0);
  ASSERT_GE(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, u"Cannot rename this application executable file itself !");
  EXPECT_EQ(ui.LastStatus(2), u"No match found for renaming.");

  // Beside other candidates it is silently left out.
  ui.shown.clear();
  dir.MakeFile("my_file", "x");
  ws.Load();
  PreviewRows more;
  EXPECT_EQ(run.ComputeRenames(more, RenamePhase::Preview), 1);
  EXPECT_EQ(RowNames(more), std::vector<std::string>{"my_file>my-file"});
  EXPECT_TRUE(ui.shown.empty());
}

// ---- Execution ----

TEST_F(RenameRunTest, OneTargetExistsOthersRenamed) {
  // x2.txt already exists, so a2.txt -> x2.txt must fail while a1 and a3 are renamed. The result
  // is 2 executed and 1 failure, and both a2.txt and the original x2.txt keep their contents.
  Make({"a1.txt", "a2.txt", "a3.txt", "x2.txt"});
  Common(u"a", u"x");
  PreviewRows rows;
  RenameCommandOutcome out = RunRenameCommand(run, ui, rows, [](std::int64_t) { return 4; });
  ASSERT_TRUE(out.executed);
  EXPECT_EQ(out.executionCount, 2);
  EXPECT_EQ(run.LastFailureCount(), 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"a2.txt", "x1.txt", "x2.txt", "x3.txt"}));
  ExpectContents({{"a2.txt", "a2.txt"}, {"x1.txt", "a1.txt"}, {"x2.txt", "x2.txt"}, {"x3.txt", "a3.txt"}});

  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].caption, u"Actual Renaming");
  EXPECT_EQ(ui.shown[0].style, msg::kOk | msg::kIconExclamation);
  // Only the opening of the report is compared; the full text is fixed in
  // FailureReport.TextAndList.
  EXPECT_EQ(ui.shown[0].text.substr(0, 30), u"Failed renaming 1 name(s).\n\nPl");
  std::u16string expectedPath = InternalPath("a2.txt");
  // The failure list shows paths with forward slashes, one per line, so the expected internal path
  // is converted the same way.
  std::replace(expectedPath.begin(), expectedPath.end(), u'\\', u'/');
  EXPECT_EQ(ui.failureLists, std::vector<std::u16string>{expectedPath + u"\n"});

  // The undo record holds only the renames that succeeded, in row order, plus the directory they
  // happened in.
  const UndoRecord& undo = run.Undo();
  ASSERT_EQ(undo.Count(), 2);
  EXPECT_EQ(undo.OldName(0), u"a1.txt");
  EXPECT_EQ(undo.NewName(0), u"x1.txt");
  EXPECT_EQ(undo.OldName(1), u"a3.txt");
  EXPECT_EQ(undo.NewName(1), u"x3.txt");
  EXPECT_EQ(undo.Directory(), host::PathToInternal(dir.path().string()));
  EXPECT_EQ(ui.undoEnabled, 1);
  EXPECT_EQ(ui.LastStatus(2), u"Renamed 2 item(s).");
  EXPECT_EQ(ui.LastStatus(1), u"Rename performed.");
  // The candidate list is asked to re-list once, after execution.
  EXPECT_EQ(ws.relists, 1);
}

TEST_F(RenameRunTest, UncheckedRowsStay) {
  Make({"a1.txt", "a2.txt", "a3.txt"});
  Common(u"a", u"b");
  PreviewRows rows;
  ASSERT_EQ(run.ComputeRenames(rows, RenamePhase::Preview), 3);
  // Row 1 (a2.txt) is unchecked, so the execution pass over these same rows renames only the two
  // checked ones.
  rows.SetChecked(1, false);
  EXPECT_EQ(run.ComputeRenames(rows, RenamePhase::Execution), 2);
  EXPECT_EQ(Files(), (std::vector<std::string>{"a2.txt", "b1.txt", "b3.txt"}));
}

TEST_F(RenameRunTest, EveryRowFailingKeepsTheFirstBatch) {
  Make({"a1.txt", "a2.txt"});
  Common(u"a", u"b");
  PreviewRows first;
  RunRenameCommand(run, ui, first, [](std::int64_t) { return 4; });
  // This first batch's record is the one the failing second batch must keep.
  ASSERT_EQ(run.Undo().Count(), 2);

  // Second batch: both targets exist, so nothing is renamed.
  dir.MakeFile("c1.txt", "contents of c1.txt");
  dir.MakeFile("c2.txt", "contents of c2.txt");
  ws.Load();
  Common(u"b", u"c");
  // Cleared so that field 2 holds only the second command's writes: the clearings, the preview
  // count and the two no-rename texts.
  ui.status.clear();
  PreviewRows second;
  RenameCommandOutcome out = RunRenameCommand(run, ui, second, [](std::int64_t) { return 4; });
  EXPECT_EQ(out.executionCount, 0);
  EXPECT_EQ(run.LastFailureCount(), 2);
  EXPECT_EQ(ui.status[2], (std::vector<std::u16string>{u"", u"", u"2 candidate(s) for renaming.", u"",
                                                       u"No match found for renaming.",
                                                       u"No item selected for renaming."}));
  EXPECT_EQ(ui.LastStatus(1), u"Rename not performed.");
  // A batch that renames nothing leaves the previous undo record and the enabled Undo command in
  // place.
  ASSERT_EQ(run.Undo().Count(), 2);
  EXPECT_EQ(run.Undo().NewName(0), u"b1.txt");
  EXPECT_EQ(ui.undoEnabled, 1);
  ExpectContents({{"b1.txt", "a1.txt"}, {"b2.txt", "a2.txt"}, {"c1.txt", "c1.txt"}, {"c2.txt", "c2.txt"}});
}

TEST_F(RenameRunTest, ChangedDirectoryIsAskedAbout) {
  Make({"a1.txt"});
  testenv::TempDir elsewhere;
  Common(u"a", u"b");
  PreviewRows rows;
  ASSERT_EQ(run.ComputeRenames(rows, RenamePhase::Preview), 1);
  // Setting `current` directly changes the workspace's directory without counting a change, so the
  // run sees a directory that differs from the preview's.
  ws.current = host::PathToInternal(elsewhere.path().string());

  // No: the run is abandoned before anything changes.
  ui.answers = {msg::kNo};
  // Cleared so LastStatus reflects only this abandoned attempt.
  ui.status.clear();
  EXPECT_EQ(run.ComputeRenames(rows, RenamePhase::Execution), renamerun::kAbandoned);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].style, msg::kYesNo | msg::kIconQuestion);
  EXPECT_EQ(ui.shown[0].caption, u"Rename &Now");
  EXPECT_EQ(ui.shown[0].text,
            u"The directory has changed since the preview has been created. Change the directory to that of the "
            u"preview and proceed (Yes) or quit (No)?");
  EXPECT_EQ(Files(), std::vector<std::string>{"a1.txt"});
  EXPECT_EQ(ui.LastStatus(2), u"");  // only validation's clearing; no end-of-run status

  // Yes: back to the preview's directory, and the rename happens there.
  ui.answers = {msg::kYes};
  // After Yes, ChangeDirectory is called once with the preview's directory, and the rename happens
  // there.
  EXPECT_EQ(run.ComputeRenames(rows, RenamePhase::Execution), 1);
  EXPECT_EQ(ws.directoryChanges, 1);
  EXPECT_EQ(ws.current, host::PathToInternal(dir.path().string()));
  EXPECT_EQ(Files(), std::vector<std::string>{"b1.txt"});
}

TEST_F(RenameRunTest, DirectoryModeRenamesDirectoriesByWholeName) {
  dir.MakeDir("v1.2");
  dir.MakeFile("v1.2/inside.txt", "kept");
  dir.MakeFile("file.2", "file");
  ws.filter.directoryMode = true;
  ws.Load();
  // In directory mode the whole name "v1.2" is treated as the name, so its dot is replaced. file.2
  // is not listed in this mode and is left alone, and the directory's contents move with it.
  Common(u".", u"_", 0, 2);  // scope position 0 would be "Name Only" for files
  PreviewRows rows;
  RunRenameCommand(run, ui, rows, [](std::int64_t) { return 4; });
  EXPECT_EQ(Files(), (std::vector<std::string>{"file.2", "v1_2"}));
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "v1_2" / "inside.txt"), "kept");
  EXPECT_TRUE(run.Undo().DirectoryFlag());
  EXPECT_EQ(ws.directoryRefills, 1);
}

// ---- Undo ----

class UndoTest : public RenameRunTest {
protected:
  // Each of img1.png ... img12.png holds "contents of <n>" and is renamed to photo<n>.png. The
  // recorded messages are then cleared, so the tests see only what the undo shows.
  void RenameTwelve() {
    for (int i = 1; i <= 12; ++i) dir.MakeFile("img" + std::to_string(i) + ".png", "contents of " + std::to_string(i));
    ws.Load();
    Common(u"img", u"photo");
    PreviewRows rows;
    RenameCommandOutcome out = RunRenameCommand(run, ui, rows, [](std::int64_t) { return 4; });
    ASSERT_EQ(out.executionCount, 12);
    ui.shown.clear();
  }
};

TEST_F(UndoTest, TwelveNamesAreConfirmedAndReturned) {
  RenameTwelve();
  ui.answers = {msg::kYes};
  // The first message is the confirmation and the second the result. The record is emptied and
  // Undo is disabled.
  EXPECT_EQ(UndoMultiple(run.Undo(), ui, &ws), 12);
  ASSERT_EQ(ui.shown.size(), 2u);
  // List order: img1, img10, img11, img12, img2, ... (names compare as text).
  std::u16string expected = u"12 names will be returned to their original ones as shown below :\r\n\r\n";
  // Only nine pairs are listed; the remaining three entries appear as three "..." lines.
  for (const char* n : {"1", "10", "11", "12", "2", "3", "4", "5", "6"}) {
    std::u16string num = FromUtf8(n);
    expected += u"photo" + num + u".png\t->\timg" + num + u".png\r\n";
  }
  expected += u"...\r\n...\r\n...\r\n\r\nProceed?";
  EXPECT_EQ(ui.shown[0].text, expected);
  EXPECT_EQ(ui.shown[0].caption, u"Undo Multiple");
  EXPECT_EQ(ui.shown[0].style, msg::kYesNo | msg::kIconQuestion);
  EXPECT_EQ(ui.shown[1].text, u"Undo successfully done for 12 of 12 name(s).");
  EXPECT_EQ(ui.shown[1].style, msg::kOk | msg::kIconInformation);
  EXPECT_TRUE(run.Undo().IsEmpty());
  EXPECT_EQ(ui.undoEnabled, 0);
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(testenv::ReadFileBytes(dir.path() / ("img" + std::to_string(i) + ".png")),
              "contents of " + std::to_string(i));
  EXPECT_EQ(Files().size(), 12u);
}

TEST_F(UndoTest, NoAnswerChangesNothing) {
  RenameTwelve();
  ui.answers = {msg::kNo};
  // Answering No returns -1 and leaves both the record and the files as they were.
  EXPECT_EQ(UndoMultiple(run.Undo(), ui, &ws), -1);
  EXPECT_EQ(run.Undo().Count(), 12);
  EXPECT_TRUE(fs::exists(dir.path() / "photo1.png"));
}

TEST_F(UndoTest, AllChangedElsewhereKeepsTheRecord) {
  RenameTwelve();
  for (int i = 1; i <= 12; ++i)
    fs::rename(dir.path() / ("photo" + std::to_string(i) + ".png"), dir.path() / ("moved" + std::to_string(i) + ".png"));
  ui.answers = {msg::kYes};
  // No photo file is left to return, so 0 is returned, the warning reports none of 12, and the
  // record is kept for a later attempt.
  EXPECT_EQ(UndoMultiple(run.Undo(), ui, &ws), 0);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].text, u"None of total 12 items from the undo list have been renamed.");
  EXPECT_EQ(ui.shown[1].style, msg::kOk | msg::kIconExclamation);
  EXPECT_EQ(run.Undo().Count(), 12);
  EXPECT_EQ(Files().size(), 12u);
}

TEST_F(UndoTest, OldNameTakenAgainIsNotReplaced) {
  RenameTwelve();
  // The old name img3.png is taken again. That entry is skipped: the newcomer keeps its bytes and
  // photo3.png stays as it is.
  dir.MakeFile("img3.png", "newcomer");
  ui.answers = {msg::kYes};
  EXPECT_EQ(UndoMultiple(run.Undo(), ui, &ws), 11);
  EXPECT_EQ(ui.shown[1].text, u"Undo successfully done for 11 of 12 name(s).");
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "img3.png"), "newcomer");
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "photo3.png"), "contents of 3");
}

TEST_F(UndoTest, RenumberedChainIsReturnedCompletely) {
  // 1 -> 0 frees 1, so 2 -> 1 succeeds: each entry took the name the one
  // before it gave up.
  Make({"1.txt", "2.txt", "3.txt"});
  // Sequential mode from 0 with empty From and To renames 1, 2, 3 to 0, 1, 2. Each new name is an
  // old name freed just before.
  ui.controls.modePage = 1;
  ui.controls.startNumber = 0;
  PreviewRows rows;
  RenameCommandOutcome out = RunRenameCommand(run, ui, rows, [](std::int64_t) { return 4; });
  ASSERT_EQ(out.executionCount, 3);
  EXPECT_EQ(Files(), (std::vector<std::string>{"0.txt", "1.txt", "2.txt"}));
  ui.shown.clear();
  ui.answers = {msg::kYes};
  // All three can only return if the undo goes last entry first (2->3, 1->2, 0->1). Done first,
  // 0.txt -> 1.txt would meet a 1.txt still taken and be skipped.
  EXPECT_EQ(UndoMultiple(run.Undo(), ui, &ws), 3);
  ExpectContents({{"1.txt", "1.txt"}, {"2.txt", "2.txt"}, {"3.txt", "3.txt"}});
  EXPECT_EQ(Files().size(), 3u);
}

TEST_F(UndoTest, EmptyRecordOnlyDisablesTheCommand) {
  ws.Load();
  // An empty record returns -1 without showing any message, and still switches Undo off.
  EXPECT_EQ(UndoMultiple(run.Undo(), ui, &ws), -1);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(ui.undoEnabled, 0);
}

TEST(UndoConfirmation, ShortRecordHasNoEllipsis) {
  UndoRecord r;
  // The record is built directly: the directory first, then one old/new pair.
  r.Start(u"C:\\x", false);
  r.Add(u"old.txt", u"new.txt");
  // Each line shows new -> old with CRLF endings; a single entry gets no "..." lines.
  EXPECT_EQ(UndoConfirmationText(r),
            u"1 names will be returned to their original ones as shown below :\r\n\r\nnew.txt\t->\told.txt\r\n\r\n"
            u"Proceed?");
}

TEST(FailureReport, TextAndList) {
  FailureList f;
  // Added in internal form with backslashes; ListText turns them into forward slashes and ends
  // each path with a newline.
  f.Add(u"C:\\tmp\\a.txt");
  f.Add(u"C:\\tmp\\b\\c");
  EXPECT_EQ(f.ListText(), u"C:/tmp/a.txt\nC:/tmp/b/c\n");
  EXPECT_EQ(failuretext::Report(2),
            u"Failed renaming 2 name(s).\n\nPlease check if the names are on a read-only media or any file or "
            u"directory with any same name with any rename candidate already exists under the directory or if they "
            u"are in use by another application.\n\nOr the directory might not be writable for you (its owner and "
            u"permissions), or its file system might be mounted read-only.");
}

}  // namespace
