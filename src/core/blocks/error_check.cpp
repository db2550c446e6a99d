/*
 * Runs the whole error check: the clash sweep over the output pages comes first, then the
 * consistency findings, and both are fed through one sink under a shared line limit. concerns ties
 * each kind of finding to the data block it is about. block_findings uses it to keep only one
 * block's findings, and findings_list joins them into the text of the question shown before a
 * send.
 */
#include "blocks/error_check.h"

#include <array>

#include "base/subr.h"
#include "pages/clash_sweep.h"
#include "pages/configuration.h"

namespace orvel::blocks {

const char* kind_name(check_kind kind) {
    switch (kind) {
    case check_kind::clash:
        return "clash";
    case check_kind::ref:
        return "ref";
    case check_kind::pallet_ref:
        return "pallet_ref";
    case check_kind::insert_ref:
        return "insert_ref";
    case check_kind::insert:
        return "insert";
    case check_kind::trim:
        return "trim";
    case check_kind::pallet_name:
        return "pallet_name";
    case check_kind::a2d:
        return "a2d";
    }
    // This is reached only for a value outside the named kinds.
    return "";
}

bool concerns(check_kind kind, data_block block) {
    switch (kind) {
    case check_kind::ref:
    case check_kind::insert_ref:
    case check_kind::insert:
        return block == data_block::io_map;
    case check_kind::pallet_ref:
    case check_kind::pallet_name:
    case check_kind::a2d:
        return block == data_block::pallet;
    case check_kind::trim:
        return block == data_block::trims;
    case check_kind::clash:
        // Clash lines concern no block, so block_findings always drops them.
        break;
    }
    return false;
}

check_count error_check(const configuration& c, const check_sink& each, std::size_t max_lines) {
    // The clash lines come from the output pages, the speaker pages first.
    std::array<const zor_lb*, pg_param + 1> pages{};
    for (int i = 0; i <= pg_param; ++i)
        pages[static_cast<std::size_t>(i)] = &c.zorlb(i);
    check_count n;
    // A single line is refilled for each clash and handed to the sink, so a sink that keeps lines
    // must copy them.
    check_line clash;
    n.clashes = clash_sweep(pages, clash_place_sink([&](const std::string& line, page_row walked) {
                                clash.page = walked.page;
                                clash.row = walked.row;
                                clash.text = line;
                                if (each) each(clash);
                            }),
                            each ? max_lines : 0);

    const auto findings = consistency_findings(c);
    n.findings = findings.size();
    // Clashes already used up part of the limit. Example: with max_lines 10 and 7 clashes, at most
    // 3 findings are passed on; with 12 clashes, none are, though every finding is still counted.
    std::size_t given = std::min(n.clashes, max_lines);
    for (const auto& f : findings) {
        if (!each || given >= max_lines) break;
        each(f);
        ++given;
    }
    return n;
}

std::vector<check_line> block_findings(const configuration& c, data_block block) {
    auto all = consistency_findings(c);
    // erase_if keeps the check order of the findings that remain.
    std::erase_if(all, [block](const check_line& l) { return !concerns(l.kind, block); });
    return all;
}

std::string findings_list(const std::vector<check_line>& findings, std::size_t listed) {
    std::string text;
    for (std::size_t i = 0; i < findings.size() && i < listed; ++i) {
        if (!text.empty()) text += '\n';
        text += findings[i].text;
    }
    // Example: 10 findings with listed 8 give eight lines, then "and 2 more".
    if (findings.size() > listed)
        text += "\nand " + subr::str(static_cast<long long>(findings.size() - listed)) + " more";
    return text;
}

} // namespace orvel::blocks
