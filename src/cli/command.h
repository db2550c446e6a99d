#pragma once
// What a command of orvelctl is: a row of the command table (name, help, handler), and the streams its
// handler prints to. Every file that defines commands includes this; the table itself is in
// commands.h.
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
    /// The handler in orvelctl itself; nullptr when only `helper` runs the command.
    command_handler handler;
    /// The helper program that runs the command when this program has no runner for it, or nullptr.
    const char* helper = nullptr;
};

/// A handler a program adds to the table (a helper program, its own commands).
struct command_runner {
    const char* name;
    command_handler handler;
};

} // namespace orvel::cli
