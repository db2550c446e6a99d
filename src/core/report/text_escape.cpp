/*
 * Rewrites cell text for each output format, first repairing it to valid UTF-8. valid_utf8_text
 * walks the text one sequence at a time with files::utf8_sequence_length and puts the replacement
 * character in place of each byte that starts no sequence. csv_field, html_text, json_string and
 * quoted all repair first and then escape byte by byte. Every byte they escape is ASCII, so
 * escaping never splits a multibyte sequence. spreadsheet_safe leaves the encoding alone and only
 * adds a leading quote.
 */
#include "report/text_escape.h"

#include <cstdint>

#include "files/text_file.h"

namespace orvel::report {

namespace {

const char hex_digits[] = "0123456789abcdef";

} // namespace

std::string valid_utf8_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // A length of 0 means no well-formed sequence starts at i, so only that one byte is
        // replaced and the scan resumes at the next byte. A stray byte therefore never swallows
        // the valid text after it.
        const std::size_t n = files::utf8_sequence_length(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

namespace {

// An optional sign, then digits with at most one decimal point among them.
bool plain_number(std::string_view text) {
    // The sign is stripped first, so "-3" and "+1.5" count as numbers. "-" and "-." have no digit
    // and "1.2.3" has a second point, so each returns false and spreadsheet_safe quotes it.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

} // namespace

std::string spreadsheet_safe(std::string_view text) {
    // The empty check comes first so text[0] is never read on empty text. Only the first byte
    // matters: "=SUM(A1)" becomes "'=SUM(A1)", while "a=b" and "-3" are returned unchanged.
    if (text.empty() || std::string_view("=+-@\t\r").find(text[0]) == std::string_view::npos ||
        plain_number(text))
        return std::string(text);
    return "'" + std::string(text);
}

std::string csv_field(std::string_view text) {
    std::string valid = valid_utf8_text(text);
    // The test runs on the repaired text, so a field is quoted only for the bytes that are
    // actually written. For example, a"b becomes "a""b".
    if (valid.find_first_of(",\"\r\n") == std::string::npos) return valid;
    std::string out = "\"";
    for (char c : valid) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string html_text(std::string_view text) {
    std::string out;
    for (char c : valid_utf8_text(text)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            // Control characters other than tab and line ends are not allowed in HTML text.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += "\xEF\xBF\xBD";
            else
                out += c;
        }
    }
    return out;
}

namespace {

/// text in double quotes, valid UTF-8, with quote and backslash escaped and each control character
/// (below 0x20, and 0x7F when `escape_delete`) written as `prefix` and two hex digits.
std::string quoted_with(std::string_view text, const char* prefix, bool escape_delete) {
    std::string out = "\"";
    for (char c : valid_utf8_text(text)) {
        // The byte is read as unsigned so that bytes 0x80 and above, which are parts of UTF-8
        // sequences, never count as below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || (escape_delete && u == 0x7F)) {
            out += prefix;
            out += hex_digits[u >> 4];
            out += hex_digits[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

} // namespace

std::string json_string(std::string_view text) {
    return quoted_with(text, "\\u00", false);
}

std::string quoted(std::string_view text) {
    return quoted_with(text, "\\x", true);
}

} // namespace orvel::report
