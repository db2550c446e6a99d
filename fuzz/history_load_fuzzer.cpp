// A load through the edit history, as "load File" makes it in the editor. The first byte says how many
// times the rest is repeated, so that a small input makes a file far larger than the fuzzers' input
// cap. Whatever the file does, the load is one step that holds no more than a copy of the configuration
// it replaced; undo gives back the configuration before it, redo the loaded one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pages/page_titles.h"
#include "files/setup_file.h"
#include "app/main_window.h"

#include "fake_platform.h"

namespace {

struct editor {
    orvel::testing::fake_platform plat;
    orvel::main_window m{plat};
    editor() {
        m.open();
        m.history().clear();
    }
    void load(std::string_view text) {
        try {
            m.load_setup_text("fuzz.qzt", text);
        } catch (const std::out_of_range&) {
            // A "Module" line past the port map stops the load; what was read stays, as one step.
        }
    }
};

// What a load that empties every page holds: a copy of each page as start-up lays it.
std::size_t copy_of_every_page() {
    editor e;
    e.load("[Main speakers]\n[Alt Speakers]\n[Mini Speakers]\n[Cue Outputs]\n[T/B Out]\n[Meters]\n[DMix]\n"
           "[Param]\n[Main]\n[Alt]\n[Cue In]\n[T/B In]\n[Inserts]\n[Pallet]\n");
    return e.m.history().bytes_held();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!orvel::files::is_setup_text(rest)) return 0;
    std::string text;
    const int times = 1 + data[0] % 64;
    text.reserve((rest.size() + 1) * static_cast<std::size_t>(times));
    for (int k = 0; k < times; ++k) {
        text += rest;
        text += '\n';
    }
    static const std::size_t bound = 2 * copy_of_every_page() + (std::size_t{64} << 10);

    editor e;
    const std::string before = orvel::files::setup_text(e.m.cfg());
    e.load(text);
    const std::string loaded = orvel::files::setup_text(e.m.cfg());
    if (e.m.history().undo_count() > 1 || e.m.history().bytes_held() > bound) std::abort();
    if (e.m.history().undo_count() == 1) {
        if (!e.m.undo() || orvel::files::setup_text(e.m.cfg()) != before) std::abort();
        if (!e.m.redo() || orvel::files::setup_text(e.m.cfg()) != loaded) std::abort();
    }
    return 0;
}
