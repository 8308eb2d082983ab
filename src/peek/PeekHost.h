// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the peek needs from the window that holds it: the candidate list, the
// options, the status bar and the places for its panes. The main window
// implements it; the peek reaches nothing else of the window.
#include <cstdint>
#include <string>

#include <wx/string.h>

#include "foundation/FrameOptions.h"

class VrnCaptionPanel;
class wxWindow;

namespace peekbit {
inline constexpr OptionBit kTextPeek{1, 0x00010000};          // "Enable Text Peek"
inline constexpr OptionBit kImagePeek{1, 0x00020000};         // "Enable Image Peek/View"
inline constexpr OptionBit kNoDeniedMessage{1, 0x00040000};   // access denied: a status text instead
inline constexpr OptionBit kNoImageFailedMessage{2, 0x00000020};  // image load failure: a status text instead
}  // namespace peekbit

class PeekHost {
public:
  virtual ~PeekHost() = default;

  // --- The candidate list ---
  virtual std::int64_t SelectedCandidate() = 0;  // -1 when none
  // True when the entry is selected and no other is (cheap on long lists).
  virtual bool OnlySelected(std::int64_t position) = 0;
  virtual std::int64_t CandidateCount() = 0;
  // Selects the entry (the others lose their selection).
  virtual void SelectCandidate(std::int64_t position) = 0;
  virtual std::u16string CandidateName(std::int64_t position) = 0;
  virtual std::int64_t CandidateSize(std::int64_t position) = 0;
  // True while the list holds directories (directory renaming).
  virtual bool CandidatesAreDirectories() = 0;
  // The list's directory, ending in a backslash.
  virtual std::u16string CandidateDirectory() = 0;
  virtual void FocusCandidates() = 0;
  // Whether the rename preview dialog is open.
  virtual bool PreviewOpen() = 0;

  // --- Options ---
  virtual OptionBits& Bits() = 0;
  virtual const OptionInts& Ints() = 0;
  // The code page for text whose encoding cannot be identified ("dpenc").
  virtual std::int32_t DefaultCodePage() = 0;
  // ";"-separated extensions of the files the text peek reads.
  virtual std::u16string TextPeekExtensions() = 0;

  // Status bar field 1 or 2.
  virtual void SetStatus(int field, const wxString& text) = 0;
  virtual wxString StatusText(int field) = 0;

  // --- Where the panes go ---
  // The peek area: the text and image panes are its children and fill it.
  virtual wxWindow* PeekArea() = 0;
  // The caption that shows how much text was read; a click re-peeks.
  virtual VrnCaptionPanel* SizeCaption() = 0;
};
