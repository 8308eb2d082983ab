// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/vrnNotifyEvent.h"

// Defines the notification event type; SendVrnNotify builds one and processes it at the target
// before returning.
wxDEFINE_EVENT(vrnEVT_NOTIFY, vrnNotifyEvent);

void SendVrnNotify(wxEvtHandler* target, int senderId, int code, long value, std::u16string text) {
  if (!target) return;
  vrnNotifyEvent event(senderId, code, value);
  event.SetText(std::move(text));
  target->ProcessEvent(event);
}
