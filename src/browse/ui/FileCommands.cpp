// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/FileCommands.h"

#include <algorithm>
#include <array>

#include <wx/clipbrd.h>
#include <wx/datetime.h>
#include <wx/dataobj.h>
#include <wx/window.h>

#include "browse/ui/AppChooser.h"
#include "browse/ui/FileCommandHost.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListViewABC.h"
#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "foundation/PathQueries.h"
#include "foundation/SimpleCase.h"
#include "host/Directory.h"
#include "host/FileIo.h"
#include "host/Names.h"
#include "host/Shell.h"

namespace {

// Message styles shared by the commands: an information note, a warning, and a Yes/No question.
// Ask returns msg::kYes for a Yes answer.
constexpr int kInfo = msg::kOk | msg::kIconInformation;
constexpr int kWarn = msg::kOk | msg::kIconExclamation;
constexpr int kQuestion = msg::kYesNo | msg::kIconQuestion;

constexpr std::u16string_view kNothingToDo = u"Sorry,\n\nbut nothing to do with nothing!";
constexpr std::u16string_view kNoAssociation = u"No association identified for open command for it!\n\nProceed anyway?";

// The commands the double-click action may run, in the order the
// preferences offer them.
constexpr std::array<int, 10> kDoubleClickCommands = {3016, 3008, 3009, 3005, 3013, 3014, 3004, 3010, 3015, 3017};

// True when the focused window is the given window or any window inside it, found by walking up
// the parents from the focus. So a list whose inner child holds the focus still counts. A null
// window or no focus at all gives false.
bool HasFocusWithin(wxWindow* window) {
  if (!window) return false;
  for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    if (w == window) return true;
  return false;
}

// The sizes are compared first, so std::equal never reads past b. Characters match after
// SimpleUpper, so "EXE" and "exe" are equal.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return SimpleUpper(x) == SimpleUpper(y); });
}

// Example: "SETUP.EXE" gives the extension "EXE", which matches "exe" here. The result only picks
// which question RunAssociated asks; the entry is opened the same way either way.
bool IsExecutableExtension(std::u16string_view ext) {
  for (std::u16string_view e : {u"exe", u"com", u"cmd", u"bat"})
    if (EqualIgnoringCase(ext, e)) return true;
  return false;
}

// The reason a shell-style result code below 33 stands for.
std::u16string_view ExploreFailureReason(int code) {
  // The codes come from host::ShellExecuteCode and are only looked up here for results under 33. A
  // code without its own case, such as 1 or 4, gives the unknown-error text.
  switch (code) {
    case 0: return u"The operating system is out of memory or resources.";
    case 2: return u"The specified directory/file was not found.";
    case 3: return u"The specified path/file was not found.";
    case 5: return u"The operating system denied access to the specified file/directory.";
    case 8: return u"There was not enough memory to complete the operation.";
    case 11: return u"The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    case 26: return u"A sharing violation occurred.";
    case 27: return u"The file name association is incomplete or invalid.";
    case 28: return u"The DDE transaction could not be completed because the request timed out.";
    case 29: return u"The DDE transaction failed.";
    case 30: return u"The DDE transaction could not be completed because other DDE transactions were being processed.";
    case 31: return u"There is no application associated with the given file name extension.";
    case 32: return u"The specified dynamic-link library was not found.";
    default: return u"Unknown error occurred.";
  }
}

// A drive written alone ("D:") means its root to the host.
std::u16string HostReady(std::u16string path) {
  // "D:" becomes "D:\". "D:\" and "D:\x" are returned as they are. The parameter is taken by
  // value, so the caller's string is not changed.
  if (path.size() == 2 && path[1] == u':') path += u'\\';
  return path;
}

}  // namespace

// Each case runs its command and returns true so the caller stops looking.
// filecmd::kDoubleClickAction (-1) stands for the double-click action rather than a menu entry.
// Any other id gives false and is left to other handlers.
bool FileCommands::Run(int id) {
  switch (id) {
    case 3004: Delist(); return true;
    case 3005: CopyName(); return true;
    case 3008: RunAssociated(); return true;
    case 3009: OpenWithNotepad(); return true;
    case 3010: Refresh(); return true;
    case 3016: ExploreHere(); return true;
    case 3017: ShowProperties(); return true;
    case filecmd::kDoubleClickAction: DoubleClickAction(); return true;
    default: return false;
  }
}

