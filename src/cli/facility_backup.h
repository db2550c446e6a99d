#pragma once
// A facility's backup: each room's unit's setup-and-calibration file (what get-cal fetches), kept in
// a folder of its own with an index that names room, unit, size and SHA-256 of every file, and read
// back by restore.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "facility_run.h"
#include "options.h"

namespace orvel::cli {

/// A room to back up, with what discovery found of its unit.
struct backup_room {
    const manifest::room* room = nullptr;
    room_unit found;
};

/// What became of one room's calibration, as the table, the JSON and the index show it.
struct kept_calibration {
    std::string room;
    /// The unit's serial as 20 hex digits once found; the manifest's text before that.
    std::string unit;
    /// "kept", "missing", "conflict", "no answer", "interrupted" or "not started".
    std::string status;
    std::string file; ///< the file's name in the folder; empty when none was kept
    std::size_t bytes = 0;
    std::string sha256; ///< lower-case hex
    std::string time;   ///< when it came, UTC, ISO 8601
    std::string note;
};

/// A backup folder: made (0700) when it does not exist, taken when it is an empty folder; anything
/// else is refused, so a backup is never written over another.
class backup_folder {
public:
    /// Throws input_error when the folder cannot be used.
    explicit backup_folder(std::string dir);

    /// Fetches each room's calibration, several rooms at once, and writes each file as it comes (0600,
    /// by the safe write), then the index. One outcome per room, in order.
    std::vector<kept_calibration> keep(const std::vector<backup_room>& rooms, const facility_options& o,
                                       std::ostream& err);

private:
    std::string dir_;
    std::string manifest_;
};

/// One room of a backup's index.
struct indexed_calibration {
    std::string room, unit, file, sha256;
    std::size_t bytes = 0;
};

/// The rooms of DIR/index.json. Throws input_error when it cannot be read or is not an index.
std::vector<indexed_calibration> read_backup_index(const std::string& dir);

/// The name a room's file gets: letters, digits, ".", "-" and "_" of the room's name (others become
/// "_"; no leading dot; at most 48 bytes), "-", the serial's 20 hex digits and ".qzc".
std::string backup_file_name(const std::string& room, const std::string& serial);

/// Lower-case hex SHA-256 of some bytes.
std::string sha256_hex(const std::string& bytes);

} // namespace orvel::cli
