#pragma once
// Text forms in one place: UTF-8 validation and the Latin-1 fallback, the hex and serial forms of bytes,
// and the escaping of text for CSV, HTML, JSON, tab-separated lines, terminals and quoted messages.
//
// Texts are std::string used as bytes. What a reader loads is UTF-8 (an older 8-bit file is read as
// Latin-1 and converted), but code and the network may hand any bytes to a writer, so every escaper
// here says what it does with a byte that belongs to no well-formed UTF-8 sequence.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace orvel::text {

// --- UTF-8 ---

/// Length of the well-formed UTF-8 sequence that starts at text[i] (i < size), 0 when none does:
/// overlong forms, surrogates and values past U+10FFFF are not well-formed.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);
/// Whether a text is well-formed UTF-8.
bool valid_utf8(std::string_view text);
/// A text that is mostly UTF-8 as UTF-8: each well-formed sequence is kept, and only a byte that
/// starts none is read as Latin-1. One stray byte changes only itself.
std::string utf8_or_latin1(std::string_view text);
/// The text with every byte that starts no well-formed sequence replaced by U+FFFD.
std::string valid_utf8_text(std::string_view text);

// --- hex and serial forms ---

/// Sixteen bytes a line: offset, hex bytes and the printable ASCII characters.
std::string hex_dump(std::string_view bytes);
/// The device list's Serial No. text: each byte in upper-case hex without leading zeros, each followed
/// by a space ("0 A FF 10 ...").
std::string serial_hex(std::string_view serial);
/// The serial as two upper-case hex digits per byte, no blanks ("000AFF10..."): the form to copy.
std::string serial_digits(std::string_view serial);
/// Bytes of a unit serial.
inline constexpr std::size_t serial_length = 10;
/// A serial typed by a person: 20 hex digits with any blanks (spaces, tabs) between them, or ten
/// blank-separated bytes of one or two digits each, as the device list's Serial No. shows them. Letter
/// case is ignored. The 10 serial bytes, nothing for anything else.
std::optional<std::string> parse_serial(std::string_view text);

// --- escaping ---

/// One CSV field (RFC 4180), ill-formed bytes as U+FFFD: quoted, with quotes doubled, when it holds a
/// comma, a quote, CR or LF.
std::string csv_field(std::string_view text);
/// A cell a spreadsheet would run as a formula (starting with = + - @, tab or CR) with a single quote
/// before it; plain numbers ("-3", "+1.5") and every other text as they are.
std::string spreadsheet_safe(std::string_view text);
/// Text for HTML element content and attribute values, ill-formed bytes as U+FFFD: & < > " ' as
/// references, control characters other than tab, CR and LF as U+FFFD.
std::string html_text(std::string_view text);
/// A text in double quotes for plain messages, ill-formed bytes as U+FFFD: " and \ escaped, control
/// characters (C0 and DEL) as \xHH.
std::string quoted(std::string_view text);
/// One field of a tab-separated line: tab, line feed, carriage return and backslash become \t, \n, \r
/// and \\, so a field never splits a line; other control characters (C0 and DEL) become \xNN, so none
/// reaches a terminal; every other byte is written as it is.
std::string tsv_field(std::string_view bytes);
/// Text from outside (a manifest, a unit, a setup file) made safe for a terminal: well-formed UTF-8 is
/// kept but for control characters, which become \xNN (C0 and DEL) or \u00NN (C1), and each byte that
/// is not part of well-formed UTF-8 becomes \xNN. No escape sequence, line break or tab gets through.
std::string terminal_text(std::string_view bytes);

// --- JSON ---

/// A JSON string (with its quotes) for any bytes. Text with something to escape is escaped by the JSON
/// library, in the one form this system writes: every control character, DEL included, as \u00xx
/// (never \t or \n), so a document shown on a terminal carries none. Each byte that belongs to no
/// well-formed UTF-8 sequence is read as Latin-1, as the readers read an 8-bit file, and written
/// \u00xx.
std::string json_string(std::string_view bytes);

/// How json_text lays a document out.
enum class json_layout {
    /// On one line, no blanks: {"a":1,"b":[true,null]}
    compact,
    /// Blanks after commas and colons; an array that is the document, or a member of the document's
    /// object, puts each element on a line of its own, indented two spaces, and closes on a line of its
    /// own; all else on one line, an empty array as []:
    /// {"rooms": [
    ///   {"room": "A", "bytes": 3},
    ///   {"room": "B", "bytes": 4}
    /// ], "count": 2}
    lines,
};

/// A JSON document as text (no line end after it). Strings as json_string writes them; a number with a
/// fraction with three decimals (the documents hold seconds to the millisecond), one that is not finite
/// as null.
std::string json_text(const nlohmann::ordered_json& document, json_layout layout);

} // namespace orvel::text
