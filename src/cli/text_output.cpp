/*
 * Lays rows of text out as columns for terminal output. aligned_table measures each column in
 * UTF-8 characters, capped at max_column_width, and append_row then writes the headings, a dashed
 * rule as wide as each column, and the rows.
 */
#include "text_output.h"

#include <algorithm>
#include <string_view>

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
        // A cell wider than its column is printed whole and pushes the rest of its line only.
        const std::size_t used = display_width(cell);
        // Every column but the last is padded to its width plus two spaces: a 3-character cell in
        // a column of width 5 gets 4 spaces.
        if (c + 1 < widths.size()) line.append((widths[c] > used ? widths[c] - used : 0) + 2, ' ');
    }
    // A row shorter than the headings still leaves the padding of its empty cells, removed here.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    out += line + '\n';
}

} // namespace

std::string aligned_table(const std::vector<std::string>& headings,
                          const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths(headings.size());
    for (std::size_t c = 0; c < headings.size(); ++c)
        widths[c] = std::min(display_width(headings[c]), max_column_width);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < widths.size() && c < row.size(); ++c)
            widths[c] = std::max(widths[c], std::min(display_width(row[c]), max_column_width));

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
