// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScreenArea.h"

#include <algorithm>
#include <memory>

#include <wx/display.h>
#include <wx/time.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "host/gui/Windowing.h"

namespace {

wxRect AreaOfDisplay(int index) {
  if (index == wxNOT_FOUND || index >= static_cast<int>(wxDisplay::GetCount())) index = 0;
  const wxRect area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
  return area.IsEmpty() ? wxRect(wxPoint(0, 0), wxGetDisplaySize()) : area;
}

}  // namespace

wxRect WorkAreaOf(const wxWindow* window) {
  const wxWindow* top = window ? wxGetTopLevelParent(const_cast<wxWindow*>(window)) : nullptr;
  return AreaOfDisplay(top ? wxDisplay::GetFromWindow(top) : wxNOT_FOUND);
}

wxRect WorkAreaNear(const wxRect& rect) {
  const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
  int index = wxDisplay::GetFromPoint(centre);
  if (index == wxNOT_FOUND) {
    // Off every screen: the screen whose area is closest to the centre.
    long long best = -1;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
      const wxRect g = wxDisplay(i).GetGeometry();
      const long long dx = std::max<long long>({0LL, g.x - centre.x, centre.x - g.GetRight()});
      const long long dy = std::max<long long>({0LL, g.y - centre.y, centre.y - g.GetBottom()});
      const long long d = dx * dx + dy * dy;
      if (best < 0 || d < best) best = d, index = static_cast<int>(i);
    }
  }
  return AreaOfDisplay(index);
}

bool OnSomeScreen(const wxRect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return false;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
    if (wxDisplay(i).GetGeometry().Intersects(rect)) return true;
  return false;
}

wxRect FitOnArea(long long x, long long y, long long width, long long height, const wxRect& area,
                 const wxSize& minSize) {
  const long long w = std::clamp<long long>(width, std::min(minSize.x, area.width), area.width);
  const long long h = std::clamp<long long>(height, std::min(minSize.y, area.height), area.height);
  const long long left = std::clamp<long long>(x, area.x, area.x + area.width - w);
  const long long top = std::clamp<long long>(y, area.y, area.y + area.height - h);
  return wxRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(w), static_cast<int>(h));
}

wxRect FrameArea(const wxWindow* window, const wxRect& area) {
  if (!window || window->GetDPIScaleFactor() <= 1.0 || area.width < 3 || area.height < 3) return area;
  return wxRect(area).Deflate(1);
}

bool CapMinSizeToArea(wxTopLevelWindow* window, const wxRect& area) {
  if (!window || area.IsEmpty()) return false;
  const wxSize least = window->GetMinSize();
  const wxSize capped(least.x == wxDefaultCoord ? least.x : std::min(least.x, area.width),
                      least.y == wxDefaultCoord ? least.y : std::min(least.y, area.height));
  if (capped == least) return false;
  window->SetMinSize(capped);
  return true;
}

void HoldPlaceWhenShown(wxTopLevelWindow* window, std::function<wxPoint()> wanted, bool waitForSize) {
  // Where the compositor places every window there is nothing to hold: a
  // move would be ignored, and the place read back is no place.
  if (!host::CanPlaceWindows()) return;
  struct Hold {
    wxLongLong shownAt = -1;
    wxPoint place;
    bool busy = false;
  };
  auto hold = std::make_shared<Hold>();
  // Long enough for a window manager to map, place and decorate the window.
  constexpr int kSettleMs = 1500;
  auto correct = [window, wanted, hold, waitForSize] {
    if (hold->shownAt < 0 || hold->busy || wxGetLocalTimeMillis() - hold->shownAt > kSettleMs) return;
    if (window->IsMaximized() || window->IsIconized() || !window->IsShown()) return;
    const wxRect now = window->GetRect();
    CapMinSizeToArea(window, FrameArea(window, WorkAreaNear(now)));
    // Until the toolkit has sized a new window its size may read as a few
    // pixels; placed with that size, a window with a minimum size would
    // shrink to it. Its size event comes once it has its own.
    const wxSize least = window->GetMinSize();
    if (waitForSize && (now.width < least.x || now.height < least.y)) return;
    const wxPoint at = wanted ? wanted() : hold->place;
    const wxRect target =
        FitOnArea(at.x, at.y, now.width, now.height, FrameArea(window, WorkAreaNear(wxRect(at, now.GetSize()))));
    if (target == now) return;
    hold->busy = true;
    window->SetSize(target);
    hold->busy = false;
  };
  window->Bind(wxEVT_SHOW, [window, hold, correct](wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown()) {
      hold->shownAt = -1;
      return;
    }
    hold->shownAt = wxGetLocalTimeMillis();
    hold->place = window->GetPosition();
    window->CallAfter(correct);
  });
  auto onChange = [window, correct](auto& event) {
    event.Skip();
    window->CallAfter(correct);
  };
  window->Bind(wxEVT_MOVE, [onChange](wxMoveEvent& event) { onChange(event); });
  window->Bind(wxEVT_SIZE, [onChange](wxSizeEvent& event) { onChange(event); });
}
