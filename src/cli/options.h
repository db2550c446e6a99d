#pragma once
// Command-line options of orvelctl's commands, parsed into one struct per command. Bad input throws
// usage_error, which the program turns into exit status 2.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvel::cli {

/// The command line is wrong; the message says how.
class usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file cannot be read or written, or is not a setup file the editor can load.
class input_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct check_options {
    std::string file;
    /// Every line of the error check, not only the first 1000 the editor's list holds.
    bool all = false;
    bool json = false;
};

struct blocks_options {
    std::string file;
    int data_format = 6;
    /// "iomap", "names", "pallet" or "trims"; empty for all four.
    std::string only;
    bool raw = false;
};

struct save_options {
    std::string in;
    std::string out;
};

struct show_options {
    std::string file;
    /// The tab to show, 0 to 14; -1 for every tab.
    int page = -1;
};

/// Where the network commands send and listen, and how long they wait for replies.
struct link_options {
    std::string target = "255.255.255.255";
    std::uint16_t port = 10004;
    std::uint16_t local_port = 10008; ///< 0: any free port
    int wait_ms = 2000;
    /// Print the link log (oldest line first) to standard error at the end.
    bool verbose = false;
};

struct discover_options {
    link_options link;
    bool json = false;
};

/// The unit a command is for: its 10 raw serial bytes, and its data-format version when the command
/// line gives it (otherwise a discovery learns it).
struct unit_options {
    link_options link;
    std::string serial;
    std::optional<int> data_format;
};

/// The blocks `send` sends, in the order it sends them.
inline constexpr const char* send_blocks[] = {"iomap", "names", "pallet", "trims"};

struct send_options {
    unit_options unit;
    std::string file;
    /// Names from send_blocks, in that order, each once.
    std::vector<std::string> what;
    /// Send blocks the error check has findings about.
    bool force = false;
};

struct get_cal_options {
    unit_options unit;
    std::string out;
};

struct put_cal_options {
    unit_options unit;
    std::string file;
};

struct trims_options {
    unit_options unit;
    std::string action; ///< "recall", "reset" or "set"
    std::string file;   ///< the setup file whose trims "set" sends
    bool force = false; ///< "set": send trims the error check has findings about
};

struct set_ip_options {
    unit_options unit;
    std::string ip;
    std::string name;
    std::optional<std::string> access_code; ///< otherwise the preferences' code
};

/// Most rooms `deploy` has on their way at once: each has a socket of its own.
inline constexpr int max_parallel = 64;
/// Discoveries after the first for rooms whose unit has not answered, at most.
inline constexpr int max_retries = 20;

/// What the facility commands share: the manifest, the link, how many rooms at once, and how often a
/// room whose unit has not answered is looked for again.
struct facility_options {
    link_options link;
    std::string manifest;
    bool json = false;
    /// Rooms on their way at once.
    int parallel = 8;
    /// Discoveries after the first, each waiting longer, for rooms whose unit has not answered.
    int retries = 2;
};

struct status_options : facility_options {};

struct backup_options : facility_options {
    std::string dir;
};

struct restore_options : facility_options {
    std::string dir;
    /// The rooms to restore; all of the backup's when empty.
    std::vector<std::string> rooms;
};

struct deploy_options {
    link_options link;
    std::string manifest;
    bool dry_run = false;
    bool json = false;
    bool force = false;
    /// Rooms whose blocks are on their way at once.
    int parallel = 8;
    /// Blocks for every room instead of each room's own list; in send_blocks order.
    std::optional<std::vector<std::string>> what;
    int retries = 2;
    /// A backup of the rooms to be sent is taken here first.
    std::optional<std::string> backup;
};

struct report_options {
    std::string file;
    std::string format; ///< "csv", "html" or "pdf"
    std::string out;    ///< "-": standard output
    bool cables = false;
    /// CSV only: one file per table beside `out` instead of one file with a "Table" column.
    bool split = false;
    std::string page = "a4"; ///< PDF page size: "a4" or "letter"
    /// CSV only: cells as they are, without the quote that keeps a spreadsheet from running a formula.
    bool raw = false;
    /// Every row of the pages, the port map and the trim list, not only those in use.
    bool all_rows = false;
};

struct diff_options {
    std::string a;
    std::string b;
    bool json = false;
};

/// True when the arguments ask for help ("--help" or "-h").
bool wants_help(const std::vector<std::string>& args);

check_options parse_check(const std::vector<std::string>& args);
blocks_options parse_blocks(const std::vector<std::string>& args);
save_options parse_save(const std::vector<std::string>& args);
show_options parse_show(const std::vector<std::string>& args);
discover_options parse_discover(const std::vector<std::string>& args);
send_options parse_send(const std::vector<std::string>& args);
get_cal_options parse_get_cal(const std::vector<std::string>& args);
put_cal_options parse_put_cal(const std::vector<std::string>& args);
unit_options parse_restart(const std::vector<std::string>& args);
trims_options parse_trims(const std::vector<std::string>& args);
set_ip_options parse_set_ip(const std::vector<std::string>& args);
deploy_options parse_deploy(const std::vector<std::string>& args);
status_options parse_status(const std::vector<std::string>& args);
backup_options parse_backup(const std::vector<std::string>& args);
restore_options parse_restore(const std::vector<std::string>& args);
report_options parse_report(const std::vector<std::string>& args);
diff_options parse_diff(const std::vector<std::string>& args);

} // namespace orvel::cli
