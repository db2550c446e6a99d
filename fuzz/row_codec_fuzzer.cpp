// The row codec: row lines (one per input line) into a page chosen by the first byte, then every row
// written back as a line and read into a fresh page of the same kind, which must give the same line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/text_file.h"
#include "pages/configuration.h"
#include "pages/zor_lb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int page = data[0] % orvel::page_count;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    orvel::configuration c;
    auto& grid = c.zorlb(page);
    grid.delete_all_rows();
    for (const auto& line : orvel::files::split_lines(text))
        grid.Putrow(line);
    orvel::configuration again;
    auto& copy = again.zorlb(page);
    copy.delete_all_rows();
    copy.format = grid.format;
    for (int r = 0; r < grid.row_count(); ++r)
        copy.Putrow(grid.row_text(r));
    for (int r = 0; r < grid.row_count(); ++r)
        if (copy.row_text(r) != grid.row_text(r)) std::abort();
    grid.Setirow(0);
    while (!grid.getrow().empty()) {
    }
    return 0;
}
