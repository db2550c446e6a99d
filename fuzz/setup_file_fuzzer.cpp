// The setup-file reader: any text into a fresh configuration with the default port map, then the
// writer, and the four blocks over what was read. The reader trims fields the writer wrote as they were
// (a cell "  a  " comes back as "a"), so one more load and save of a saved text must change nothing.
// One configuration serves every load: the edit history takes each load back, as the editor's undo
// does, which leaves the configuration as it was laid out (checked for each new saved text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pages/configuration.h"
#include "pages/edit_history.h"
#include "pages/port_map.h"
#include "files/setup_file.h"
#include "blocks/builders.h"

#include "fake_platform.h"

// Freed memory waits in the sanitizer's quarantine before it is handed out again, so a use after free
// is caught; the default quarantine (256 MB) outlasts thousands of inputs, and every allocation until
// it fills costs fresh pages. One input allocates a few megabytes at most.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}

namespace {

// What a load may change, kept as the configuration was laid out: every page's rows, columns, name and
// format, the port map, the trims, the flags and the unit fields.
struct laid_out {
    explicit laid_out(const orvel::configuration& c)
        : ports(c.ports().rows()), trims(c.lb_trim().rows()), bassm(c.bassm()), dmix_target(c.dmix_target),
          unit(c.unit) {
        for (int i = 0; i < orvel::page_count; ++i) {
            const auto& g = c.zorlb(i);
            pages.push_back({g.rows(), g.columns(), g.sname, g.format});
        }
    }
    /// Whether `c` is as laid out, compared in place.
    bool matches(const orvel::configuration& c) const {
        for (int i = 0; i < orvel::page_count; ++i) {
            const auto& g = c.zorlb(i);
            const auto& p = pages[static_cast<std::size_t>(i)];
            if (g.rows() != p.rows || g.columns() != p.columns || g.sname != p.name || g.format != p.format)
                return false;
        }
        return c.ports().rows() == ports && c.lb_trim().rows() == trims && c.bassm() == bassm &&
               c.dmix_target == dmix_target && c.unit == unit;
    }

    struct page {
        std::vector<orvel::zor_lb::row_data> rows;
        std::vector<orvel::zor_lb::column_info> columns;
        std::string name;
        std::int32_t format;
    };
    std::vector<page> pages;
    std::vector<orvel::port_map::row_data> ports;
    std::vector<orvel::trim_listbox::row_data> trims;
    bool bassm;
    int dmix_target;
    orvel::unit_fields unit;
};

// The configuration every load starts from: the default port map and pages, with nothing to undo.
struct fresh_configuration {
    orvel::configuration c;
    orvel::edit_history history{c};
    /// The configuration as laid out, which every load's undo must give back.
    const laid_out start{lay_out(c, history)};

private:
    static const orvel::configuration& lay_out(orvel::configuration& c, orvel::edit_history& history) {
        c.ports().lay_defaults();
        // Laying out the port map opened an undo step; a load must not join it, or undoing the load
        // would take the port map away too.
        history.clear();
        return c;
    }
};

fresh_configuration& fresh_start() {
    static fresh_configuration fresh;
    return fresh;
}

// Whether a saved text is seen for the first time. Texts are remembered by their hashes in a table of
// fixed size, so that remembering one allocates nothing (an input that keeps memory is run again by the
// fuzzer to look for a leak); a hash that takes the place of another only costs that other text one
// more round.
bool first_seen(const std::string& saved) {
    static std::vector<std::size_t> seen(std::size_t{1} << 20);
    const std::size_t hash = std::hash<std::string>{}(saved);
    std::size_t& slot = seen[hash & (seen.size() - 1)];
    if (slot == hash) return false;
    slot = hash;
    return true;
}

void build_blocks(const orvel::configuration& c) {
    orvel::testing::fake_platform plat;
    orvel::blocks::Orveldata5(c, plat);
    orvel::blocks::Orvelnames5(c, plat);
    orvel::blocks::Orvelnames6(c, plat);
    orvel::blocks::palletnames(c, plat);
    orvel::blocks::gettrims(c);
}

/// Loads a text into the one configuration and saves it; `then` sees the configuration and the saved
/// text before the load is taken back.
template <class Then> std::string load_and_save(std::string_view text, Then then) {
    auto& fresh = fresh_start();
    auto& c = fresh.c;
    {
        orvel::edit_history::transaction load(fresh.history, "load");
        try {
            orvel::files::read_setup_text(c, text);
        } catch (const std::out_of_range&) {
            // A "Module" line past the port map stops the load; what was read stays.
        }
    }
    std::string saved = orvel::files::setup_text(c);
    then(c, saved);
    fresh.history.undo();
    // What the load replaced is freed now, so an input frees what it allocated.
    fresh.history.clear();
    return saved;
}

std::string load_and_save(std::string_view text) {
    return load_and_save(text, [](const orvel::configuration&, const std::string&) {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!orvel::files::is_setup_text(text)) return 0;
    // Most inputs save a text that an earlier one saved (lines the reader skips, fields past a page's
    // columns). The configuration is what the text holds, so its blocks were built then, and its text,
    // loaded and saved again from the same fresh start, would give the same again: only a new text can
    // show something. The blocks over a saved text's configuration are those of an input that is that
    // text: built for the input only.
    bool fresh = false;
    const std::string saved = load_and_save(text, [&](const orvel::configuration& c, const std::string& s) {
        fresh = first_seen(s);
        if (fresh) build_blocks(c);
    });
    if (!fresh) return 0;
    // The undo gave back the configuration every load starts from (checked where the input was new: a
    // load that left something behind would make every later input start elsewhere).
    if (!fresh_start().start.matches(fresh_start().c)) std::abort();
    const std::string again = load_and_save(saved);
    // A load starts afresh, so where the second save repeated the first, a third repeats it too.
    if (again == saved) return 0;
    if (load_and_save(again) != again) std::abort();
    return 0;
}
