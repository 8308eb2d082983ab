// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/gui/Windowing.h"

#include <wx/utils.h>

namespace host {

namespace {

std::optional<bool> g_answer;

}  // namespace

bool CanPlaceWindows() {
  if (g_answer) return *g_answer;
  // The display is opened once, as the toolkit starts, and stays: asking
  // again costs a call into the toolkit and no more.
  return wxGetDisplayInfo().type != wxDisplayWayland;
}

const char* WhyWindowsCannotBePlaced() {
  return CanPlaceWindows() ? ""
                           : "Not available under Wayland: the compositor decides where windows go and which "
                             "stay on top";
}

WindowPlacementAnswer::WindowPlacementAnswer(bool canPlace) : previous_(g_answer) { g_answer = canPlace; }

WindowPlacementAnswer::~WindowPlacementAnswer() { g_answer = previous_; }

}  // namespace host
