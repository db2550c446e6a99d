/*
 * The command table of orvelctl and the dispatcher that runs it. dispatch answers help and version
 * requests itself, finds the named command in the table, and runs one of three things: a handler
 * the calling program passes in through its runners, the table's own handler, or, when neither
 * exists, the command's helper program. The local commands here (check, blocks, save, show) parse
 * their options, load the file through a session and write to the two streams. The network
 * commands have no handler and name link_helper instead. An exception a handler throws is reported
 * on the error stream under the command's name and ends as a failure status.
 */
#include "commands.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/dispatch.h"
#include "base/subr.h"
#include "base/text.h"
#include "base/version.h"
#include "pages/page_titles.h"
#include "pages/trim_listbox.h"
#include "files/setup_file.h"
#include "blocks/error_check.h"

#include "exit_status.h"
#include "helper_programs.h"
#include "options.h"
#include "report_commands.h"
#include "session.h"
#include "text_output.h"

namespace orvel::cli {

namespace {

/// One line of the check as a JSON object: its kind and text, and where a finding stands. Each line is
/// written as it is found (--all may find millions), in a document framed by hand around them.
std::string check_line_json(const blocks::check_line& line) {
    // An ordered_json keeps keys in the order they are set, so every object prints kind first,
    // then page, row and name, then text: the field order the --json help gives.
    nlohmann::ordered_json json = {{"kind", blocks::kind_name(line.kind)}};
    // A clash is about a router output used twice rather than about one row, so it carries only
    // kind and text, as the help for --json says.
    if (line.kind != blocks::check_kind::clash) {
        json["page"] = blocks::page_caption(line);
        // line.row counts from 0, while the output counts from 1 as show, diff and the editor do:
        // row 0 prints as 1.
        json["row"] = line.row + 1;
        json["name"] = line.name;
    }
    json["text"] = line.text;
    return text::json_text(json, text::json_layout::lines);
}

// parse_check may throw usage_error; dispatch catches it and prints the message with the synopsis.
int run_check(const std::vector<std::string>& args, streams& io) {
    auto opts = parse_check(args);
    session s(io.err);
    // A file that stops loading part way is checked as far as it was read, as the editor would after
    // start-up; the exit status still reports the broken file.
    const bool whole = s.load_as_startup(opts.file);
    // The editor's list: a small file can clash into millions of lines, of which it holds the first
    // 1000 and a count of the rest. With --all every line, as it is found.
    const std::size_t limit = opts.all ? std::numeric_limits<std::size_t>::max() : document::error_list_limit;
    // Tells the callback whether a separator is needed before the next element. It stays true when
    // nothing is found, which also picks the empty closing form {"problems": [], "count": 0}.
    bool first = true;
    if (opts.json) io.out << "{\"problems\": [";
    // check hands each line to the callback as it is found, up to limit. total() is taken as the
    // count of every line found, so it can exceed limit; the trailer below relies on that.
    const std::size_t found = s.doc
                                  .check(
                                      [&](const blocks::check_line& line) {
                                          // Each element goes on its own line, indented two
                                          // spaces, with a comma before every element but the
                                          // first.
                                          if (opts.json)
                                              io.out << (first ? "\n  " : ",\n  ") << check_line_json(line);
                                          else
                                              io.out << line.text << '\n';
                                          first = false;
                                      },
                                      limit)
                                  .total();
    // Only the text form gets the trailer: with the default limit of 1000 and 1500 lines found, it
    // prints "... and 500 more". In JSON the count field carries the total instead.
    if (found > limit && !opts.json) io.out << "... and " << (found - limit) << " more\n";
    // The newline before the closing bracket is written only when at least one element was, so an
    // empty list stays on the opening line.
    if (opts.json) io.out << (first ? "" : "\n") << "], \"count\": " << found << "}\n";
    // The broken file is reported only after the output, so what was read is still listed. Its
    // status takes precedence over the problems found.
    if (!whole) {
        io.err << "orvelctl check: '" << opts.file << "' stops loading part way\n";
        return exit_failure;
    }
    // Any line found, even one past the limit that was never printed, gives the problems status.
    return found > 0 ? exit_problems : exit_success;
}

// A named block builder. The name is what --only is compared with and what heads each block's
// dump.
struct block_choice {
    const char* name;
    std::string (*build)(session& s, int data_format);
};

// The order of this table is the order in which the blocks are built and printed. Only a data
// format of exactly 5 picks the version-5 names layout; any other value gives the version-6
// layout.
const block_choice block_choices[] = {
    {"iomap", [](session& s, int) { return s.doc.Orveldata5(s.plat); }},
    {"names",
     [](session& s, int f) { return f == 5 ? s.doc.Orvelnames5(s.plat) : s.doc.Orvelnames6(s.plat); }},
    {"pallet", [](session& s, int) { return s.doc.palletnames(s.plat); }},
    {"trims", [](session& s, int) { return s.doc.gettrims(); }},
};

int run_blocks(const std::vector<std::string>& args, streams& io) {
    auto opts = parse_blocks(args);
    session s(io.err);
    // A file that stops loading part way gives the blocks of what was read, as the editor would
    // send them after start-up; the exit status still reports the broken file.
    const bool whole = s.load_as_startup(opts.file);
    // What "Write to Orvel" does before the blocks are built.
    s.doc.fill_unassigned();
    // Builders report problems as platform messages, so the count is taken here. Messages from
    // loading and from fill_unassigned are then left out, and only a rise during building counts
    // as a builder's problem.
    const int before = s.plat.message_count();
    for (const auto& choice : block_choices) {
        // An empty --only means every block. A name that matches no choice prints nothing here.
        if (!opts.only.empty() && opts.only != choice.name) continue;
        std::string block = choice.build(s, opts.data_format);
        if (opts.raw) {
            // Written byte for byte with no heading line. write takes a signed count, hence the
            // cast from size().
            io.out.write(block.data(), static_cast<std::streamsize>(block.size()));
        } else {
            // Otherwise a line "NAME LENGTH" (for example "trims 40" for a 40-byte block), then
            // the hex dump of the bytes.
            io.out << choice.name << ' ' << block.size() << '\n' << text::hex_dump(block);
        }
    }
    // Flushed so every block is out on the output stream before the status is decided and any
    // error text follows.
    io.out.flush();
    if (!whole) {
        io.err << "orvelctl blocks: '" << opts.file << "' stops loading part way\n";
        return exit_failure;
    }
    // A partial load outranks builder messages: it has already returned failure above.
    return s.plat.message_count() > before ? exit_problems : exit_success;
}

// run_save needs the whole file loaded; unlike check and blocks, a partial load writes nothing at
// all.
int run_save(const std::vector<std::string>& args, streams& io) {
    auto opts = parse_save(args);
    session s(io.err);
    // A file that stops loading part way writes nothing: saving what was read over the input (the
    // usual "save F F") would lose the rest of it.
    if (!s.load_as_startup(opts.in)) {
        io.err << "orvelctl save: '" << opts.in << "' stops loading part way; nothing written\n";
        return exit_failure;
    }
    // What "Save File" does: missing speaker sources from the main inputs, then the file.
    s.doc.fill_unassigned();
    // The text is built after fill_unassigned, so the saved file holds the filled speaker sources
    // and not the file as it was read.
    write_output(opts.out, s.doc.setup_text(), io.out);
    return exit_success;
}

// Builds a table heading. For tab 3, name "Main" and format 6, it gives "[3] " plus the tab's
// caption, then "  name: Main  format: 6". An empty name and a negative format are each left out,
// which is how show_trims gets only "[n] caption".
std::string page_title(int tab, const std::string& sname, int format) {
    // Appended piece by piece: GCC 12 warns falsely on "text" + std::string at -O2.
    std::string title = "[";
    title += subr::str(tab);
    title += "] ";
    // tab indexes tab_captions unchecked, so callers must pass a tab in range; both callers pass
    // either a loop index below tab_count or subr::t_trim.
    title += tab_captions[static_cast<std::size_t>(tab)];
    if (!sname.empty()) title.append("  name: ").append(sname);
    if (format >= 0) title.append("  format: ").append(subr::str(format));
    return title;
}

// Prints one page grid as an aligned table, with a leading "#" column for the row number and one
// column per page column, under its headings.
void show_page(zor_lb& page, int tab, std::ostream& out) {
    std::vector<std::string> headings{"#"};
    for (int c = 0; c < page.column_count(); ++c)
        headings.push_back(page.heading(c));
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < page.row_count(); ++r) {
        // Rows are counted from 1, as the check, the diff and the editor's error list count them.
        std::vector<std::string> row{subr::str(r + 1)};
        bool blank = true;
        for (int c = 0; c < page.column_count(); ++c) {
            // A checked check box shows as "x". An unchecked box, and every other cell type, shows
            // whatever cell() returns.
            const bool checked = page.cell_type_at(r, c) == cell_type::check_box && page.cell_check(r, c);
            std::string text = checked ? std::string(1, 'x') : page.cell(r, c);
            // A row is blank only when every cell's shown text is empty. Blank rows are dropped,
            // but the numbers still count every row: rows 1 and 3 can print without 2.
            blank = blank && text.empty();
            row.push_back(text);
        }
        // The row number itself is not counted when judging blank, since it never is empty.
        if (!blank) rows.push_back(std::move(row));
    }
    out << page_title(tab, page.sname, page.format) << '\n' << aligned_table(headings, rows);
}

void show_trims(trim_listbox& list, std::ostream& out) {
    // The trim list is printed with two columns and its own headings, and no row is dropped, even
    // an empty one.
    std::vector<std::string> headings{"#", list.heading(0), list.heading(1)};
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < list.row_count(); ++r)
        rows.push_back({subr::str(r + 1), list.cell(r, 0), list.cell(r, 1)});
    // The trim tab has no page name or format; passing an empty name and -1 leaves both out of the
    // heading.
    out << page_title(subr::t_trim, {}, -1) << '\n' << aligned_table(headings, rows);
}

