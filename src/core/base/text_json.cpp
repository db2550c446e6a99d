// The JSON half of the text module: strings escaped by the JSON library, documents laid out in the forms
// this system writes.
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/text.h"

namespace orvel::text {

namespace {

void append_u00(std::string& out, unsigned char b) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u00";
    out += digits[b >> 4];
    out += digits[b & 15];
}

// A run of well-formed UTF-8, escaped by the library. It writes five control characters in their short
// forms (\b \f \n \r \t) and DEL as it is; they are turned into the \u00xx form here.
void append_escaped_run(std::string& out, std::string_view run) {
    const std::string dumped = nlohmann::json(std::string(run)).dump();
    // Between the quotes the library put around it.
    for (std::size_t i = 1; i + 1 < dumped.size(); ++i) {
        const char c = dumped[i];
        if (c == '\\') {
            const char e = dumped[++i];
            const std::size_t short_form = std::string_view("btnfr").find(e);
            if (short_form != std::string_view::npos) {
                append_u00(out, static_cast<unsigned char>("\b\t\n\f\r"[short_form]));
            } else {
                out += '\\';
                out += e;
            }
        } else if (c == '\x7F') {
            append_u00(out, 0x7F);
        } else {
            out += c;
        }
    }
}

struct separators {
    const char* comma;
    const char* colon;
};

void append_json(std::string& out, const nlohmann::ordered_json& value, json_layout layout, int depth) {
    using type = nlohmann::ordered_json::value_t;
    const separators sep = layout == json_layout::compact ? separators{",", ":"} : separators{", ", ": "};
    switch (value.type()) {
    case type::object: {
        out += '{';
        const char* before = "";
        for (auto it = value.begin(); it != value.end(); ++it) {
            out += before;
            before = sep.comma;
            out += json_string(it.key());
            out += sep.colon;
            append_json(out, it.value(), layout, depth + 1);
        }
        out += '}';
        break;
    }
    case type::array: {
        // Arrays of the document's top two levels are listed a line per element.
        const bool listed = layout == json_layout::lines && depth <= 1 && !value.empty();
        const int inner = listed ? 2 : depth + 1; // an element's inside stays on its line
        out += '[';
        const char* before = listed ? "\n  " : "";
        for (const auto& element : value) {
            out += before;
            before = listed ? ",\n  " : sep.comma;
            append_json(out, element, layout, inner);
        }
        out += listed ? "\n]" : "]";
        break;
    }
    case type::string:
        out += json_string(value.get_ref<const std::string&>());
        break;
    case type::number_float: {
        const double seconds = value.get<double>();
        if (!std::isfinite(seconds)) {
            out += "null";
            break;
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f", seconds);
        out += buf;
        break;
    }
    default:
        // Integers, true, false and null as the library writes them.
        out += value.dump();
    }
}

// Whether a run of well-formed UTF-8 holds nothing JSON escapes: no control character, quote or
// backslash, and no DEL, which this system escapes too. The library would give such a run back as it
// is, so it is not handed to it: nearly every text is one, and the check writes one per finding.
bool needs_no_escape(std::string_view run) {
    for (const char c : run) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '"' || c == '\\') return false;
    }
    return true;
}

} // namespace

std::string json_string(std::string_view bytes) {
    std::string out = "\"";
    out.reserve(bytes.size() + 2);
    if (valid_utf8(bytes)) {
        // One run, as nearly every text is.
        if (needs_no_escape(bytes))
            out.append(bytes);
        else
            append_escaped_run(out, bytes);
        return out += '"';
    }
    for (std::size_t i = 0; i < bytes.size();) {
        // The well-formed run from here, and then the byte that ends it, if any, as Latin-1.
        std::size_t end = i;
        while (end < bytes.size()) {
            const std::size_t n = utf8_sequence_length(bytes, end);
            if (n == 0) break;
            end += n;
        }
        const std::string_view run = bytes.substr(i, end - i);
        if (needs_no_escape(run))
            out.append(run);
        else
            append_escaped_run(out, run);
        if (end == bytes.size()) break;
        append_u00(out, static_cast<unsigned char>(bytes[end]));
        i = end + 1;
    }
    out += '"';
    return out;
}

std::string json_text(const nlohmann::ordered_json& document, json_layout layout) {
    std::string out;
    append_json(out, document, layout, 0);
    return out;
}

} // namespace orvel::text
