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
        // A cell wider than its column is printed whole and pushes the rest of its line only.
        const std::size_t used = display_width(cell);
        if (c + 1 < widths.size()) line.append((widths[c] > used ? widths[c] - used : 0) + 2, ' ');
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

namespace {

/// Length of the valid UTF-8 sequence starting at `at` (1 to 4), or 0 when none starts there:
/// overlong forms, surrogates and values above U+10FFFF are not valid.
std::size_t utf8_sequence(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(at);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (at + n > s.size()) return 0;
    if (byte(at + 1) < lo || byte(at + 1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return n;
}

void append_hex_escape(std::string& out, unsigned char b) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[b >> 4];
    out += digits[b & 15];
}

} // namespace

std::string serial_digits(std::string_view serial) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (char c : serial) {
        auto b = static_cast<unsigned char>(c);
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::string tsv_field(std::string_view bytes) {
    std::string out;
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
            if (const auto b = static_cast<unsigned char>(c); b < 0x20 || b == 0x7F)
                append_hex_escape(out, b);
            else
                out += c;
        }
    }
    return out;
}

std::string terminal_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    char buf[8];
    for (std::size_t at = 0; at < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        const std::size_t n = utf8_sequence(bytes, at);
        if (n == 2 && b == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0) {
            // U+0080 to U+009F: the C1 controls, which a terminal may obey as it obeys ESC.
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(bytes[at + 1]));
            out += buf;
        } else if (n > 1) {
            out.append(bytes.substr(at, n));
        } else if (n == 0 || b < 0x20 || b == 0x7F) {
            append_hex_escape(out, b);
        } else {
            out += static_cast<char>(b);
        }
        at += n > 1 ? n : 1;
    }
    return out;
}

std::string json_string(std::string_view bytes) {
    std::string out = "\"";
    char buf[8];
    for (std::size_t at = 0; at < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        const std::size_t n = utf8_sequence(bytes, at);
        if (n > 1) {
            out.append(bytes.substr(at, n));
            at += n;
            continue;
        }
        ++at;
        if (b == '"') {
            out += "\\\"";
        } else if (b == '\\') {
            out += "\\\\";
        } else if (b < 0x20 || b == 0x7F || n == 0) {
            // Control characters, and bytes outside UTF-8 taken as the Latin-1 character of that value.
            std::snprintf(buf, sizeof buf, "\\u%04x", b);
            out += buf;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out + "\"";
}

} // namespace orvel::cli
