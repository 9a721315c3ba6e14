// quarn-config: the desktop configuration tool. With --demo it starts three simulated
// devices on loopback and finds them there, so the whole tool can be tried without one.

#include "app/config_app.h"
#include "app/main_dlg.h"
#include "net/discovery.h"
#include "qt/painted_icons.h"
#include "qt/qt_platform.h"
#include "res/string_table.h"
#include "sim/live_commands.h"
#include "sim/sim_cli.h"
#include "sim/simulator.h"

#include <QApplication>

#include <arpa/inet.h>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed by --version.
constexpr const char* kVersion = "quarn-config 0.1.0";
constexpr const char* kUsage =
    "Usage: quarn-config [--demo] [--broadcast ADDRESS]\n"
    "\n"
    "The configuration tool for Velmo-Quarn devices. It finds devices on the local\n"
    "network, connects to the one you choose, logs in and shows its configuration.\n"
    "\n"
    "  --demo               start three simulated devices on loopback (127.0.0.2 to\n"
    "                       127.0.0.4, user admin, password admin) and search there\n"
    "  --broadcast ADDRESS  where Search sends its request (default 255.255.255.255)\n"
    "  --help               show this text\n"
    "  --version            show the version\n"
    "\n"
    "The language follows LC_ALL, LC_MESSAGES or LANG (Korean when it begins with ko).\n";

// What the command line asks for; broadcast stays empty when --broadcast is not given.
struct Options {
    bool demo = false;
    std::string broadcast;
};

// Returns an exit code when the program should end at once.
std::optional<int> ParseOptions(int argc, char** argv, Options& options)
{
    // Options are handled in order: --help or --version exits with 0 as soon as it is reached, and
    // an error met earlier exits first.
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::puts(kVersion);
            return 0;
        }
        if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--broadcast") {
            // --broadcast as the last argument is a usage error, exit code 2 like the other option
            // errors.
            if (i + 1 == args.size()) {
                std::fputs("quarn-config: --broadcast needs an address\n", stderr);
                return 2;
            }
            options.broadcast = args[++i];
            in_addr parsed{};
            // inet_pton with AF_INET returns 1 only for a dotted-decimal IPv4 address; anything
            // else, names included, is refused.
            if (::inet_pton(AF_INET, options.broadcast.c_str(), &parsed) != 1) {
                std::fprintf(stderr, "quarn-config: --broadcast takes a dotted IPv4 address, not %s\n",
                             options.broadcast.c_str());
                return 2;
            }
        } else if (arg.rfind("--", 0) == 0) {
            // Single-dash options (-platform, -style, ...) are Qt's own and left to it.
            std::fprintf(stderr, "quarn-config: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    // Arguments that do not start with "--", Qt's single-dash options among them, pass through
    // here unread and reach QApplication with argv.
    return std::nullopt;
}

// Three simulated devices on loopback with live connections, neighbours and repeaters;
// discovery on a free port of 127.255.255.255.
std::unique_ptr<quarn::sim::Simulator> StartDemoDevices()
{
    quarn::sim::CliOptions demo;
    demo.devices = 3;
    // Both ports are 0; main reads the discovery port actually used back through DiscoveryPort.
    demo.discoveryPort = 0;
    demo.controlPort = 0;
    auto simulator = std::make_unique<quarn::sim::Simulator>(quarn::sim::MakeSimulatorOptions(demo));
    for (const auto& device : quarn::sim::MakeDevices(demo)) simulator->AddDevice(device);
    // Devices are added before Start, and their live state is filled in after it, one device at a
    // time through WithDeviceState.
    simulator->Start();
    for (int i = 0; i < simulator->DeviceCount(); ++i) {
        // The index goes to AddDemoLiveState, so each device can get its own demo state.
        simulator->WithDeviceState(i, [i](quarn::sim::DeviceState& state) { quarn::sim::AddDemoLiveState(state, i); });
    }
    return simulator;
}

// Shown twice: on stderr at start, and in the main window's log through onStarted.
constexpr const char* kDemoHint =
    "Demo mode: three simulated Velmo-Quarn devices answer on 127.0.0.2 to 127.0.0.4.\r\n"
    "Log in as user admin with password admin.\r\n";

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    // Parsing runs before any Qt object exists, so help, version and bad options exit without
    // opening a window.
    if (const auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;

    QApplication application(argc, argv);
    QApplication::setApplicationName("Velmo-Quarn");
    QApplication::setWindowIcon(quarn::qt::AppIcon());

    std::unique_ptr<quarn::sim::Simulator> demoDevices;
    quarn::AppOptions appOptions;
    // Empty unless --broadcast was given.
    appOptions.discoveryAddress = options.broadcast;
    if (options.demo) {
        try {
            // demoDevices is declared before the platform, so the simulated devices keep running
            // until InitInstance has returned and the platform is gone.
            demoDevices = StartDemoDevices();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "quarn-config: the demo devices cannot start: %s\n", error.what());
            // A simulator that cannot start ends the program with exit code 1 before any window
            // opens.
            return 1;
        }
        // Demo mode overrides --broadcast: Search goes to the loopback broadcast address on the
        // simulator's discovery port.
        appOptions.discoveryAddress = "127.255.255.255";
        appOptions.discoveryPort = demoDevices->DiscoveryPort();
        std::fputs(kDemoHint, stderr);
        appOptions.onStarted = [](quarn::CMainDlg& mainWindow) { mainWindow.AppendLog(kDemoHint); };
    }

    // The language comes from LC_ALL, LC_MESSAGES or LANG, as the usage text says.
    quarn::qt::QtPlatform platform(quarn::LanguageFromEnvironment());
    // InitInstance's result is the process exit code.
    return quarn::CConfigApp().InitInstance(platform, appOptions);
}
