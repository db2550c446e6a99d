#pragma once
// The command line of orvel-sim.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvel::sim {

struct sim_options {
    std::string bind = "127.0.0.1";
    std::uint16_t port = 10004; ///< 0: any free port, reported on standard error
    int units = 1;
    std::optional<std::string> name; ///< with several units, each gets " " and its number after it
    std::string format = "6";
    std::optional<std::string> serial; ///< 10 raw bytes
    std::optional<std::string> cal_file;
    int restart_ms = 1000;
    /// Share (0 to 100) of the datagrams heard, and of the replies, that are dropped: a lossy network.
    int drop_percent = 0;
    /// Folder that receives every datagram heard, one file each (see usage()).
    std::optional<std::string> dump_dir;
    /// A facility manifest: one unit per room, with the room's serial or unit name (instead of
    /// --units and --name).
    std::optional<std::string> manifest;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

/// A command line that cannot be used; the message says why.
struct option_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Options from the arguments after the program name: "--name value" or "--name=value".
sim_options parse_options(const std::vector<std::string>& args);

std::string usage();

/// Most units one process simulates.
inline constexpr int max_units = 10000;

} // namespace orvel::sim
