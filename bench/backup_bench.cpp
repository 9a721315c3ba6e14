// The backup of a richly configured simulated device against the same 19 queries sent
// by a bare loop on the same connection, and the restore of a large configuration file
// (200 bindings, 500 routes) with its rate of commands. Also two hostile sizes: a backup
// whose server list is a 429 KB reply with every index twice, and the restore's
// collection of the server entries of a file holding 100,000 of them.
#include "backup/backup.h"
#include "backup/restore.h"
#include "net/command_channel.h"
#include "net/login.h"
#include "net/tcp_connection.h"
#include "large_device.h"
#include "sim/simulator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

using quarn::bench::Devices;

std::string TemporaryPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".qcf")).string();
}

// Connects and logs in to device 0 once, outside the timed loop, so each iteration measures only a
// full backup written to the same file over that one channel.
void BM_Backup(benchmark::State& state)
{
    Devices devices;
    quarn::Console console;
    auto channel = devices.LoggedIn(0, console);
    const std::string path = TemporaryPath("quarn-bench-backup");
    for (auto _ : state) {
        const quarn::BackupResult result = quarn::BackUp(*channel, path);
        // A failed backup marks the benchmark as an error, so a broken run reports no timing
        // instead of a misleading one.
        if (result.status != quarn::BackupResult::Status::Done) state.SkipWithError("backup failed");
    }
    // The size is taken after the loop, so it is the size of the file written by the last
    // iteration.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
// Real time is used because the work is mostly waiting on the simulator over loopback sockets,
// which this thread's CPU time would not count.
BENCHMARK(BM_Backup)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same without the file: queries and cuts into the in-memory profile only.
void BM_BackupInMemory(benchmark::State& state)
{
    Devices devices;
    quarn::Console console;
    auto channel = devices.LoggedIn(0, console);
    for (auto _ : state) {
        quarn::ProfileFile file;
        if (quarn::CollectBackup(*channel, file).status != quarn::BackupResult::Status::Done)
            state.SkipWithError("backup failed");
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(BM_BackupInMemory)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline for the backup: it sends each section's query from kBackupSections with the
// backup's own time-out, but neither cuts the replies nor writes anything, so the difference from
// BM_BackupInMemory is the cost of the processing.
void BM_BareBackupQueries(benchmark::State& state)
{
    Devices devices;
    quarn::Console console;
    auto channel = devices.LoggedIn(0, console);
    for (auto _ : state) {
        for (const quarn::BackupSection& section : quarn::kBackupSections) {
            // An empty reply counts as no answer within kBackupQueryTimeout.
            if (channel->SendCommand(section.query, quarn::kBackupQueryTimeout).empty()) state.SkipWithError("no answer");
        }
    }
}
BENCHMARK(BM_BareBackupQueries)->UseRealTime()->Unit(benchmark::kMillisecond);

// The file to restore is backed up from device 0 once, before timing, inside its own scope so that
// the source channel and console are gone before device 1 is restored in every iteration.
void BM_RestoreLargeFile(benchmark::State& state)
{
    Devices devices;
    const std::string path = TemporaryPath("quarn-bench-restore");
    {
        quarn::Console console;
        auto source = devices.LoggedIn(0, console);
        if (quarn::BackUp(*source, path).status != quarn::BackupResult::Status::Done)
            throw std::runtime_error("the backup for the restore failed");
    }
    quarn::Console console;
    auto channel = devices.LoggedIn(1, console);
    double commands = 0;
    for (auto _ : state) {
        const quarn::RestoreResult result = quarn::Restore(*channel, path);
        if (result.status != quarn::RestoreResult::Status::Done) state.SkipWithError("restore failed");
        commands += static_cast<double>(result.commandsSent);
    }
    // The sum over iterations divided by their count gives commands per restore; for example, 3
    // iterations of 1,200 commands each sum to 3,600 and report 1,200.
    state.counters["commands"] = commands / static_cast<double>(state.iterations());
    // kIsRate divides the summed commands by the elapsed time, giving commands per second.
    state.counters["commands_per_s"] = benchmark::Counter(commands, benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_RestoreLargeFile)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BackupRepeatedIndexServ(benchmark::State& state)
{
    Devices devices;
    std::string servers;
    // Two rounds of indices 0 to 6529 give 13,060 lines in which every index appears twice.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 6530; ++i) servers += std::to_string(i) + "|phone" + std::to_string(i) + "|192.168.1.1:4001\n";
    }
    // The server list is replaced after the simulator has started but before the login, so every
    // backup in the loop sees it.
    devices.simulator.WithDeviceState(0, [&servers](quarn::sim::DeviceState& device) { device.settings["cfg.serv"] = servers; });
    quarn::Console console;
    auto channel = devices.LoggedIn(0, console);
    const std::string path = TemporaryPath("quarn-bench-repeated");
    for (auto _ : state) {
        if (quarn::BackUp(*channel, path).status != quarn::BackupResult::Status::Done) state.SkipWithError("backup failed");
    }
    // The reply size comes from one more query after the loop, with a time-out of 10, so that it
    // is not timed.
    state.counters["serv_reply_bytes"] = static_cast<double>(channel->SendCommand("serv\r\n", 10).size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_BackupRepeatedIndexServ)->UseRealTime()->Unit(benchmark::kMillisecond);

// Answers the first `answered` commands with "+OK", then nothing.
class CountingConnection final : public quarn::Connection {
public:
    explicit CountingConnection(int answered) : left_(answered) {}
    bool SendAll(std::string_view) override
    {
        // Post-decrement: with 5 the first five sends queue "+OK\r\n", and every later send queues
        // nothing, so WaitReadable reports TimedOut from then on.
        pending_ = left_-- > 0 ? "+OK\r\n" : "";
        return true;
    }
    quarn::WaitResult WaitReadable(int) override
    {
        return pending_.empty() ? quarn::WaitResult::TimedOut : quarn::WaitResult::Readable;
    }
    std::size_t Receive(char* buffer, std::size_t capacity) override
    {
        // When the buffer is smaller than the reply, only what fits is copied and the rest stays
        // queued for the next Receive.
        const std::size_t n = pending_.copy(buffer, capacity);
        pending_.erase(0, n);
        return n;
    }
    bool PeerClosed() override { return false; }
    void Close() override {}

private:
    int left_;
    std::string pending_;
};

void BM_RestoreServCollection(benchmark::State& state)
{
    std::string text = "[SERV]\r\n";
    for (int i = 0; i < state.range(0); ++i) {
        text += std::to_string(i) + "Name=phone\r\n" + std::to_string(i) + "Server=192.168.1.1:4001\r\n";
    }
    text += "SUM=" + std::to_string(state.range(0)) + "\r\n";
    // The file is parsed once outside the loop, so that only the replay is timed.
    const quarn::ProfileFile file(text);
    for (auto _ : state) {
        // The device stops answering at the first server entry: the replay ends there,
        // right after collecting the entries.
        quarn::Console console;
        // A fresh channel and connection are needed in every iteration because the connection's
        // five answers are used up by the previous replay.
        quarn::CommandChannel channel(console);
        channel.SetConnection(std::make_unique<CountingConnection>(5));
        benchmark::DoNotOptimize(quarn::ReplayProfile(channel, file));
    }
}
BENCHMARK(BM_RestoreServCollection)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
