/*
 * Dispatches quarnctl's first word to a verb handler. Discover, exec, backup and restore are
 * handled here, and show, diff, backup-all and restore-all are handed to their own functions. Each
 * handler parses its options and checks its operands and any local file before it opens a
 * connection. It then logs in through ConnectAndLogIn on a CommandChannel bound to a local
 * Console, and turns the outcome into one of the exit codes the usage text lists. Results meant
 * for scripts go to out, while progress, notes and errors go to err.
 */
#include "cli/quarnctl.h"

#include "cli/arguments.h"
#include "cli/device_verb.h"
#include "cli/fleet_verbs.h"
#include "cli/show_diff_verbs.h"
#include "cli/output_format.h"
#include "backup/backup.h"
#include "backup/restore.h"
#include "net/command_channel.h"

#include <chrono>
#include <optional>

namespace quarn::cli {

namespace {

// A raw string literal, so the backslash sequences inside it print as typed. It ends in a newline
// because the closing delimiter stands on its own line. It is printed verbatim for help, so its
// option lists and exit codes must agree with what the handlers below accept and return.
constexpr const char* kUsageText = R"(Usage: quarnctl VERB [OPTIONS] [--] [OPERANDS]

Verbs:
  discover [--address A] [--port N] [--json]
      Sends one discovery request (to 255.255.255.255:9097 unless --address and
      --port say otherwise) and lists the devices that answer within about a
      second, one line per reply in arrival order, with these tab-separated
      fields:
      friendly name, IP address, control port, MAC address, product name,
      model code, serial number, Bluetooth address.
      In a field, backslash, tab, CR and LF are written \\ \t \r \n and other
      control bytes \xNN. With --json: an array of objects with the keys
      friendly_name, ip, control_port, mac, product_name, model_code,
      serial_number, bd_address (all strings).
      Replies are read as they arrive. Those that arrive together wait in a
      receive buffer asked large enough for 4,000 replies; the kernel caps it at
      net.core.rmem_max (sysctl; 212992 bytes on many systems, room for a few
      hundred replies). Beyond what the buffer holds, replies are lost, and a
      note on standard error says how many: raise the cap (for example
      sysctl -w net.core.rmem_max=4096000) and discover again.

  exec HOST:PORT [--user U] [--password-file F] [--timeout N] [--log] COMMAND...
      Connects to the device's control port, logs in (user U, default "admin"),
      sends each COMMAND followed by CR LF as one transaction and writes each
      reply's bytes unchanged to standard output. The password is the first line
      of file F, else the environment variable QUARN_PASSWORD, else empty; it is
      never taken from an argument, which other users of the machine can read.
      --timeout N: quiet interval in seconds that ends a reply (default 10);
      0 waits without limit for the first piece of the reply and takes only it.
      The greeting and the two answers of the login are awaited at most N
      seconds each (without limit for 0).
      --log: copy the console (the greeting's tail, every command and every
      reply as the transaction echoes them) to standard error; the password
      shows as asterisks.
      Stops at the first command that gets no answer or loses the connection;
      a reply cut short by the device closing the connection is not written.

  backup HOST:PORT FILE [--user U] [--password-file F] [--timeout N] [--log]
      Logs in as exec does and saves the device's configuration into FILE (a
      configuration file of 19 sections, *.qcf). Progress goes to standard
      error ("section n of 19: NAME"). The file is replaced only when every
      section has been written: after a time-out an older FILE stays as it was.
      FILE must be a regular file or not exist yet (checked before connecting);
      a symbolic link is followed and the file it leads to is replaced. The
      sections are written into a hidden temporary file beside it, removed on
      SIGINT and SIGTERM; one left by a killed quarnctl is removed by the next
      backup.
      --timeout N bounds the login only; each query waits up to 10 seconds.

  restore HOST:PORT FILE [--dry-run] [--user U] [--password-file F]
          [--timeout N] [--log]
      Logs in as exec does and writes the configuration in FILE back into the
      device, as the set commands of its sections. FILE is read and checked
      before connecting: one larger than 16 MB, one holding none of the 19
      sections of a configuration file, or one with a value holding CR, LF or a
      zero byte is refused. A list whose SUM counts more entries than its
      section holds sends the entries present and says so. Refused while a
      Bluetooth serial connection is active. Progress goes to standard error
      ("step n of 20: NAME"). Commands accepted before a failure stay in effect.
      --timeout N bounds the login only; each command waits up to 10 seconds.
      --dry-run: logs in and makes the same check ("list"), then writes to
      standard output the command lines the restore would send, one per line
      without their CR LF, and sends none of them.

