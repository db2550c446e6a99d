#pragma once
// The error check over the output pages, in one pass: the lines are those that walking every page
// with getnextref and asking the compared pages with Check_clash would raise, in the same order, but
// each page's named rows are indexed by reference first, so the cost grows with the rows plus the
// lines produced instead of with the square of the rows.
#include <cstddef>
#include <functional>
#include <limits>
#include <span>
#include <string>

namespace orvel {

class zor_lb;

/// Receives one line of the error check.
using clash_line_sink = std::function<void(const std::string& line)>;

/// Sweeps `pages`, the output pages in page order starting at page 0 (normally pages 0 to 7). Each
/// named row with a reference on page i is compared with every page j from 0 on (from the first cue
/// page on when page i is a speaker page), i itself included, never with itself. The first `max_lines`
/// lines go to `sink`; the rest are only counted, not built. Returns the number of lines in all.
/// The pages' error cursors are neither read nor moved.
std::size_t clash_sweep(std::span<const zor_lb* const> pages, const clash_line_sink& sink,
                        std::size_t max_lines = std::numeric_limits<std::size_t>::max());

} // namespace orvel