// NextSelected(-1) searches from before row 0, so it yields the first selected row. Without a
// candidate list the answer is -1, as for an empty selection.
long FileCommands::SelectedRow() const {
  VrnFileListViewABC* list = host_.Candidates();
  return list ? list->NextSelected(-1) : -1;
}

void FileCommands::SelectFirstRowAndFocus() {
  VrnFileListViewABC* list = host_.Candidates();
  if (!list) return;
  // An empty list gets no selection, only the focus below.
  if (list->Count() > 0) {
    list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(0);
  }
  // The focus is only moved to a list that can take it; a hidden or disabled list is left as it
  // is.
  if (list->IsShownOnScreen() && list->IsEnabled()) list->SetFocus();
}

bool FileCommands::CandidatesHaveFocus() const { return HasFocusWithin(host_.Candidates()); }
bool FileCommands::DirectoriesHaveFocus() const { return HasFocusWithin(host_.Directories()); }

// Every message box of the commands goes through here. When check is given it receives the state
// of the dialog's check box, which the callers turn into option bits.
int FileCommands::Ask(int style, std::u16string_view text, std::u16string_view caption, unsigned char* check) {
  return ShowCoreMessage(style, text, caption, check);
}

// ---------------------------------------------------------------- Copy name

void FileCommands::CopyName() {
  const long row = SelectedRow();
  if (row < 0) {
    Ask(kInfo, u"Please select an item whose name is to be copied.", u"Copy Name");
    return;
  }
  // The name as the user sees it in the list, never the path.
  const wxString name = ToWx(host::DisplayName(host_.Candidates()->GetNameAt(row)));
  // When the clipboard is already open, the command stops with a message before anything is
  // written.
  if (wxTheClipboard->IsOpened()) {
    ShowNativeMessageBox(
        "The clipboard is currently occupied by another application. The copy cannot be performed.",
        "Copy Name", wxOK | wxICON_INFORMATION, host_.Window());
    return;
  }
  if (!wxTheClipboard->Open()) {
    ShowNativeMessageBox("Cannot open the clipboard now.", "Copy Name", wxOK | wxICON_INFORMATION,
                         host_.Window());
    return;
  }
  // The old contents are cleared before the text is set. The clipboard is closed whether or not
  // storing worked, and the data object handed to SetData belongs to the clipboard from then on.
  wxTheClipboard->Clear();
  const bool stored = wxTheClipboard->SetData(new wxTextDataObject(name));
  wxTheClipboard->Close();
  if (!stored) {
    Ask(msg::kOk | msg::kIconError, u"Error!\n\nClipboard copy operation failed.", u"Copy Name");
    return;
  }
  // %y gives a two-digit year; the literal "20" in front of it turns it into four digits.
  host_.SetStatus(1, wxDateTime::Now().Format("Copied the candidate's name to Clipboard - [20%y/%m/%d, %H:%M:%S]"));
}

// ---------------------------------------------------------------- Run associated