int run_show(const std::vector<std::string>& args, streams& io) {
    auto opts = parse_show(args);
    session s(io.err);
    // show loads with load rather than load_as_startup, and has no partial-load status of its own:
    // it always returns success once the load returns.
    s.load(opts.file);
    bool first = true;
    // opts.page is negative for every tab; otherwise only that tab is printed.
    for (int t = 0; t < tab_count; ++t) {
        if (opts.page >= 0 && t != opts.page) continue;
        // first puts a blank line between tables but not before the first one.
        if (!first) io.out << '\n';
        first = false;
        // Every tab for which page_or_null finds no grid is printed as the trim list.
        if (auto* page = s.doc.cfg().page_or_null(t))
            show_page(*page, t, io.out);
        else
            show_trims(s.doc.cfg().lb_trim(), io.out);
    }
    return exit_success;
}

// clang-format off
#define ORVEL_LINK_OPTIONS \
    "  --target ADDR      address every datagram goes to (default 255.255.255.255, sent once\n" \
    "                     out of each interface, as in the editor; any other gets one copy)\n" \
    "  --port N           unit port (default 10004)\n" \
    "  --local-port N     port replies come back to (default 10008; 0 = any free port)\n" \
    "  --wait MS          how long to wait for replies (default 2000)\n" \
    "  --verbose          print the link log, oldest line first, to standard error\n"
