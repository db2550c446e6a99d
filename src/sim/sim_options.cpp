/*
 * Turns orvel-sim's command-line arguments into a sim_options and supplies the help text.
 * parse_options walks the arguments once, left to right, splits the "--opt=value" form, dispatches
 * on the option name and overwrites the struct's defaults in place. number and field_text check
 * values on the way, and every rejection is an option_error whose message names the option. A
 * check after the loop rejects --manifest combined with --units or --name. A repeated option
 * simply overwrites its earlier value.
 */
#include "sim_options.h"

#include <charconv>

#include "serials.h"

namespace orvel::sim {

namespace {

// Accepts only text that from_chars consumes to its very end and that lies in [min, max]. For
// --port, "80" passes, while "80x" (parsing stops early), " 80" or "+80" (not parsed at all) and
// "70000" (above 65535) all throw.
long long number(const std::string& option, const std::string& text, long long min, long long max) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw option_error(option + " wants a whole number from " + std::to_string(min) + " to " +
                           std::to_string(max) + ", not \"" + text + "\"");
    return value;
}

/// The reply's fields are separated by commas, so a field with one would shift the fields after it.
std::string field_text(const std::string& option, const std::string& text) {
    // An empty text passes; only the presence of a comma is checked.
    if (text.find(',') != std::string::npos) throw option_error(option + " must not hold a comma");
    return text;
}

} // namespace

sim_options parse_options(const std::vector<std::string>& args) {
    sim_options o;
    // Records whether --units appeared at all, so even an explicit "--units 1" counts against
    // --manifest.
    bool counted = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> inline_value;
        // Only arguments starting with "--" are split, at their first '='. "--port=0" becomes
        // option "--port" with value "0", and "--name=a=b" keeps "a=b". "-h=1" stays whole and is
        // rejected as unknown.
        if (auto eq = option.find('='); option.starts_with("--") && eq != std::string::npos) {
            inline_value = option.substr(eq + 1);
            option.resize(eq);
        }
        // Used by switches: "--quiet=1" throws instead of quietly dropping the value.
        auto flag = [&] {
            if (inline_value) throw option_error(option + " takes no value");
        };
        // An inline value wins. Otherwise the next argument is taken and i is advanced past it, so
        // the loop never reads that argument as an option, even when it starts with "--".
        auto value = [&]() -> std::string {
            if (inline_value) return *inline_value;
            if (i + 1 >= args.size()) throw option_error(option + " wants a value");
            return args[++i];
        };
        if (option == "--help" || option == "-h") {
            flag();
            o.help = true;
        } else if (option == "--version") {
            flag();
            o.version = true;
        } else if (option == "--quiet") {
            flag();
            o.quiet = true;
        } else if (option == "--bind") {
            o.bind = value();
        } else if (option == "--port") {
            // The range check keeps the narrowing cast to 16 bits lossless.
            o.port = static_cast<std::uint16_t>(number(option, value(), 0, 65535));
        } else if (option == "--units") {
            // max_units bounds how many serials and units make_units will build.
            o.units = static_cast<int>(number(option, value(), 1, max_units));
            counted = true;
        } else if (option == "--name") {
            o.name = field_text(option, value());
        } else if (option == "--manifest") {
            o.manifest = value();
        } else if (option == "--format") {
            o.format = field_text(option, value());
        } else if (option == "--serial") {
            std::string text = value();
            // An empty optional from parse_serial is the only failure signal; the raw text goes
            // into the message.
            o.serial = text::parse_serial(text);
            if (!o.serial) throw option_error("--serial wants 20 hex digits, not \"" + text + "\"");
        } else if (option == "--cal") {
            o.cal_file = value();
        } else if (option == "--dump") {
            o.dump_dir = value();
        } else if (option == "--drop") {
            o.drop_percent = static_cast<int>(number(option, value(), 0, 100));
        } else if (option == "--restart-ms") {
            o.restart_ms = static_cast<int>(number(option, value(), 0, 600000));
        } else {
            throw option_error("unknown option \"" + option + "\"");
        }
    }
    // The manifest's rooms say how many units there are and what they are called.
    if (o.manifest && (counted || o.name)) throw option_error("--manifest goes without --units and --name");
    return o;
}

// Help text only. The defaults it names match sim_options' initialisers, and nothing ties the two
// together, so both must be changed together.
std::string usage() {
    return "Usage: orvel-sim [--bind ADDR] [--port 10004] [--units N] [--name NAME] [--format TEXT]\n"
           "                 [--serial HEX] [--manifest FILE] [--cal FILE] [--restart-ms MS] [--dump DIR]\n"
           "                 [--drop PERCENT] [--quiet]\n"
           "       orvel-sim --help | --version\n"
           "Simulated units answering the editor's datagrams on UDP.\n"
           "  --bind ADDR       local IPv4 address to listen on (default 127.0.0.1)\n"
           "  --port PORT       UDP port to listen on (default 10004; 0 picks a free one)\n"
           "  --units N         how many units to simulate (default 1, at most 10000)\n"
           "  --name NAME       unit name; with several units each gets its number after it\n"
           "  --manifest FILE   one unit per room of a facility manifest (as orvelctl deploy reads\n"
           "                    it): the room's serial, or the room's unit name, so a deploy of the\n"
           "                    manifest finds every room; a unit given by serial takes the room's\n"
           "                    name\n"
           "  --format TEXT     format field; its leading number is the data-format version (default 6)\n"
           "  --serial HEX      serial of the first unit, 20 hex digits (spaces and case ignored);\n"
           "                    further units count up from it\n"
           "  --cal FILE        calibration file every unit starts with (default a small built-in one\n"
           "                    of each unit's own, naming its serial and name)\n"
           "  --restart-ms MS   how long a unit stays deaf after a restart command (default 1000)\n"
           "  --dump DIR        write every datagram heard to DIR, one file each, named by its arrival\n"
           "                    number and token: 000001-QZdev.bin, 000002-QZzorio.bin, ...\n"
           "  --drop PERCENT    drop that share of the datagrams heard and of the replies, at random:\n"
           "                    a lossy network (default 0)\n"
           "  --quiet           no line per datagram on standard error\n"
           "  -h, --help        show this help and exit\n"
           "  --version         show the version and exit\n"
           "A summary of what a unit holds goes to standard output whenever a block arrives.\n";
}

} // namespace orvel::sim
