// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notification the browsing controls send to the window that owns them:
// the sender's window id, what happened (a code) and an integer or text value.
// Sent with ProcessEvent, so the owner has answered when the sender goes on.
#include <string>

#include <wx/event.h>

class vrnNotifyEvent;
wxDECLARE_EVENT(vrnEVT_NOTIFY, vrnNotifyEvent);

namespace vrn {
// Window ids of the senders.
inline constexpr int kDriveComboId = 11331;
inline constexpr int kDropTargetId = 11332;
inline constexpr int kDirListId = 11333;
inline constexpr int kFileListId = 11335;

// Codes.
inline constexpr int NotifyListLoaded = 11323;   // candidate list reloaded; value -1
inline constexpr int NotifyListSorted = 11324;   // candidate list re-sorted; value: the sort column
inline constexpr int NotifyDirListChanged = 11325;  // the directory list changed directory
inline constexpr int NotifyDirChanged = 11326;   // the candidate list changed directory; value -1
inline constexpr int NotifyDropped = 11332;      // a dropped directory; text: the directory
}  // namespace vrn

class vrnNotifyEvent : public wxEvent {
public:
  vrnNotifyEvent(int senderId = 0, int code = 0, long value = -1)
      : wxEvent(senderId, vrnEVT_NOTIFY), code_(code), value_(value) {}

  int GetCode() const { return code_; }
  long GetValue() const { return value_; }
  const std::u16string& GetText() const { return text_; }
  void SetText(std::u16string text) { text_ = std::move(text); }

  wxEvent* Clone() const override { return new vrnNotifyEvent(*this); }

private:
  int code_;
  long value_;
  std::u16string text_;
};

// Sends a notification to target at once; nothing when target is null.
void SendVrnNotify(wxEvtHandler* target, int senderId, int code, long value = -1, std::u16string text = {});
