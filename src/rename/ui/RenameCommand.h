// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rename command of the program: compute the preview into the preview
// dialog, let the user uncheck rows and confirm, rename the checked rows, and
// tell the outcome; the two undo commands; and the window side of the rename
// run (messages, status bar, focus, command states, histories, lists).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "foundation/FrameOptions.h"
#include "rename/ClashCheck.h"

class ModeNotebook;
class RenameJournal;
class RenamePanel;
class RenameRun;
class UndoRecord;
class VrnDirList;
class VrnFileListViewABC;
class wxWindow;

// The preview dialog's placement as the main window keeps and stores it: an
// option word whose low byte is the maximised flag, x, y, width, height.
// Position and size are -1 until the dialog was closed once or the stored
// record was read.
struct PreviewPlacement {
  std::array<std::int32_t, 5> values{0, -1, -1, -1, -1};
  bool Maximised() const { return (values[0] & 0xFF) != 0; }
  bool PositionKnown() const { return values[1] >= 0 || values[2] >= 0; }
  bool SizeKnown() const { return values[3] > 0 && values[4] > 0; }
};

namespace renamecmd {
inline constexpr int kUndoMultiple = 3002;
inline constexpr int kUndoSingle = 3003;
inline constexpr int kPreviewResult = 3007;
// "Do Not Show Rename Failed Items List".
inline constexpr OptionBit kNoFailedItemsList{1, 0x00002000};
}  // namespace renamecmd

// What the rename command needs from the main window. Any window pointer may
// be null in a window that lacks the part.
class DlgRenPreview;

class RenameHost {
public:
  virtual ~RenameHost() = default;
  // The main window: parent of the dialogs.
  virtual wxWindow* Window() = 0;
  virtual VrnFileListViewABC* Candidates() = 0;
  virtual VrnDirList* Directories() = 0;
  virtual ModeNotebook* Notebook() = 0;
  virtual RenamePanel* Panel() = 0;
  // Whether the filter box has an extension filter selected.
  virtual bool FilterSelected() = 0;
  // Status bar field 1 or 2 (nothing when there is no status bar).
  virtual void SetStatus(int field, const wxString& text) = 0;
  // Enables a command in the menu and the tool bar.
  virtual void EnableCommand(int id, bool on) = 0;
  virtual OptionBits& Bits() = 0;
  virtual OptionInts& Ints() = 0;
  virtual bool IsFirstRun() = 0;
  virtual PreviewPlacement& Placement() = 0;
  // Reads the stored placement record; false when there is none.
  virtual bool ReadStoredPlacement(PreviewPlacement&) { return false; }
  // Entry 0 of the interposer lists, and the interposer position.
  virtual std::u16string GeneralInterposer() { return {}; }
  virtual std::u16string SequentialInterposer() { return {}; }
  virtual int InterposerPosition() { return 0; }
  // Gives the preview dialog's list the colours of the colour scheme.
  virtual void ColourPreview(DlgRenPreview&) {}
};

class RenameCommand {
public:
  // The pairs of names a batch keeps in memory for Undo Multiple; a larger
  // batch keeps its count, and the names are read from the journal.
  static constexpr std::int64_t kUndoNamesInMemory = 50000;

  explicit RenameCommand(RenameHost& host);
  ~RenameCommand();
  RenameCommand(const RenameCommand&) = delete;
  RenameCommand& operator=(const RenameCommand&) = delete;

  // "&Preview Result" (F9): preview, confirm in the dialog, rename.
  void OnRenameCommand();
  // "Undo &Multiple...": renames the last batch back, after asking.
  void OnUndoMultiple();
  // "Undo &Single...": nothing records single renames; it disables itself.
  void OnUndoSingle();
  // At start-up: when a batch was cut off (the program or the machine
  // stopped in the middle), says how much of it was renamed and offers to
  // return those entries to their old names; declined, it stays to undo.
  // Asks once: the first command of a quick user may come before the
  // start-up's own call, and then asks first.
  void OfferUndoOfCutOffBatch();

  RenameRun& Run();

  // Whether the preview marks the rows whose new name will be taken (on
  // unless switched off, as a benchmark does to measure what it costs).
  void SetClashCheck(bool on) { clashCheck_ = on; }

  // The placement the preview dialog is built with (before the build).
  struct DialogPlacement {
    wxPoint position;
    wxSize size;
    wxSize minSize;
    bool maximised = false;
    // The record's place as it was read: where windows cannot be placed the
    // record keeps it, whatever place the dialog is given.
    wxPoint recordPlace{-1, -1};
  };
  DialogPlacement PlaceDialog();

private:
  class Ui;
  class Workspace;

  // Renames the cut-off batch (now the last one) back; needs the lock.
  void UndoCutOffBatch();
  // Reads the names of the last batch, kept by the journal only, into
  // record; false (having told the user) when the journal is busy or its
  // last batch is no longer this one.
  bool LoadUndoNames(UndoRecord& record);

  RenameHost& host_;
  bool startLookDone_ = false;
  std::unique_ptr<Ui> ui_;
  std::unique_ptr<Workspace> workspace_;
  std::unique_ptr<RenameJournal> journal_;
  std::unique_ptr<RenameRun> run_;
  bool clashCheck_ = true;
  // A batch was refused because the user chose to undo a cut-off one first.
  bool undoCutOffNext_ = false;
  DirectoryNamesCache directoryNames_;
};
