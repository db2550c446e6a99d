// The row codec: row lines (one per input line) into a page chosen by the first byte, then every row
// written back as a line and read into a fresh page of the same kind. The splitters leave a last field
// untrimmed that a written line (tabs after it) has trimmed on the next read, so the lines settle after
// one round: a second round must give the same lines as the first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_file.h"
#include "pages/configuration.h"
#include "pages/zor_lb.h"

namespace {

std::vector<std::string> round(int page, std::int32_t& format, const std::vector<std::string>& lines) {
    orvel::configuration c;
    auto& grid = c.zorlb(page);
    grid.delete_all_rows();
    grid.format = format;
    for (const auto& line : lines)
        grid.Putrow(line);
    format = grid.format;
    std::vector<std::string> out;
    for (int r = 0; r < grid.row_count(); ++r)
        out.push_back(grid.row_text(r));
    grid.Setirow(0);
    while (!grid.getrow().empty()) {
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int page = data[0] % orvel::page_count;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::int32_t format = -1;
    const auto first = round(page, format, round(page, format, orvel::files::split_lines(text)));
    if (round(page, format, first) != first) std::abort();
    return 0;
}