// These help fragments are plain string literals, joined to their neighbours by adjacent-literal
// concatenation in the help texts below and in program_help. Changing one changes the help of
// every command that includes it. The unit options are for commands that address a single unit.
#define ORVEL_UNIT_OPTIONS \
    "  --unit SERIAL      the unit: its serial, 20 hex digits (letter case and spaces ignored)\n" \
    "  --data-format N    the unit's data-format version; without it a discovery finds the unit\n" \
    "                     and its version first\n"
// The closing status paragraph shared by the single-unit network commands. The facility commands
// write their own status text instead.
#define ORVEL_LINK_STATUS \
    "Editor messages met on the way go to standard error as they are.\n" \
    "Exit status: 0 success, 1 no unit answered or acknowledged, 2 usage or input error, a local\n" \
    "port that cannot be bound, or a command the editor refuses (nothing is sent then).\n"

// Shared by deploy, status, backup and restore, with the limits the help states for --retries.
#define ORVEL_FACILITY_RETRIES \
    "  --retries N        discoveries after the first for rooms whose unit has not answered,\n" \
    "                     each waiting half the first wait longer (default 2, at most 20)\n"
// The facility options already contain the retries text, so a help that uses this macro must not
// add ORVEL_FACILITY_RETRIES again.
#define ORVEL_FACILITY_OPTIONS \
    "  --json             print JSON instead of the table\n" \
    "  --parallel N       rooms on their way at once (default 8, at most 64)\n" \
    ORVEL_FACILITY_RETRIES

