// Discovery reply parser throughput, in datagrams per second.
#include "net/discovery.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds a reply from the expected header followed by records, each one type byte, one length byte
// holding the value's size cut to 8 bits, and then the value bytes.
std::vector<std::uint8_t> TypicalDatagram()
{
    std::vector<std::uint8_t> d(quarn::kDiscoveryReplyHeader.begin(), quarn::kDiscoveryReplyHeader.end());
    auto record = [&d](std::uint8_t type, std::vector<std::uint8_t> value) {
        d.push_back(type);
        d.push_back(static_cast<std::uint8_t>(value.size()));
        d.insert(d.end(), value.begin(), value.end());
    };
    auto text = [&record](std::uint8_t type, const std::string& s) {
        record(type, std::vector<std::uint8_t>(s.begin(), s.end()));
    };
    text(1, "Velmo-Quarn");
    text(2, "100");
    text(3, "VQ-0001");
    record(4, {127, 0, 0, 2});
    record(5, {0x23, 0x8C});
    record(6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
    text(7, "Quarn-Lab-1");
    record(8, {1, 2, 3, 4, 5, 6});
    return d;
}

// The datagram is parsed once before timing; if the parse fails or gives other names, the
// benchmark is skipped rather than timing a failing parse.
void BM_ParseDiscoveryReply(benchmark::State& state)
{
    const auto datagram = TypicalDatagram();
    const auto parsed = quarn::ParseDiscoveryReply(datagram.data(), datagram.size());
    // The check expects record 8's bytes 1 to 6 to come back in reverse order, as
    // 06:05:04:03:02:01.
    if (!parsed || parsed->friendlyName != "Quarn-Lab-1" || parsed->bdAddress != "06:05:04:03:02:01") {
        state.SkipWithError("the typical datagram does not parse into its record");
        return;
    }
    for (auto _ : state) {
        auto record = quarn::ParseDiscoveryReply(datagram.data(), datagram.size());
        benchmark::DoNotOptimize(record);
    }
    // One item per iteration makes the reported rate datagrams per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseDiscoveryReply);

// The worst case for the header search: 500 bytes of near-misses.
void BM_ParseDiscoveryNoHeader(benchmark::State& state)
{
    // The four-byte pattern repeats until the size reaches 500, which is exactly 125 repetitions.
    std::vector<std::uint8_t> datagram;
    while (datagram.size() < 500) datagram.insert(datagram.end(), {0xFA, 0x05, 0x21, 0xEE});
    // The datagram is checked before timing to be refused, so the loop measures a rejection and
    // not a parse.
    if (quarn::ParseDiscoveryReply(datagram.data(), datagram.size())) {
        state.SkipWithError("the near-miss datagram was taken for a reply");
        return;
    }
    for (auto _ : state) {
        auto record = quarn::ParseDiscoveryReply(datagram.data(), datagram.size());
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseDiscoveryNoHeader);

}  // namespace
