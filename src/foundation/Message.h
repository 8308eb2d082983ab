// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the core talks to the user when something goes wrong.
//
// The core cannot open a window, so it hands every message to one
// process-wide function. Until the GUI connects its message dialog, the
// function writes to standard error; tests replace it to record what was
// shown and to answer questions.
#include <functional>
#include <string>
#include <string_view>

// Message styles and result codes are the toolkit's message-box values, so
// they pass through the GUI unchanged.
namespace msg {
inline constexpr int kYes = 0x2;
inline constexpr int kOk = 0x4;
inline constexpr int kNo = 0x8;
inline constexpr int kCancel = 0x10;
inline constexpr int kYesNo = kYes | kNo;
inline constexpr int kIconExclamation = 0x100;
inline constexpr int kIconError = 0x200;
inline constexpr int kIconQuestion = 0x400;
inline constexpr int kIconInformation = 0x800;
}  // namespace msg

// style: buttons and icon (msg::); text and caption as the user reads them.
// The caption is the context only ("VrnStrW::FormatString"); the shower
// builds the window title from it. checkCell, when given, receives the state
// of a "Don't show this message again." box (1 checked, 0 not).
// Returns the button pressed (msg::kYes, kOk, kNo, kCancel) or 0 when nothing
// was shown.
using MessageFunction = std::function<int(int style, std::u16string_view text, std::u16string_view caption,
                                          unsigned char* checkCell)>;

// Shows a message through the installed function.
int ShowCoreMessage(int style, std::u16string_view text, std::u16string_view caption,
                    unsigned char* checkCell = nullptr);

// Installs fn (an empty function restores the standard-error writer) and
// returns the function that was installed before.
MessageFunction SetMessageFunction(MessageFunction fn);

// Installs a function for the lifetime of a scope and restores the previous one.
class ScopedMessageFunction {
public:
  explicit ScopedMessageFunction(MessageFunction fn) : previous_(SetMessageFunction(std::move(fn))) {}
  ~ScopedMessageFunction() { SetMessageFunction(std::move(previous_)); }
  ScopedMessageFunction(const ScopedMessageFunction&) = delete;
  ScopedMessageFunction& operator=(const ScopedMessageFunction&) = delete;

private:
  MessageFunction previous_;
};

// UTF-16 <-> UTF-8 for text that is not a host name (messages, UI texts);
// invalid sequences become U+FFFD. Host names go through host/ instead.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
