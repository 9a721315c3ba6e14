// quarnctl show and diff of a large configuration (200 bindings, 20 servers, 500 routes)
// against the backup's own collection into memory. Each is a whole run: connect, log in,
// the 19 queries; show and diff add their output and diff its reading of the file and the
// comparison, which should cost little beside the queries.
#include "backup/backup.h"
#include "backup/config_compare.h"
#include "backup/restore.h"
#include "cli/quarnctl.h"
#include "large_device.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

using quarn::bench::Devices;

constexpr int kFirstHost = 84;

std::string ControlAddress(const Devices& devices, int device)
{
    return devices.simulator.Device(device).ipAddress + ":" + std::to_string(devices.simulator.ControlPort(device));
}

int RunQuarnctl(const std::vector<std::string>& args, std::string* output = nullptr)
{
    ::setenv("QUARN_PASSWORD", "admin", 1);
    std::ostringstream out, err;
    const int code = quarn::cli::RunQuarnctl(args, out, err);
    if (output) *output = out.str();
    return code;
}

void BM_CollectBackupWithLogin(benchmark::State& state)
{
    Devices devices(kFirstHost);
    for (auto _ : state) {
        quarn::Console console;
        auto channel = devices.LoggedIn(0, console);
        quarn::ProfileFile file;
        if (quarn::CollectBackup(*channel, file).status != quarn::BackupResult::Status::Done)
            state.SkipWithError("backup failed");
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(BM_CollectBackupWithLogin)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Show(benchmark::State& state, bool json)
{
    Devices devices(kFirstHost);
    std::vector<std::string> args = {"show", ControlAddress(devices, 0)};
    if (json) args.push_back("--json");
    std::string output;
    for (auto _ : state) {
        if (RunQuarnctl(args, &output) != quarn::cli::kDone) state.SkipWithError("show failed");
    }
    state.counters["output_bytes"] = static_cast<double>(output.size());
}
BENCHMARK_CAPTURE(BM_Show, text, false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Show, json, true)->UseRealTime()->Unit(benchmark::kMillisecond);

// Against the device's own backup (every entry compared, none differs) and against the
// backup of the other device (most entries differ).
void BM_Diff(benchmark::State& state, int fileOf)
{
    Devices devices(kFirstHost);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quarn-bench-diff-" + std::to_string(::getpid()) + ".qcf")).string();
    if (RunQuarnctl({"backup", ControlAddress(devices, fileOf), path}) != quarn::cli::kDone)
        throw std::runtime_error("the backup for the diff failed");
    const int expected = fileOf == 0 ? quarn::cli::kDone : quarn::cli::kDifferent;
    std::string output;
    for (auto _ : state) {
        if (RunQuarnctl({"diff", ControlAddress(devices, 0), path}, &output) != expected) state.SkipWithError("diff failed");
    }
    state.counters["output_bytes"] = static_cast<double>(output.size());
    std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_Diff, equal, 0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Diff, different, 1)->UseRealTime()->Unit(benchmark::kMillisecond);

// What diff adds before the comparison: the file read, parsed and checked.
void BM_LoadConfigurationFile(benchmark::State& state)
{
    Devices devices(kFirstHost);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quarn-bench-load-" + std::to_string(::getpid()) + ".qcf")).string();
    if (RunQuarnctl({"backup", ControlAddress(devices, 0), path}) != quarn::cli::kDone)
        throw std::runtime_error("the backup to load failed");
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(quarn::LoadConfigurationFile(path, error));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadConfigurationFile)->Unit(benchmark::kMicrosecond);

// The comparison alone, of the large configuration with its own text (0) and with a
// file that differs in one value, which walks every entry (1).
void BM_CompareConfigurations(benchmark::State& state)
{
    Devices devices(kFirstHost);
    quarn::Console console;
    auto channel = devices.LoggedIn(0, console);
    quarn::ProfileFile configuration;
    if (quarn::CollectBackup(*channel, configuration).status != quarn::BackupResult::Status::Done)
        throw std::runtime_error("the backup for the comparison failed");
    quarn::ProfileFile file(configuration.Text());
    if (state.range(0) == 1) file.Write("PORT", "Port", "1");
    std::size_t differences = 0;
    for (auto _ : state) differences = quarn::CompareConfigurations(file, configuration).size();
    state.counters["differences"] = static_cast<double>(differences);
}
BENCHMARK(BM_CompareConfigurations)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
