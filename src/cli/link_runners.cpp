#include "link_runners.h"

#include "deploy.h"
#include "facility_commands.h"
#include "link_commands.h"

namespace orvel::cli {

namespace {

// A network command is a row of the command table with `link_helper` as its helper, and a line here.
const command_runner runners[] = {
    {"discover", run_discover}, {"send", run_send},     {"get-cal", run_get_cal}, {"put-cal", run_put_cal},
    {"restart", run_restart},   {"trims", run_trims},   {"set-ip", run_set_ip},   {"deploy", run_deploy},
    {"status", run_status},     {"backup", run_backup}, {"restore", run_restore},
};

} // namespace

std::span<const command_runner> link_runners() {
    return runners;
}

} // namespace orvel::cli
