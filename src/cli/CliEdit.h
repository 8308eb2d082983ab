// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tavirune-cli edit: the candidates' names (after the options' rename) in the
// user's text editor, one per line; every changed line is renamed through
// the same run, journal and undo as rename.
#include <functional>

#include "cli/CliArgs.h"

class RenameJournal;

namespace cli {

class CliUi;
class CliWorkspace;

// Returns the exit status (see CliCommands.h). lock takes the journal's lock
// once the editor has closed (the user may edit for long; no other batch
// waits meanwhile); false when it could not be had.
int EditNames(const Request& request, CliUi& ui, CliWorkspace& workspace,
              const std::function<bool(RenameJournal&)>& lock);

}  // namespace cli