void FileCommands::RunAssociated() {
  const long row = SelectedRow();
  if (row < 0) {
    Ask(kInfo,
        u"No item has been chosen from the candidates list. Please choose one beforehand to run it with an "
        u"assiciated application.",
        u"Run Associated");
    // After a missing selection the first row is selected and focused, so repeating the command
    // acts on it.
    SelectFirstRowAndFocus();
    return;
  }
  VrnFileListViewABC* list = host_.Candidates();
  const bool directoryMode = list->IsDirectoryMode();
  const std::u16string name = list->GetNameAt(row);
  bool associated = false;
  bool executable = false;
  std::u16string description;
  // These branches choose what the question shows. A directory goes to the file manager. A name
  // without a dot, or an extension with no registered application, gets the no-association text.
  // Executable extensions get their own question. Otherwise description holds the application's
  // name; for example "notes.txt" asks host::DefaultApplicationName for "txt".
  if (directoryMode) {
    description = u"in the file manager";
    associated = true;
  } else if (const auto dot = name.rfind(u'.'); dot == std::u16string::npos) {
    description = kNoAssociation;
  } else if (const std::u16string ext = name.substr(dot + 1); IsExecutableExtension(ext)) {
    executable = true;
  } else if (const auto app = host::DefaultApplicationName(ext)) {
    description = *app;
    associated = true;
  } else {
    description = kNoAssociation;
  }

  // With confirmations turned off, only entries with a known application are opened. An executable
  // or an unassociated file then returns without a word, because associated stays false for both.
  if (host_.Bits().Test(filecmd::kNoRunConfirm)) {
    if (!associated) return;
  } else {
    std::u16string text;
    if (executable) {
      text = u"Run the selected executable file?";
    } else if (!associated) {
      text = description;
    } else {
      text = u"This will open the selected ";
      text += directoryMode ? u"directoy " : u"file with its currently associated application\n";
      text += u"[";
      // An application with an empty name is shown as "[...]".
      text += description.empty() ? u"..." : description;
      text += u"] :\n\nProceed?";
    }
    unsigned char dontAsk = 0;
    if (Ask(kQuestion, text, u"Run Associated", &dontAsk) != msg::kYes) return;
    // The tick is only stored after a Yes, since a No has already returned above.
    if (dontAsk) host_.Bits().Set(filecmd::kNoRunConfirm, true);
  }

  // The entry is opened by the application registered for its type; nothing
  // is ever executed itself.
  const std::u16string path = list->GetFullPathAt(row);
  const int code = host::ShellExecuteCode(host::OpenWithDefaultApplication(path));
  // Shell-style codes above 32 mean success; the lower ones are turned into a message, with 2 and
  // 3 sharing one.
  if (code > 32) return;
  std::u16string_view problem;
  switch (code) {
    case 0: problem = u"Out of available memory."; break;
    case 2:
    case 3: problem = u"The file does not exist there."; break;
    case 5: problem = u"Access was denied."; break;
    case 27:
    case 31:
      // No application for the type: the desktop's own chooser, for this file.
      if (!ShowAppChooser(host_.Window(), path)) problem = u"Undescribable error opening the chosen file.";
      break;
    default: problem = u"Undescribable error opening the chosen file."; break;
  }
  // problem stays empty only after a chooser that opened, so that case ends without a message.
  if (!problem.empty()) Ask(kWarn, problem, u"Run Associated");
}

// ---------------------------------------------------------------- Open with the text editor

void FileCommands::OpenWithNotepad() {
  const long row = SelectedRow();
  if (row < 0) {
    Ask(kInfo, kNothingToDo, u"Open with Text Editor");
    return;
  }
  VrnFileListViewABC* list = host_.Candidates();
  const CandidateRecord* record = list->GetRecordAt(row);
  // The size question comes only for a record above kNotepadSizeLimit (524288 bytes). Example: a
  // 600000-byte file asks first, a 500000-byte one opens at once. A row without a record opens
  // without asking.
  if (record && record->size > filecmd::kNotepadSizeLimit) {
    OptionBits& bits = host_.Bits();
    // Once an answer is remembered it is reused. A stored No stops with a status text; a stored
    // Yes falls through and opens the file without asking.
    if (bits.Test(filecmd::kNotepadSizeRemembered)) {
      if (bits.Test(filecmd::kNotepadSizeAnswerNo)) {
        host_.SetStatus(1, "The user has chosen not to open a file of that size with the text editor.");
        return;
      }
    } else {
      unsigned char remember = 0;
      const int answer =
          Ask(kQuestion, u"Size of the file is over 512 KB.\r\n\r\nOpern it with the text editor anyway?", u"Open with Text Editor",
              &remember);
      // Both bits are written together, so AnswerNo is only ever read while Remembered is set.
      if (remember) {
        bits.Set(filecmd::kNotepadSizeRemembered, true);
        bits.Set(filecmd::kNotepadSizeAnswerNo, answer != msg::kYes);
      }
      if (answer != msg::kYes) return;
    }
  }
  if (host::OpenInTextEditor(list->GetFullPathAt(row)) != host::LaunchResult::Ok)
    Ask(kWarn, u"Error launching the text editor!", u"Open With Text Editor");
}

// ---------------------------------------------------------------- Delist

