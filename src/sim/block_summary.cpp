/*
 * Turns the data blocks a simulated unit holds into readable text. Every read goes through byte_at
 * or word_at, which give 0 past a block's end, so a short block reads as zero fill instead of
 * failing. The constant tables say where each field sits. io_map_summary walks io_runs and joins
 * each row's router reference from the I/O map with speaker flags, inserts and gains from the same
 * block and row names from the names block. The other summaries each decode one block, and
 * block_summary joins the four sections in a fixed order. describe_ref, name_entries and printable
 * are shared by several sections.
 */
#include "block_summary.h"

#include <array>
#include <cstdio>
#include <utility>

#include "base/subr.h"
#include "blocks/block_bytes.h"

namespace orvel::sim {

namespace {

using subr::str;

/// A non-negative index as a size.
constexpr std::size_t uz(int i) {
    return static_cast<std::size_t>(i);
}

unsigned byte_at(std::string_view block, std::size_t offset) {
    // Offsets past the end give 0. A block cut short looks like its zero fill, and the decoders
    // below rely on that to stop or skip.
    return offset < block.size() ? static_cast<unsigned char>(block[offset]) : 0;
}

unsigned word_at(std::string_view block, std::size_t offset) {
    // Big-endian: bytes 0x02 0x01 give 2 * 256 + 1 = 513.
    return byte_at(block, offset) * 256 + byte_at(block, offset + 1);
}

std::string pad(std::string text, std::size_t width) {
    // Only widens. Longer text is kept whole, so a long label pushes the rest of its line right.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The router's ports and the reference base of each: a reference is base + channel (from 1).
struct router_port {
    const char* label;
    unsigned base;
};
// clang-format off
constexpr std::array<router_port, 15> router_ports{{
    {"Module 1", 0},   {"Module 2", 64},  {"Module 3", 128}, {"Module 4", 192}, {"Module 5", 256},
    {"Module 6", 320}, {"Module 7", 384}, {"Module 8", 448}, {"AES", 512},      {"Protools HD-1", 528},
    {"Protools HD-2", 560}, {"Madi Coax", 592}, {"Madi 2/Hotlink1", 656}, {"Madi 3/Hotlink2", 784},
    {"Dante", 912},
}};
// clang-format on
constexpr unsigned last_router_ref = 976;
// References 977 to 988 are sum buses 1 to 12; anything above is past the router's ports.
constexpr unsigned sum_bus_count = 12;

// --- I/O map layout ---

/// A run of 16-bit references: `rows` rows of one page, the first of them `first_row`.
struct ref_run {
    const char* page;
    std::size_t offset;
    int rows;
    int first_row;
    // Index into speaker_layouts, which is in the same order: Main Out, Alt Out, Mini.
    int speaker_page; ///< 0, 1 or 2 for the speaker pages (flags, inserts, names), else -1
};
// In the order of the editor's tabs, not of the block.
// clang-format off
constexpr std::array<ref_run, 14> io_runs{{
    {"Main Out", 280, 64, 0, 0},  {"Alt Out", 408, 64, 0, 1},    {"Mini", 536, 12, 0, 2},
    {"Cue Out", 560, 10, 0, -1},  {"Talk Out", 580, 2, 0, -1},   {"Meter's", 802, 12, 0, -1},
    {"D.Mix", 588, 8, 0, -1},     {"D.Mix", 584, 2, 8, -1},      {"Main I/P", 0, 64, 0, -1},
    {"Alt I/P", 128, 64, 0, -1},  {"Cue In", 256, 6, 0, -1},     {"Talk In", 268, 6, 0, -1},
    {"Insert In", 674, 16, 0, -1}, {"Insert Out", 706, 16, 0, -1},
}};
// clang-format on

struct speaker_layout {
    std::size_t flags;   ///< first flag byte
    int flag_bytes;      ///< bytes per flag column
    std::size_t inserts; ///< first insert byte
    int insert_rows;
    std::size_t names; ///< names field in the names block
    std::size_t names_length;
};
// Flags are seven columns of flag_bytes bytes each, one bit per row. Four bytes cover 32 rows, two
// cover 16. Inserts are one byte per row.
constexpr std::array<speaker_layout, 3> speaker_layouts{{
    {604, 4, 738, 32, 0, 500},
    {632, 4, 770, 20, 564, 500},
    {660, 2, 790, 12, 1064, 96},
}};
constexpr std::array<const char*, 7> flag_names{"L.Sur",    "R.Sur",  "L.Back", "R.Back",
                                                "LFE.Bass", "L.Bass", "R.Bass"};
constexpr std::size_t gains_offset = 826;
constexpr std::size_t gains_length = 80;
constexpr std::array<const char*, 10> gain_names{"S.Lft",     "S.Rgt",    "D.Mix Left", "D.Mix Lb",
                                                 "D.Mix Ctr", "D.Mix Rb", "D.Mix Rgt",  "D.Mix Ls",
                                                 "D.Mix Rs",  "D.Mix LFE"};

// Row 10 of Main Out (flag_bytes 4) reads byte flags + 4k + 1 of column k, bit 2. Rows past
// flag_bytes * 8 have no flag bits, and rows past insert_rows have no insert byte.
std::string speaker_extras(std::string_view io, const speaker_layout& s, int row) {
    std::string extras;
    if (row < s.flag_bytes * 8) {
        for (std::size_t k = 0; k < flag_names.size(); ++k) {
            unsigned flags = byte_at(io, s.flags + k * uz(s.flag_bytes) + uz(row / 8));
            if (flags & (1u << (row % 8))) extras += std::string("  ") + flag_names[k];
        }
    }
    if (row < s.insert_rows) {
        // An insert byte of 0 means no insert and adds nothing.
        if (unsigned insert = byte_at(io, s.inserts + uz(row))) extras += "  insert " + str(insert);
    }
    return extras;
}

std::string gains_summary(std::string_view io) {
    std::string line;
    // The field's 80 bytes hold 40 row/value pairs. The last pair starts at 904, since 905 < 906.
    for (std::size_t at = gains_offset; at + 1 < gains_offset + gains_length; at += 2) {
        unsigned row = byte_at(io, at);
        if (row == 0) break; // the pairs end where the zero fill starts
        // High nibble picks a gain name, low nibble counts half-dB steps of cut. Level 5 prints
        // "-2.5 dB" and level 0 prints "0.0 dB".
        unsigned code = byte_at(io, at + 1) >> 4;
        unsigned level = byte_at(io, at + 1) & 0x0F;
        char db[16];
        std::snprintf(db, sizeof db, "%s%u.%u dB", level ? "-" : "", level / 2, level % 2 ? 5 : 0);
        line += line.empty() ? "  gains: " : ", ";
        line += "Param " + str(row) + " ";
        line += code < gain_names.size() ? gain_names[code] : "code " + str(code);
        line += std::string(" ") + db;
    }
    return line.empty() ? "  gains: none\n" : line + "\n";
}

std::string name_or_blank(const std::vector<std::string>& names, int row) {
    // A single space is a blank name, and rows past the list are blank too.
    if (row >= static_cast<int>(names.size()) || names[uz(row)] == " ") return "";
    return printable(names[uz(row)]);
}

std::string name_list(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Blank entries are skipped but keep their place, so entry 4 is still numbered 4.
        if (names[i].empty() || names[i] == " ") continue;
        list += list.empty() ? "" : ", ";
        list += str(static_cast<long long>(i) + 1) + " \"" + printable(names[i]) + "\"";
    }
    return list.empty() ? "none" : list;
}

// Cue names sit on every other row (rows 1, 3, 5 ... counted from 1).
std::string cue_list(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += list.empty() ? "" : ", ";
        // Entries 0, 1, 2 become rows 1, 3, 5.
        list += str(2 * static_cast<long long>(i) + 1) + " \"" + printable(names[i]) + "\"";
    }
    return list.empty() ? "none" : list;
}

// The pallet's own format numbering.
constexpr std::array<const char*, 14> pallet_formats{"Empty", "Mono",  "Stereo", "LCRS", "Imax",
                                                     "5.1",   "7.1",   "2.1",    "2.2",  "5.2",
                                                     "7.2",   "7.1.2", "7.1.4",  "9.1.2"};

/// Trims of one part of the block: "all 0", "all not set", or the rows that are set.
std::string trim_values(std::string_view trims, std::size_t offset, std::size_t count) {
    constexpr unsigned not_set = 255;
    bool same = true;
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned v = byte_at(trims, offset + i);
        // same stays true only while every byte equals the first. Then the whole part collapses to
        // "all N" or "all not set".
        same = same && v == byte_at(trims, offset);
        // Bytes 255, 255, 3 give "3=3". Rows past the block's end read 0 and so show as "=0".
        if (v == not_set) continue;
        list += list.empty() ? "" : ", ";
        list += str(static_cast<long long>(i) + 1) + "=" + str(v);
    }
    if (same) return byte_at(trims, offset) == not_set ? "all not set" : "all " + str(byte_at(trims, offset));
    return list;
}

} // namespace

