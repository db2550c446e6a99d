#include "files/setup_file.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/main_window.h"
#include "base/subr.h"
#include "app/wm_names.h"
#include "base/qzsr.h"
#include "files/text_file.h"
#include "link/orvel_window.h"
#include "pages/trim_listbox.h"

namespace orvel::files {

namespace {

// The speaker and input pages carry their name and format in "<Name>" and "<Format>" lines.
bool has_page_header(int page) {
    return page == pg_main_out || page == pg_alt_out || page == pg_mini || page == pg_main_in ||
           page == pg_alt_in;
}

// A value runs to the end of its line, so it may hold tabs but no line break.
std::string line_safe(std::string text) {
    for (auto& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// A field between tabs may hold neither tabs nor line breaks.
std::string field_safe(std::string text) {
    for (auto& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

class writer {
public:
    explicit writer(main_window& w) : w_(w) {}

    std::string run() {
        flags();
        page_section("[Main Speakers]", pg_main_out);
        page_section("[Alt Speakers]", pg_alt_out);
        page_section("[Mini Speakers]", pg_mini);
        page_section("[Cue Outputs]", pg_cue_out);
        page_section("[T/B Out]", pg_talk_out);
        page_section("[Meters]", pg_meters);
        downmix();
        page_section("[Param]", pg_param);
        page_section("[Main]", pg_main_in);
        page_section("[Alt]", pg_alt_in);
        page_section("[Cue In]", pg_cue_in);
        page_section("[T/B In]", pg_talk_in);
        page_section("[Inserts]", pg_inserts);
        page_section("[Pallet]", pg_pallet);
        trims();
        return std::move(out_);
    }

private:
    void line(const std::string& text) {
        out_ += text;
        out_ += '\n';
    }

    void flags() {
        auto& link = w_.link_window();
        line("[Flags]");
        line(std::string("Bass.M\t") + (w_.kbassm.lit ? "True" : "false"));
        line("SerialNo.\t" + line_safe(link.serialnumber));
        line("IP Address\t" + line_safe(link.orvelip.text()));
        line("Orvel name\t" + line_safe(link.Tunit.text()));
        const auto& map = w_.names_window().lb_names;
        for (int i = 0; i <= map.last_index(); ++i) {
            std::string l = "Module\t" + subr::str(i);
            for (int c = 1; c <= 4; ++c)
                l += "\t" + field_safe(map.cell(i, c));
            l += map.cell_check(i, 5) ? "\tX" : "\t";
            l += map.cell_check(i, 6) ? "\tX" : "\t";
            line(l);
        }
    }

    void rows_until_end(zor_lb& page) {
        for (auto row = page.getrow(); !row.empty(); row = page.getrow())
            line(row);
    }

    void page_section(const char* header, int index) {
        auto& page = w_.zorlb(index);
        line(header);
        if (has_page_header(index)) {
            line("<Name>\t" + line_safe(page.sname));
            line("<Format>\t" + subr::str(page.format));
        }
        page.Setirow(0);
        rows_until_end(page);
    }

    // The downmix rows are always the first eight of the "D.Mix" page; the stereo-mix rows follow.
    void downmix() {
        auto& page = w_.zorlb(pg_dmix);
        line("[DMix]");
        page.Setirow(0);
        for (int i = 0; i < 8; ++i)
            line(page.getrow());
        line("[SMix]");
        page.Setirow(8);
        rows_until_end(page);
    }

    void trims() {
        line("[Trims]");
        const auto& t = w_.lb_trim();
        for (int r = 0; r <= t.last_index(); ++r)
            line(field_safe(t.cell(r, trim_listbox::name_column)) + "\t" +
                 field_safe(t.cell(r, trim_listbox::trim_column)));
    }

    main_window& w_;
    std::string out_;
};

struct section {
    const char* header;
    std::optional<int> page; // none: key lines follow
    bool clear;
};

// clang-format off
constexpr std::array<section, 17> sections{{
    {"[Flags]",         std::nullopt,  false},
    {"[Main speakers]", pg_main_out,   true},
    {"[Alt Speakers]",  pg_alt_out,    true},
    {"[Mini Speakers]", pg_mini,       true},
    {"[Cue Outputs]",   pg_cue_out,    true},
    {"[T/B Out]",       pg_talk_out,   true},
    {"[Meters]",        pg_meters,     true},
    {"[DMix]",          pg_dmix,       true},
    {"[SMix]",          pg_dmix,       false},
    {"[Param]",         pg_param,      true},
    {"[Main]",          pg_main_in,    true},
    {"[Alt1]",          pg_alt_in,     true},
    {"[Alt]",           pg_alt_in,     true},
    {"[Cue In]",        pg_cue_in,     true},
    {"[T/B In]",        pg_talk_in,    true},
    {"[Inserts]",       pg_inserts,    true},
    {"[Pallet]",        pg_pallet,     true},
}};
// clang-format on

class reader {
public:
    explicit reader(main_window& w) : w_(w) {}

    void run(std::string_view text) {
        // Views hear of each page once, when the whole file has been read.
        std::vector<std::unique_ptr<zor_lb::batch>> holds;
        for (int i = 0; i < page_count; ++i)
            holds.push_back(std::make_unique<zor_lb::batch>(w_.zorlb(i)));
        for (const auto& l : split_lines(text)) {
            if (l.empty()) continue;
            if (l[0] == '[')
                header(l);
            else if (l[0] == '<')
                page_line(l);
            else if (page_)
                page_->Putrow(l);
            else
                key_line(l);
        }
    }

private:
    void header(const std::string& l) {
        page_ = nullptr;
        for (const auto& s : sections) {
            if (!subr::iequals(l, s.header)) continue;
            if (s.page) {
                page_ = &w_.zorlb(*s.page);
                if (s.clear) page_->delete_all_rows();
            }
            return;
        }
    }

    void page_line(const std::string& l) {
        if (!page_) return;
        std::string rest = l;
        auto key = qzsr::splittab(rest);
        if (subr::iequals(key, "<Format>"))
            page_->format = subr::ival(rest);
        else if (subr::iequals(key, "<Name>"))
            page_->sname = rest;
    }

    void key_line(const std::string& l) {
        std::string rest = l;
        auto key = qzsr::splittab(rest);
        auto& link = w_.link_window();
        if (subr::iequals(key, "Bass.M")) {
            w_.kbassm.setlit(subr::iequals(rest, "True"));
            w_.Updbassm();
        } else if (subr::iequals(key, "SerialNo.")) {
            link.serialnumber = rest;
        } else if (subr::iequals(key, "IP Address")) {
            link.lastip.set_text(rest);
        } else if (subr::iequals(key, "Orvel name")) {
            link.lastname.set_text(rest);
        } else if (subr::iequals(key, "Module")) {
            module_line(rest);
        }
    }

    void module_line(std::string rest) {
        auto& map = w_.names_window().lb_names;
        int i = subr::ival(qzsr::splittab(rest));
        for (int c = 1; c <= 4; ++c)
            map.set_cell(i, c, qzsr::splittab(rest));
        map.set_cell_check(i, 5, subr::iequals(qzsr::splittab(rest), "X"));
        map.set_cell_check(i, 6, subr::iequals(rest, "X"));
    }

    main_window& w_;
    zor_lb* page_ = nullptr;
};

} // namespace

std::string setup_text(main_window& w) {
    return writer(w).run();
}

void read_setup_text(main_window& w, std::string_view text) {
    reader(w).run(text);
}

} // namespace orvel::files