void FileCommands::Delist() {
  VrnFileListViewABC* list = host_.Candidates();
  const long row = SelectedRow();
  if (row < 0) {
    Ask(kInfo, u"Please choose one to be delisted from the target candidate list.", u"Delist Rename Candidate");
    SelectFirstRowAndFocus();
    return;
  }
  // The last remaining candidate is never delisted; the list only gets the focus back.
  if (list->Count() == 1) {
    Ask(kInfo, u"Needs at least one rename candidate !", u"Delist Rename Candidate");
    if (list->IsShownOnScreen() && list->IsEnabled()) list->SetFocus();
    return;
  }
  list->RemoveAt(row);
  // SelectNear selects a row next to the removed one and returns it, or a negative value when none
  // is left, which is then not scrolled to.
  const std::int64_t now = list->SelectNear(row);
  if (now >= 0) list->EnsureVisible(static_cast<long>(now));
}

// ---------------------------------------------------------------- Refresh

void FileCommands::Refresh() {
  VrnFileListViewABC* list = host_.Candidates();
  VrnDirList* dirs = host_.Directories();
  const long row = SelectedRow();
  // The name is saved before the lists are rebuilt, because row numbers change. Only the first
  // selected row is remembered.
  const std::u16string name = row >= 0 ? list->GetNameAt(row) : std::u16string();
  if (dirs) dirs->FillList();
  if (!list) return;
  // The candidates are read again for the directory they already show.
  list->SetDirCW(list->GetCurrentDirW(), true, true);
  if (name.empty()) return;
  const std::int64_t pos = list->FindByName(name);
  // A name no longer present after the refill, such as one renamed or deleted meanwhile, leaves
  // the list without a selection.
  if (pos < 0) return;
  // The mask covers both bits but the state only sets "selected", so the row is selected and its
  // focused mark is cleared.
  list->SetItemState(static_cast<long>(pos), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  list->EnsureVisible(static_cast<long>(pos));
}

// ---------------------------------------------------------------- Explore here

void FileCommands::ExploreHere() {
  VrnDirList* dirs = host_.Directories();
  const int dirRow = dirs ? dirs->GetSelection() : wxNOT_FOUND;
  const std::u16string dirPath = dirRow >= 0 ? dirs->GetPathAt(static_cast<std::size_t>(dirRow)) : std::u16string();
  // A directory row must be selected even when the candidate list has the focus, since that
  // directory is the target otherwise.
  if (dirPath.empty()) {
    Ask(kInfo, u"No item has been chosen now.", u"Explore Here");
    return;
  }
  VrnFileListViewABC* list = host_.Candidates();
  const long row = SelectedRow();
  std::u16string target = dirPath;
  bool selectForm = false;
  // A focused candidate list with a selection shows that entry, selected inside its folder.
  // Otherwise the selected directory is opened.
  if (CandidatesHaveFocus() && row >= 0) {
    target = list->GetFullPathAt(row);
    selectForm = true;
    if (!host::Exists(target)) {
      // Gone meanwhile: its directory instead.
      target = list->GetCurrentDirW();
      selectForm = false;
    }
  }
  if (target.empty()) {
    Ask(kWarn, u"Could not obtain the target path.", u"Explore Here");
    return;
  }
  // A folder target must be a directory or a drive root; an entry target may be anything that
  // exists.
  const bool exists = selectForm ? host::Exists(target) : IsDirectoryOrDriveRoot(target);
  if (!exists) {
    Ask(kWarn, u"The directory/file does not exist.", u"Explore Here");
    return;
  }
  const host::LaunchResult result =
      selectForm ? host::ShowInFileManager(target) : host::ShowFolder(HostReady(target));
  const int code = host::ShellExecuteCode(result);
  // 33 and above is success, the same line as RunAssociated's test of code > 32.
  if (code >= 33) return;
  std::u16string text = u"Cannot explore from there right now.\n\nReason: ";
  // What failed to open is always a folder (the entry's own, when the file
  // manager did not answer): a reason about file types would mislead.
  text += code == host::ShellExecuteCode(host::LaunchResult::NoAssociation)
              ? u"No file manager or other application is set to open folders."
              : ExploreFailureReason(code);
  Ask(kWarn, text, u"Explore Here");
}

// ---------------------------------------------------------------- Properties

void FileCommands::ShowProperties() {
  const bool directoriesFocused = DirectoriesHaveFocus();
  const wxString word = directoriesFocused ? "directoy" : "file";
  VrnDirList* dirs = host_.Directories();
  VrnFileListViewABC* list = host_.Candidates();
  std::u16string target;
  const int dirRow = dirs ? dirs->GetSelection() : wxNOT_FOUND;
  // When the directory list has the focus but no row is selected, the candidates' folder is used
  // instead.
  if (directoriesFocused && dirRow >= 0) {
    target = dirs->GetPathAt(static_cast<std::size_t>(dirRow));
  } else if (list && !list->GetCurrentDirW().empty()) {
    target = list->GetDirNoSep();
    if (const long row = SelectedRow(); row >= 0) {
      // Example: for a drive root GetDirNoSep gives "C:", so "x.txt" becomes "C:\x.txt". With no
      // selection the target stays "C:", and HostReady turns it into "C:\" below.
      target += u'\\';
      target += list->GetNameAt(row);
    }
  }
  if (target.empty()) {
    if (directoriesFocused)
      Ask(kInfo,
          u"No information for the system is available for the time being.\n\nThe properties of the computer itself "
          u"are shown by the desktop's system settings: would you open them there, on their \"About\" page?",
          u"Show Properties");
    else
      Ask(kWarn, kNothingToDo, u"Show Properties");
    return;
  }
  const host::LaunchResult result = host::ShowProperties(HostReady(target));
  // The three outcomes are properties shown, the holding folder opened instead, or failure. Each
  // is reported only in status field 1.
  if (result == host::LaunchResult::Ok)
    host_.SetStatus(1, wxString::Format("Loaded %s properties page.", word));
  else if (result == host::LaunchResult::FolderOpened)
    host_.SetStatus(1, wxString::Format("No file manager showed the %s properties: opened the folder holding it.",
                                        directoriesFocused ? "directory" : "file"));
  else
    host_.SetStatus(1, wxString::Format("Failed loading the %s properties.", word));
}

// ---------------------------------------------------------------- Double click

void FileCommands::DoubleClickAction() {
  // The chosen command is stored as an integer option. Only ids listed in kDoubleClickCommands are
  // run, so an unset or unknown value such as 0 gets the message instead.
  const int chosen = host_.Ints()[optint::kDoubleClickCommand];
  if (std::find(kDoubleClickCommands.begin(), kDoubleClickCommands.end(), chosen) == kDoubleClickCommands.end()) {
    ShowNativeMessageBox("No double-click command has beeen specified yet for Candidates List!",
                         "Double Click on Candidates List", wxOK | wxICON_INFORMATION, host_.Window());
    return;
  }
  // RunCommand takes the menu's path, so the command behaves as if picked from the menu.
  host_.RunCommand(chosen);
}

// ---------------------------------------------------------------- Access denied

bool FileCommands::ReportAccessDenied(const wxString& command, std::uint32_t code, std::u16string_view path) {
  constexpr std::uint32_t kAccessDenied = 5;
  // A zero code means the caller has none; a test opening of the file supplies one, and 0 from it
  // means the file is readable.
  if (code == 0) code = host::Win32ErrorCode(host::CheckReadable(path));
  // Example: code 2 writes "Last Error Code : 2" to status field 2 and returns false. A code of 0
  // writes nothing and also returns false.
  if (code != kAccessDenied) {
    if (code != 0) host_.SetStatus(2, wxString::Format("Last Error Code : %ld", static_cast<long>(code)));
    return false;
  }
  OptionBits& bits = host_.Bits();
  // With messages turned off, the report is only a status text, but the result still counts as
  // access denied.
  if (bits.Test(filecmd::kNoAccessDeniedMessage)) {
    host_.SetStatus(1, "Access denied opening --->");
    return true;
  }
  unsigned char noMore = 0;
  Ask(kWarn,
      u"Error!\n\nAccess denied.\n\nPlease make sure the current user has high-enough privilege to open the file or "
      u"directory.",
      FromWx(command), &noMore);
  // The caption is the command's name. Ticking the box turns every later report into the status
  // text above.
  if (noMore) bits.Set(filecmd::kNoAccessDeniedMessage, true);
  return true;
}
