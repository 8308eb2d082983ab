// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/DiskOperations.h"

#include <optional>
#include <vector>

#include <gtk/gtk.h>
#include <wx/dirdlg.h>
#include <wx/window.h>

#include "browse/ui/FileCommandHost.h"
#include "browse/ui/FileCommands.h"
#include "browse/ui/TransferProgress.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListViewABC.h"
#include "controls/DlgInputQuery.h"
#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "foundation/NameCheck.h"
#include "foundation/PathQueries.h"
#include "host/Directory.h"
#include "host/Paths.h"
#include "host/Process.h"
#include "host/Names.h"
#include "host/Shell.h"

namespace {

// Message flags for information and warning boxes with a single OK button.
constexpr int kInfo = msg::kOk | msg::kIconInformation;
constexpr int kWarn = msg::kOk | msg::kIconExclamation;
constexpr std::u16string_view kDeleteCaption = u"Physical File/Directory Deletion";
constexpr std::u16string_view kNewDirCaption = u"Create New Directory";

// A drive written alone ("D:") means its root to the host.
std::u16string WithRoot(std::u16string path) {
  // Example: "D:" becomes "D:\"; any other path comes back unchanged.
  if (path.size() == 2 && path[1] == u':') path += u'\\';
  return path;
}

// The parent of a directory: its text up to the last separator.
std::u16string ParentOf(std::u16string dir) {
  while (dir.size() > 3 && dir.back() == u'\\') dir.pop_back();
  // Trailing separators are stripped first, but never below three characters. "C:\a\b\" gives
  // "C:\a", "C:\a" gives "C:", and text without a separator gives an empty string.
  const auto sep = dir.find_last_of(u'\\');
  if (sep == std::u16string::npos) return {};
  dir.resize(sep);
  return dir;
}

// The folder chooser. GTK's keeps the path it was given in the widget only,
// so GetPath() answered empty until the user accepted; here it answers the
// given path until then, as wxDirDialog promises. The folder chosen is taken
// from the widget as the host's bytes: wx turns it into text as UTF-8 and
// loses a name that is not.
class FolderChooser : public wxDirDialog {
public:
  // With a start folder, the widget, m_path (in the form shown to the user) and chosen_ (host
  // bytes) all begin with it.
  FolderChooser(wxWindow* parent, const wxString& prompt, const std::optional<std::string>& start)
      : wxDirDialog(parent, prompt, wxString(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST) {
    if (start) {
      gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(m_widget), start->c_str());
      m_path = ToWx(host::ShownPath(host::PathToInternal(*start)));
      chosen_ = *start;
    }
    // After wx's own handler: the widget still holds the choice.
    g_signal_connect(m_widget, "response", G_CALLBACK(OnResponse), this);
  }
  // Also what a test's stand-in for the user calls: text in wx's file-name form.
  void SetPath(const wxString& path) override {
    // Keeps m_path and chosen_ in step with the widget; chosen_ takes wx's file-name encoding of
    // the text.
    wxDirDialog::SetPath(path);
    m_path = path;
    chosen_ = std::string(path.fn_str());
  }
  // The chosen folder as a host path; empty when there is none.
  const std::string& ChosenHostPath() const { return chosen_; }

private:
  static void OnResponse(GtkWidget* widget, gint response, gpointer self) {
    // Only acceptance changes the choice; any other response leaves the start folder in chosen_.
    if (response != GTK_RESPONSE_ACCEPT) return;
    if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(widget))) {
      static_cast<FolderChooser*>(self)->chosen_ = name;
      g_free(name);
    }
  }

  std::string chosen_;
};

// What went wrong, in words for the user.
std::u16string_view Reason(host::Error e) {
  // Errors with no case of their own get the general sentence.
  switch (e) {
    case host::Error::NotFound:
    case host::Error::PathNotFound: return u"The item does not exist there any more.";
    case host::Error::AccessDenied: return u"Access was denied.";
    case host::Error::DiskFull: return u"There is not enough space on the disk.";
    case host::Error::Busy: return u"The item is in use.";
    case host::Error::InvalidName: return u"A directory cannot go into itself.";
    case host::Error::NotSupported: return u"The file system cannot do this.";
    default: return u"The operation failed.";
  }
}

