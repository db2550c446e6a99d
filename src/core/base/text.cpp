/*
 * Byte-level text conversions. utf8_sequence_length judges one sequence, utf8_run_end walks runs
 * of them, and repaired_utf8 copies each run and hands the stray byte after it to a repair step;
 * this gives the Latin-1 and U+FFFD forms. The hex and serial forms map bytes to digits and back.
 * csv_field, html_text and quoted first pass the text through valid_utf8_text, while tsv_field and
 * terminal_text work on the raw bytes.
 */
#include "base/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace orvel::text {

namespace {

constexpr char upper_digits[] = "0123456789ABCDEF";
constexpr char lower_digits[] = "0123456789abcdef";

// Where the well-formed UTF-8 that starts at text[i] ends: at the first byte that starts no sequence, or
// at the end of the text. Runs of ASCII, nearly all of a setup file, are passed eight bytes at a time.
std::size_t utf8_run_end(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        // When at least eight bytes remain, one 64-bit load tests all their high bits at once; if
        // none is set, all eight are ASCII and are skipped together.
        if (text.size() - i >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t n = utf8_sequence_length(text, i);
        // A byte that starts no sequence ends the run; the caller decides what becomes of it.
        if (n == 0) return i;
        i += n;
    }
    return i;
}

void append_latin1(std::string& out, unsigned char b) {
    // Only bytes of 0x80 and above reach here, because ASCII is always a sequence, so the lead is
    // C2 or C3: 0xE9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (b >> 6));
    out += static_cast<char>(0x80 | (b & 0x3F));
}

// `prefix` and the byte in two hex digits.
void append_hex_escape(std::string& out, const char* prefix, unsigned char b, const char* digits) {
    out += prefix;
    out += digits[b >> 4];
    out += digits[b & 15];
}

bool is_control(unsigned char b) {
    return b < 0x20 || b == 0x7F;
}

// An optional sign, then digits with at most one decimal point among them.
bool plain_number(std::string_view text) {
    // The sign is stripped first, so a lone "-" or "+" has no digit and is not a number.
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

// --- UTF-8 ---

std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0, C1 and F5 upward never lead a sequence (C0 and C1 would give overlong two-byte forms),
    // and neither does a lone continuation byte from 0x80 to 0xBF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0; // no overlong forms
        if (c == 0xED) hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as ill-formed.
    if (i + n > text.size()) return 0;
    // Only the second byte has a narrowed range: E0 80 80 fails here as overlong and ED A0 80 as a
    // surrogate; later bytes need only the 10xxxxxx pattern.
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

bool valid_utf8(std::string_view text) {
    return utf8_run_end(text, 0) == text.size();
}

namespace {

/// The text with its well-formed runs kept and `repair(out, byte)` writing each byte between them.
template <class Repair> std::string repaired_utf8(std::string_view text, Repair repair) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Each pass copies one well-formed run, repairs the single byte that stopped it, and
        // resumes just past that byte.
        const std::size_t end = utf8_run_end(text, i);
        out.append(text.data() + i, end - i);
        if (end == text.size()) break;
        repair(out, static_cast<unsigned char>(text[end]));
        i = end + 1;
    }
    return out;
}

} // namespace

std::string utf8_or_latin1(std::string_view text) {
    return repaired_utf8(text, append_latin1);
}

std::string valid_utf8_text(std::string_view text) {
    return repaired_utf8(text, [](std::string& out, unsigned char) { out += "\xEF\xBF\xBD"; });
}

// --- hex and serial forms ---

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
                const auto b = static_cast<unsigned char>(bytes[at + i]);
                append_hex_escape(out, "", b, lower_digits);
                out += ' ';
                ascii += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
            } else {
                // A short last line is padded with three blanks for each missing byte, so its
                // ASCII column lines up with the lines above.
                out += "   ";
            }
        }
        out += " |" + ascii + "|\n";
    }
    return out;
}

