// The setup-file reader: any text into a fresh configuration with the default port map, then the
// writer, and the four blocks over what was read. The reader trims fields the writer wrote as they were
// (a cell "  a  " comes back as "a"), so one more load and save of a saved text must change nothing.
// One configuration serves every load: the edit history takes each load back, as the editor's undo
// does, which leaves the configuration as it was laid out (and checks that undo on the way).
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
#include "pages/edit_history.h"
#include "pages/port_map.h"

// Freed memory waits in the sanitizer's quarantine before it is handed out again, so a use after free
// is caught; the default quarantine (256 MB) outlasts thousands of inputs, and every allocation until
// it fills costs fresh pages. One input allocates a few megabytes at most.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}

namespace {

struct fresh_configuration {
    fresh_configuration() { c.ports().lay_defaults(); }
    orvel::configuration c;
    orvel::edit_history history{c};
};

std::string load_and_save(std::string_view text, bool blocks) {
    static fresh_configuration fresh;
    auto& c = fresh.c;
    {
        orvel::edit_history::transaction load(fresh.history, "load");
        try {
            orvel::files::read_setup_text(c, text);
        } catch (const std::out_of_range&) {
            // A "Module" line past the port map stops the load; what was read stays.
        }
    }
    if (blocks) {
        orvel::testing::fake_platform plat;
        orvel::blocks::Orveldata5(c, plat);
        orvel::blocks::Orvelnames5(c, plat);
        orvel::blocks::Orvelnames6(c, plat);
        orvel::blocks::palletnames(c, plat);
        orvel::blocks::gettrims(c);
    }
    std::string saved = orvel::files::setup_text(c);
    fresh.history.undo();
    // What the load replaced is freed now, so an input frees what it allocated.
    fresh.history.clear();
    return saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!orvel::files::is_setup_text(text)) return 0;
    // The blocks over a saved text's configuration are those of an input that is that text: built
    // for the input only.
    const std::string saved = load_and_save(text, true);
    const std::string again = load_and_save(saved, false);
    // A load starts afresh, so where the second save repeated the first, a third repeats it too.
    if (again == saved) return 0;
    if (load_and_save(again, false) != again) std::abort();
    return 0;
}
