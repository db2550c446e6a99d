// The report and the diff over any setup text: read into a configuration as the setup-file reader
// does, then the routing report and the cable schedule in every format, and the diff against an
// empty configuration. Whatever bytes the names hold, every output is well-formed UTF-8, and a
// configuration never differs from itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "base/text.h"
#include "pages/configuration.h"
#include "files/setup_file.h"
#include "report/config_diff.h"
#include "report/report_model.h"
#include "report/report_writers.h"

namespace {

void must_be_utf8(std::string_view text) {
    if (!orvel::text::valid_utf8(text)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!orvel::files::is_setup_text(text)) return 0;
    orvel::configuration c;
    c.ports().lay_defaults();
    try {
        orvel::files::read_setup_text(c, text);
    } catch (const std::out_of_range&) {
        // A "Module" line past the port map stops the load; what was read stays.
    }
    namespace report = orvel::report;
    for (const auto& doc : {report::routing_report(c), report::routing_report(c, report::row_choice::all),
                            report::cable_schedule(c)}) {
        must_be_utf8(report::csv_text(doc));
        must_be_utf8(report::html_report(doc, "fuzz.qzt"));
        for (const auto& [name, body] : report::csv_files(doc)) {
            must_be_utf8(name);
            must_be_utf8(body);
        }
    }
    orvel::configuration empty;
    empty.ports().lay_defaults();
    const auto d = report::diff_configurations(empty, c);
    must_be_utf8(report::diff_text(d));
    must_be_utf8(report::diff_json(d));
    if (!report::diff_configurations(c, c).changes.empty()) std::abort();
    return 0;
}
