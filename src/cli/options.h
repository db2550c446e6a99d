#pragma once
// Command-line options of orvelctl's commands, parsed into one struct per command. Bad input throws
// usage_error, which the program turns into exit status 2.
#include <stdexcept>
#include <string>
#include <vector>

namespace orvel::cli {

/// The command line is wrong; the message says how.
class usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file cannot be read or written, or is not a setup file the editor can load.
class input_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct check_options {
    std::string file;
};

struct blocks_options {
    std::string file;
    int data_format = 6;
    /// "iomap", "names", "pallet" or "trims"; empty for all four.
    std::string only;
    bool raw = false;
};

struct save_options {
    std::string in;
    std::string out;
};

struct show_options {
    std::string file;
    /// The tab to show, 0 to 14; -1 for every tab.
    int page = -1;
};

/// True when the arguments ask for help ("--help" or "-h").
bool wants_help(const std::vector<std::string>& args);

check_options parse_check(const std::vector<std::string>& args);
blocks_options parse_blocks(const std::vector<std::string>& args);
save_options parse_save(const std::vector<std::string>& args);
show_options parse_show(const std::vector<std::string>& args);

} // namespace orvel::cli
