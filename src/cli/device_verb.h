#pragma once
// What quarnctl's verbs that log in to devices share: their options, discovery, the login
// and the reports of its failures. Internal to quarnctl. Messages go to the err stream
// the caller passes, so that a verb serving several devices at once can give each device
// a stream of its own.

#include "backup/restore.h"
#include "cli/arguments.h"
#include "net/command_channel.h"
#include "net/discovery.h"
#include "net/tcp_connection.h"

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quarn::cli {

// Writes the problem and a pointer to --help to err; returns kUsage.
int Usage(std::ostream& err, const std::string& problem);
// A decimal number of at most nine digits from lowest to highest.
std::optional<int> ParseNumber(const std::string& text, int lowest, int highest);

// The --timeout value, from 0 to 3600 seconds (default 10); otherwise code is set to the
// usage error.
std::optional<int> TimeoutOption(const Arguments& parsed, std::ostream& err, int& code);

struct DeviceVerbSyntax {
    std::set<std::string> flags;        // the verb's own options without a value
    std::size_t operands = 0;           // exactly this many
    std::string needs;                  // the usage error for another count, e.g. "show needs HOST:PORT"
    std::set<std::string> values = {};  // the verb's own options with a value
};

// The login options (--user, --password-file, --timeout, --log), the verb's own options
// and its operands. Nothing, with code set to kUsage, when they are wrong or a password is
// given as an argument.
std::optional<Arguments> ParseDeviceVerb(const std::vector<std::string>& args, const DeviceVerbSyntax& syntax, std::ostream& err,
                                         int& code);

// The password of --password-file (its first line), else QUARN_PASSWORD, else empty;
// nothing when the file cannot be read.
std::optional<std::string> ReadPassword(const Arguments& parsed, std::ostream& err);

// Sends one discovery request to --address and --port (255.255.255.255:9097 by default)
// and gathers the replies; nothing, with code set, when the options are wrong or the
// request cannot be sent.
std::optional<std::vector<DeviceRecord>> FindDevices(const Arguments& parsed, std::ostream& err, int& code);

// Connects the channel to HOST:PORT, giving up after connectLimit without an answer, and
// logs in with the user of --user and the password of --password-file or QUARN_PASSWORD,
// waiting at most --timeout seconds for each of the login's reads; --log copies the
// console to err. Returns the exit code of a failure, or kDone.
int ConnectAndLogIn(const Arguments& parsed, const std::string& hostPort, CommandChannel& channel, std::ostream& err,
                    std::chrono::seconds connectLimit = kDefaultConnectLimit);

// "the device closed the connection during <during>"; returns kConnectionLost.
int ReportLost(std::ostream& err, const std::string& during);
// Each note as "quarnctl: note: ..." on its own line.
void ReportNotes(const std::vector<std::string>& notes, std::ostream& err);
// What a restore ended with, as its messages and its exit code (kDone when it was done).
int ReportRestore(const RestoreResult& result, std::ostream& err);

}  // namespace quarn::cli