// Replaces only the first "%d" and the first "%s". With "Deleted %d %s item(s) from disk!", 3 and
// "file" it gives "Deleted 3 file item(s) from disk!".
std::u16string Counted(std::u16string_view pattern, std::size_t count, std::u16string_view word = {}) {
  wxString text = ToWx(pattern);
  text.Replace("%d", wxString::Format("%zu", count), false);
  text.Replace("%s", ToWx(word), false);
  return FromWx(text);
}

}  // namespace

// Returns false for any other command id, so the caller can handle it.
bool DiskOperations::Run(int id) {
  switch (id) {
    case 3000: NewDirectory(); return true;
    case 3013: CopyOrMove(false); return true;
    case 3014: CopyOrMove(true); return true;
    case 3015: DeleteFromDisk(); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- Copy / Move

void DiskOperations::CopyOrMove(bool move) {
  // The caption is the command's own label: 3014 for move, 3013 for copy.
  const std::u16string caption = FromWx(host_.CommandLabel(move ? 3014 : 3013));
  VrnFileListViewABC* list = host_.Candidates();
  std::vector<std::int64_t> rows;
  if (!list || list->GetSelectedIndices(rows) == 0) {
    ShowCoreMessage(kInfo, u"Sorry,\n\nbut nothing to do with nothing chosen!", caption);
    return;
  }
  std::vector<std::u16string> names;
  // Names are read before anything changes, because later steps use them after rows may have been
  // removed.
  for (std::int64_t row : rows) names.push_back(list->GetNameAt(row));

  // The proposed folder is the last one chosen here, then the stored copy destination, then the
  // parent of the current directory, and the temporary directory when all of these are empty.
  std::u16string proposal = destination_;
  if (proposal.empty()) proposal = host_.StoredCopyDestination();
  if (proposal.empty()) proposal = ParentOf(list->GetCurrentDirW());
  const wxString prompt = move ? "Choose a directory where the item is begng moved:"
                               : "Choose a directory where the chosen item is being copied:";
  // A proposal with no host form leaves the chooser without a start folder.
  const auto start = host::PathToHost(WithRoot(proposal.empty() ? host::TempDirectory() : proposal));
  FolderChooser chooser(host_.Window(), prompt, start);
  // Cancelling, or accepting with no folder, ends the command without a message.
  if (chooser.ShowModal() != wxID_OK || chooser.ChosenHostPath().empty()) return;
  destination_ = host::PathToInternal(chooser.ChosenHostPath());

  const std::u16string source = list->GetCurrentDirW();
  // Both ends must be existing directories or drive roots; otherwise the command stops silently.
  if (names.empty() || !IsDirectoryOrDriveRoot(source) || !IsDirectoryOrDriveRoot(destination_)) return;
  constexpr std::u16string_view kSame =
      u"The destination and source directories are the same.\n\nPlease choose a different directory.";
  // Paths are compared in rooted form, so "D:" and "D:\" count as the same folder.
  if (host::SamePath(WithRoot(source), WithRoot(destination_))) {
    ShowCoreMessage(kWarn, kSame, caption);
    return;
  }

  host::TransferOutcome outcome;
  {
    // The progress object lives only in this block, so it is destroyed before any message box
    // below appears.
    TransferProgress progress(host_.Window(), move ? host::TransferKind::Move : host::TransferKind::Copy,
                              ToWx(caption));
    outcome = host::TransferEntries(move ? host::TransferKind::Move : host::TransferKind::Copy, source, names,
                                    destination_, progress);
  }
  const std::size_t count = names.size();
  // Full success is when the outcome reports all count names done.
  if (outcome.AllDone(static_cast<int>(count))) {
    // With kMoveThere set, the directory list goes to the destination, and the first transferred
    // name is selected and scrolled into view if the list holds it.
    if (host_.Bits().Test(filecmd::kMoveThere)) {
      if (VrnDirList* dirs = host_.Directories()) dirs->SetDirectoryW(destination_, true);
      const std::int64_t pos = list->FindByName(names.front());
      if (pos >= 0) {
        list->SetItemState(static_cast<long>(pos), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list->EnsureVisible(static_cast<long>(pos));
      }
    } else if (move) {
      // A move that stays here removes the moved rows and selects the row nearest the first one
      // that was selected.
      list->RemoveSelected();
      const std::int64_t now = list->SelectNear(rows.front());
      if (now >= 0) list->EnsureVisible(static_cast<long>(now));
      // Moved directories leave the directory list too.
      if (list->IsDirectoryMode())
        if (VrnDirList* dirs = host_.Directories()) dirs->FillList();
    }
    ShowCoreMessage(kInfo, Counted(move ? u"All %d item(s) moved." : u"All %d item(s) copied.", count), caption);
    return;
  }
  // Every name refused before anything started: the two folders are one
  // (reached through a link).
  if (outcome.completed == 0 && outcome.failed == static_cast<int>(count) &&
      outcome.firstError == host::Error::Exists) {
    ShowCoreMessage(kWarn, kSame, caption);
    return;
  }
  // Otherwise the message is built in parts: the general sentence, then the kept, copied and
  // failure details, each only when its count is above zero.
  std::u16string text =
      Counted(move ? u"Not all %d item(s) are moved." : u"Not all the %d item(s) are copied.", count);
  if (outcome.keptAtSource > 0) {
    const std::string kept = std::to_string(outcome.keptAtSource);
    text += u"\n\n" + std::u16string(kept.begin(), kept.end()) +
            u" entry(ies) stayed in the source folder: they were created or changed while the move ran, so the "
            u"copy does not hold them as they are now.";
  }
  // Stopped part-way: what was copied so far is not taken back.
  if (outcome.copiedEntries > 0) {
    const std::string copied = std::to_string(outcome.copiedEntries);
    text += u"\n\n" + std::u16string(copied.begin(), copied.end()) +
            u" entry(ies) were copied and stay in the destination folder.";
  }
  // The desktop shows no error of its own here: say what went wrong.
  if (outcome.failed > 0) {
    text += u"\n\n";
    text += Reason(outcome.firstError);
  }
  // Shows a warning when something failed or stayed behind, and information when only copied
  // entries are reported.
  ShowCoreMessage(outcome.failed > 0 || outcome.keptAtSource > 0 ? kWarn : kInfo, text, caption);
}

// ---------------------------------------------------------------- Delete

void DiskOperations::DeleteFromDisk() {
  VrnFileListViewABC* list = host_.Candidates();
  std::vector<std::int64_t> rows;
  // An empty list or no selection ends the command at once.
  if (!list || list->Count() == 0 || list->GetSelectedIndices(rows) == 0) {
    ShowCoreMessage(kInfo, u"Sorry,\n\nbut nothing to do with nothing!", kDeleteCaption);
    return;
  }
  // Anything but Yes cancels before any entry is touched.
  if (ShowCoreMessage(msg::kYesNo | msg::kIconQuestion,
                      u"The chosen item is being deleted physically from disk.\nThis is quite different from just "
                      u"delisting it.\n\nProceed?",
                      kDeleteCaption) != msg::kYes)
    return;

  const std::u16string word = list->IsDirectoryMode() ? u"directoy" : u"file";
  const std::u16string dir = list->GetDirNoSep();
  std::vector<std::u16string> deleted, withoutTrash;
  host::Error firstError = host::Error::None;
  std::size_t failed = 0;
  host::DeleteCount count;  // entries (also below folders) deleted for good, and what stayed
  for (std::int64_t row : rows) {
    const std::u16string name = list->GetNameAt(row);
    // Each entry goes to the trash first. A volume without trash answers NotSupported, and the
    // entry waits for the question below. Other errors count as failures, and the first one is
    // kept for the message.
    const host::Error e = host::MoveToTrash(dir + u'\\' + name);
    if (e == host::Error::None) {
      deleted.push_back(name);
    } else if (e == host::Error::NotSupported) {
      withoutTrash.push_back(name);
    } else {
      ++failed;
      if (firstError == host::Error::None) firstError = e;
    }
  }
  // The trashed count is taken now, before permanently deleted names join the same list.
  const std::size_t trashed = deleted.size();
  // No trash on that volume (a RAM disk, some removable media): deleting
  // there cannot be undone, so the user decides, once for the batch.
  std::size_t aborted = 0;
  if (!withoutTrash.empty()) {
    const wxString question = wxString::Format(
        "The volume of the chosen item has no trash: deleting there cannot be undone.\n\n"
        "Delete %zu %s item(s) permanently?",
        withoutTrash.size(), ToWx(word));
    // No is the default button, so a stray Enter keeps the entries.
    const int answer = ShowNativeMessageBox(question, ToWx(kDeleteCaption),
                                            wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, host_.Window());
    if (answer == wxYES) {
      for (const auto& name : withoutTrash) {
        // count gathers, across every entry, how many items went, how many stayed, and the first
        // that stayed.
        const host::Error e = host::DeletePermanently(dir + u'\\' + name, &count);
        if (e == host::Error::None) {
          deleted.push_back(name);
        } else {
          ++failed;
          if (firstError == host::Error::None) firstError = e;
        }
      }
    } else {
      // Refusing leaves these entries on disk and counts them as aborted.
      aborted = withoutTrash.size();
    }
  }

  // Rows are removed by name, not by the saved indices, because each removal shifts the rows after
  // it.
  for (const auto& name : deleted)
    if (const std::int64_t pos = list->FindByName(name); pos >= 0) list->RemoveAt(pos);
  // Deleted directories also leave the directory list, which is refilled.
  if (!deleted.empty() && list->IsDirectoryMode())
    if (VrnDirList* dirs = host_.Directories()) dirs->FillList();
  // Sets the success text when nothing failed or was refused, and the abort text when the question
  // was refused. Failures alone leave the status unchanged.
  if (failed == 0 && aborted == 0)
    host_.SetStatus(1, ToWx(Counted(u"Deleted %d %s item(s) from disk!", deleted.size(), word)));
  else if (aborted > 0)
    host_.SetStatus(1, ToWx(Counted(u"Operation for %d %s item(s) aborted.", rows.size(), word)));
  if (failed > 0) {
    // Entries that went and entries that stayed: the user sees what is left.
    const std::int64_t removed = count.removed + static_cast<std::int64_t>(trashed);
    std::u16string text;
    // Uses the detailed sentence only when some items went and some stayed; the first that stayed
    // is shown in host form.
    if (count.stayed > 0 && removed > 0) {
      auto decimal = [](std::int64_t n) {
        const std::string s = std::to_string(n);
        return std::u16string(s.begin(), s.end());
      };
      text = decimal(removed) + u" entry(ies) were deleted, " + decimal(count.stayed) +
             u" could not be and stay on the disk; the first that stayed is [" +
             host::Utf8ToUtf16(host::PathToHost(count.firstStayed).value_or("")) + u"].\n\n";
    } else {
      text = u"The chosen item could not be deleted.\n\n";
    }
    text += Reason(firstError);
    ShowCoreMessage(kWarn, text, kDeleteCaption);
  }
  // After the removals, the selection goes to the row nearest the first one chosen.
  const std::int64_t now = list->SelectNear(rows.front());
  if (now >= 0) list->EnsureVisible(static_cast<long>(now));
}

// ---------------------------------------------------------------- New directory

void DiskOperations::NewDirectory() {
  VrnDirList* dirs = host_.Directories();
  // Needs a directory list that has a current directory.
  if (!dirs || dirs->GetCurrentDirW().empty()) return;
  const bool gradient = host_.Bits().Test(optbit::kUseGradientButtons);
  std::u16string name;
  // Asks again after each refused name, and cancelling ends the command.
  for (;;) {
    if (!InputQuery("New directory name under current directory :", name, ToWx(kNewDirCaption), gradient)) return;
    if (name.empty()) {
      ShowCoreMessage(kInfo, u"Nothing to do with an empty string.", kNewDirCaption);
      continue;
    }
    // "." and ".." name the folder itself and its parent, never a new one.
    if (HasInvalidPathChar(name) || name == u"." || name == u"..") {
      ShowInvalidCharsMessage(kNewDirCaption);
      continue;
    }
    break;
  }
  const std::u16string path = dirs->GetDirNoSep() + u'\\' + name;
  // A failed creation ends the command here, leaving the lists as they were.
  if (!CreateDirectoryChecked(path)) return;
  // The directory list is refilled first so that the new folder has a row to select; the candidate
  // list follows in directory mode.
  dirs->FillList();
  VrnFileListViewABC* list = host_.Candidates();
  if (list && list->IsDirectoryMode()) list->RefreshKeepSelection();
  // The first row whose path matches the new one becomes selected.
  for (std::size_t row = 0; row < dirs->RowCount(); ++row) {
    if (host::SamePath(dirs->GetPathAt(row), path)) {
      dirs->SetSelection(static_cast<int>(row));
      break;
    }
  }
}
