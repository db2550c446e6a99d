#pragma once
// A readable account of the data blocks a simulated unit holds, decoded from their byte layouts: which
// router port each speaker, input, cue, talkback, meter, downmix and insert row is routed to, the names
// the unit would show, the pallet entries and the trims. Rows are counted from 1 here, as a person
// reading a unit's panel counts them.
#include <string>
#include <string_view>
#include <vector>

namespace orvel::sim {

/// The last block of each kind a unit received; empty until one arrives.
struct held_blocks {
    std::string io_map;
    std::string names;
    std::string pallet;
    std::string trims;
};

/// A byte string as text: printable ASCII as is, `"` and `\` escaped, every other byte as \xNN.
std::string printable(std::string_view bytes);

/// A 16-bit reference as the unit reads it: "513 = AES ch 1", "A:66 = Module 2 ch 2",
/// "977 = sum bus 1"; 0 (no port) gives empty text.
std::string describe_ref(unsigned wire);

/// The entries of a names field: each runs to its zero byte. With `stop_at_empty` an empty entry ends
/// the list (speaker and cue fields never hold one, so it is the zero fill); without it every entry up
/// to `max_entries` is taken, empty ones included (an empty meter cell is a zero byte alone).
std::vector<std::string> name_entries(std::string_view field, std::size_t max_entries, bool stop_at_empty);

/// One section each; `names` may be empty. Every section ends in a line end.
std::string io_map_summary(std::string_view io_map, std::string_view names);
std::string names_summary(std::string_view names);
std::string pallet_summary(std::string_view pallet);
std::string trims_summary(std::string_view trims);

/// Every section, "none received" for the blocks that have not arrived.
std::string block_summary(const held_blocks& held);

} // namespace orvel::sim
