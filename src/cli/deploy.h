#pragma once
// orvelctl deploy: a facility's setup files to its units in one run. The manifest names the rooms; each
// room's file is checked as `orvelctl check` checks it, one discovery finds every unit, and then the
// rooms' blocks go out several at once, each room through a device-link window model of its own.
#include <string>
#include <utility>
#include <vector>

#include "command.h"

namespace orvel::cli {

int run_deploy(const std::vector<std::string>& args, streams& io);

/// What became of one room, as the results table and the JSON show it.
struct room_outcome {
    std::string room;
    /// The unit's serial as 20 hex digits once found; the manifest's text before that.
    std::string unit;
    bool found = false;
    std::string address; ///< the address the unit answered from
    /// "done", "failed", "skipped", or "ready" (a dry run that would send).
    std::string status;
    /// Each block asked for, then "set-ip" when the room gives a new address: "acknowledged",
    /// "not acknowledged", "sent" (no acknowledgement is given), "refused", "skipped" or "would send".
    std::vector<std::pair<std::string, std::string>> steps;
    std::string note;
    double seconds = 0;
};

/// One line per room: room, unit, status, the four blocks and set-ip ("-" when not asked), the time
/// and the note.
std::string results_table(const std::vector<room_outcome>& rooms);
/// {"rooms":[{"room","unit","found","address","status","steps":{..},"seconds","note"}],
///  "units_discovered":N,"dry_run":BOOL}
std::string results_json(const std::vector<room_outcome>& rooms, int units_discovered, bool dry_run);

} // namespace orvel::cli
