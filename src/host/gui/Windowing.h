// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the display server lets the program do with its own top-level
// windows. Under X a window manager carries out a program's wish for a
// window's place and for a window kept above the others; a Wayland
// compositor keeps both to itself: a window's position cannot be set or
// even read (it reads as 0, 0), and "keep above" is not part of the
// protocol. Sizes are the program's under both.
//
// This is the toolkit's side of the host layer: it is built with the GUI,
// not with the core.
#include <optional>

namespace host {

// Whether windows go where the program puts them (and stay on top when
// asked): the answer of the display the toolkit opened.
bool CanPlaceWindows();

// Why a window can be neither placed nor kept on top here, for the help
// text of a command that would; empty where CanPlaceWindows().
const char* WhyWindowsCannotBePlaced();

// While it lives, CanPlaceWindows() answers as told instead of the display:
// the placement rules of both kinds of display can then be tried on one.
class WindowPlacementAnswer {
public:
  explicit WindowPlacementAnswer(bool canPlace);
  ~WindowPlacementAnswer();
  WindowPlacementAnswer(const WindowPlacementAnswer&) = delete;
  WindowPlacementAnswer& operator=(const WindowPlacementAnswer&) = delete;

private:
  std::optional<bool> previous_;
};

}  // namespace host
