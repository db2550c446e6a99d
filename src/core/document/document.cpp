#include "document/document.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <vector>

#include "pages/page_titles.h"
#include "formats/cue_names.h"
#include "formats/downmix.h"
#include "files/setup_file.h"
#include "files/write_file.h"
#include "blocks/builders.h"

namespace orvel {

document::document() {
    history_.set_page_captions(std::vector<std::string>(tab_captions.begin(), tab_captions.end()));
    for (int i = 0; i < page_count; ++i) {
        auto& grid = cfg_.zorlb(i);
        grid.ev.getref = [this](int p, int row) { return row_ref(p, row); };
        grid.ev.getname = [this](int p, int row) { return row_name(p, row); };
        grid.ev.setmeterout = [this](int row, const std::string& text) { set_meter_out(row, text); };
    }
}

void document::lay_start() {
    cfg_.ports().lay_defaults();
    cfg_.dmix_target = formats::default_downmix_target;
    auto& param = cfg_.zorlb(pg_param);
    formats::lay_downmix(param, param.format, cfg_.dmix_target);
    formats::lay_stereo(param, param.format, formats::col_stereo_left, formats::col_stereo_right);
    history_.clear();
    history_.set_clean();
}

std::string document::display_name() const {
    return file_.empty() ? std::string("Untitled") : std::filesystem::path(file_).filename().string();
}

bool document::is_partly_loaded(const std::string& path) const {
    if (partial_file_.empty()) return false;
    std::error_code ec;
    return std::filesystem::equivalent(path, partial_file_, ec);
}

void document::read(std::string_view text, const std::string& step_name, const load_refresh& refresh) {
    std::exception_ptr stopped;
    {
        // The whole load is one step, a load that stops part way included.
        edit_history::transaction step(history_, step_name);
        // One copy of the configuration as it was undoes the load, whatever the file does to it.
        history_.replacing_all();
        try {
            files::read_setup_text(cfg_, text);
        } catch (...) {
            stopped = std::current_exception();
        }
        if (!stopped) {
            // The address and name the file holds are the ones the next save writes.
            cfg_.unit.address = cfg_.unit.saved_address;
            cfg_.unit.name = cfg_.unit.saved_name;
            cfg_.Updbassm();
            formats::checkextranames(cfg_.zorlb(pg_cue_out), cfg_.zorlb(pg_cue_in));
        }
        if (refresh) refresh(!stopped);
    }
    if (stopped) std::rethrow_exception(stopped);
}

void document::load(const std::string& path, std::string_view text, const load_refresh& refresh) {
    try {
        read(text, "Load " + std::filesystem::path(path).filename().string(), refresh);
    } catch (...) {
        // What was read stays, the saved unit address and name included. Saving it back over this file
        // would lose the rest of it, so that is asked about first. Nothing of it is the user's work yet.
        partial_file_ = path;
        file_ = path;
        history_.set_clean();
        throw;
    }
    partial_file_.clear();
    file_ = path;
    history_.set_clean();
}

void document::take_recovered(const std::string& source) {
    partial_file_.clear();
    file_ = source;
    // The user still decides where it goes: until then it is unsaved.
    history_.set_dirty();
}

std::string document::setup_text() const {
    return files::setup_text(cfg_);
}

bool document::save(const std::string& path, std::string* why) {
    if (!files::write_file_atomic(path, setup_text(), why)) return false;
    if (is_partly_loaded(path)) partial_file_.clear();
    file_ = path;
    history_.set_clean();
    return true;
}

void document::fill_unassigned() {
    cfg_.zorlb(pg_main_out).getunassigned();
}

blocks::check_count document::check(const blocks::check_sink& each, std::size_t limit) const {
    return blocks::error_check(cfg_, each, limit);
}

std::string document::Orveldata5(platform& plat) const {
    return blocks::Orveldata5(cfg_, plat);
}
std::string document::Orvelnames5(platform& plat) const {
    return blocks::Orvelnames5(cfg_, plat);
}
std::string document::Orvelnames6(platform& plat) const {
    return blocks::Orvelnames6(cfg_, plat);
}
std::string document::palletnames(platform& plat) const {
    return blocks::palletnames(cfg_, plat);
}
std::string document::gettrims() const {
    return blocks::gettrims(cfg_);
}

std::string document::row_ref(int page, int row) const {
    const auto* grid = cfg_.page_or_null(page);
    if (!grid || row < 0 || row >= grid->row_count()) return {};
    return grid->getrowref(row);
}

std::string document::row_name(int page, int row) const {
    const auto* grid = cfg_.page_or_null(page);
    if (!grid || row < 0 || row >= grid->row_count()) return {};
    return grid->getrowname(row);
}

void document::set_meter_out(int row, const std::string& text) {
    for (int page : {pg_alt_out, pg_mini, pg_main_in, pg_alt_in}) {
        auto& grid = cfg_.zorlb(page);
        if (row >= 0 && row < grid.row_count()) grid.Setmeter(row, text);
    }
}

void document::copy_output_names(int t, bool names_from_alt) {
    auto& input = cfg_.zorlb(t);
    const auto& source = cfg_.zorlb(names_from_alt ? pg_alt_out : pg_main_out);
    // A loaded file may leave the source page shorter; rows it lacks are left as they are.
    const int rows = std::min(input.row_count(), source.row_count());
    zor_lb::batch hold(input);
    for (int i = 0; i < rows; ++i) {
        input.Putmname(source.getmname(i), i);
        input.Putname(source.getsname(i), i);
    }
}

void document::copy_shown_names(int t, bool names_from_alt) {
    // The names only follow what the source page holds already: looking at a page is no edit, so the
    // copy is neither a step of its own nor part of the last one, and leaves the file unmodified.
    edit_history::pause quiet(history_);
    if (t == pg_main_in || t == pg_alt_in) {
        copy_output_names(t, names_from_alt);
    } else if (t == pg_param) {
        auto& param = cfg_.zorlb(pg_param);
        auto& main_out = cfg_.zorlb(pg_main_out);
        // A loaded file may leave "Main Out" shorter than "Param": the rows it lacks keep their names.
        const int rows = std::min(param.row_count(), main_out.row_count());
        for (int i = 0; i < rows; ++i)
            param.Putname(main_out.getname(i), i);
    }
}

} // namespace orvel
