/*
 * Holds the steps that quarnctl's device verbs share: parsing the login options, checking numbers,
 * reading the password, sending discovery and gathering its replies, connecting and logging in,
 * and turning login and restore outcomes into messages and exit codes. Each function writes its
 * own messages to err and then returns an exit code or, for those returning an optional, sets
 * code. ConnectAndLogIn checks the timeout, HOST:PORT and the password before it connects, so
 * wrong arguments fail before any connection is made; only then do the greeting and the
 * credentials follow.
 */
#include "cli/device_verb.h"

#include "cli/quarnctl.h"
#include "net/discovery_socket.h"
#include "net/login.h"

#include <cstdlib>
#include <fstream>
#include <ostream>

namespace quarn::cli {

int Usage(std::ostream& err, const std::string& problem)
{
    err << "quarnctl: " << problem << "\n"
        << "Try 'quarnctl --help'.\n";
    return kUsage;
}

std::optional<int> ParseNumber(const std::string& text, int lowest, int highest)
{
    // Nine digits at most keeps atoi within int (999999999 is below 2^31 - 1); signs, spaces and
    // empty text are rejected, so "+5" and " 5" both fail.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const int value = std::atoi(text.c_str());
    if (value < lowest || value > highest) return std::nullopt;
    return value;
}

std::optional<std::string> ReadPassword(const Arguments& parsed, std::ostream& err)
{
    if (const auto file = parsed.Value("password-file")) {
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            err << "quarnctl: cannot read the password file " << *file << "\n";
            return std::nullopt;
        }
        std::string line;
        // Only the first line counts, and binary mode keeps a Windows line end's '\r', which is
        // removed next; an empty file gives an empty password.
        std::getline(in, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    // A readable --password-file wins over QUARN_PASSWORD even when both are set; with neither,
    // the password is empty rather than absent.
    if (const char* fromEnvironment = std::getenv("QUARN_PASSWORD")) return std::string(fromEnvironment);
    return std::string();
}

std::optional<std::vector<DeviceRecord>> FindDevices(const Arguments& parsed, std::ostream& err, int& code)
{
    // The port is checked before the socket is opened, so a bad --port costs no socket.
    const auto port = ParseNumber(parsed.Value("port").value_or("9097"), 1, 65535);
    if (!port) {
        code = Usage(err, "--port takes a number from 1 to 65535");
        return std::nullopt;
    }
    DiscoverySocket socket;
    std::string error;
    if (!socket.Open(&error)) {
        err << "quarnctl: cannot create the discovery socket: " << error << "\n";
        code = kConnectionFailed;
        return std::nullopt;
    }
    const std::string address = parsed.Value("address").value_or(kDefaultDiscoveryAddress);
    // Text that SetDestination rejects is a usage error with kUsage, not a connection failure.
    if (!socket.SetDestination(address, static_cast<std::uint16_t>(*port))) {
        code = Usage(err, "--address takes a dotted IPv4 address");
        return std::nullopt;
    }
    if (!socket.EnableBroadcast() || !socket.SendRequest()) {
        err << "quarnctl: the discovery request could not be sent to " << socket.Destination() << "\n";
        code = kConnectionFailed;
        return std::nullopt;
    }
    auto devices = CollectReplies(socket, [&] { err << "quarnctl: a reply could not be received\n"; });
    // The loss is reported only when the socket can tell it (the optional holds a value) and it is
    // above zero; the devices that did answer are returned either way.
    if (const auto dropped = socket.DroppedDatagrams(); dropped && *dropped > 0) {
        err << "quarnctl: note: " << *dropped << " replies were lost: the receive buffer (" << socket.ReceiveBufferBytes()
            << " bytes) was full; see --help\n";
    }
    return devices;
}

namespace {

// HOST:PORT, the port after the last colon.
bool SplitHostPort(const std::string& text, std::string& host, std::uint16_t& port)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const auto number = ParseNumber(text.substr(colon + 1), 1, 65535);
    if (!number) return false;
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(*number);
    return true;
}

int ReportLogin(LoginOutcome outcome, std::ostream& err)
{
    switch (outcome) {
    case LoginOutcome::Accepted: return kDone;
    case LoginOutcome::Refused: err << "quarnctl: Check User name and Password.\n"; return kLoginRefused;
    case LoginOutcome::NoAnswerToUser:
        err << "quarnctl: Get UserID is timeout. Check Velmo-Quarn and Try again.\n";
        return kNoAnswer;
    case LoginOutcome::NoAnswerToPass:
        err << "quarnctl: Get Password is timeout. Check Velmo-Quarn and Try again.\n";
        return kNoAnswer;
    }
    // Reached only for a value outside the listed enumerators.
    return kNoAnswer;
}

}  // namespace

std::optional<int> TimeoutOption(const Arguments& parsed, std::ostream& err, int& code)
{
    // 0 is allowed and, in ConnectAndLogIn, means no limit; code is left untouched when the value
    // is valid.
    const auto timeout = ParseNumber(parsed.Value("timeout").value_or("10"), 0, 3600);
    if (!timeout) code = Usage(err, "--timeout takes a number of seconds from 0 to 3600");
    return timeout;
}

int ReportLost(std::ostream& err, const std::string& during)
{
    err << "quarnctl: the device closed the connection during " << during << "\n";
    return kConnectionLost;
}

int ConnectAndLogIn(const Arguments& parsed, const std::string& hostPort, CommandChannel& channel, std::ostream& err,
                    std::chrono::seconds connectLimit)
{
    int code = kDone;
    const auto timeout = TimeoutOption(parsed, err, code);
    if (!timeout) return code;
    // A timeout of 0 becomes kWithoutLimit for the reads, while the messages keep showing the
    // number that was given.
    const int limit = *timeout == 0 ? kWithoutLimit : *timeout;
    std::string host;
    std::uint16_t port = 0;
    if (!SplitHostPort(hostPort, host, port)) return Usage(err, "expected HOST:PORT, got " + hostPort);
    const auto password = ReadPassword(parsed, err);
    // ReadPassword has already written the reason, so only the code is returned.
    if (!password) return kUsage;
    // Installed before connecting so the greeting is copied too; the hook holds err by reference,
    // so err has to outlive the channel's use of the console.
    if (parsed.Has("log")) channel.GetConsole().onAppend = [&err](std::string_view text) { err << text << std::flush; };
    std::string error;
    auto connection = TcpConnection::Connect(host, port, connectLimit, &error);
    if (!connection) {
        err << "quarnctl: Velmo-Quarn Connection is failed. (" << host << ":" << port << ": " << error << ")\n";
        return kConnectionFailed;
    }
    // The channel owns the connection from here on; the greeting and the login read it through
    // channel.GetConnection().
    channel.SetConnection(std::move(connection));
    switch (ReadGreeting(*channel.GetConnection(), limit)) {
    case GreetingOutcome::Received: break;
    case GreetingOutcome::NoGreeting:
        err << "quarnctl: no greeting from the device within " << *timeout << " seconds\n";
        return kNoAnswer;
    case GreetingOutcome::Closed: return ReportLost(err, "its greeting");
    }
    const LoginOutcome outcome = SendCredentials(channel, parsed.Value("user").value_or("admin"), *password, limit);
    // A connection lost during the login is reported as lost, taking precedence over whatever
    // outcome SendCredentials returned.
    if (channel.ConnectionLost()) return ReportLost(err, "the login");
    return ReportLogin(outcome, err);
}

std::optional<Arguments> ParseDeviceVerb(const std::vector<std::string>& args, const DeviceVerbSyntax& syntax, std::ostream& err,
                                         int& code)
{
    std::string error;
    std::set<std::string> flags = syntax.flags;
    // Every device verb gets --log and the login values; "password" is made a known option only so
    // that it can be refused below with a pointed message instead of "unknown option".
    flags.insert("log");
    std::set<std::string> values = syntax.values;
    values.insert({"user", "password-file", "password", "timeout"});
    auto parsed = ParseArguments(args, {values, flags}, error);
    if (!parsed) {
        code = Usage(err, error);
    } else if (parsed->Value("password")) {
        code = Usage(err, "a password is never taken from an argument: use --password-file or QUARN_PASSWORD");
    } else if (parsed->operands.size() != syntax.operands) {
        code = Usage(err, syntax.needs);
    } else if (TimeoutOption(*parsed, err, code)) {
        return parsed;
    }
    return std::nullopt;
}

void ReportNotes(const std::vector<std::string>& notes, std::ostream& err)
{
    for (const std::string& note : notes) err << "quarnctl: note: " << note << "\n";
}

int ReportRestore(const RestoreResult& result, std::ostream& err)
{
    // Notes are written first, whatever the outcome.
    ReportNotes(result.notes, err);
    if (result.connectionLost) {
        // Trailing line ends are trimmed so the quoted command stays on the message's one line,
        // e.g. "list\r\n" becomes "list".
        std::string command = result.command;
        while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();
        return ReportLost(err, "\"" + command + "\"");
    }
    switch (result.status) {
    case RestoreResult::Status::Done: return kDone;
    case RestoreResult::Status::Connected:
        err << "quarnctl: You can't restore while bluetooth serial connected.\n";
        return kDeviceRefused;
    case RestoreResult::Status::ListUnanswered: err << "quarnctl: no answer to \"list\"\n"; return kNoAnswer;
    case RestoreResult::Status::TimedOut:
        err << "quarnctl: Restore is timeout. Check Velmo-Quarn and Try again. (" << result.Describe() << ")\n";
        return kNoAnswer;
    case RestoreResult::Status::Rs232Refused:
        err << "quarnctl: Restore Failed!\nTo set Velmo-Quarn to RS232 mode, user need to change the Consolue "
               "switch to data mode.\nAfter changing the data mode, please restart Velmo-Quarn.\n";
        return kDeviceRefused;
    case RestoreResult::Status::FileFailed: err << "quarnctl: " << result.error << "\n"; return kFileFailed;
    }
    // Reached only for a status outside the listed enumerators.
    return kFileFailed;
}

}  // namespace quarn::cli
