// The text module: a JSON line of the check as `check --all --json` writes one per finding (millions for
// a file that clashes everywhere), JSON strings with and without escapes, and the UTF-8 scan every loaded
// setup file gets.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "base/text.h"

namespace {

const std::string line_text = "Main Out row 13 x1: Ref 599 is Madi Coax 7, the row says Madi Coax 8";

void BM_JsonCheckLine(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        nlohmann::ordered_json json = {{"kind", "ref"}};
        json["page"] = "Main Out";
        json["row"] = 13;
        json["name"] = "Main L";
        json["text"] = line_text;
        const std::string out = orvel::text::json_text(json, orvel::text::json_layout::lines);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_JsonCheckLine);

void BM_JsonString(benchmark::State& state) {
    // Plain text, then text with a tab, a quote and a Latin-1 byte in it.
    const std::string text = state.range(0) == 0 ? line_text : "Desk\tA \"B\" R\xE9gie " + line_text;
    for (auto _ : state) {
        const std::string out = orvel::text::json_string(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_JsonString)->Arg(0)->Arg(1);

void BM_ValidUtf8(benchmark::State& state) {
    std::string text;
    while (text.size() < (1u << 20))
        text += "Cue 12\tR\xC3\xA9gie L\tAES 3\t" + line_text + "\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(orvel::text::valid_utf8(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ValidUtf8);

} // namespace
