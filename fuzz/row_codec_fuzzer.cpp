// The row codec: row lines (one per input line) into a page chosen by the first byte, then every row
// written back as a line and read into a fresh page of the same kind. The splitters leave a last field
// untrimmed that a written line (tabs after it) has trimmed on the next read, so the lines settle after
// one round: a second round must give the same lines as the first. One configuration serves every
// input: a page emptied of its rows is the page as it was laid out, since rows change nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pages/configuration.h"
#include "pages/zor_lb.h"
#include "files/text_lines.h"

// Freed memory waits in the sanitizer's quarantine before it is handed out again, so a use after free
// is caught; the default quarantine (256 MB) outlasts thousands of inputs, and every allocation until
// it fills costs fresh pages. One input allocates far less than this.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}

namespace {

std::vector<std::string> round(int page, std::int32_t& format, const std::vector<std::string>& lines) {
    static orvel::configuration c;
    auto& grid = c.zorlb(page);
    grid.delete_all_rows();
    grid.format = format;
    for (const auto& line : lines)
        grid.Putrow(line);
    format = grid.format;
    // Every row written as a line, read through the row cursor (which ends at the last row).
    std::vector<std::string> out;
    grid.Setirow(0);
    for (std::string line = grid.getrow(); !line.empty(); line = grid.getrow())
        out.push_back(std::move(line));
    // Emptied again, so an input frees what it allocated and the fuzzer sees no leak to hunt for.
    grid.delete_all_rows();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int page = data[0] % orvel::page_count;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::int32_t format = -1;
    const auto read = round(page, format, orvel::files::split_lines(text));
    const std::int32_t read_format = format;
    const auto first = round(page, format, read);
    // A round is a function of its lines and format: where the second changed neither, a third
    // would repeat it.
    if (first == read && format == read_format) return 0;
    if (round(page, format, first) != first) std::abort();
    return 0;
}
