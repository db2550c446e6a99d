#pragma once
// Text renderings of orvelctl: hex dumps of byte blocks and aligned tables.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::cli {

/// Sixteen bytes a line: offset, hex bytes and the printable ASCII characters.
std::string hex_dump(std::string_view bytes);

/// Widest a column of aligned_table grows: one long cell must not pad every other row to its width.
inline constexpr std::size_t max_column_width = 40;

/// Columns padded to their widest cell (counted in UTF-8 characters) but at most max_column_width,
/// two spaces apart, a rule under the headings, no trailing blanks. A cell wider than its column is
/// printed whole and shifts the rest of its own line only.
std::string aligned_table(const std::vector<std::string>& headings,
                          const std::vector<std::vector<std::string>>& rows);

/// A unit serial as 20 upper-case hex digits, two per byte.
std::string serial_digits(std::string_view serial);

/// One field of a tab-separated line: tab, line feed, carriage return and backslash become \t, \n, \r
/// and \\, so a field never splits a line; other control characters (C0 and DEL) become \xNN, so none
/// reaches a terminal; every other byte is written as it is.
std::string tsv_field(std::string_view bytes);

/// Text from outside (a manifest, a unit, a setup file) made safe for a terminal: valid UTF-8 is kept
/// but for control characters, which become \xNN (C0 and DEL) or \u00NN (C1), and each byte that is
/// not part of valid UTF-8 becomes \xNN. No escape sequence, line break or tab gets through.
std::string terminal_text(std::string_view bytes);

/// A JSON string (with its quotes) for any bytes: valid UTF-8 is kept, quote, backslash and control
/// characters are escaped, and each byte that is not part of valid UTF-8 is read as Latin-1 (\u00XX).
std::string json_string(std::string_view bytes);

} // namespace orvel::cli
