#pragma once
// The units of one orvel-sim process. Every datagram goes to every unit; the bank gathers their replies
// in sending order, one log line and the summaries to print.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facility_manifest.h"
#include "sim_options.h"
#include "sim_unit.h"

namespace orvel::sim {

struct dispatch_result {
    /// Every unit's first reply, then every unit's second: should a receiver's buffer overflow, what it
    /// loses first are the duplicate discovery replies, not whole units.
    std::vector<std::string> replies;
    std::string log;                    ///< one line, no line end
    std::vector<std::string> summaries; ///< of the units whose blocks changed
};

class unit_bank {
public:
    explicit unit_bank(std::vector<sim_unit> units) : units_(std::move(units)) {}

    /// `source` (address and port as text) only names the sender in the log line.
    dispatch_result dispatch(std::string_view datagram, std::string_view source, sim_clock::time_point now);

    std::size_t size() const { return units_.size(); }
    const sim_unit& unit(std::size_t i) const { return units_.at(i); }

private:
    std::vector<sim_unit> units_;
};

/// The built-in calibration file: a little text with a zero byte, commas, colons, CR LF and 0xFF in it.
std::string default_calibration();
/// The built-in calibration file of one unit: default_calibration() and a last line naming the unit's
/// serial (in hex) and name, so that no two units hold the same file.
std::string unit_calibration(const unit_identity& id);

/// The units the options ask for: distinct serials, names numbered when there are several, each
/// starting with `calibration` and giving `address` in its replies.
std::vector<sim_unit> make_units(const sim_options& options, const std::optional<std::string>& calibration,
                                 const std::string& address);

/// One unit per room of a facility manifest, in the rooms' order: the room's serial, or a serial of its
/// own (counted as make_units counts) with the room's unit name. A unit given by serial is named after
/// its room (a comma, which would split the discovery reply, becomes a space). Throws option_error when
/// a room's unit name holds a comma: no unit could answer to it.
std::vector<sim_unit> make_facility_units(const manifest::facility& facility, const sim_options& options,
                                          const std::optional<std::string>& calibration,
                                          const std::string& address);

} // namespace orvel::sim
