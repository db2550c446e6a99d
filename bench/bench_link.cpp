// Reading a discovery reply and building the largest command datagram, as the device link does for
// every reply heard and every I/O map sent.
#include <string>

#include <benchmark/benchmark.h>

#include "base/text.h"
#include "link/commands.h"
#include "link/reply_parser.h"

using namespace orvel::link;

namespace {

const std::string serial("\x00\x0A\xFF\x10\x2C\x3A\x03\x04\x05\x06", 10);

void BM_ParseDiscoveryReply(benchmark::State& state) {
    const std::string reply = "*QZdev,Orvel Mk2,Build:2024-03-01 12:00,Control Room,6 (2024),SN:" + serial;
    for (auto _ : state) {
        auto r = parse_discovery_reply(reply);
        benchmark::DoNotOptimize(r);
        auto hex = orvel::text::serial_hex(r.serial);
        benchmark::DoNotOptimize(hex);
    }
}
BENCHMARK(BM_ParseDiscoveryReply);

void BM_BuildIoMapDatagram(benchmark::State& state) {
    std::string block(906, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7);
    for (auto _ : state) {
        auto m = build_command(token::zorio, serial, block);
        benchmark::DoNotOptimize(m);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(8 + 10 + block.size()));
}
BENCHMARK(BM_BuildIoMapDatagram);

} // namespace
