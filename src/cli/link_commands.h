#pragma once
// orvelctl's network commands: each drives the editor's device-link window model over the toolkit's
// socket, so what goes on the wire is what the editor sends.
#include <string>
#include <vector>

#include "command.h"

namespace orvel::cli {

int run_discover(const std::vector<std::string>& args, streams& io);
int run_send(const std::vector<std::string>& args, streams& io);
int run_get_cal(const std::vector<std::string>& args, streams& io);
int run_put_cal(const std::vector<std::string>& args, streams& io);
int run_restart(const std::vector<std::string>& args, streams& io);
int run_trims(const std::vector<std::string>& args, streams& io);
int run_set_ip(const std::vector<std::string>& args, streams& io);

/// One discovered unit as `discover` prints it.
struct unit_row_text {
    std::string serial; ///< raw bytes
    std::string name, format, address, build_date, device;
};
/// Tab-separated: serial as 20 hex digits, name, format, address, build date, device; one line.
std::string unit_line(const unit_row_text& u);
/// The units as a JSON array of objects.
std::string units_json(const std::vector<unit_row_text>& units);

} // namespace orvel::cli
