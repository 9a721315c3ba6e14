#pragma once
// backup-all and restore-all: every device that answers discovery, several at once, each
// on a connection of its own, its files in a folder named by its MAC address (see
// cli/fleet_store.h). A summary line per device goes to out, a progress line per finished
// device to err; on a terminal (errIsTerminal, without --log) one live line is rewritten
// instead, and only failures stay on lines of their own.

#include <iosfwd>
#include <string>
#include <vector>

namespace quarn::cli {

// args are the words after the verb.
int BackupAll(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal = false);
int RestoreAll(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal = false);

}  // namespace quarn::cli