  show HOST:PORT [--json] [--user U] [--password-file F] [--timeout N] [--log]
      Logs in as exec does and reads the device's configuration with the
      backup's 19 queries, writing nothing: to standard output exactly the
      bytes a backup would write into its file. With --json: one object of
      sections, each an object of keys and string values, in file order (a
      list's SUM and numbered keys are keys like any other).

  diff HOST:PORT FILE [--json] [--user U] [--password-file F] [--timeout N]
       [--log]
      Reads the device's configuration as show does and compares it with the
      configuration file FILE (read and checked as restore does, before
      connecting). Sections and keys are matched ignoring case, as the restore
      reads them; values are compared exactly. One line per difference, those
      of the file's entries in file order, then the entries only on the device:
        changed [SECTION] key: FILEVALUE -> DEVICEVALUE
        added [SECTION] key: DEVICEVALUE     (on the device, not in FILE)
        missing [SECTION] key: FILEVALUE     (in FILE, not on the device)
      Names and values are escaped as discover's fields are.
      With --json: {"equal": true|false, "differences": [{"change",
      "section", "key", "file", "device"}]}, "file" or "device" null where the
      key is absent.
      Exit code 0 when they are equal, 1 when they differ.

  backup-all DIR [--address A] [--port N] [--jobs N] [--if-changed] [--json]
             [--user U] [--password-file F] [--timeout N] [--log]
      Discovers the devices as discover does, then backs up every device found,
      up to N at once (--jobs, 1 to 256, default 8), each on its own connection
      and logged in as exec does. Each backup is a new file
      DIR/MAC/TIME.qcf (MAC as 00-1A-2B-3C-4D-5E, TIME in UTC as
      20261213T010203Z, with -2, -3, ... when that name is taken), and
      DIR/MAC/latest.qcf, a symbolic link, is replaced to lead to the newest.
      A backup never replaces an earlier one; a failed backup leaves no file and
      latest.qcf as it was. DIR is created when missing and checked before any
      device is contacted. --if-changed: a device whose configuration equals
      its latest.qcf (as diff compares them) is "unchanged" and gets no file.
      Standard output: one tab-separated line per device, in MAC order:
      MAC, name, ADDRESS:PORT, outcome (backed-up, unchanged or failed), the
      file (empty when none) and the reason of a failure; fields escaped as by
      discover. With --json: an array of objects with the keys mac, name,
      address, outcome, file, reason (all strings). Standard error: one line per
      device as it finishes ("n of N: MAC NAME ADDRESS:PORT OUTCOME ..."); on a
      terminal one line rewritten as each finishes, failures kept on lines of
      their own; with --log each device's console before its line.

  restore-all DIR [--address A] [--port N] [--jobs N] [--dry-run] [--json]
              [--user U] [--password-file F] [--timeout N] [--log]
      Discovers the devices, then restores each device found from its
      DIR/MAC/latest.qcf, as restore does, up to N at once: outcome "restored",
      or "failed" with its reason (the file refused, the restore refused or cut
      short). A device without latest.qcf is "skipped" (reason "no backup"),
      which is no failure. --dry-run: logs in and makes the restore's "list"
      check only, sending none of the restore's commands; outcome "dry-run",
      and the reason counts the commands the restore would send ("N commands").
      Summary, --json and progress as for backup-all.

  help, --help
      Shows this text.

Options may stand anywhere after the verb; "--" ends them.

The verbs exec, show, diff, backup and restore give up (exit code 3) on a device
that does not accept the connection within 10 seconds; exec within --timeout
seconds unless it is 0.

Exit codes:
  0  done (diff: the configurations are equal)
  1  diff: the configurations differ
  2  usage error
  3  connection failed (or the discovery request could not be sent)
  4  login refused
  5  no answer in time: to a command, to "list" before a restore, or to the
     login (its greeting and its two answers included); backup-all,
     restore-all: no device answered discovery
  6  backup, restore, diff: the configuration file could not be written or
     read, or is not one that can be written or restored; backup-all,
     restore-all: DIR cannot be written or read
  7  restore: refused (Bluetooth serial connection active, or RS232 mode
     refused)
  8  the device closed or reset the connection during a command or the login;
     backup-all, restore-all: one or more devices failed (the others are done)
)";

// Takes address and port as options with values and json as a bare flag, and accepts no operands.
// Devices are printed in the order FindDevices returns them.
int Discover(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string error;
    const auto parsed = ParseArguments(args, {{"address", "port"}, {"json"}}, error);
    if (!parsed) return Usage(err, error);
    if (!parsed->operands.empty()) return Usage(err, "discover takes no operands");
    // Returned only when FindDevices yields no list, in which case FindDevices has set the failure
    // code and reported it.
    int code = kDone;
    const auto devices = FindDevices(*parsed, err, code);
    if (!devices) return code;
    if (parsed->Has("json")) {
        out << DevicesJson(*devices);
    } else {
        for (const DeviceRecord& device : *devices) out << DeviceLine(device);
    }
    return kDone;
}

// Shared parsing for backup and restore. The count 2 and the message go to ParseDeviceVerb, and
// both callers then read operands[0] as HOST:PORT and operands[1] as FILE. flags names the extra
// bare flags a verb accepts, such as restore's dry-run.
std::optional<Arguments> ParseFileVerb(const std::string& verb, const std::vector<std::string>& args, std::ostream& err,
                                       int& code, std::set<std::string> flags = {})
{
    return ParseDeviceVerb(args, {std::move(flags), 2, verb + " needs HOST:PORT and FILE"}, err, code);
}

int Backup(const std::vector<std::string>& args, std::ostream& err)
{
    int code = kDone;
    const auto parsed = ParseFileVerb("backup", args, err, code);
    if (!parsed) return code;
    const std::string& path = parsed->operands[1];
    std::string error;
    // The target is checked before connecting, so an unusable FILE costs no login and returns
    // kFileFailed.
    if (!ResolveBackupTarget(path, error)) {
        err << "quarnctl: " << error << "\n";
        return kFileFailed;
    }
    Console console;
    CommandChannel channel(console);
    if (const int failed = ConnectAndLogIn(*parsed, parsed->operands[0], channel, err)) return failed;

    const BackupResult result = BackUp(channel, path, [&err](std::size_t section, std::string_view name) {
        // Flushed after every line, so each section's progress appears as it starts rather than
        // when the stream's buffer fills.
        err << "section " << section << " of " << kBackupSections.size() << ": " << name << "\n" << std::flush;
    });
    // Notes are reported whatever the status, so they also appear before a failure message.
    ReportNotes(result.notes, err);
    switch (result.status) {
    case BackupResult::Status::Done: return kDone;
    // A time-out splits in two. If the connection dropped, ReportLost decides the code; otherwise
    // the device was merely silent and the result is kNoAnswer. In both cases the message says
    // that FILE is unchanged.
    case BackupResult::Status::TimedOut:
        if (result.connectionLost) {
            return ReportLost(err, result.SectionName() + "; " + path + " is unchanged");
        }
        err << "quarnctl: Backup is timeout. Check Velmo-Quarn and Try again. (" << result.Describe() << "; " << path
            << " is unchanged)\n";
        return kNoAnswer;
    case BackupResult::Status::FileFailed: err << "quarnctl: " << result.error << "\n"; return kFileFailed;
    }
    // Reached only if status holds a value outside the three enumerators handled above.
    return kFileFailed;
}

int RestoreVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    int code = kDone;
    const auto parsed = ParseFileVerb("restore", args, err, code, {"dry-run"});
    if (!parsed) return code;
    const std::string& path = parsed->operands[1];
    std::string error;
    // The configuration file is loaded and checked before connecting, so a refused file never
    // opens a connection.
    const std::optional<ProfileFile> file = LoadConfigurationFile(path, error);
    if (!file) {
        err << "quarnctl: " << error << "\n";
        return kFileFailed;
    }
    Console console;
    CommandChannel channel(console);
    if (const int failed = ConnectAndLogIn(*parsed, parsed->operands[0], channel, err)) return failed;