std::string serial_hex(std::string_view serial) {
    std::string out;
    out.reserve(serial.size() * 3);
    for (char c : serial) {
        const auto b = static_cast<unsigned char>(c);
        // No leading zero: 0x0A writes "A", 0x10 writes "10" and 0x00 writes "0".
        if (b >= 16) out += upper_digits[b >> 4];
        out += upper_digits[b & 15];
        out += ' ';
    }
    return out;
}

std::string serial_digits(std::string_view serial) {
    std::string out;
    out.reserve(serial.size() * 2);
    for (char c : serial)
        append_hex_escape(out, "", static_cast<unsigned char>(c), upper_digits);
    return out;
}

std::optional<std::string> parse_serial(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        while (at < text.size() && blank(text[at]))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !blank(text[end]))
            ++end;
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
    // Ten words of one or two digits are bytes as the device list shows them; anything else is read as
    // one run of digits, two to a byte.
    const bool bytewise = words.size() == serial_length &&
                          std::all_of(words.begin(), words.end(), [](auto w) { return w.size() <= 2; });
    std::string digits;
    for (auto w : words)
        digits.append(bytewise && w.size() == 1 ? "0" : "").append(w);
    // Both forms need exactly 20 digits. A wrong count fails before any digit is decoded, and a
    // non-hex character fails in the loop below.
    if (digits.size() != 2 * serial_length) return std::nullopt;
    std::string serial;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int hi = digit(digits[i]);
        const int lo = digit(digits[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        serial += static_cast<char>(hi * 16 + lo);
    }
    return serial;
}

// --- escaping ---

std::string csv_field(std::string_view text) {
    std::string valid = valid_utf8_text(text);
    // Plain fields come back unquoted. Otherwise each quote is doubled, so a"b becomes "a""b".
    if (valid.find_first_of(",\"\r\n") == std::string::npos) return valid;
    std::string out = "\"";
    for (char c : valid) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string spreadsheet_safe(std::string_view text) {
    // The text is returned as it is when it is empty, when its first character cannot start a
    // formula, or when it is a plain number. "=SUM(A1)" becomes "'=SUM(A1)", and a lone "-" also
    // gets the quote.
    if (text.empty() || std::string_view("=+-@\t\r").find(text[0]) == std::string_view::npos ||
        plain_number(text))
        return std::string(text);
    return "'" + std::string(text);
}

std::string html_text(std::string_view text) {
    std::string out;
    // After valid_utf8_text, bytes of 0x80 and above occur only inside well-formed sequences, so
    // copying them one at a time in the default branch keeps each character whole.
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

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : valid_utf8_text(text)) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (is_control(b)) {
            append_hex_escape(out, "\\x", b, lower_digits);
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string tsv_field(std::string_view bytes) {
    std::string out;
    // There is no UTF-8 check, so bytes of 0x80 and above pass unchanged. Doubling the backslash
    // keeps an escaped \t distinct from a literal backslash followed by t.
    for (char c : bytes) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (const auto b = static_cast<unsigned char>(c); is_control(b))
                append_hex_escape(out, "\\x", b, upper_digits);
            else
                out += c;
        }
    }
    return out;
}

std::string terminal_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        const std::size_t n = utf8_sequence_length(bytes, at);
        if (n == 2 && b == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0) {
            // U+0080 to U+009F: the C1 controls, which a terminal may obey as it obeys ESC.
            append_hex_escape(out, "\\u00", static_cast<unsigned char>(bytes[at + 1]), lower_digits);
        } else if (n > 1) {
            out.append(bytes.substr(at, n));
        } else if (n == 0 || is_control(b)) {
            append_hex_escape(out, "\\x", b, upper_digits);
        } else {
            out += static_cast<char>(b);
        }
        // A bad byte still advances by one, so the loop always moves forward.
        at += n > 1 ? n : 1;
    }
    return out;
}

} // namespace orvel::text