// The table order is the order of program_help's list. dispatch takes the first entry whose name
// matches, so names must differ. Entries with a nullptr handler and link_helper run through the
// helper program unless a runner of the same name is passed in. The help strings are printed after
// "Usage: orvelctl SYNOPSIS".
const std::vector<command> commands{
    {"check", "check FILE [--all] [--json]", "list the router outputs used twice and what a unit would get wrong",
     "Loads FILE as the editor loads it at start-up and runs the error check: first the router\n"
     "outputs used twice, then the findings where a data block would carry something other than\n"
     "the pages show (a Ref that is not its row's location and channel, a trim the trims block\n"
     "cannot carry, pallet names the unit does not get whole, ...), each naming page, row and\n"
     "name. Prints the editor's error list to standard output, one line each in the order found:\n"
     "at most 1000 lines, then \"... and N more\" when there are more.\n"
     "A file that stops loading part way is checked as far as it was read.\n"
     "\n"
     "  --all              every line, also past the first 1000\n"
     "  --json             {\"problems\":[{\"kind\",\"page\",\"row\",\"name\",\"text\"}],\"count\":N}\n"
     "                     instead; kind is clash, ref, pallet_ref, insert_ref, insert, trim,\n"
     "                     pallet_name or a2d (a clash has only kind and text)\n"
     "\n"
     "Exit status: 0 no errors, 1 errors listed, 2 usage or input error (also a file that\n"
     "stops loading part way).\n",
     run_check},
    {"blocks", "blocks FILE [--data-format 5|6] [--only iomap|names|pallet|trims] [--raw]",
     "print the data blocks sent to a unit",
     "Loads FILE, fills missing speaker sources from the main inputs (as \"Write to Orvel\" does)\n"
     "and builds the blocks. For each block prints a line \"NAME LENGTH\" and a hex dump.\n"
     "\n"
     "  --data-format N  names block layout of data-format 5 or 6 (default 6)\n"
     "  --only NAME      only this block: iomap, names, pallet or trims\n"
     "  --raw            write the block's bytes as they are (needs --only)\n"
     "\n"
     "A file that stops loading part way gives the blocks of what was read.\n"
     "\n"
     "Messages of the builders go to standard error.\n"
     "Exit status: 0 success, 1 a builder reported a problem, 2 usage or input error (also a\n"
     "file that stops loading part way).\n",
     run_blocks},
    {"save", "save IN OUT", "load a setup file and save it again",
     "Loads IN, fills missing speaker sources from the main inputs (as \"Save File\" does) and\n"
     "writes the setup file OUT (\"-\": standard output). OUT is replaced only once it has been\n"
     "written in full; an OUT that is not a regular file (a folder, FIFO or device) or that is\n"
     "read-only is refused. A file that stops loading part way writes nothing.\n"
     "\n"
     "Exit status: 0 success, 2 usage, input or output error (also a file that stops\n"
     "loading part way).\n",
     run_save},
    {"show", "show FILE [--page N]", "print the pages as tables",
     "Loads FILE and prints every tab as an aligned table: the page grids 0 to 13 and the trim\n"
     "list 14. Rows are numbered from 1 in the \"#\" column, as 'check' and 'diff' count them;\n"
     "rows whose cells are all empty are left out; \"x\" marks a checked box.\n"
     "A column is at most 40 characters wide; a longer cell is printed whole and shifts only\n"
     "the rest of its own line.\n"
     "\n"
     "  --page N  only tab N (0 to 14)\n"
     "\n"
     "Exit status: 0 success, 2 usage or input error.\n",
     run_show},
    {"report",
     "report FILE --format csv|html|pdf -o OUT [--all-rows] [--cables] [--split] [--raw] [--page a4|letter]",
     "write the routing report or the cable schedule",
     "Loads FILE and writes its routing report: each page with its rows in use (a location, a\n"
     "name the user gave, a check mark, an insert, a trim or a level: anything other than a\n"
     "fresh page holds), the ports in use, the surround formats and names of the speaker pages,\n"
     "bass management and downmix target (the gains are the \"Param\" page), the trims that have\n"
     "a value, the speaker rows with an output but no source, and the error list.\n"
     "\n"
     "  --all-rows         every row of the pages, the port map and the trim list, also those\n"
     "                     not in use\n"
     "  --format FMT       csv, html (one self-contained printable file) or pdf\n"
     "  -o, --output OUT   the file to write (\"-\": standard output); replaced only once\n"
     "                     written in full\n"
     "  --cables           the cable schedule instead: every router reference in use, in\n"
     "                     reference order, with the page row it belongs to\n"
     "  --split            csv: one file per table, OUT's name with \"-TABLE\" before its\n"
     "                     extension; without it one file whose records start with the table\n"
     "                     (each table led by a header record whose first field is \"Table\")\n"
     "  --raw              csv: every cell as it is; without it a cell that starts with\n"
     "                     = + - @, a tab or CR (other than a plain number) is led by a single\n"
     "                     quote, so that a spreadsheet does not run it as a formula\n"
     "  --page SIZE        pdf: a4 (default) or letter\n"
     "\n"
     "Exit status: 0 success, 2 usage error, a file that cannot be read or loaded in full, or\n"
     "an output that cannot be written.\n",
     run_report},
    {"diff", "diff A.qzt B.qzt [--json]", "list what changed between two setup files",
     "Loads both files and prints, table by table (pages, port map, formats and settings,\n"
     "trims), one line per row added, removed or changed; a changed row lists its fields as\n"
     "FIELD \"OLD\" -> \"NEW\". Rows are matched by their place in the page. Nothing is\n"
     "printed when the files are the same.\n"
     "\n"
     "  --json             {\"same\":BOOL,\"changes\":[{\"table\",\"row\",\"name\",\"change\",\n"
     "                     \"fields\":[{\"field\",\"old\",\"new\"}]}]} instead\n"
     "\n"
     "Exit status: 0 the same, 1 they differ, 2 usage or input error.\n",
     run_diff},
    {"discover", "discover [--json] [LINK OPTIONS]", "list the units that answer a discovery",
     "Sends the discovery datagram and collects replies for --wait ms. Prints one line per unit\n"
     "(each unit once, its first reply kept), tab-separated: serial (20 hex digits), unit name,\n"
     "format, source address, build date, device. Tab, LF, CR and backslash inside a field are\n"
     "written \\t, \\n, \\r and \\\\.\n"
     "\n"
     "  --json             a JSON array of objects (serial, name, format, address, build_date,\n"
     "                     device) instead; bytes that are not UTF-8 are read as Latin-1\n"
     ORVEL_LINK_OPTIONS
     "\n"
     ORVEL_LINK_STATUS,
     nullptr, link_helper},
    {"send", "send FILE --unit SERIAL [--what iomap,names,pallet,trims] [--data-format N] [LINK OPTIONS]",
     "send the data blocks of a setup file to a unit",
     "Loads FILE as 'blocks' does and sends each block asked for, in the order iomap, names,\n"
     "pallet, trims, as the editor's buttons send them; after each it waits up to --wait ms for\n"
     "the unit's acknowledgement (the trims have none). Prints one line per block, tab-separated:\n"
     "block, datagram length, and acknowledged, not acknowledged or sent.\n"
     "\n"
     "  --what LIST        blocks to send, comma-separated (default iomap,names,pallet)\n"
     "  --force            send blocks the error check has findings about ('orvelctl check'\n"
     "                     lists them); without it such a block is refused, its findings go to\n"
     "                     standard error and nothing is sent (exit status 2)\n"
     ORVEL_UNIT_OPTIONS
     ORVEL_LINK_OPTIONS
     "\n"
     ORVEL_LINK_STATUS,
     nullptr, link_helper},
    {"get-cal", "get-cal --unit SERIAL -o FILE [LINK OPTIONS]", "save a unit's setup and calibration file",
     "Asks the unit for its setup and calibration file and writes the bytes of its reply after the\n"
     "first comma to FILE (\"-\": standard output), unchanged. FILE is replaced only once written\n"
     "in full; a FILE that is not a regular file or is read-only is refused.\n"
     "\n"
     "  -o, --output FILE  the file to write (usually .qzc)\n"
     ORVEL_UNIT_OPTIONS
     ORVEL_LINK_OPTIONS
     "\n"
     ORVEL_LINK_STATUS,
     nullptr, link_helper},
    {"put-cal", "put-cal --unit SERIAL FILE [LINK OPTIONS]", "send a setup and calibration file to a unit",
     "Sends the bytes of FILE unchanged to the unit. The unit does not answer.\n"
     "\n"
     ORVEL_UNIT_OPTIONS
     ORVEL_LINK_OPTIONS
     "\n"
     ORVEL_LINK_STATUS,
     nullptr, link_helper},
    {"restart", "restart --unit SERIAL [LINK OPTIONS]", "restart a unit",
     "Sends the restart command. The unit does not answer.\n"
     "\n"
     ORVEL_UNIT_OPTIONS
     ORVEL_LINK_OPTIONS
     "\n"
     ORVEL_LINK_STATUS,
     nullptr, link_helper},
    {"trims", "trims recall|reset|set [FILE] [--force] --unit SERIAL [LINK OPTIONS]", "recall, reset or set a unit's trims",
     "recall: asks the unit to recall its trims. reset: sets every trim of the unit to 0.\n"
     "set FILE: sends the trims of the setup file FILE. None asks for confirmation, but 'set'\n"
     "refuses trims the trims block cannot carry ('orvelctl check' lists them) unless --force\n"
     "is given: nothing is sent then (exit status 2).\n"
     "\n"
     ORVEL_UNIT_OPTIONS
     ORVEL_LINK_OPTIONS
     "\n"
     ORVEL_LINK_STATUS,
     nullptr, link_helper},
    {"set-ip", "set-ip --unit SERIAL --ip A.B.C.D --name NAME [--access-code CODE] [LINK OPTIONS]",
     "give a unit a new address and name",
     "Sends the unit its new address and name, as SetIP+Name does. The name is padded with\n"
     "spaces or cut to 10 characters; each part of the address is 0 to 255. The unit answers\n"
     "discovery under the new address and name from then on.\n"
     "\n"
     "  --ip A.B.C.D       the new address\n"
     "  --name NAME        the new name\n"
     "  --access-code CODE the editor's access code (default that of the preferences, 5273)\n"
     ORVEL_UNIT_OPTIONS
     ORVEL_LINK_OPTIONS
     "\n"
     ORVEL_LINK_STATUS,
     nullptr, link_helper},
    {"deploy", "deploy MANIFEST [--dry-run] [--json] [--parallel N] [--what LIST] [--force] [--retries N]\n"
               "       [--backup DIR] [LINK OPTIONS]",
     "send every room of a facility its setup file",
     "Reads the facility manifest MANIFEST (TOML): one [[room]] table per unit with its name, its\n"
     "unit (serial, 20 hex digits, or its name as discovered), its setup file (relative to the\n"
     "manifest) and, optionally, send (default [\"iomap\", \"names\", \"pallet\"]; also \"trims\") and\n"
     "new_address with new_name (SetIP+Name after the blocks).\n"
     "Each file is read once and checked as 'check' checks it; a room is skipped when the check\n"
     "finds something about a block it sends (a router output used twice counts for iomap), or\n"
     "when it routes no port (an empty configuration). Then one discovery finds every room's\n"
     "unit (a unit name two units share is refused, as is a serial answered differently twice), and\n"
     "the rooms' blocks go out as 'send' sends them, several rooms at once, each block awaiting\n"
     "its acknowledgement for up to --wait ms. Prints a table, one line per room: unit, status\n"
     "(done, failed, skipped; ready in a dry run), each block (acknowledged, not acknowledged,\n"
     "sent, refused, skipped), the time it took and why. On a terminal a progress line counts\n"
     "the rooms done. The editor's messages go to standard error after the room's name.\n"
     "\n"
     "  --dry-run          check and discover, send nothing\n"
     "  --json             the table as JSON: {\"rooms\":[{\"room\",\"unit\",\"found\",\"address\",\n"
     "                     \"status\",\"steps\":{BLOCK:OUTCOME},\"seconds\",\"note\"}],\n"
     "                     \"units_discovered\",\"dry_run\"}\n"
     "  --parallel N       rooms on their way at once (default 8, at most 64). Each has a socket\n"
     "                     of its own on a free port, as an acknowledgement names no unit; with\n"
     "                     1, the sends go from --local-port\n"
     "  --what LIST        blocks for every room, comma-separated, instead of the manifest's\n"
     "  --force            send the blocks with findings too (and rooms whose backup failed)\n"
     ORVEL_FACILITY_RETRIES
     "  --backup DIR       first keep the calibration of every room to be sent in DIR (as\n"
     "                     'backup' does); a room whose unit does not give it is not sent\n"
     ORVEL_LINK_OPTIONS
     "\n"
     "Exit status: 0 every room done (in a dry run: every room ready), 1 a room failed, was\n"
     "skipped or its unit did not answer, 2 usage error or a bad manifest (its line and key\n"
     "are named), 130 (SIGINT) or 143 (SIGTERM) when stopped: nothing new starts, the table still\n"
     "comes, each room done, interrupted or not started.\n",
     nullptr, link_helper},
    {"status", "status MANIFEST [--json] [--retries N] [LINK OPTIONS]",
     "tell which rooms' units answer, as the manifest names them",
     "One discovery (asked again for rooms whose unit has not answered) and one line per room of\n"
     "the facility manifest MANIFEST: present, missing, or conflict (its serial answered from two\n"
     "addresses or with different fields, its name shared by two units, or its unit another\n"
     "room's), with the unit's address, name, data format and build date. Then the units that\n"
     "answered but belong to no room.\n"
     "\n"
     "  --json             {\"rooms\":[{\"room\",\"unit\",\"status\",\"address\",\"name\",\"format\",\n"
     "                     \"build\",\"note\"}],\"unexpected\":[{\"unit\",\"address\",\"name\"}]}\n"
     ORVEL_FACILITY_RETRIES
     ORVEL_LINK_OPTIONS
     "\n"
     "Exit status: 0 every room present and nothing in conflict, 1 otherwise, 2 usage error or a\n"
     "bad manifest, 130/143 when stopped by SIGINT/SIGTERM (the table still comes).\n",
     nullptr, link_helper},
    {"backup", "backup MANIFEST DIR [--json] [--parallel N] [--retries N] [LINK OPTIONS]",
     "keep every room's unit's setup-and-calibration file",
     "Fetches the setup-and-calibration file of every present room's unit (as get-cal does) into\n"
     "DIR, which must not exist or be empty: a backup is never written over another. DIR is made\n"
     "0700 and each file, named after its room and its unit's serial (ROOM-SERIAL.qzc), is written\n"
     "0600 by the safe write. DIR/index.json lists every room, missing ones too:\n"
     "{\"created\",\"manifest\",\"rooms\":[{\"room\",\"unit\",\"status\",\"file\",\"bytes\",\"sha256\",\n"
     "\"time\"}]}. A unit that does not answer is asked again, up to --retries times.\n"
     "\n"
     ORVEL_FACILITY_OPTIONS
     ORVEL_LINK_OPTIONS
     "\n"
     "Exit status: 0 every room's file kept, 1 a room missing, in conflict or not answering (the\n"
     "others are still kept), 2 usage error, a bad manifest or a DIR that cannot be used,\n"
     "130/143 when stopped by SIGINT/SIGTERM (the index and the table still come).\n",
     nullptr, link_helper},
    {"restore", "restore MANIFEST DIR [--room NAME]... [--json] [--retries N] [LINK OPTIONS]",
     "send rooms' kept setup-and-calibration files back to their units",
     "Sends each chosen room's file of the backup DIR back (as put-cal does): every room the\n"
     "index has a file of, or only those given with --room. A file goes only to the unit whose\n"
     "serial the index names, and only while MANIFEST still gives that room that unit; a file\n"
     "whose size or SHA-256 differs from the index is refused. The unit gives no answer.\n"
     "\n"
     "  --room NAME        restore this room (again for more rooms)\n"
     "  --json             {\"rooms\":[{\"room\",\"unit\",\"status\",\"bytes\",\"note\"}]}\n"
     ORVEL_FACILITY_RETRIES
     ORVEL_LINK_OPTIONS
     "\n"
     "Exit status: 0 every chosen room sent, 1 a room failed or was refused, 2 usage error, a bad\n"
     "manifest or index, 130/143 when stopped by SIGINT/SIGTERM.\n",
     nullptr, link_helper},
};
// clang-format on

