#include "files/setup_file.h"

#include <array>
#include <optional>
#include <utility>

#include "base/qzsr.h"
#include "base/subr.h"
#include "base/text.h"
#include "pages/configuration.h"
#include "files/text_lines.h"

namespace orvel::files {

namespace {

// The speaker and input pages carry their name and format in "<Name>" and "<Format>" lines.
bool has_page_header(int page) {
    return page == pg_main_out || page == pg_alt_out || page == pg_mini || page == pg_main_in ||
           page == pg_alt_in;
}

/// Rows of the "D.Mix" page that are downmix rows; the stereo-mix rows follow them.
constexpr int dmix_rows = 8;

// A header line holds no tab: every row line does (its first field ends at one), so a row whose first
// field starts with "[" (a port named so, on the pallet) is still a row.
bool header_line(std::string_view l) {
    return l[0] == '[' && l.find('\t') == std::string_view::npos;
}

// A page line starts with a tag in angle brackets ("<Name>", "<Format>", or one the reader skips);
// any other line starting with "<" is a row whose first field merely starts so.
bool page_key(std::string_view l) {
    const auto key = qzsr::splittab(l);
    return key.size() >= 2 && key.back() == '>';
}

class writer {
public:
    explicit writer(const configuration& c) : c_(c) {}

