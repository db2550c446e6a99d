/*
 * Turns each command's argument list into that command's options struct, throwing usage_error at
 * the first problem found. parse_args splits the arguments against a table of known options. For
 * the network commands, defs builds that table from the shared link and unit options plus the
 * command's own. Each parse_ function then checks the number of positionals and converts and
 * range-checks values, using link_from and unit_from for the shared parts. what_list, retries_from
 * and parallel_from are shared by send, deploy and the facility commands. parse_restore collects
 * its repeatable --room before the generic parser sees the rest, because that parser rejects a
 * value option given twice.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>

#include "base/text.h"
#include "base/unit_rules.h"
#include "link/reply_parser.h"

namespace orvel::cli {

namespace {

// The name is matched exactly as typed, dashes included, so "-o" and "--output" are two separate
// entries.
struct option_def {
    const char* name;
    bool takes_value;
};

// Values are keyed by the option name with its dashes; a flag given twice is pushed twice, which
// has_flag does not mind.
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
parsed_args parse_args(const std::vector<std::string>& args, const std::vector<option_def>& known) {
    parsed_args parsed;
    bool options_done = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Anything shorter than two characters is a positional, so a lone "-" passes through as a
        // file name. Anything starting with '-', even "-5", is looked up as an option.
        if (options_done || a.size() < 2 || a[0] != '-') {
            parsed.positional.push_back(a);
            continue;
        }
        if (a == "--") {
            options_done = true;
            continue;
        }
        // Only the first '=' splits: "--name=a=b" gives value "a=b", and "--target=" gives an
        // empty value that still counts as given.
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
        // The next argument is taken as the value even when it starts with '-', so "--wait -1"
        // reaches link_from as "-1" and is rejected there as negative.
        if (!inline_value) {
            if (i + 1 >= args.size()) throw usage_error("option '" + name + "' needs a value");
            value = args[++i];
        }
        // The check runs after the value is read, so the message names the option however its two
        // copies were written.
        if (parsed.values.count(name)) throw usage_error("option '" + name + "' given twice");
        parsed.values[name] = value;
    }
    return parsed;
}

// The count must match exactly. With n = 1 and positionals {"a", "b"}, the error names 'b', the
// first one past n.
void expect_positionals(const parsed_args& p, std::size_t n, const char* what) {
    if (p.positional.size() < n) throw usage_error(std::string("missing ") + what);
    if (p.positional.size() > n) throw usage_error("unexpected argument '" + p.positional[n] + "'");
}

// from_chars takes a leading '-' but no '+' or spaces. The end check rejects trailing text such as
// "500ms", and a value outside int, such as "3000000000", fails with out-of-range.
int parse_int(const std::string& text, const char* option) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw usage_error(std::string("option '") + option + "' needs a whole number, not '" + text + "'");
    return value;
}

// The options every network command takes.
constexpr option_def link_option_defs[] = {
    {"--target", true}, {"--port", true}, {"--local-port", true}, {"--wait", true}, {"--verbose", false}};
// And those of the commands for one unit.
constexpr option_def unit_option_defs[] = {{"--unit", true}, {"--data-format", true}};

// Order is the link options, then the unit options, then the command's own; find_if in parse_args
// stops at the first entry with a matching name.
std::vector<option_def> defs(std::initializer_list<option_def> own, bool for_unit) {
    std::vector<option_def> all(std::begin(link_option_defs), std::end(link_option_defs));
    if (for_unit) all.insert(all.end(), std::begin(unit_option_defs), std::end(unit_option_defs));
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

// Only the local port may be 0, which link_options reads as any free port; "70000" or a negative
// value is rejected for both ports.
std::uint16_t parse_port(const std::string& text, const char* option, bool zero_allowed) {
    int value = parse_int(text, option);
    if (value < (zero_allowed ? 0 : 1) || value > 65535)
        throw usage_error(std::string("option '") + option + "' is a port " + (zero_allowed ? "0" : "1") +
                          " to 65535, not '" + text + "'");
    return static_cast<std::uint16_t>(value);
}

// The pointer points into `p`'s map and is valid only while `p` lives.
const std::string* value_of(const parsed_args& p, const char* name) {
    auto it = p.values.find(name);
    return it == p.values.end() ? nullptr : &it->second;
}

// The target must parse as an address, but the text as typed is what is stored. An option that is
// not given keeps link_options' default.
link_options link_from(const parsed_args& p) {
    link_options o;
    if (auto v = value_of(p, "--target")) {
        if (!parse_unit_address(*v))
            throw usage_error("option '--target' is an IPv4 address A.B.C.D, not '" + *v + "'");
        o.target = *v;
    }
    if (auto v = value_of(p, "--port")) o.port = parse_port(*v, "--port", false);
    if (auto v = value_of(p, "--local-port")) o.local_port = parse_port(*v, "--local-port", true);
    if (auto v = value_of(p, "--wait")) {
        o.wait_ms = parse_int(*v, "--wait");
        if (o.wait_ms < 0) throw usage_error("option '--wait' is a number of milliseconds, not '" + *v + "'");
    }
    o.verbose = p.has_flag("--verbose");
    return o;
}

// --unit is required and must be 20 hex digits, stored as the raw serial bytes. --data-format here
// takes any whole number, while parse_blocks allows only 5 or 6.
unit_options unit_from(const parsed_args& p) {
    unit_options o;
    o.link = link_from(p);
    auto v = value_of(p, "--unit");
    if (!v) throw usage_error("missing '--unit SERIAL'");
    auto serial = text::parse_serial(*v);
    if (!serial) throw usage_error("option '--unit' is a serial of 20 hex digits, not '" + *v + "'");
    o.serial = *serial;
    if (auto f = value_of(p, "--data-format")) o.data_format = parse_int(*f, "--data-format");
    return o;
}

} // namespace

// The scan stops at "--", so a "-h" meant as a file name after it is not help. Because it looks
// only at the raw arguments, help is found even next to an unknown option.
bool wants_help(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--") return false;
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

check_options parse_check(const std::vector<std::string>& args) {
    auto p = parse_args(args, {{"--all", false}, {"--json", false}});
    expect_positionals(p, 1, "FILE");
    return {p.positional[0], p.has_flag("--all"), p.has_flag("--json")};
}

// --raw without --only is rejected only after both have been read, so the order of the two options
// does not matter.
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

// Without --page, the page stays -1, meaning every tab.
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

namespace orvel::cli {

// With a count of 0, any positional is reported by name as unexpected; the empty "what" text can
// never show.
discover_options parse_discover(const std::vector<std::string>& args) {
    auto p = parse_args(args, defs({{"--json", false}}, false));
    expect_positionals(p, 0, "");
    return {link_from(p), p.has_flag("--json")};
}

namespace {

/// The blocks of a "--what" list, in send_blocks order, each once.
std::vector<std::string> what_list(const std::string& what) {
    // Looping while at <= size makes an empty list, or a trailing comma as in "iomap,", yield an
    // empty name, which is rejected. For "trims,iomap,iomap", asked is {trims, iomap, iomap} and
    // the result is {iomap, trims}, because the second loop walks send_blocks.
    std::vector<std::string> asked;
    for (std::size_t at = 0; at <= what.size();) {
        auto comma = std::min(what.find(',', at), what.size());
        auto name = what.substr(at, comma - at);
        if (std::find(std::begin(send_blocks), std::end(send_blocks), name) == std::end(send_blocks))
            throw usage_error("option '--what' lists iomap, names, pallet and trims, not '" + name + "'");
        asked.push_back(name);
        at = comma + 1;
    }
    std::vector<std::string> ordered;
    for (const char* name : send_blocks)
        if (std::find(asked.begin(), asked.end(), name) != asked.end()) ordered.emplace_back(name);
    return ordered;
}

} // namespace

// Without --what, send sends iomap, names and pallet; trims go only when listed.
send_options parse_send(const std::vector<std::string>& args) {
    auto p = parse_args(args, defs({{"--what", true}, {"--force", false}}, true));
    expect_positionals(p, 1, "FILE");
    send_options o{unit_from(p), p.positional[0], {}, p.has_flag("--force")};
    auto what = value_of(p, "--what");
    o.what = what_list(what ? *what : "iomap,names,pallet");
    return o;
}

/// --retries N: 0 to max_retries.
int retries_from(const parsed_args& p) {
    // An absent --retries gives 2, the same default as facility_options.
    const auto* v = value_of(p, "--retries");
    if (!v) return 2;
    const int n = parse_int(*v, "--retries");
    if (n < 0 || n > max_retries)
        throw usage_error("option '--retries' is 0 to " + std::to_string(max_retries) + ", not '" + *v + "'");
    return n;
}

// An absent --parallel gives 8; the minimum is 1, so at least one room is always on its way.
int parallel_from(const parsed_args& p) {
    const auto* v = value_of(p, "--parallel");
    if (!v) return 8;
    const int n = parse_int(*v, "--parallel");
    if (n < 1 || n > max_parallel)
        throw usage_error("option '--parallel' is 1 to " + std::to_string(max_parallel) + ", not '" + *v +
                          "'");
    return n;
}

/// The options of status, backup and restore, with `positionals` after the manifest.
parsed_args parse_facility(const std::vector<std::string>& args, facility_options& o, std::size_t positionals,
                           const char* what) {
    // `o` fills the facility_options base of the caller's struct. The parsed arguments are
    // returned so callers can read positionals past the manifest.
    auto p = parse_args(args, defs({{"--json", false}, {"--parallel", true}, {"--retries", true}}, false));
    expect_positionals(p, 1 + positionals, what);
    o.link = link_from(p);
    o.manifest = p.positional[0];
    o.json = p.has_flag("--json");
    o.parallel = parallel_from(p);
    o.retries = retries_from(p);
    return p;
}

status_options parse_status(const std::vector<std::string>& args) {
    status_options o;
    parse_facility(args, o, 0, "MANIFEST");
    return o;
}

backup_options parse_backup(const std::vector<std::string>& args) {
    backup_options o;
    // positional[1] exists because parse_facility required exactly two positionals.
    o.dir = parse_facility(args, o, 1, "MANIFEST DIR").positional[1];
    return o;
}

restore_options parse_restore(const std::vector<std::string>& args) {
    // --room may be given again and again; the other options once each.
    restore_options o;
    std::vector<std::string> rest;
    // "--" and everything after it go to `rest` unchanged, so parse_args still treats them as
    // positionals. For {"m", "--room", "A", "--room=B", "d"}, rooms becomes {A, B} and rest
    // becomes {m, d}; "--room=" adds an empty room name.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        if (args[i].starts_with("--room=")) {
            o.rooms.push_back(args[i].substr(7));
        } else if (args[i] == "--room") {
            if (i + 1 >= args.size()) throw usage_error("option '--room' needs a value");
            o.rooms.push_back(args[++i]);
        } else {
            rest.push_back(args[i]);
        }
    }
    o.dir = parse_facility(rest, o, 1, "MANIFEST DIR").positional[1];
    return o;
}

// Unlike send, deploy leaves `what` empty when --what is absent, so each room's own list is used.
deploy_options parse_deploy(const std::vector<std::string>& args) {
    auto p = parse_args(args, defs({{"--dry-run", false},
                                    {"--json", false},
                                    {"--force", false},
                                    {"--parallel", true},
                                    {"--what", true},
                                    {"--retries", true},
                                    {"--backup", true}},
                                   false));
    expect_positionals(p, 1, "MANIFEST");
    deploy_options o;
    o.link = link_from(p);
    o.manifest = p.positional[0];
    o.dry_run = p.has_flag("--dry-run");
    o.json = p.has_flag("--json");
    o.force = p.has_flag("--force");
    o.parallel = parallel_from(p);
    o.retries = retries_from(p);
    if (auto v = value_of(p, "--backup")) o.backup = *v;
    if (auto v = value_of(p, "--what")) o.what = what_list(*v);
    return o;
}

// Because -o and --output are separate table entries, parse_args cannot see one given as both;
// this check catches it.
get_cal_options parse_get_cal(const std::vector<std::string>& args) {
    auto p = parse_args(args, defs({{"-o", true}, {"--output", true}}, true));
    expect_positionals(p, 0, "");
    auto out = value_of(p, "-o");
    auto out_long = value_of(p, "--output");
    if (out && out_long) throw usage_error("option '-o' given twice");
    if (!out && !out_long) throw usage_error("missing '-o FILE'");
    return {unit_from(p), out ? *out : *out_long};
}

put_cal_options parse_put_cal(const std::vector<std::string>& args) {
    auto p = parse_args(args, defs({}, true));
    expect_positionals(p, 1, "FILE");
    return {unit_from(p), p.positional[0]};
}

unit_options parse_restart(const std::vector<std::string>& args) {
    auto p = parse_args(args, defs({}, true));
    expect_positionals(p, 0, "");
    return unit_from(p);
}

trims_options parse_trims(const std::vector<std::string>& args) {
    auto p = parse_args(args, defs({{"--force", false}}, true));
    if (p.positional.empty()) throw usage_error("missing recall, reset or set");
    // unit_from runs last, so a wrong action or --force misuse is reported before a missing
    // --unit. The number of positionals expected depends on the action: two for set, one for
    // recall or reset.
    trims_options o{{}, p.positional[0], {}, p.has_flag("--force")};
    if (o.force && o.action != "set") throw usage_error("option '--force' is for 'trims set'");
    if (o.action == "set") {
        expect_positionals(p, 2, "FILE");
        o.file = p.positional[1];
    } else if (o.action == "recall" || o.action == "reset") {
        expect_positionals(p, 1, "");
    } else {
        throw usage_error("the trims action is recall, reset or set, not '" + o.action + "'");
    }
    o.unit = unit_from(p);
    return o;
}

set_ip_options parse_set_ip(const std::vector<std::string>& args) {
    // --ip and --name are only required here; their text is stored as typed.
    auto p = parse_args(args, defs({{"--ip", true}, {"--name", true}, {"--access-code", true}}, true));
    expect_positionals(p, 0, "");
    auto ip = value_of(p, "--ip");
    auto name = value_of(p, "--name");
    if (!ip) throw usage_error("missing '--ip A.B.C.D'");
    if (!name) throw usage_error("missing '--name NAME'");
    set_ip_options o{unit_from(p), *ip, *name, {}};
    if (auto code = value_of(p, "--access-code")) o.access_code = *code;
    return o;
}

report_options parse_report(const std::vector<std::string>& args) {
    auto p = parse_args(args, {{"--format", true},
                               {"-o", true},
                               {"--output", true},
                               {"--cables", false},
                               {"--split", false},
                               {"--raw", false},
                               {"--all-rows", false},
                               {"--page", true}});
    expect_positionals(p, 1, "FILE");
    report_options o;
    o.file = p.positional[0];
    auto format = value_of(p, "--format");
    if (!format) throw usage_error("missing '--format csv|html|pdf'");
    if (*format != "csv" && *format != "html" && *format != "pdf")
        throw usage_error("option '--format' is csv, html or pdf, not '" + *format + "'");
    o.format = *format;
    auto out = value_of(p, "-o");
    auto out_long = value_of(p, "--output");
    if (out && out_long) throw usage_error("option '-o' given twice");
    if (!out && !out_long) throw usage_error("missing '-o OUT'");
    o.out = out ? *out : *out_long;
    // An empty -o is rejected, while "-" means standard output.
    if (o.out.empty()) throw usage_error("option '-o' needs a file name");
    o.cables = p.has_flag("--cables");
    o.split = p.has_flag("--split");
    if (o.split && o.format != "csv") throw usage_error("option '--split' is for '--format csv'");
    // --split writes one file per table beside `out`, which cannot be done for "-".
    if (o.split && o.out == "-") throw usage_error("option '--split' needs a file name for '-o', not '-'");
    o.raw = p.has_flag("--raw");
    if (o.raw && o.format != "csv") throw usage_error("option '--raw' is for '--format csv'");
    o.all_rows = p.has_flag("--all-rows");
    if (o.all_rows && o.cables)
        throw usage_error("option '--all-rows' is for the routing report, not '--cables'");
    // --page is checked only when given; otherwise report_options keeps "a4".
    if (auto page = value_of(p, "--page")) {
        if (o.format != "pdf") throw usage_error("option '--page' is for '--format pdf'");
        if (*page != "a4" && *page != "letter")
            throw usage_error("option '--page' is a4 or letter, not '" + *page + "'");
        o.page = *page;
    }
    return o;
}

diff_options parse_diff(const std::vector<std::string>& args) {
    auto p = parse_args(args, {{"--json", false}});
    // Exactly two files are required; the first is `a`, the second `b`.
    expect_positionals(p, 2, "A.qzt B.qzt");
    return {p.positional[0], p.positional[1], p.has_flag("--json")};
}

} // namespace orvel::cli
