#pragma once
// The setup file (".qzt"): sections opened by "[...]" header lines, tab-separated fields, one line per
// page row. The writer produces it from a configuration; the reader replays it into one. Letter
// case of section names and keys never matters to the reader. Lines end in LF when written; LF, CR LF
// and CR are read.
#include <string>
#include <string_view>

namespace orvel {

class configuration;

namespace files {

/// Whether a text is a setup file at all: it holds at least one of the setup file's own section headers
/// ("[Flags]", "[Main Speakers]", ... "[Trims]") or key lines ("Module", "Bass.M", ... and a tab), in any
/// letter case. Anything else (empty, binary, an INI or TOML file) is refused before it touches a
/// configuration.
bool is_setup_text(std::string_view text);

/// The message that refuses a file that is not a setup file, naming it.
std::string not_setup_text(const std::string& file_name);

/// The setup file text of the whole configuration.
std::string setup_text(const configuration& c);

/// Replays a setup file's text into the model: flags, port map and the pages whose sections are
/// present, the trim list when "[Trims]" is (each line a trim's name and value), the bass-management
/// flag (the speaker pages follow it as soon as it is read) and the unit fields (serial, and the saved
/// address and name). The refresh steps that follow a load are the
/// caller's. A "Module" line naming a row the port map does not have throws std::out_of_range,
/// leaving what was read so far in place. Bytes that are not UTF-8 are from an older file in the unit's
/// own 8-bit encoding (Latin-1) and are read as such, each on its own: the UTF-8 around them stays.
void read_setup_text(configuration& c, std::string_view text);

} // namespace files
} // namespace orvel
