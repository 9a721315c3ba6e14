#pragma once
// quarnctl: the command-line tool on the same core as the window.

#include <iosfwd>
#include <string>
#include <vector>

namespace quarn::cli {

enum ExitCode {
    kDone = 0,
    kDifferent = 1,  // diff: the device's configuration differs from the file
    kUsage = 2,
    kConnectionFailed = 3,
    kLoginRefused = 4,
    kNoAnswer = 5,
    kFileFailed = 6,      // backup, restore: the configuration file could not be written or read
    kDeviceRefused = 7,   // restore: a Bluetooth serial connection is active, or RS232 mode was refused
    kConnectionLost = 8,  // the device closed or reset the connection during a command or the login
};

// args are the words after the program name. Replies go to out, everything else to err.
// errIsTerminal: err is shown on a terminal, where progress may rewrite one live line.
int RunQuarnctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal = false);

}  // namespace quarn::cli
