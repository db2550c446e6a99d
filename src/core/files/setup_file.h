#pragma once
// The setup file (".qzt"): sections opened by "[...]" header lines, tab-separated fields, one line per
// page row. The writer produces it from the live model; the reader replays it into the model. Letter
// case of section names and keys never matters to the reader. Lines end in LF when written; LF, CR LF
// and CR are read.
#include <string>
#include <string_view>

namespace orvel {

class main_window;

namespace files {

/// The setup file text of the whole configuration. Moves the pages' row cursors (each ends at its
/// row count) and changes nothing else.
std::string setup_text(main_window& w);

/// Replays a setup file's text into the model: flags, port map and the pages whose sections are
/// present. The refresh steps that follow a load are the caller's. A "Module" line naming a row the
/// port map does not have throws std::out_of_range, leaving what was read so far in place.
void read_setup_text(main_window& w, std::string_view text);

} // namespace files
} // namespace orvel
