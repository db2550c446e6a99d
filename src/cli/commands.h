#pragma once
// orvelctl's commands. Each is a row of the command table (name, help, handler); the streams are
// passed in, so tests run commands in-process and read what they print.
//
// orvelctl itself links the core only, so the file commands start like any small tool. The commands
// that need the toolkit (the network commands, the PDF report) run in a helper program that orvelctl
// execs in its own place with the same arguments (helper_programs.h); the helper runs the same table,
// with the handlers it adds.
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "command.h"

namespace orvel::cli {

const std::vector<command>& command_table();

/// Runs a command line (the program name left out) with `runners` taking precedence over the table's
/// handlers; a command with neither a runner nor a handler is handed to its helper program, which
/// replaces this process. Returns the exit status.
int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             std::span<const command_runner> runners);

/// Runs orvelctl with its arguments (the program name left out), every command in this process, the
/// network commands and the PDF report included; returns the exit status. Defined with the helpers'
/// runners (orvelctl_lib), for tests and benchmarks.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orvel::cli
