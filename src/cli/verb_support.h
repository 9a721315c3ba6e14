#pragma once
// What quarnctl's verbs share: option checks, discovery and the login. Internal to
// quarnctl; messages go to the err stream the caller passes, so a verb that serves
// several devices at once can give each device a stream of its own.

#include "backup/restore.h"
#include "cli/arguments.h"
#include "net/command_channel.h"
#include "net/discovery.h"
#include "net/tcp_connection.h"

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quarn::cli {

// Writes the problem and a pointer to --help; returns kUsage.
int Usage(std::ostream& err, const std::string& problem);

// A decimal number from lowest to highest, digits only.
std::optional<int> ParseNumber(const std::string& text, int lowest, int highest);

// The password of --password-file (its first line), else QUARN_PASSWORD, else empty;
// nothing when the file cannot be read.
std::optional<std::string> ReadPassword(const Arguments& parsed, std::ostream& err);

// The --timeout value, from 0 to 3600 seconds (default 10); nothing, with code set to
// kUsage, when it is not one.
std::optional<int> TimeoutOption(const Arguments& parsed, std::ostream& err, int& code);

// The login options of every device verb (--user, --password-file, --timeout, --log)
// together with the verb's own; refuses --password and a bad --timeout (code says how).
std::optional<Arguments> ParseDeviceVerb(const std::vector<std::string>& args, const OptionSpec& own, std::ostream& err,
                                         int& code);

// Sends one discovery request to --address and --port (255.255.255.255:9097 by
// default) and gathers the replies; nothing, with code set, when the options are wrong
// or the request cannot be sent.
std::optional<std::vector<DeviceRecord>> FindDevices(const Arguments& parsed, std::ostream& err, int& code);

// Connects the channel to HOST:PORT, giving up after connectLimit without an answer, and
// logs in with the user of --user and the password of --password-file or QUARN_PASSWORD,
// waiting at most --timeout seconds for each of the login's reads; --log copies the
// console to err. Returns the exit code of a failure, or kDone.
int ConnectAndLogIn(const Arguments& parsed, const std::string& hostPort, CommandChannel& channel, std::ostream& err,
                    std::chrono::seconds connectLimit = kDefaultConnectLimit);

// "the device closed the connection during ..."; returns kConnectionLost.
int ReportLost(std::ostream& err, const std::string& during);

// Each note as a line "quarnctl: note: ...".
void ReportNotes(const std::vector<std::string>& notes, std::ostream& err);

// What a restore ended with, as its messages and its exit code (kDone when it was done).
int ReportRestore(const RestoreResult& result, std::ostream& err);

}  // namespace quarn::cli
