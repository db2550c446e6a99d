#pragma once
// Escaping for the report and diff writers. Cell texts are UTF-8 as loaded (an older 8-bit file is
// converted on reading), but code may put any bytes into a cell: every writer first replaces each
// byte that does not belong to a well-formed UTF-8 sequence with U+FFFD, so its output is always
// valid UTF-8.
#include <string>
#include <string_view>

namespace orvel::report {

/// The text with every ill-formed byte replaced by U+FFFD.
std::string valid_utf8_text(std::string_view text);

/// One CSV field (RFC 4180): quoted, with quotes doubled, when it holds a comma, a quote, CR or LF.
std::string csv_field(std::string_view text);

/// A cell a spreadsheet would run as a formula (starting with = + - @, tab or CR) with a single quote
/// before it; plain numbers ("-3", "+1.5") and every other text as they are.
std::string spreadsheet_safe(std::string_view text);

/// Text for HTML element content and attribute values: & < > " ' as references.
std::string html_text(std::string_view text);

/// A JSON string literal with its quotes: " and \ escaped, control characters as \uXXXX.
std::string json_string(std::string_view text);

/// A text in double quotes for the diff's plain lines: " and \ escaped, control characters as \xHH.
std::string quoted(std::string_view text);

} // namespace orvel::report