    std::string run() {
        // Most of the text is a tab per column of each row: room for that and a little text, at once.
        std::size_t room = 4096;
        for (int i = 0; i < page_count; ++i) {
            const auto& g = c_.zorlb(i);
            room += static_cast<std::size_t>(g.row_count()) * static_cast<std::size_t>(g.column_count() + 4);
        }
        out_.reserve(room);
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

    // Text copied as it is but for the bytes in `unsafe`, which are written as spaces.
    void put(std::string_view text, std::string_view unsafe) {
        const std::size_t at = out_.size();
        out_ += text;
        for (auto c = out_.begin() + static_cast<std::ptrdiff_t>(at); c != out_.end(); ++c)
            if (unsafe.find(*c) != std::string_view::npos) *c = ' ';
    }
    // A value runs to the end of its line, so it may hold tabs but no line break.
    void value_line(std::string_view key, std::string_view value) {
        out_ += key;
        out_ += '\t';
        put(value, "\r\n");
        out_ += '\n';
    }
    // A field between tabs may hold neither tabs nor line breaks.
    void field(std::string_view text) { put(text, "\t\r\n"); }

    void flags() {
        line("[Flags]");
        line(std::string("Bass.M\t") + (c_.bassm() ? "True" : "false"));
        value_line("SerialNo.", c_.unit.serialnumber);
        value_line("IP Address", c_.unit.address);
        value_line("Orvel name", c_.unit.name);
        const auto& map = c_.ports();
        for (int i = 0; i <= map.last_index(); ++i) {
            out_ += "Module\t";
            out_ += subr::str(i);
            for (int c = 1; c <= 4; ++c) {
                out_ += '\t';
                field(map.at(i, c).text);
            }
            out_ += map.cell_check(i, 5) ? "\tX" : "\t";
            out_ += map.cell_check(i, 6) ? "\tX\n" : "\t\n";
        }
    }

    void row(const zor_lb& page, int r) {
        page.append_row_text(out_, r);
        out_ += '\n';
    }

    void rows_from(const zor_lb& page, int start) {
        for (int r = start; r < page.row_count(); ++r)
            row(page, r);
    }

    void page_section(const char* header, int index) {
        const auto& page = c_.zorlb(index);
        line(header);
        if (has_page_header(index)) {
            value_line("<Name>", page.sname);
            line("<Format>\t" + subr::str(page.format));
        }
        rows_from(page, 0);
    }

    // The downmix rows are the first eight of the "D.Mix" page, the stereo-mix rows the rest. A page
    // with fewer rows writes the rows it has: the reader gives "[SMix]" rows their place after eight.
    void downmix() {
        const auto& page = c_.zorlb(pg_dmix);
        line("[DMix]");
        for (int r = 0; r < dmix_rows && r < page.row_count(); ++r)
            row(page, r);
        line("[SMix]");
        rows_from(page, dmix_rows);
    }

    void trims() {
        line("[Trims]");
        const auto& t = c_.lb_trim();
        for (const auto& r : t.rows()) {
            field(r[trim_listbox::name_column]);
            out_ += '\t';
            field(r[trim_listbox::trim_column]);
            out_ += '\n';
        }
    }

    const configuration& c_;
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

// Holds back the view notifications of every page while it lives; then the pages are told in order.
class page_holds {
public:
    explicit page_holds(configuration& c) {
        for (int i = 0; i < page_count; ++i)
            holds_[static_cast<std::size_t>(i)].emplace(c.zorlb(i));
    }
    ~page_holds() {
        for (auto& h : holds_)
            h.reset();
    }
    page_holds(const page_holds&) = delete;
    page_holds& operator=(const page_holds&) = delete;

private:
    std::array<std::optional<zor_lb::batch>, page_count> holds_;
};

class reader {
public:
    explicit reader(configuration& c) : c_(c) {}

    void run(std::string_view text) {
        // Views hear of each page once, when the whole file has been read.
        const page_holds holds(c_);
        // Empty lines are skipped as they are met: a file of nothing else costs no memory.
        for_each_nonempty_line(text, [this](std::string_view l) {
            if (header_line(l))
                header(l);
            else if (l[0] == '<' && (page_key(l) || !page_))
                page_line(l);
            else if (page_)
                row_line(l);
            else if (!trims_ || !trim_line(l))
                key_line(l);
        });
    }

private:
    void row_line(std::string_view l) {
        if (smix_) {
            pad_downmix_rows();
            smix_ = false;
        }
        page_->Putrow(l);
    }

    void header(std::string_view l) {
        page_ = nullptr;
        smix_ = false;
        trims_ = subr::iequals(l, "[Trims]");
        // The section gives the whole trim list: a trim it does not name is empty.
        if (trims_) c_.lb_trim().Open();
        for (const auto& s : sections) {
            if (!subr::iequals(l, s.header)) continue;
            if (s.page) {
                page_ = &c_.zorlb(*s.page);
                if (s.clear) {
                    // A file mostly holds as many rows as the page it replaces.
                    const int had = page_->row_count();
                    page_->delete_all_rows();
                    page_->reserve_rows(had);
                }
                smix_ = subr::iequals(s.header, "[SMix]");
            }
            return;
        }
    }

    // Stereo-mix rows stand after the eight downmix rows. Before the first one, a "[DMix]" section with
    // fewer rows is filled up with empty rows of the default names, so both keep their places.
    void pad_downmix_rows() {
        auto& page = *page_;
        if (page.row_count() >= dmix_rows) return;
        zor_lb defaults(pg_dmix);
        defaults.Init();
        for (int r = page.row_count(); r < dmix_rows; ++r)
            page.add_row(defaults.cell(r, col_name));
    }

    void page_line(std::string_view l) {
        if (!page_) return;
        std::string_view rest = l;
        const auto key = qzsr::splittab(rest);
        if (subr::iequals(key, "<Format>"))
            page_->format = subr::ival(rest);
        else if (subr::iequals(key, "<Name>"))
            page_->sname = rest;
    }

    // A line of "[Trims]": a trim's name and its value, as the writer writes them. The value is taken
    // as the file has it (the error check reports one the trims block cannot carry). A line that names
    // no trim is a key line, as in any section that is not a page's.
    bool trim_line(std::string_view l) {
        std::string_view value = l;
        const auto name = qzsr::splittab(value);
        auto& trims = c_.lb_trim();
        for (int r = 0; r < trims.row_count(); ++r) {
            if (!subr::iequals(trims.cell(r, trim_listbox::name_column), name)) continue;
            trims.set_cell(r, trim_listbox::trim_column, std::string(subr::trim_view(value)));
            return true;
        }
        return false;
    }

    void key_line(std::string_view l) {
        std::string_view rest = l;
        const auto key = qzsr::splittab(rest);
        if (subr::iequals(key, "Bass.M")) {
            // The speaker pages follow the flag at once: rows read after this line keep their own
            // texts, rows read before it are laid out for bass management.
            c_.set_bassm(subr::iequals(rest, "True"));
        } else if (subr::iequals(key, "SerialNo.")) {
            c_.unit.serialnumber = rest;
        } else if (subr::iequals(key, "IP Address")) {
            c_.unit.saved_address = rest;
        } else if (subr::iequals(key, "Orvel name")) {
            c_.unit.saved_name = rest;
        } else if (subr::iequals(key, "Module")) {
            module_line(rest);
        }
    }

    void module_line(std::string_view rest) {
        auto& map = c_.ports();
        int i = subr::ival(qzsr::splittab(rest));
        for (int c = 1; c <= 4; ++c)
            map.set_cell(i, c, std::string(qzsr::splittab(rest)));
        map.set_cell_check(i, 5, subr::iequals(qzsr::splittab(rest), "X"));
        map.set_cell_check(i, 6, subr::iequals(rest, "X"));
    }

    configuration& c_;
    zor_lb* page_ = nullptr;
    /// In "[SMix]" before its first row.
    bool smix_ = false;
    /// In "[Trims]".
    bool trims_ = false;
};

} // namespace

bool is_setup_text(std::string_view text) {
    // A section header or a key line of a setup file's own: any INI-like text has headers, and would
    // otherwise load as an empty configuration.
    static constexpr std::string_view keys[] = {"Bass.M", "SerialNo.", "IP Address", "Orvel name", "Module"};
    nonempty_lines lines(text);
    for (std::string_view l; lines.next(l);) {
        if (header_line(l) && l.back() == ']') {
            if (subr::iequals(l, "[Trims]")) return true;
            for (const auto& s : sections)
                if (subr::iequals(l, s.header)) return true;
            continue;
        }
        const auto tab = l.find('\t');
        if (tab == std::string_view::npos) continue;
        for (auto key : keys)
            if (subr::iequals(l.substr(0, tab), key)) return true;
    }
    return false;
}

std::string not_setup_text(const std::string& file_name) {
    return "\"" + file_name + "\" is not an Orvel setup file";
}

std::string setup_text(const configuration& c) {
    return writer(c).run();
}

void read_setup_text(configuration& c, std::string_view text) {
    if (!text::valid_utf8(text)) {
        reader(c).run(text::utf8_or_latin1(text));
        return;
    }
    reader(c).run(text);
}

} // namespace orvel::files
