#include "text_output.h"

#include <algorithm>
#include <cstdio>

namespace orvel::cli {

namespace {

std::size_t display_width(std::string_view text) {
    // Counts characters: every byte that does not continue a UTF-8 sequence.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void append_row(std::string& out, const std::vector<std::string>& cells,
                const std::vector<std::size_t>& widths) {
    std::string line;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const std::string cell = c < cells.size() ? cells[c] : std::string();
        line += cell;
        if (c + 1 < widths.size()) line += std::string(widths[c] - display_width(cell) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    out += line + '\n';
}

} // namespace

std::string hex_dump(std::string_view bytes) {
    std::string out;
    char buf[24];
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        std::snprintf(buf, sizeof buf, "%04zx", at);
        out += buf;
        out += "  ";
        std::string ascii;
        for (std::size_t i = 0; i < 16; ++i) {
            if (i == 8) out += ' ';
            if (at + i < bytes.size()) {
                auto b = static_cast<unsigned char>(bytes[at + i]);
                std::snprintf(buf, sizeof buf, "%02x ", b);
                out += buf;
                ascii += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
            } else {
                out += "   ";
            }
        }
        out += " |" + ascii + "|\n";
    }
    return out;
}

std::string aligned_table(const std::vector<std::string>& headings,
                          const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths(headings.size());
    for (std::size_t c = 0; c < headings.size(); ++c)
        widths[c] = display_width(headings[c]);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < widths.size() && c < row.size(); ++c)
            widths[c] = std::max(widths[c], display_width(row[c]));

    std::string out;
    append_row(out, headings, widths);
    std::vector<std::string> rule;
    for (auto w : widths)
        rule.emplace_back(w, '-');
    append_row(out, rule, widths);
    for (const auto& row : rows)
        append_row(out, row, widths);
    return out;
}

} // namespace orvel::cli
