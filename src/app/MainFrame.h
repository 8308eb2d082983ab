// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one top-level window: the directory browser and candidate list on the
// left, the mode notebook, the peek area and the rename panel on the right,
// the menus, tool bar and status bar. It owns every long-lived part of the
// user interface and the options the other parts read.
//
// The class is split over several files by concern: construction
// (MainFrame.cpp), menus, bars and pop-ups (MainFrameBars.cpp), command
// dispatch (MainFrameDispatch.cpp), the browsing panes (MainFrameBrowse.cpp)
// and the stored settings (MainFrameSettings.cpp).
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <wx/frame.h>

#include "foundation/FrameOptions.h"
#include "foundation/SettingsStore.h"
#include "foundation/TextState.h"
#include "prefs/PrefHost.h"
#include "prefs/ShortcutTable.h"

class ModeNotebook;
class PeekController;
class PeekHost;
class RenamePanel;
class VrnDirList;
class VrnDriveCombo;
class VrnFileListView;
class VrnGradComboBox;
class wxBoxSizer;
class wxContextMenuEvent;
class VrnFilterComboBox;
class wxListEvent;
class wxMenu;
class wxPanel;
class wxSplitterWindow;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;
class vrnNotifyEvent;

namespace frameids {
inline constexpr int kFrame = 4136;
inline constexpr int kDirInput = 4132;
inline constexpr int kToolBar = 3330;
inline constexpr int kStatusBar = 3331;
inline constexpr int kStayOnTopTool = 3332;
inline constexpr int kDirectoryModeTool = 3334;
inline constexpr int kPeekPanel = 11036;
inline constexpr int kEncodingCombo = 11032;
inline constexpr int kParentButton = 11047;
inline constexpr int kBackButton = 11048;
inline constexpr int kForwardButton = 11049;
inline constexpr int kBackMenuButton = 11050;
inline constexpr int kForwardMenuButton = 11051;
inline constexpr int kSortByName = 31;
inline constexpr int kSortBySize = 32;
inline constexpr int kSortByType = 33;
inline constexpr int kSortByDate = 34;
inline constexpr int kBackHistoryFirst = 11123;
inline constexpr int kForwardHistoryFirst = 11223;
}  // namespace frameids

// "Tavirune": titles, captions and file names.
extern const wxString kProgramName;

class wxTimer;

class MainFrame : public wxFrame, public PrefHost {
public:
  MainFrame(const wxString& title, const wxSize& size);
  ~MainFrame() override;

  bool Show(bool show = true) override;
  // The menu bar stays hidden until the window has its first real size.
  void HideBarsUntilSized();
  void ShowBarsAgain();
  // Goes to a folder, or to a file's folder with that file selected (the
  // command line's path); a path that does not exist is a warning.
  bool OpenPath(const std::u16string& internalPath, bool addToHistory);
  // A path handed over by a later start: goes there and comes to the front.
  void OpenHandedPath(const std::u16string& internalPath, const std::string& startupId);
  // Says in the status bar when the candidate list holds only part of its folder.
  void ShowListingState();
  // Nothing when there is no status bar or no such field; a field is set only
  // when its text changes.
  void SetStatusText(const wxString& text, int number = 0) override;
  // A status text that reports a result (renamed, failed, copied): a screen
  // reader reads it out wherever the focus is.
  void ReportStatus(const wxString& text, int number);

  // --- State the other parts read ---
  OptionBits& Bits() { return bits_; }
  OptionInts& Ints() { return ints_; }
  ShortcutTable& Shortcuts() { return shortcuts_; }
  bool IsFirstRun() const { return firstRun_; }
  ModeNotebook* Notebook() const { return notebook_; }
  RenamePanel* Panel() const { return renamePanel_; }
  wxPanel* PeekPanel() const { return peekPanel_; }
  wxTextCtrl* DirInput() const { return dirInput_; }
  wxStaticText* PathLabel() const { return pathLabel_; }
  wxToolBar* ToolBarIfCreated() const { return toolBar_; }
  wxMenu* CandidatePopup() const { return candidatePopup_.get(); }
  wxMenu* DirectoryPopup() const { return dirPopup_.get(); }
  wxWindow* CandidatesToolRow() const { return candidatesToolRow_; }
  VrnGradComboBox* EncodingCombo() const { return encodingCombo_; }
  VrnDirList* DirList() const { return dirList_; }
  VrnFileListView* FileList() const { return fileList_; }
  VrnFilterComboBox* FilterBox() const { return filterBox_; }
  bool DirectoryMode() const { return directoryMode_; }
  const std::u16string& StartDirectory() const { return startDirectory_; }
  std::vector<std::u16string>& GeneralInterposers() { return generalInterposers_; }
  std::vector<std::u16string>& SequentialInterposers() { return sequentialInterposers_; }
  std::vector<std::u16string>& Filters() { return filters_; }
  // The preview dialog's placement record: option word, x, y, width, height.
  std::int32_t* PreviewState() { return previewState_; }
  std::int32_t InterposerPosition() const { return interposerPosition_; }