void program_help(std::ostream& out) {
    // Prints the program usage, then one line per command with its summary, then the shared link
    // options and pointers to per-command help and the version.
    out << "Usage: orvelctl COMMAND [ARGS]\n\nChecks, dumps, re-saves, reports and compares Orvel setup "
           "files "
           "(.qzt), and talks to units over UDP.\n\nCommands:\n";
    // The summaries are aligned two spaces past the longest command name. With "discover" at 8
    // characters, "check" (5) is followed by 8 - 5 + 2 = 5 spaces.
    std::size_t width = 0;
    for (const auto& c : commands)
        width = std::max(width, std::string(c.name).size());
    for (const auto& c : commands)
        out << "  " << c.name << std::string(width - std::string(c.name).size() + 2, ' ') << c.summary
            << '\n';
    // The link options are listed once here for every network command, rather than repeated per
    // command.
    out << "\nLink options of the network commands (discover, send, get-cal, put-cal, restart, trims,\n"
           "set-ip, deploy, status, backup, restore):\n" ORVEL_LINK_OPTIONS
           "\nRun 'orvelctl help COMMAND' or 'orvelctl COMMAND --help' for the options of a command, "
           "'orvelctl --version' for the version.\n";
}

} // namespace

// The table is a namespace-scope object, so the reference stays valid for the whole run.
const std::vector<command>& command_table() {
    return commands;
}

