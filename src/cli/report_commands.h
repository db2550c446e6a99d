#pragma once
// orvelctl report and diff: the routing report or cable schedule of a setup file as CSV, HTML or PDF,
// and the differences between two setup files.
#include <string>
#include <vector>

#include "command.h"

namespace orvel::cli {

/// Draws the report's HTML on pages of `page` ("a4" or "letter") as PDF bytes titled `title`.
using pdf_writer = std::string (*)(const std::string& html, const std::string& page,
                                   const std::string& title);

/// The report command; a PDF is drawn by `pdf`, or, where this program has none, by the PDF helper
/// program, which then runs the command in this process's place.
int run_report(const std::vector<std::string>& args, streams& io, pdf_writer pdf);
inline int run_report(const std::vector<std::string>& args, streams& io) {
    return run_report(args, io, nullptr);
}
int run_diff(const std::vector<std::string>& args, streams& io);

} // namespace orvel::cli