std::string printable(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        // Quote and backslash are escaped so the text can sit inside the quotes the summaries put
        // round it.
        if (b == '"' || b == '\\') {
            text += '\\';
            text += c;
        } else if (b >= 0x20 && b < 0x7F) {
            text += c;
        } else {
            char hex[8];
            // A line feed, for example, becomes \x0A.
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            text += hex;
        }
    }
    return text;
}

std::string describe_ref(unsigned wire) {
    // The top bit marks an analogue source, and the low 15 bits are the reference. 0x8000 alone
    // gives "A:0 = no port" rather than empty text.
    bool analogue = wire & 0x8000;
    unsigned ref = wire & 0x7FFF;
    if (ref == 0 && !analogue) return "";
    std::string text = (analogue ? "A:" : "") + str(ref) + " = ";
    if (ref == 0) return text + "no port";
    if (ref <= last_router_ref) {
        const router_port* port = &router_ports.front();
        // The bases ascend, so the last base below ref is the port that holds it. 513 stops at AES
        // (512), giving ch 1. 64 stays on Module 1 (0 < 64, but 64 is not below 64), giving ch 64.
        for (const auto& p : router_ports)
            if (p.base < ref) port = &p;
        return text + port->label + " ch " + str(ref - port->base);
    }
    if (ref <= last_router_ref + sum_bus_count) return text + "sum bus " + str(ref - last_router_ref);
    return text + "past the router's ports";
}

