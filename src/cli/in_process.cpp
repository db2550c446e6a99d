/*
 * Runs a command in this process: the link and PDF runner tables are joined once, on the first
 * call, into one static list that dispatch chooses from.
 */
#include <vector>

#include "commands.h"
#include "link_runners.h"
#include "pdf_command.h"

namespace orvel::cli {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    static const std::vector<command_runner> all = [] {
        std::vector<command_runner> v;
        for (auto table : {link_runners(), pdf_runners()})
            v.insert(v.end(), table.begin(), table.end());
        return v;
    }();
    return dispatch(args, out, err, all);
}

} // namespace orvel::cli
