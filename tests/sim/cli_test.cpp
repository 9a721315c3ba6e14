/*
 * Tests the simulator's command line and the program built on it. ParseCommandLine is checked for
 * defaults, accepted and refused values, usage text and fault specifications. ApplyFaults is then
 * driven on an in-process Simulator to check reply delays and per-device jitter, and MakeDevices
 * is checked for distinct device identities. Finally SimProcess spawns the real binary at
 * QUARN_SIM_PATH with its stdout piped, reads the device lines it prints, talks to it over TCP and
 * UDP discovery, and stops it with a signal.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

#include "sim/sim_cli.h"
#include "sim_test_support.h"

// Passed to posix_spawn so the child inherits the test's environment.
extern char** environ;

namespace quarn::sim {
namespace {

using namespace testing;

TEST(SimCommandLine, DefaultsAndValues)
{
    // An empty argument list must parse without error and yield the defaults.
    const CliParseResult defaults = ParseCommandLine({});
    ASSERT_EQ(defaults.error, "");
    EXPECT_EQ(defaults.options.devices, 3);
    EXPECT_EQ(defaults.options.discoveryPort, 9097);
    EXPECT_EQ(defaults.options.broadcastAddress, "127.255.255.255");
    EXPECT_EQ(defaults.options.firstAddress, "127.0.0.2");

    // Both the separate "--opt value" form and the "--opt=value" form are accepted. An empty
    // string is a valid password, "hub" becomes the full mode name, and repeated --no-command
    // values accumulate in order without changing case.
    const CliParseResult set = ParseCommandLine({"--devices", "5", "--control-port=0", "--discovery-port", "0", "--mode", "hub",
                                                 "--no-command", "PRSV", "--no-command=kato", "--user", "op", "--password", "",
                                                 "--model-code", "101", "--first-address", "127.0.1.7", "--log"});
    ASSERT_EQ(set.error, "");
    const CliOptions& o = set.options;
    EXPECT_EQ(o.devices, 5);
    EXPECT_EQ(o.controlPort, 0);
    EXPECT_EQ(o.discoveryPort, 0);
    EXPECT_EQ(o.mode, "Serial Hub Mode");
    EXPECT_EQ(o.noCommands, (std::vector<std::string>{"PRSV", "kato"}));
    EXPECT_EQ(o.user, "op");
    EXPECT_EQ(o.password, "");
    EXPECT_EQ(o.modelCode, "101");
    EXPECT_EQ(o.firstAddress, "127.0.1.7");
    EXPECT_TRUE(o.log);
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
}

TEST(SimCommandLine, RefusesBadValues)
{
    const std::vector<std::vector<std::string>> bad = {
        {"--devices", "0"},
        {"--devices", "201"},
        {"--devices", "2x"},
        {"--discovery-port", "65536"},
        {"--broadcast-address", "10.255.255.255"},
        {"--broadcast-address", "192.168.1.255"},
        {"--first-address", "10.0.0.2"},
        {"--first-address", "127.255.255.254", "--devices", "3"},
        {"--control-port", "65535", "--devices", "2"},
        {"--mode", "turbo"},
        {"--user"},
        {"--bogus"},
        {"--log=yes"},
    };
    for (const std::vector<std::string>& args : bad) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_NE(ParseCommandLine(args).error, "");
    }
}

TEST(SimCommandLine, UsageNamesEveryOption)
{
    for (const char* name :
         {"--devices", "--first-address", "--discovery-port", "--broadcast-address", "--control-port", "--user", "--password",
          "--mode", "--model-code", "--no-command", "--fault", "--reply-delay", "--reply-jitter", "--log", "--help"}) {
        EXPECT_NE(UsageText().find(name), std::string::npos) << name;
        if (std::string(name) == "--log" || std::string(name) == "--help") continue;
        // Every option except the two plain flags needs a value, and giving it none must produce
        // that exact phrase.
        EXPECT_NE(ParseCommandLine({name}).error.find("wants a value"), std::string::npos) << name;
    }
}

TEST(SimCommandLine, FaultsByCommandWord)
{
    struct Case {
        std::string text, word;
        Fault::Kind kind;
        Ms delay;
        std::vector<std::size_t> splitAt;
        std::size_t size = 0;  // the bytes before a close, of garbage, or of an oversized reply
    };
    // The form is word:kind with optional arguments. "*" gives an empty word, meaning every
    // command, and "greeting" maps to kGreetingWord. "reset" parses as kClose with reset set, and
    // "oversize" defaults to 60000 bytes.
    const Case cases[] = {
        {"Mode:delay:250", "Mode", Fault::Kind::kReply, Ms(250), {}},
        {"*:split:2,6@300", "", Fault::Kind::kReply, Ms(0), {2, 6}},
        {"bind:split:3", "bind", Fault::Kind::kReply, Ms(0), {3}},
        {"list:noreply", "list", Fault::Kind::kNoReply, Ms(0), {}},
        {"greeting:close", std::string(kGreetingWord), Fault::Kind::kClose, Ms(0), {}, 0},
        {"Mode:close:2", "Mode", Fault::Kind::kClose, Ms(0), {}, 2},
        {"Mode:reset:2", "Mode", Fault::Kind::kClose, Ms(0), {}, 2},
        {"serv:garbage:100", "serv", Fault::Kind::kGarbage, Ms(0), {}, 100},
        {"serv:oversize", "serv", Fault::Kind::kOversized, Ms(0), {}, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CliParseResult parsed = ParseCommandLine({"--fault", c.text});
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(parsed.options.faults.size(), 1u);
        const auto& [word, fault] = parsed.options.faults[0];
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.delay, c.delay);
        EXPECT_EQ(fault.splitAt, c.splitAt);
        // Each kind keeps its size in its own field. For reply and no-reply kinds none applies, so
        // the comparison is skipped.
        const std::size_t size = c.kind == Fault::Kind::kClose     ? fault.closeAfterBytes
                                 : c.kind == Fault::Kind::kGarbage ? fault.garbageSize
                                                                   : fault.oversizedSize;
        if (c.kind != Fault::Kind::kReply && c.kind != Fault::Kind::kNoReply) {
            EXPECT_EQ(size, c.size);
        }
        EXPECT_EQ(fault.reset, c.text.find("reset") != std::string::npos);
    }
    // The part after "@" becomes the gaps between split pieces, here a single gap of 300 ms.
    EXPECT_EQ(ParseCommandLine({"--fault", "*:split:2,6@300"}).options.faults[0].second.gaps, std::vector<Ms>{Ms(300)});
    EXPECT_EQ(ParseCommandLine({"--reply-delay", "40"}).options.replyDelayMs, 40);

    // A missing kind or word, an unknown kind, a missing or non-numeric delay, a zero split point
    // or a bad gap are refused. So are an argument given to noreply, a negative close count and
    // zero bytes of garbage.
    for (const char* bad : {"Mode", ":close", "Mode:", "Mode:later", "Mode:delay", "Mode:delay:x", "Mode:split", "Mode:split:0",
                            "Mode:split:2@x", "Mode:noreply:3", "Mode:close:-1", "Mode:garbage:0"}) {
        EXPECT_NE(ParseCommandLine({"--fault", bad}).error, "") << bad;
    }
    EXPECT_NE(ParseCommandLine({"--reply-delay", "-5"}).error, "");
    EXPECT_NE(ParseCommandLine({"--reply-jitter", "x"}).error, "");
}

TEST(SimCommandLine, ReplyDelayHoldsEveryCommandAlsoThoseWithAFault)
{
    const CliParseResult parsed = ParseCommandLine({"--reply-delay", "300", "--fault", "Mode:close:2"});
    ASSERT_EQ(parsed.error, "");
    Simulator simulator(TestOptions());
    simulator.AddDevice(TestDevice(0, 60));
    ApplyFaults(simulator, parsed.options);
    simulator.Start();
    TcpClient client = Connect(simulator, 0);  // the greeting is not delayed

    const Clock::time_point start = Clock::now();
    EXPECT_EQ(client.Ask("User admin"), "+OK Password required\r\n");
    // 10 ms of slack below the 300 ms delay allows for timer granularity.
    EXPECT_GE(Clock::now() - start, Ms(290));
    // Three delayed replies follow: Pass at about 600 ms, then the Mode reply cut to two bytes
    // "+O" and the close at about 900 ms. The faulted reply is therefore held back by the delay as
    // well.
    client.Send("Pass secret\r\nMode\r\n");
    EXPECT_EQ(client.ReadFor(Ms(1200)), "+OK User Authenticated\r\n+O");
    EXPECT_TRUE(client.PeerClosed());
    EXPECT_GE(Clock::now() - start, Ms(890));
}

TEST(SimCommandLine, ReplyJitterGivesEachDeviceADelayOfItsOwn)
{
    const CliOptions options = ParseCommandLine({"--devices", "4", "--reply-delay", "30", "--reply-jitter", "600"}).options;
    const std::vector<int> delays = ReplyDelaysMs(options);
    ASSERT_EQ(delays.size(), 4u);
    EXPECT_EQ(ReplyDelaysMs(options), delays) << "the same options, the same delays";
    // Each delay lies in [30, 630], the base plus at most the 600 ms jitter. The repeated call
    // above shows the draw is deterministic for the same options.
    for (const int delay : delays) {
        EXPECT_GE(delay, 30);
        EXPECT_LE(delay, 630);
    }
    const auto [fastest, slowest] = std::minmax_element(delays.begin(), delays.end());
    ASSERT_GE(*slowest - *fastest, 150) << "the draw spreads the devices";
    // Without jitter every device gets exactly the base delay.
    EXPECT_EQ(ReplyDelaysMs(ParseCommandLine({"--devices", "4", "--reply-delay", "30"}).options), std::vector<int>(4, 30));

    // Asked at once, each device answers after its own delay, the fastest first.
    Simulator simulator(TestOptions());
    for (int i = 0; i < 4; ++i) simulator.AddDevice(TestDevice(i, 64));
    ApplyFaults(simulator, options);
    simulator.Start();
    const int fast = static_cast<int>(fastest - delays.begin());
    const int slow = static_cast<int>(slowest - delays.begin());
    TcpClient fastClient = Connect(simulator, fast);
    TcpClient slowClient = Connect(simulator, slow);
    const Clock::time_point start = Clock::now();
    // The slower device is asked first, so the fast one answering first can only come from the
    // delays.
    slowClient.Send("User admin\r\n");
    fastClient.Send("User admin\r\n");
    EXPECT_EQ(fastClient.ReadUntil("\r\n", Ms(2000)), "+OK Password required\r\n");
    const Clock::time_point fastDone = Clock::now();
    // A zero wait reads only what has already arrived, without blocking.
    EXPECT_EQ(slowClient.ReadFor(Ms(0)), "") << "the slower device has not answered yet";
    EXPECT_EQ(slowClient.ReadUntil("\r\n", Ms(2000)), "+OK Password required\r\n");
    // 5 ms of slack again allows for timer granularity.
    EXPECT_GE(fastDone - start, Ms(*fastest - 5));
    EXPECT_GE(Clock::now() - start, Ms(*slowest - 5));
}

TEST(SimCommandLine, DevicesHaveDistinctIdentities)
{
    CliOptions options;
    options.devices = 3;
    options.controlPort = 9200;
    // "repeater" in lower case removes "REPEATER" from each command list, so the match ignores
    // case, while other commands such as PRSV stay.
    options.noCommands = {"repeater"};
    const std::vector<DeviceConfig> devices = MakeDevices(options);
    ASSERT_EQ(devices.size(), 3u);
    std::set<std::string> names, serials, addresses;
    std::set<std::array<uint8_t, 6>> macs, bds;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const DeviceConfig& d = devices[i];
        names.insert(d.friendlyName);
        serials.insert(d.serialNumber);
        addresses.insert(d.ipAddress);
        macs.insert(d.mac);
        bds.insert(d.bdAddress);
        // Control ports are consecutive from the configured one, one per device.
        EXPECT_EQ(d.controlPort, 9200 + i);
        EXPECT_EQ(d.commandList.find("REPEATER"), std::string::npos);
        EXPECT_NE(d.commandList.find("PRSV"), std::string::npos);
    }
    EXPECT_EQ(devices[0].friendlyName, "Quarn-Lab-1");
    EXPECT_EQ(devices[2].ipAddress, "127.0.0.4");
    // Each set must hold three entries, so no two devices share a name, serial, address, MAC or
    // Bluetooth address.
    for (std::size_t count : {names.size(), serials.size(), addresses.size(), macs.size(), bds.size()}) {
        EXPECT_EQ(count, 3u);
    }
}

// The real program: started, used over TCP, stopped by a signal.
class SimProcess {
public:
    // Runs QUARN_SIM_PATH with the given arguments, with its stdout redirected into a pipe whose
    // read end this object keeps. The destructor kills and reaps the child unless StopWith already
    // did.
    explicit SimProcess(std::vector<std::string> args)
    {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child the pipe's write end becomes stdout and the read end is closed. The parent
        // closes its write end below so that reads see end of file once the child exits.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The program path goes in as argv[0]. The strings live in args for the spawn call, and
        // data() gives the non-const char* that argv needs.
        args.insert(args.begin(), QUARN_SIM_PATH);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int error = posix_spawn(&pid_, QUARN_SIM_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        stdout_ = out[0];
        if (error != 0) throw std::runtime_error("cannot start quarn-sim");
    }
    ~SimProcess()
    {
        // StopWith sets pid_ to -1 after reaping, so only a child still running is killed here.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(stdout_);
    }

    // Reads until `count` newlines have arrived, the timeout passes or the pipe closes, polling
    // with whatever time is left. Only complete lines are returned: a trailing partial line is
    // dropped, and more than `count` lines can come back when one read brings several.
    std::vector<std::string> ReadLines(std::size_t count, Ms timeout)
    {
        std::string text;
        const Clock::time_point deadline = Clock::now() + timeout;
        while (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) < count) {
            pollfd p{stdout_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
            char buffer[512];
            const ssize_t got = ::read(stdout_, buffer, sizeof buffer);
            if (got <= 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            lines.push_back(text.substr(at, end - at));
        }
        return lines;
    }

    // The exit status after `signal`, or -1 when it did not end in time.
    int StopWith(int signal, Ms timeout)
    {
        ::kill(pid_, signal);
        const Clock::time_point deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(Ms(10));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

TEST(SimProgram, ServesItsDevicesAndStopsOnSignals)
{
    // Both SIGTERM and SIGINT must end the program with exit status 0.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        SimProcess sim({"--devices", "2", "--first-address", "127.0.0.50", "--discovery-port", "0", "--control-port", "0",
                        "--no-command", "PRSV", "--password", "pw"});
        // One line per device, printed at startup. The ports given as 0 are chosen when the
        // program binds them, so they are read back from these lines.
        const std::vector<std::string> lines = sim.ReadLines(2, Ms(1500));
        ASSERT_EQ(lines.size(), 2u);
        const std::regex pattern(
            R"(device (\d): (Quarn-Lab-\d) address (127\.0\.0\.\d+) control port (\d+) discovery port (\d+))");
        std::smatch first, second;
        ASSERT_TRUE(std::regex_match(lines[0], first, pattern)) << lines[0];
        ASSERT_TRUE(std::regex_match(lines[1], second, pattern)) << lines[1];
        EXPECT_EQ(first[2], "Quarn-Lab-1");
        EXPECT_EQ(second[3], "127.0.0.51");
        // Both devices share one discovery port, and the second device's address follows the
        // first's.
        EXPECT_EQ(first[5], second[5]);

        TcpClient client(second[3], static_cast<uint16_t>(std::stoi(second[4])));
        EXPECT_EQ(client.ReadUntil("\r\n"), "Welcome to Velmo-Dask\r\n");
        client.Send("User admin\r\nPass pw\r\nhelp\r\n");
        // The help listing ends with a bare "+OK" line, which marks the end of all three replies.
        const std::string replies = client.ReadUntil("\r\n+OK\r\n");
        EXPECT_NE(replies.find("+OK User Authenticated\r\n"), std::string::npos);
        EXPECT_EQ(replies.find("PRSV"), std::string::npos);
        EXPECT_NE(replies.find("KATO"), std::string::npos);
        // A single broadcast request to the shared port must draw a reply from each of the two
        // devices.
        EXPECT_EQ(Probe("127.255.255.255", static_cast<uint16_t>(std::stoi(first[5])), {DiscoveryRequest()}, Ms(200)).size(), 2u);

        EXPECT_EQ(sim.StopWith(signal, Ms(1000)), 0);
    }
}

TEST(SimProgram, ExplainsBadOptions)
{
    SimProcess sim({"--devices", "0"});
    // A refused option prints nothing on stdout, and the program exits on its own with status 2.
    EXPECT_EQ(sim.ReadLines(1, Ms(1000)).size(), 0u);  // nothing on stdout
    EXPECT_EQ(sim.StopWith(0, Ms(1000)), 2);
}

}  // namespace
}  // namespace quarn::sim