  // The settings files; tests and the preferences reach the store through here.
  SettingsStore& Store() { return store_; }
  std::u16string StateFilePathNow() const;

  // Loads (save false) or saves all settings, then the text state file.
  void FrameSettings(bool save);
  // The candidate list's context menu, built on first use.
  wxMenu* EnsureCandidatePopup() {
    BuildCandidatePopup();
    return candidatePopup_.get();
  }
  // Shows the candidate list's context menu (built on first use) at pos.
  void ShowCandidatePopup(const wxPoint& pos);
  void ShowDirectoryPopup(const wxPoint& pos);
  // Checks the sort item for a column of the candidate list.
  void CheckSortItem(int column);
  // Runs a command as the menu would.
  void RunCommand(int id);

  // --- What the preferences dialog edits (MainFramePrefs.cpp) ---
  OptionBits& PrefBits() override { return bits_; }
  OptionInts& PrefInts() override { return ints_; }
  wxMenuBar* PrefMenuBar() override { return GetMenuBar(); }
  bool ConfirmInPlaceEdit() const override;
  void SetConfirmInPlaceEdit(bool on) override;
  void ApplyDoubleClickCommand(int command) override;
  void ApplyDirHistoryMax(int count) override;
  void ApplyComboHistoryMax(int count) override;
  std::vector<std::u16string>& InterposerHistory(bool general) override;
  std::int32_t& InterposerPositionRef() override { return interposerPosition_; }
  std::vector<std::u16string> FilterList() const override { return FilterItems(); }
  int FilterSelection() const override;
  void ApplyFilterList(const std::vector<std::u16string>& filters, int selection) override;
  void ApplyAlwaysCustomDigits(bool on) override;
  const ShortcutTable& Shortcuts() const override { return shortcuts_; }
  void ApplyShortcuts(const ShortcutTable& table) override;
  std::u16string& TextPeekExtensions() override { return textPeekExtensions_; }
  std::int32_t& PeekCodePage() override { return peekCodePage_; }
  std::uint32_t& ImageExtensionBits() override { return imageExtensionBits_; }
  void RebuildImageExtensions() override;
  void ApplyPeekEnabled(bool text, bool on) override;
  colours::Scheme& ColourScheme() override { return colours_; }
  void ApplyColourScheme() override;
  void ApplyGradientButtons(bool on) override;
  void ApplyExclusions(bool dirList, const std::array<bool, 5>& exclude) override;
  void RefreshPanes() override;
  // The image extensions the internal viewer takes ("png" when none is on).
  const std::vector<std::u16string>& ImageExtensions() const { return imageExtensions_; }

  // The peek beside the candidate list (MainFramePeek.cpp).
  PeekController* Peek() const { return peek_.get(); }
  // Gives the peek panes the colours of the scheme.
  void ApplyPeekColours();
  // Peeks the candidate list's selected entry (clears the peek when none).
  void PeekSelectedCandidate();

private:
  // Construction (MainFrame.cpp)
  void BuildComposition();
  void BuildRightColumn(wxWindow* root, wxBoxSizer* box);
  void ApplyViewToggles();
  // The least size grows to what the window's parts need (a larger font, a
  // bar shown), within the work area.
  void FitLeastSizeToContent();
  void OnClose(wxCloseEvent& event);
  void UnbindDynamicHandlers();

  // Peek (MainFramePeek.cpp)
  void StartPeek();

  // Browsing panes (MainFrameBrowse.cpp)
  wxWindow* BuildDirectoryPanel(wxWindow* parent);
  void StartBrowsing();
  void OnNotify(vrnNotifyEvent& event);
  void OnCandidateActivated(wxListEvent& event);
  void OnCandidateSelected(wxListEvent& event);
  void ListStartCandidates();
  void RememberListColumns();
  wxPoint PopupPoint(const wxContextMenuEvent& event) const;
  void SetDirectoryModeOfLists(bool on);
  void GoToStartDirectory();

  // Menus, bars, pop-ups (MainFrameBars.cpp)
  void CreateToolBarOnce();
  void CreateStatusBarOnce();
  void CreateCandidatesToolRowOnce();
  void FillEncodingCombo();
  void BuildCandidatePopup();
  void BuildDirectoryPopup();
  void SyncCheckTools();
  void UpdateSortItemsEnabled();
  void OnEncodingChosen();
  int SelectedEncoding() const;
  void SelectEncodingItem(int encoding);
  // The candidate list and the directory list, or their placeholders.
  wxWindow* CandidateListWindow() const;
  wxWindow* DirListWindow() const;
  int CurrentSortColumn() const;
  // The directory the text state file keeps: the directory list's, without a trailing separator.
  std::u16string CurrentDirectoryForState() const;
  // The extension filters of the filter box, in its order.
  std::vector<std::u16string> FilterItems() const;
  // The backward (true) or forward history, most recent first.
  std::vector<std::u16string> HistoryEntries(bool backward) const;

