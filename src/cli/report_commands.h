#pragma once
// orvelctl report and diff: the routing report or cable schedule of a setup file as CSV, HTML or PDF,
// and the differences between two setup files.
#include <string>
#include <vector>

#include "commands.h"

namespace orvel::cli {

int run_report(const std::vector<std::string>& args, streams& io);
int run_diff(const std::vector<std::string>& args, streams& io);

} // namespace orvel::cli
