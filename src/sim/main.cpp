// quarn-sim: simulated Velmo-Quarn devices on loopback addresses.
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "sim/sim_cli.h"
#include "sim/simulator.h"

int main(int argc, char** argv)
{
    using namespace quarn::sim;
    // The program name is dropped; parsing sees only the arguments.
    const CliParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "quarn-sim: " << parsed.error << "\nTry 'quarn-sim --help'.\n";
        // Exit status is 2 for a bad command line, 1 when the simulator cannot start and 0 after a
        // signal stops it.
        return 2;
    }
    if (parsed.options.help) {
        std::cout << UsageText();
        return 0;
    }

    // Blocked before the simulator thread exists, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Simulator simulator(MakeSimulatorOptions(parsed.options));
    for (const DeviceConfig& device : MakeDevices(parsed.options)) simulator.AddDevice(device);
    // Faults come after every device is added, since ApplyFaults walks the simulator's device
    // count.
    ApplyFaults(simulator, parsed.options);
    try {
        simulator.Start();
    } catch (const std::exception& error) {
        std::cerr << "quarn-sim: " << error.what() << '\n';
        return 1;
    }
    for (int i = 0; i < simulator.DeviceCount(); ++i) {
        std::cout << DescribeDevice(i, simulator.Device(i), simulator.DiscoveryPort()) << '\n';
    }
    // Flushed so that a process reading stdout gets the device lines now, before the wait.
    std::cout.flush();

    int signal = 0;
    // Blocks until SIGINT or SIGTERM arrives; which of the two it was is not used.
    sigwait(&stopSignals, &signal);
    simulator.Stop();
    return 0;
}
