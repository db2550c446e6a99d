// The setup-file reader: any text into a fresh configuration with the default port map, then the
// writer and the four blocks over what was read. The reader trims fields the writer wrote as they were
// (a cell "  a  " comes back as "a"), so one more load and save of a saved text must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "blocks/builders.h"
#include "fake_platform.h"
#include "files/setup_file.h"
#include "pages/configuration.h"
#include "pages/port_map.h"

namespace {

std::string load_and_save(std::string_view text) {
    orvel::configuration c;
    c.ports().lay_defaults();
    try {
        orvel::files::read_setup_text(c, text);
    } catch (const std::out_of_range&) {
        // A "Module" line past the port map stops the load; what was read stays.
    }
    orvel::testing::fake_platform plat;
    orvel::blocks::Orveldata5(c, plat);
    orvel::blocks::Orvelnames5(c, plat);
    orvel::blocks::Orvelnames6(c, plat);
    orvel::blocks::palletnames(c, plat);
    orvel::blocks::gettrims(c);
    return orvel::files::setup_text(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!orvel::files::is_setup_text(text)) return 0;
    const std::string again = load_and_save(load_and_save(text));
    if (load_and_save(again) != again) std::abort();
    return 0;
}