    // CheckRestoreAllowed fills this result when it refuses, and ReplayProfile replaces it
    // otherwise. ReportRestore then maps whichever result holds to an exit code and message.
    RestoreResult result;
    if (CheckRestoreAllowed(channel, result)) {
        // A dry run still logs in and passes the same check, and then returns
        // PrintPlannedRestore's code without sending any set command.
        if (parsed->Has("dry-run")) return PrintPlannedRestore(*file, out, err);
        result = ReplayProfile(channel, *file, [&err](std::size_t step, std::string_view name) {
            err << "step " << step << " of " << kRestoreSteps << ": " << name << "\n" << std::flush;
        });
    }
    return ReportRestore(result, err);
}

int Exec(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string error;
    // "password" is listed only so that it parses as a known option and can be refused with the
    // message below, instead of being reported as an unknown option.
    const auto parsed = ParseArguments(args, {{"user", "password-file", "timeout", "password"}, {"log"}}, error);
    if (!parsed) return Usage(err, error);
    if (parsed->Value("password"))
        return Usage(err, "a password is never taken from an argument: use --password-file or QUARN_PASSWORD");
    // operands[0] is HOST:PORT and every later operand is one command, so at least two operands
    // are required.
    if (parsed->operands.size() < 2) return Usage(err, "exec needs HOST:PORT and at least one COMMAND");
    int code = kDone;
    // TimeoutOption returns nothing for an unusable value, after setting code and reporting the
    // problem.
    const auto timeout = TimeoutOption(*parsed, err, code);
    if (!timeout) return code;

    // The connect waits as long as a reply may; with 0 (no limit for replies) it still has one.
    const std::chrono::seconds connectLimit = *timeout > 0 ? std::chrono::seconds(*timeout) : kDefaultConnectLimit;
    Console console;
    CommandChannel channel(console);
    if (const int code = ConnectAndLogIn(*parsed, parsed->operands[0], channel, err, connectLimit)) return code;

    // Commands run in operand order, each as its own transaction, and the loop returns at the
    // first failure, so later commands are never sent.
    for (std::size_t i = 1; i < parsed->operands.size(); ++i) {
        const std::string& command = parsed->operands[i];
        // CR LF is appended here, so an operand is the bare command text.
        const std::string reply = channel.SendCommand(command + "\r\n", *timeout);
        // Connection loss is checked before an empty reply, because a dropped connection may
        // already have delivered part of a reply. That part is counted in the message and not
        // written to out.
        if (channel.ConnectionLost()) {
            return ReportLost(err, "\"" + command + "\" (" + std::to_string(reply.size()) + " bytes of its reply had come)");
        }
        // An empty reply while the connection is still up means nothing arrived within the
        // timeout.
        if (reply.empty()) {
            err << "quarnctl: no answer to " << command << "\n";
            return kNoAnswer;
        }
        // write with an explicit size keeps any zero bytes in the reply. The flush after each
        // command lets a reader see every reply before the next command is sent.
        out.write(reply.data(), static_cast<std::streamsize>(reply.size()));
        out.flush();
    }
    return kDone;
}

}  // namespace

// args[0] is the verb, and rest holds only the options and operands that follow it. errIsTerminal
// is passed only to backup-all and restore-all, which use it to choose how their progress is
// shown.
int RunQuarnctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    // An empty command line is a usage error, not a request for help.
    if (args.empty()) return Usage(err, "no verb given");
    const std::string& verb = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // help, --help and -h are the three accepted spellings, and the text goes to out with exit
    // code kDone.
    if (verb == "--help" || verb == "help" || verb == "-h") {
        out << kUsageText;
        return kDone;
    }
    if (verb == "discover") return Discover(rest, out, err);
    if (verb == "exec") return Exec(rest, out, err);
    if (verb == "backup") return Backup(rest, err);
    if (verb == "restore") return RestoreVerb(rest, out, err);
    if (verb == "show") return Show(rest, out, err);
    if (verb == "diff") return Diff(rest, out, err);
    if (verb == "backup-all") return BackupAll(rest, out, err, errIsTerminal);
    if (verb == "restore-all") return RestoreAll(rest, out, err, errIsTerminal);
    // Any other first word, including an option written before the verb, is reported as an unknown
    // verb.
    return Usage(err, "unknown verb " + verb);
}

}  // namespace quarn::cli
