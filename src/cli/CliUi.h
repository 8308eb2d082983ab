// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rename run's user on the command line: messages and status texts go
// to standard error, renamed pairs to standard output, questions are
// answered yes (the command itself was the confirmation).
#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/CliArgs.h"
#include "rename/RenameUi.h"

namespace cli {

class CliUi : public RenameUi {
public:
  explicit CliUi(const Request& request);

  int Message(MessageKind kind, int style, std::u16string_view text, std::u16string_view caption) override;
  void SetStatus(int field, std::u16string_view text) override;
  RenameControlValues ReadControls() override;
  void ShowFailureList(std::u16string_view text) override;
  void Renamed(std::u16string_view oldName, std::u16string_view newName) override;
  void NamesNotComputed(const std::vector<UncomputedName>& names) override;
  // Candidates left out because their new name could not be computed.
  std::int64_t UncomputedCount() const { return uncomputed_; }

  // Writes OLD <TAB> NEW <newline> (or NUL-separated) to standard output.
  void PrintPair(std::u16string_view oldName, std::u16string_view newName);
  // Writes one name and the line end.
  void PrintName(std::u16string_view name);

private:
  // A terminal shows names with their control characters escaped.
  void AppendName(std::u16string_view name, std::string& out) const;

  const Request& request_;
  bool escapeNames_ = false;
  std::string line_;
  std::int64_t renamed_ = 0;
  std::int64_t uncomputed_ = 0;
};

// Writes program text (UTF-8) and a line feed to standard error.
void PrintError(std::u16string_view text);

// An internal path as the host spells it, for messages ("/tmp/x").
std::u16string HostPathText(std::u16string_view internal);

}  // namespace cli
