#pragma once
// Text renderings of orvelctl: hex dumps of byte blocks and aligned tables.
#include <string>
#include <string_view>
#include <vector>

namespace orvel::cli {

/// Sixteen bytes a line: offset, hex bytes and the printable ASCII characters.
std::string hex_dump(std::string_view bytes);

/// Columns padded to their widest cell (counted in UTF-8 characters), two spaces apart, a rule
/// under the headings, no trailing blanks.
std::string aligned_table(const std::vector<std::string>& headings,
                          const std::vector<std::vector<std::string>>& rows);

} // namespace orvel::cli
