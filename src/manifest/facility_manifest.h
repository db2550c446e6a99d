#pragma once
// A facility manifest: one room per unit, each with the setup file it gets and what of it to send.
//
//     [[room]]
//     name = "Room 1"
//     unit = "002C3A41FF0A0D200910"        # 20 hex digits, or the unit's name as discovered
//     file = "rooms/room1.qzt"             # relative to the manifest
//     send = ["iomap", "names", "pallet"]  # optional; also "trims"
//     new_address = "192.168.1.21"         # optional, with new_name: SetIP+Name after the blocks
//     new_name = "ROOM1"
//
// Keys other than these are allowed and ignored, so a manifest can carry notes of its own.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::manifest {

/// The blocks a room can get, in the order they are sent.
inline constexpr const char* block_names[] = {"iomap", "names", "pallet", "trims"};
/// What a room gets when its `send` is left out.
inline const std::vector<std::string> default_send{"iomap", "names", "pallet"};

struct room {
    std::string name;
    /// The unit as written; `serial` holds its 10 raw bytes when it is 20 hex digits, otherwise it is
    /// the unit's name as discovery lists it.
    std::string unit;
    std::optional<std::string> serial;
    /// The setup file as written, and resolved against the manifest's folder.
    std::string file;
    std::filesystem::path path;
    /// Names from block_names, in their sending order, each once.
    std::vector<std::string> send;
    /// SetIP+Name: both given or neither.
    std::optional<std::string> new_address;
    std::optional<std::string> new_name;
    /// Lines (from 1) of the room's [[room]] header and of its file key, for messages.
    int line = 0;
    int file_line = 0;
};

struct facility {
    std::vector<room> rooms;
};

/// A manifest is refused before it is parsed when it is larger than this, or when a line is longer or
/// a key or value nests deeper than these: the TOML reader's memory grows many times a text's size and
/// its depth with the nesting. A facility of the largest size still fits with room to spare.
inline constexpr std::size_t max_manifest_bytes = 16u << 20;
inline constexpr std::size_t max_rooms = 100000;
inline constexpr std::size_t max_line_bytes = 16384;
inline constexpr std::size_t max_nesting = 32;

/// A manifest that cannot be used: where (line 0 when no line applies), which key, and why.
class manifest_error : public std::runtime_error {
public:
    manifest_error(std::string source, int line, std::string key, const std::string& why);
    const std::string& source() const { return source_; }
    int line() const { return line_; }
    const std::string& key() const { return key_; }

private:
    std::string source_;
    int line_;
    std::string key_;
};

/// Refuses a text that is too large, has a line too long or nests too deep, naming the line.
/// Throws manifest_error.
void check_manifest_shape(std::string_view text, const std::string& source);

/// Reads a manifest's text; `source` names it in messages and its folder resolves the rooms' files
/// (which need not exist). Throws manifest_error.
facility parse_manifest(std::string_view text, const std::filesystem::path& source);
/// Reads a manifest file (a regular file only). Throws manifest_error.
facility read_manifest(const std::filesystem::path& path);

} // namespace orvel::manifest
