#include "options.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace orvel::cli {

namespace {

struct option_def {
    const char* name;
    bool takes_value;
};

struct parsed_args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;

    bool has_flag(const std::string& name) const {
        return std::find(flags.begin(), flags.end(), name) != flags.end();
    }
};

/// Splits arguments into positionals and the options of `known` ("--name value" or "--name=value").
/// "--" ends the options.
parsed_args parse_args(const std::vector<std::string>& args, std::initializer_list<option_def> known) {
    parsed_args parsed;
    bool options_done = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options_done || a.size() < 2 || a[0] != '-') {
            parsed.positional.push_back(a);
            continue;
        }
        if (a == "--") {
            options_done = true;
            continue;
        }
        std::string name = a;
        std::string value;
        bool inline_value = false;
        if (auto eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inline_value = true;
        }
        auto def =
            std::find_if(known.begin(), known.end(), [&](const option_def& s) { return name == s.name; });
        if (def == known.end()) throw usage_error("unknown option '" + name + "'");
        if (!def->takes_value) {
            if (inline_value) throw usage_error("option '" + name + "' takes no value");
            parsed.flags.push_back(name);
            continue;
        }
        if (!inline_value) {
            if (i + 1 >= args.size()) throw usage_error("option '" + name + "' needs a value");
            value = args[++i];
        }
        if (parsed.values.count(name)) throw usage_error("option '" + name + "' given twice");
        parsed.values[name] = value;
    }
    return parsed;
}

void expect_positionals(const parsed_args& p, std::size_t n, const char* what) {
    if (p.positional.size() < n) throw usage_error(std::string("missing ") + what);
    if (p.positional.size() > n) throw usage_error("unexpected argument '" + p.positional[n] + "'");
}

int parse_int(const std::string& text, const char* option) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw usage_error(std::string("option '") + option + "' needs a whole number, not '" + text + "'");
    return value;
}

} // namespace

bool wants_help(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--") return false;
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

check_options parse_check(const std::vector<std::string>& args) {
    auto p = parse_args(args, {});
    expect_positionals(p, 1, "FILE");
    return {p.positional[0]};
}

blocks_options parse_blocks(const std::vector<std::string>& args) {
    auto p = parse_args(args, {{"--data-format", true}, {"--only", true}, {"--raw", false}});
    expect_positionals(p, 1, "FILE");
    blocks_options o;
    o.file = p.positional[0];
    if (auto it = p.values.find("--data-format"); it != p.values.end()) {
        o.data_format = parse_int(it->second, "--data-format");
        if (o.data_format != 5 && o.data_format != 6)
            throw usage_error("option '--data-format' is 5 or 6, not '" + it->second + "'");
    }
    if (auto it = p.values.find("--only"); it != p.values.end()) {
        o.only = it->second;
        if (o.only != "iomap" && o.only != "names" && o.only != "pallet" && o.only != "trims")
            throw usage_error("option '--only' is iomap, names, pallet or trims, not '" + o.only + "'");
    }
    o.raw = p.has_flag("--raw");
    if (o.raw && o.only.empty()) throw usage_error("option '--raw' needs '--only'");
    return o;
}

save_options parse_save(const std::vector<std::string>& args) {
    auto p = parse_args(args, {});
    expect_positionals(p, 2, "IN and OUT");
    return {p.positional[0], p.positional[1]};
}

show_options parse_show(const std::vector<std::string>& args) {
    auto p = parse_args(args, {{"--page", true}});
    expect_positionals(p, 1, "FILE");
    show_options o;
    o.file = p.positional[0];
    if (auto it = p.values.find("--page"); it != p.values.end()) {
        o.page = parse_int(it->second, "--page");
        if (o.page < 0 || o.page > 14)
            throw usage_error("option '--page' is 0 to 14, not '" + it->second + "'");
    }
    return o;
}

} // namespace orvel::cli