std::vector<std::string> name_entries(std::string_view field, std::size_t max_entries, bool stop_at_empty) {
    std::vector<std::string> entries;
    std::size_t at = 0;
    // "ab\0\0cd" gives ["ab"] with stop_at_empty and ["ab", "", "cd"] without it. An entry with no
    // zero byte runs to the field's end.
    while (at < field.size() && entries.size() < max_entries) {
        std::size_t end = field.find('\0', at);
        if (end == std::string_view::npos) end = field.size();
        if (end == at && stop_at_empty) break;
        entries.emplace_back(field.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

std::string io_map_summary(std::string_view io, std::string_view names) {
    std::string text = "I/O map (" + str(static_cast<long long>(io.size())) + " bytes):\n";
    // Pages with nothing routed, each named once ("D.Mix" has two runs).
    std::vector<std::pair<std::string, int>> routed_per_page;
    for (const auto& run : io_runs) {
        std::vector<std::string> row_names;
        const speaker_layout* speaker = nullptr;
        if (run.speaker_page >= 0) {
            speaker = &speaker_layouts[uz(run.speaker_page)];
            if (!names.empty())
                row_names =
                    name_entries(names.substr(speaker->names, speaker->names_length), uz(run.rows), true);
        }
        if (routed_per_page.empty() || routed_per_page.back().first != run.page)
            routed_per_page.emplace_back(run.page, 0);
        for (int i = 0; i < run.rows; ++i) {
            int row = run.first_row + i;
            // Each row is one 16-bit word. Main Out row 3 (i = 2) reads bytes 284 and 285.
            std::string ref = describe_ref(word_at(io, run.offset + 2 * uz(i)));
            std::string extras = speaker ? speaker_extras(io, *speaker, row) : "";
            std::string name = name_or_blank(row_names, row);
            // Rows with no route, no flags or inserts, and no name are left out. Rows routed only
            // by an analogue 0 still show.
            if (ref.empty() && extras.empty() && name.empty()) continue;
            // Only references count, so a page whose rows carry just flags or names is still
            // listed as nothing routed.
            if (!ref.empty()) ++routed_per_page.back().second;
            std::string line = "  " + pad(run.page, 11) + pad(str(row + 1), 4);
            // The name column is 10 wide only when a names block came; without one it takes no
            // space.
            line += pad(name.empty() ? "" : "\"" + name + "\"", names.empty() ? 0 : 10);
            line += ref.empty() ? "not routed" : "router " + ref;
            text += line + extras + "\n";
        }
    }
    std::string unrouted;
    for (const auto& [page, routed] : routed_per_page)
        if (routed == 0) unrouted += (unrouted.empty() ? "" : ", ") + page;
    if (!unrouted.empty()) text += "  nothing routed on: " + unrouted + "\n";
    return text + gains_summary(io);
}

std::string names_summary(std::string_view names) {
    std::string text = "names (" + str(static_cast<long long>(names.size())) + " bytes):\n";
    // The min clamps a short block to an empty view, and resize below fills missing entries with
    // empty names, so the five indices read below always exist.
    auto in = name_entries(names.substr(std::min<std::size_t>(1160, names.size()), 72), 2, false);
    auto out = name_entries(names.substr(std::min<std::size_t>(1232, names.size()), 24), 3, false);
    in.resize(2);
    out.resize(3);
    text += "  page names: Main I/P \"" + printable(in[0]) + "\", Alt I/P \"" + printable(in[1]) +
            "\", Main Out \"" + printable(out[0]) + "\", Alt Out \"" + printable(out[1]) + "\", Mini \"" +
            printable(out[2]) + "\"\n";
    const char* pages[] = {"Main Out", "Alt Out", "Mini"};
    for (int p = 0; p < 3; ++p) {
        const auto& s = speaker_layouts[uz(p)];
        auto entries = name_entries(names.substr(std::min(s.names, names.size()), s.names_length), 64, true);
        text += std::string("  ") + pages[p] + " names: " + name_list(entries) + "\n";
    }
    // Empty meter cells are kept, so the numbers are the meters' positions.
    text += "  meter names: " +
            name_list(name_entries(names.substr(std::min<std::size_t>(500, names.size()), 64), 16, false)) +
            "\n";
    // The cue fields lie past offset 1256. They are read only from a block at least names6_length
    // long.
    if (names.size() >= blocks::names6_length) {
        text += "  Cue Out names: " + cue_list(name_entries(names.substr(1256, 40), 4, true)) + "\n";
        text += "  Cue In names: " + cue_list(name_entries(names.substr(1296, 24), 3, true)) + "\n";
    }
    return text;
}

std::string pallet_summary(std::string_view pallet) {
    constexpr std::size_t formats_offset = 128;
    constexpr std::size_t refs_offset = 144;
    constexpr int ref_rows = 128;
    constexpr std::size_t a2d_offset = 400;
    // Layout: names in bytes 0 to 127, 16 format bytes from 128, 128 reference words from 144 (up
    // to 400), then the A2D byte at 400.
    auto names =
        name_entries(pallet.substr(0, std::min<std::size_t>(formats_offset, pallet.size())), 16, false);
    std::string entries;
    int count = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        unsigned format = byte_at(pallet, formats_offset + i);
        // Entries past the first zero format are not listed, even if names follow.
        if (format == 0) break; // every entry has a format; the zero fill starts here
        ++count;
        std::string name = i < names.size() ? names[i] : "";
        entries += "  " + pad(str(static_cast<long long>(i) + 1), 3) +
                   pad("\"" + printable(name) + "\"", 18) +
                   (format < pallet_formats.size() ? pallet_formats[format] : "format " + str(format)) + "\n";
    }
    std::string refs;
    for (int row = 0; row < ref_rows; ++row) {
        unsigned ref = word_at(pallet, refs_offset + 2 * uz(row));
        if (ref == 0) continue;
        refs += refs.empty() ? "" : ", ";
        // The top bit is masked off, so pallet references never print "A:".
        refs += str(row + 1) + ": " + describe_ref(ref & 0x7FFF);
    }
    unsigned a2d = byte_at(pallet, a2d_offset);
    // The A2D byte counts from 0, so byte 0 prints "A2D module 1 (or none)".
    return "pallet (" + str(static_cast<long long>(pallet.size())) + " bytes): " + str(count) +
           (count == 1 ? " entry" : " entries") + ", A2D module " + str(a2d + 1) +
           (a2d == 0 ? " (or none)" : "") + "\n" + entries +
           "  pallet rows routed: " + (refs.empty() ? "none" : refs) + "\n";
}

std::string trims_summary(std::string_view trims) {
    // The trim block's parts: 24 list bytes, then 65 for Main Out (24 to 88), 65 for Alt Out (89
    // to 153) and 12 for Mini (154 to 165).
    return "trims (" + str(static_cast<long long>(trims.size())) + " bytes, 255 = not set):\n" +
           "  trim list: " + trim_values(trims, 0, 24) + "\n" + "  Main Out: " + trim_values(trims, 24, 65) +
           "\n" + "  Alt Out: " + trim_values(trims, 89, 65) + "\n" +
           "  Mini: " + trim_values(trims, 154, 12) + "\n";
}

std::string block_summary(const held_blocks& held) {
    std::string text;
    // The names block also feeds the I/O map's row names, so an I/O map alone prints routes
    // without names.
    text += held.io_map.empty() ? "I/O map: none received\n" : io_map_summary(held.io_map, held.names);
    text += held.names.empty() ? "names: none received\n" : names_summary(held.names);
    text += held.pallet.empty() ? "pallet: none received\n" : pallet_summary(held.pallet);
    text += held.trims.empty() ? "trims: none received\n" : trims_summary(held.trims);
    return text;
}

} // namespace orvel::sim
