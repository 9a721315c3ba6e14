// Discovery of a whole fleet answering one broadcast at once: simulators of 200 devices
// each on 127.0.1.x, 127.0.2.x, ..., sharing one discovery port on the loopback broadcast
// address, and the window's collection of the replies (CollectReplies). Counters: devices
// listed, distinct addresses among them, datagrams the kernel dropped, the receive buffer
// granted. bench/discover_fleet.sh does the same for `quarnctl discover`.
#include "net/discovery_socket.h"
#include "sim/simulator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kDevicesPerSimulator = 200;

// Each device holds two sockets: allow the whole fleet as many as the hard limit lets.
void AllowManyDescriptors()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

class Fleet {
public:
    explicit Fleet(int devices)
    {
        std::uint16_t port = 0;  // the first simulator picks it, the others share it
        for (int first = 0; first < devices; first += kDevicesPerSimulator) {
            const int range = 1 + first / kDevicesPerSimulator;
            auto simulator = std::make_unique<quarn::sim::Simulator>(quarn::sim::SimulatorOptions{"127.255.255.255", port});
            for (int i = 0; i < kDevicesPerSimulator && first + i < devices; ++i) {
                quarn::sim::DeviceConfig device;
                device.ipAddress = "127.0." + std::to_string(range) + "." + std::to_string(1 + i);
                device.friendlyName = "Quarn-Fleet-" + std::to_string(first + i + 1);
                simulator->AddDevice(device);
            }
            simulator->Start();
            port = simulator->DiscoveryPort();
            simulators_.push_back(std::move(simulator));
        }
        port_ = port;
    }
    std::uint16_t DiscoveryPort() const { return port_; }

private:
    std::vector<std::unique_ptr<quarn::sim::Simulator>> simulators_;
    std::uint16_t port_ = 0;
};

void BM_DiscoverFleet(benchmark::State& state)
{
    AllowManyDescriptors();
    const auto devices = static_cast<int>(state.range(0));
    Fleet fleet(devices);
    // The worst of the iterations.
    std::size_t listed = static_cast<std::size_t>(devices), distinct = listed, dropped = 0, buffer = 0;
    for (auto _ : state) {
        quarn::DiscoverySocket socket;
        if (!socket.Open() || !socket.SetDestination("127.255.255.255", fleet.DiscoveryPort()) || !socket.EnableBroadcast() ||
            !socket.SendRequest()) {
            state.SkipWithError("the discovery request could not be sent");
            return;
        }
        const std::vector<quarn::DeviceRecord> found = quarn::CollectReplies(socket, nullptr);
        std::set<std::string> addresses;
        for (const quarn::DeviceRecord& device : found) addresses.insert(device.ipAddress);
        listed = std::min(listed, found.size());
        distinct = std::min(distinct, addresses.size());
        dropped = std::max<std::size_t>(dropped, socket.DroppedDatagrams().value_or(0));
        buffer = socket.ReceiveBufferBytes();
    }
    state.counters["answering"] = devices;
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["distinct"] = static_cast<double>(distinct);
    state.counters["dropped"] = static_cast<double>(dropped);
    state.counters["rcvbuf"] = static_cast<double>(buffer);
}
BENCHMARK(BM_DiscoverFleet)->Arg(1000)->Arg(4000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
