#pragma once
// orvelctl status, backup and restore: a facility's units as its manifest names them, each unit's
// setup-and-calibration file kept in a folder, and put back from it.
#include <string>
#include <vector>

#include "command.h"

namespace orvel::cli {

int run_status(const std::vector<std::string>& args, streams& io);
int run_backup(const std::vector<std::string>& args, streams& io);
int run_restore(const std::vector<std::string>& args, streams& io);

} // namespace orvel::cli
