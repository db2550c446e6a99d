// The routing report (built and written as CSV and as HTML), the cable schedule, and the diff of two
// fully populated configurations that differ in every tenth row of every page.
#include <benchmark/benchmark.h>

#include "report/config_diff.h"
#include "report/report_model.h"
#include "report/report_writers.h"

#include "bench_support.h"

using namespace orvel;

namespace {

using populated = bench::populated_window;

void BM_ReportHtml(benchmark::State& state) {
    // The populated configuration is built once before the loop, so only building the report and
    // writing it out is timed.
    populated a;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string html = report::html_report(report::routing_report(a.m.cfg()), "full.qzt");
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    // The size in bytes of the last HTML page produced in the loop.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportHtml)->Unit(benchmark::kMillisecond);

void BM_ReportCsv(benchmark::State& state) {
    populated a;
    for (auto _ : state) {
        // The routing report is rebuilt on every iteration, so its cost is timed together with the
        // CSV writing.
        const std::string csv = report::csv_text(report::routing_report(a.m.cfg()));
        benchmark::DoNotOptimize(csv.data());
    }
}
BENCHMARK(BM_ReportCsv)->Unit(benchmark::kMillisecond);

void BM_CableScheduleCsv(benchmark::State& state) {
    populated a;
    for (auto _ : state) {
        // The cable schedule goes through the same csv_text writer as the routing report.
        const std::string csv = report::csv_text(report::cable_schedule(a.m.cfg()));
        benchmark::DoNotOptimize(csv.data());
    }
}
BENCHMARK(BM_CableScheduleCsv)->Unit(benchmark::kMillisecond);

void BM_Diff(benchmark::State& state) {
    populated a;
    populated b;
    // Only b is altered: rows 0, 10, 20 and so on of every page get "changed" in the channel
    // column, so a page of 25 rows has three altered rows and a stays as the baseline.
    for (int p = 0; p < page_count; ++p) {
        auto& g = b.m.zorlb(p);
        for (int r = 0; r < g.row_count(); r += 10)
            g.set_cell(r, col_chan, "changed");
    }
    std::size_t changes = 0;
    for (auto _ : state) {
        // Both the comparison and its rendering as text are timed.
        const auto d = report::diff_configurations(a.m.cfg(), b.m.cfg());
        const std::string text = report::diff_text(d);
        changes = d.changes.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_Diff)->Unit(benchmark::kMillisecond);

} // namespace
