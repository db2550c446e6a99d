#pragma once
// orvelctl's aligned tables.
#include <cstddef>
#include <string>
#include <vector>

namespace orvel::cli {

/// Widest a column of aligned_table grows: one long cell must not pad every other row to its width.
inline constexpr std::size_t max_column_width = 40;

/// Columns padded to their widest cell (counted in UTF-8 characters) but at most max_column_width,
/// two spaces apart, a rule under the headings, no trailing blanks. A cell wider than its column is
/// printed whole and shifts the rest of its own line only.
std::string aligned_table(const std::vector<std::string>& headings,
                          const std::vector<std::vector<std::string>>& rows);

} // namespace orvel::cli
