#pragma once
// One simulated unit: its identity, the blocks and calibration file it holds, and its answer to each
// datagram it hears. No sockets here: the caller hands in each datagram with the time it arrived and
// sends the replies back to the datagram's source.
//
// Every command is a token, the 10 raw bytes of the serial of the unit meant, and a payload; tokens are
// compared exactly as written. Discovery is the bare token "@QZdev", which every unit answers.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "block_summary.h"

namespace orvel::sim {

using sim_clock = std::chrono::steady_clock;

/// What a unit says about itself in its discovery reply.
struct unit_identity {
    std::string serial; ///< 10 raw bytes
    std::string device = "orvel-sim";
    std::string build = "sim:" __DATE__; ///< a prefix, ":" and the build date
    std::string name;                    ///< the unit name; no comma
    std::string format = "6";            ///< leading number = data-format version; no comma
    std::string address = "127.0.0.1";   ///< dotted IPv4; set by "@QZsetip"
};

enum class outcome {
    answered,   ///< meant for this unit (or a discovery) and carried out
    not_mine,   ///< another unit's serial, or no command at all: `note` says which
    malformed,  ///< this unit's serial, but the payload does not fit the command: nothing changed
    restarting, ///< meant for this unit, but it is in the quiet moment after a restart
};

struct sim_result {
    outcome what = outcome::not_mine;
    std::vector<std::string> replies; ///< each to the datagram's source, in this order
    std::string note;                 ///< what happened, for the log
    bool blocks_changed = false;      ///< a block arrived (or the trims were reset)
};

/// Largest calibration file that fits a reply datagram behind "*QZgetqzc,".
inline constexpr std::size_t max_calibration_length = 65507 - 10;

class sim_unit {
public:
    sim_unit(unit_identity identity, std::string calibration, std::chrono::milliseconds restart_quiet);

    sim_result handle(std::string_view datagram, sim_clock::time_point now);

    /// The discovery reply: "*QZdev," device "," build "," name "," format "," address ":" serial.
    std::string discovery_reply() const;
    /// A heading line naming the unit, then every block it holds, decoded.
    std::string summary() const;

    const unit_identity& identity() const { return identity_; }
    const held_blocks& blocks() const { return blocks_; }
    const std::string& calibration() const { return calibration_; }
    /// The data-format version: the leading number of the format text.
    int format_version() const;

private:
    sim_result command(std::string_view token, std::string_view payload, sim_clock::time_point now);
    sim_result store_block(std::string& slot, std::string_view payload, std::size_t length,
                           std::string_view ack, std::string_view what);
    sim_result setip(std::string_view payload);

    unit_identity identity_;
    std::string calibration_;
    std::chrono::milliseconds restart_quiet_;
    sim_clock::time_point quiet_until_{};
    held_blocks blocks_;
};

} // namespace orvel::sim