// Runs one orvelctl invocation, where args[0] is the command name. runners lets the calling
// program supply handlers for table names, including ones the table leaves to a helper.
int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             std::span<const command_runner> runners) {
    // With no arguments at all, the help goes to the error stream with a failure status. When help
    // is asked for, it goes to the output stream with success.
    if (args.empty()) {
        program_help(err);
        return exit_failure;
    }
    const std::string& name = args[0];
    // "help X" is taken only when an argument follows. A bare "help" falls through to the program
    // help below.
    if (name == "help" && args.size() > 1) {
        // "help COMMAND" is "COMMAND --help".
        auto cmd = std::find_if(commands.begin(), commands.end(),
                                [&](const command& c) { return args[1] == c.name; });
        // help takes exactly one command name. With more than one argument, that error is reported
        // rather than checking whether the name is known.
        if (cmd == commands.end() || args.size() > 2) {
            err << "orvelctl help: "
                << (args.size() > 2 ? "one command at a time" : "unknown command '" + args[1] + "'")
                << "\nRun 'orvelctl --help' for the commands.\n";
            return exit_failure;
        }
        out << "Usage: orvelctl " << cmd->synopsis << "\n\n" << cmd->help;
        return exit_success;
    }
    if (name == "--help" || name == "-h" || name == "help") {
        program_help(out);
        return exit_success;
    }
    if (name == "--version") {
        out << "orvelctl " << version_text() << '\n';
        return exit_success;
    }
    // Any unmatched argument that starts with '-' and is longer than one character is an unknown
    // option. A lone "-" goes on to the command lookup and is reported as an unknown command.
    if (name.size() > 1 && name[0] == '-') {
        err << "orvelctl: unknown option '" << name << "'\nRun 'orvelctl --help' for the commands.\n";
        return exit_failure;
    }
    auto cmd =
        std::find_if(commands.begin(), commands.end(), [&](const command& c) { return name == c.name; });
    if (cmd == commands.end()) {
        err << "orvelctl: unknown command '" << name << "'\nRun 'orvelctl --help' for the commands.\n";
        return exit_failure;
    }
    // Handlers see only their own arguments, without the command name.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // When the command's own arguments ask for help (as wants_help judges), the command's help is
    // printed instead of running it, with success.
    if (wants_help(rest)) {
        out << "Usage: orvelctl " << cmd->synopsis << "\n\n" << cmd->help;
        return exit_success;
    }
    streams io{out, err};
    // A runner registered under the name takes precedence over the table's handler. This lets a
    // helper program run its own commands through this same table and dispatcher.
    const auto runner =
        std::find_if(runners.begin(), runners.end(), [&](const command_runner& r) { return name == r.name; });
    const command_handler handler = runner != runners.end() ? runner->handler : cmd->handler;
    // exec_helper gets the full argument list, command name included, unlike a handler, which gets
    // rest.
    if (!handler) return exec_helper(cmd->helper, args, io);
    // Only a handler's exceptions are caught here. A helper's result from exec_helper is returned
    // as it comes.
    try {
        return handler(rest, io);
    } catch (const usage_error& e) {
        err << "orvelctl " << cmd->name << ": " << e.what() << "\nUsage: orvelctl " << cmd->synopsis << '\n';
    } catch (const input_error& e) {
        err << "orvelctl " << cmd->name << ": " << e.what() << '\n';
    } catch (const std::out_of_range&) {
        // What the editor shows when a handler stops on a missing row; here it ends the command.
        err << "orvelctl " << cmd->name << ": " << out_of_bounds_text << '\n';
    } catch (const std::exception& e) {
        // Any other std::exception is reported with its what() text. Every catch falls through to
        // the failure status below, while a throw not derived from std::exception is not caught.
        err << "orvelctl " << cmd->name << ": " << e.what() << '\n';
    }
    // Reached only after a caught exception: a handler that returns passes its own status straight
    // back.
    return exit_failure;
}

} // namespace orvel::cli