  // Dispatch (MainFrameDispatch.cpp)
  void BindCommands();
  void OnMenuCommand(wxCommandEvent& event);
  void OnSortItem(wxCommandEvent& event);
  void OnHistoryItem(wxCommandEvent& event);
  void OnHistoryButton(int id);
  void OnRefresh(int id);
  void ToggleView(int id, bool on);
  void SetDirectoryMode(bool on);
  void SetStayOnTop(bool on);
  void SetListFont();
  void OnTextsPresent(bool any);
  // Commands whose work belongs to other parts; each one entry point.
  void OnFileCommand(int id);
  void OnDiskOperation(int id);
  void OnPreferences();
  void LoadPrefPlacement();
  // Tool tips name the command's shortcut as its menu label does.
  void RelabelToolBar();
  void OnAbout(int id);
  // The About box's place of last time, from the settings file on the first opening in a run.
  void FetchAboutPosition();
  void OnHelp();
  void OnRenameCommand(int id);

  // Settings (MainFrameSettings.cpp)
  void LoadFrameSettings();
  void SaveFrameSettings();
  void LoadTextState();
  void SaveTextState();
  void UpdateBitsFromControls();

  OptionBits bits_;
  OptionInts ints_;
  ShortcutTable shortcuts_;
  SettingsStore store_;
  bool firstRun_ = true;
  bool closing_ = false;
  // The window's rectangle while neither maximised nor minimised: what a
  // restore returns to and what the settings keep. Empty until known.
  wxRect normalRect_;
  bool wasMaximized_ = false;
  bool awaitingMaximize_ = false;
  bool restoring_ = false;
  wxRect restoreTarget_;
  std::unique_ptr<wxTimer> restoreCheck_;
  std::unique_ptr<wxTimer> barsBack_;  // set while the menu and tool bars wait for the first real size
  // A folder handed over by a later start while a step runs (a large folder
  // being listed) waits for the step's end; the last one handed over wins.
  std::unique_ptr<wxTimer> handedWait_;
  std::u16string handedPath_;
  std::string handedStartupId_;
  bool centreOnShow_ = false;  // no stored rectangle: centred on the screen once shown
  // Where the program cannot place its windows, the stored place of the
  // window, written back unchanged.
  std::optional<wxPoint> keptPlace_;
  wxPoint PlaceToKeep(const wxSize& size) const;
  void TrackNormalRect();
  bool directoryMode_ = false;

  // Text state this window keeps for parts that are not built yet or that
  // store their lists here.
  std::u16string startDirectory_;
  std::u16string extraLine_;
  std::vector<std::u16string> backwardHistory_;
  std::vector<std::u16string> forwardHistory_;
  std::vector<std::u16string> generalInterposers_;
  std::vector<std::u16string> sequentialInterposers_;
  std::vector<std::u16string> filters_;

  // Placements kept for dialogs (-1 until known).
  std::int32_t prefPos_[2] = {-1, -1};
  std::int32_t prefPage_[2] = {-1, -1};
  std::int32_t aboutPos_[2] = {-1, -1};
  std::int32_t previewState_[5] = {0, -1, -1, -1, -1};
  std::int32_t peekCodePage_ = 0;
  std::uint32_t imageExtensionBits_ = 0;
  colours::Scheme colours_ = colours::DefaultScheme();
  colours::Scheme appliedColours_{-2, -2, -2, -2, -2, -2};  // what the panes show; none yet
  std::u16string textPeekExtensions_;
  std::vector<std::u16string> imageExtensions_;
  std::int32_t interposerPosition_ = 0;
  int colwFile_[5] = {-1, -1, -1, -1, -1};
  int colwDir_[3] = {-1, -1, -1};

  // Windows (children; the toolkit destroys them)
  wxPanel* dirPanel_ = nullptr;
  wxBoxSizer* dirPanelSizer_ = nullptr;
  wxTextCtrl* dirInput_ = nullptr;
  wxStaticText* pathLabel_ = nullptr;
  VrnDriveCombo* driveCombo_ = nullptr;
  wxSplitterWindow* splitter_ = nullptr;
  wxPanel* candidatePane_ = nullptr;
  wxBoxSizer* candidatePaneSizer_ = nullptr;
  VrnFilterComboBox* filterBox_ = nullptr;
  VrnDirList* dirList_ = nullptr;
  VrnFileListView* fileList_ = nullptr;
  wxBoxSizer* rightColumn_ = nullptr;  // notebook, peek panel and rename panel
  ModeNotebook* notebook_ = nullptr;
  wxPanel* peekPanel_ = nullptr;
  RenamePanel* renamePanel_ = nullptr;
  wxToolBar* toolBar_ = nullptr;
  wxWindow* candidatesToolRow_ = nullptr;
  VrnGradComboBox* encodingCombo_ = nullptr;
  int encodingSelection_ = 0;

  std::unique_ptr<PeekHost> peekHost_;
  std::unique_ptr<PeekController> peek_;  // after its host: destroyed first

  std::unique_ptr<wxMenu> candidatePopup_;
  std::unique_ptr<wxMenu> dirPopup_;
  wxMenu* sortMenu_ = nullptr;  // owned by candidatePopup_
};

// The one main window of the process, null before it exists and after it closed.
MainFrame* TheMainFrame();
