// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stands in for the message box while it lives: records every message the
// code under test shows and answers each with one fixed button.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Message.h"

namespace testenv {

struct ShownMessage {
  int style;
  std::u16string text;
  std::u16string caption;
};

class MessageRecorder {
public:
  explicit MessageRecorder(int answer = msg::kOk)
      : scope_([this, answer](int style, std::u16string_view text, std::u16string_view caption, unsigned char*) {
          shown.push_back({style, std::u16string(text), std::u16string(caption)});
          return answer;
        }) {}
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  std::vector<ShownMessage> shown;

private:
  ScopedMessageFunction scope_;
};

}  // namespace testenv
