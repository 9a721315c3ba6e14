// The cost of SendCommand over a bare send/receive loop on the same kind of loopback
// connection to the simulator, with the same command. The bare loop's rate is also the
// simulator's commands per second.
#include "net/command_channel.h"
#include "net/login.h"
#include "net/tcp_connection.h"
#include "sim/simulator.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>
#include <sys/socket.h>

namespace {

constexpr const char* kCommand = "Mode\r\n";

struct Device {
    Device()
    {
        quarn::sim::DeviceConfig config;
        config.ipAddress = "127.0.0.2";
        simulator.AddDevice(config);
        simulator.Start();
    }
    // A logged-in channel; the console's echo is part of the measured work.
    std::unique_ptr<quarn::CommandChannel> LoggedIn(quarn::Console& console)
    {
        auto channel = std::make_unique<quarn::CommandChannel>(console);
        channel->SetConnection(quarn::TcpConnection::Connect("127.0.0.2", simulator.ControlPort(0)));
        if (quarn::DoLogin(*channel, "admin", "admin") != quarn::LoginOutcome::Accepted)
            throw std::runtime_error("login to the simulator failed");
        return channel;
    }
    quarn::sim::Simulator simulator{quarn::sim::SimulatorOptions{"127.255.255.255", 0}};
};

void BM_SendCommand(benchmark::State& state)
{
    Device device;
    quarn::Console console;
    auto channel = device.LoggedIn(console);
    for (auto _ : state) {
        const std::string reply = channel->SendCommand(kCommand, 10);
        if (reply.empty()) state.SkipWithError("no answer");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendCommand)->UseRealTime();

void BM_BareSendReceive(benchmark::State& state)
{
    Device device;
    quarn::Console console;
    auto channel = device.LoggedIn(console);
    auto* connection = static_cast<quarn::TcpConnection*>(channel->GetConnection());
    const int fd = connection->Descriptor();
    char buffer[50000];
    for (auto _ : state) {
        ::send(fd, kCommand, std::strlen(kCommand), MSG_NOSIGNAL);
        std::string reply;
        while (reply.find("+OK") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                state.SkipWithError("connection lost");
                break;
            }
            reply.append(buffer, static_cast<std::size_t>(n));
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareSendReceive)->UseRealTime();

}  // namespace
