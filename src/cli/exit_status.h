#pragma once

namespace orvel::cli {

/// What orvelctl returns to the shell.
enum exit_status : int {
    exit_success = 0,
    /// The command ran and found problems (clashes, block messages).
    exit_problems = 1,
    /// A network command ran, but no unit answered or acknowledged.
    exit_no_answer = 1,
    /// Bad usage, or a file that cannot be read or written.
    exit_failure = 2,
};

} // namespace orvel::cli
