#pragma once
// orvelctl's commands. Each is a row of the command table (name, help, handler); the streams are
// passed in, so tests run commands in-process and read what they print.
#include <ostream>
#include <string>
#include <vector>

namespace orvel::cli {

struct streams {
    std::ostream& out;
    std::ostream& err;
};

using command_handler = int (*)(const std::vector<std::string>& args, streams& io);

struct command {
    const char* name;
    const char* synopsis;
    const char* summary;
    /// Longer help: what the command does, its options and exit status.
    const char* help;
    command_handler handler;
};

const std::vector<command>& command_table();

/// Runs orvelctl with its arguments (the program name left out); returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orvel::cli
