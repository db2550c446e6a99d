// Next-location selection: the "Next Ouput Location" and "Next Input Location" groups, the reference
// check against the port map, the destination pop-ups and the answers to the grids' location queries.
#include "app/main_window.h"

#include <charconv>
#include <cmath>

#include "base/subr.h"
#include "app/wm_names.h"

namespace orvel {

namespace {

bool analogue_entry(const std::string& entry) {
    return subr::iequals(entry.substr(0, 2), "A:");
}

/// Channel display of a channel text on a port: channel plus the port's offset, empty below channel 1.
/// Reads the port's row, so a channel of 1 or more with no port selected (-1) throws std::out_of_range.
std::string channel_display(const port_map& map, int port, const std::string& channel_text) {
    const std::int32_t c = subr::ival(channel_text);
    if (c < 1) return {};
    return subr::str(static_cast<long long>(c) + map.offset(port));
}

/// Plain decimal text of a number: whole numbers without a point, others with the digits they need.
std::string plain(double v) {
    if (std::trunc(v) == v && std::fabs(v) < 1e15) return subr::str(static_cast<long long>(v));
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

/// Channel text after "+": the text's number plus one.
std::string stepped_up(const std::string& text) {
    return plain(subr::val(text) + 1);
}

/// Channel text after "-": the text's number less one, but never "0".
std::string stepped_down(const std::string& text) {
    std::string t = plain(subr::val(text) - 1);
    return t == "0" ? "1" : t;
}

/// One side's step to the next channel after an assignment: the channel text and the reference move on
/// by one; past the port's last channel both are cleared and the user is told.
void next_numb(main_window& w, const popup_menu& dest, text_field& numb, std::string& ref,
               const char* select_port) {
    const int port = dest.list_index();
    if (port < 0) {
        w.plat().message(select_port);
        return;
    }
    const std::int32_t c = subr::ival(numb.text());
    if (c < 1) return;
    const std::int32_t r = w.Check_ref(port, static_cast<long long>(c) + 1);
    if (r < 1) {
        numb.set_text("");
        ref = "";
        w.plat().message("Last Channel or Update Module Names");
        return;
    }
    numb.set_text(subr::str(static_cast<long long>(c) + 1));
    ref = subr::str(r);
}

} // namespace

std::int32_t main_window::Check_ref(int port, long long channel) {
    return names_window().lb_names.Check_ref(port, channel);
}

void main_window::init_names() {
    const auto& map = names_window().lb_names;
    in_dest.delete_all_rows();
    out_dest.delete_all_rows();
    for (int i = 0; i < map.row_count(); ++i) {
        const std::string port = map.cell(i, port_map::col_port);
        std::string in = map.cell(i, port_map::col_in_name);
        in_dest.add_row(in.empty() ? port : in);
        std::string out = map.cell(i, port_map::col_out_name);
        if (out.empty()) out = port;
        if (map.cell_check(i, port_map::col_d2a)) out = "A:" + out;
        out_dest.add_row(out);
    }
}

void main_window::Out_Numb_Open() {
    Out_Numb.set_text("1");
}
void main_window::In_Numb_Open() {
    In_Numb.set_text("1");
}

void main_window::out_dest_Change() {
    const int port = out_dest.list_index();
    // Rebuilding the pop-up clears the selection; there is nothing to look up then.
    if (port < 0) return;
    const std::int32_t r = Check_ref(port, 1);
    // A port without a channel count leaves the channel, its display and the reference as they were.
    if (r <= 0) return;
    Out_Numb.set_text("1");
    // The text may have been "1" already; the display still has to follow the new port's offset.
    Out_Numb_TextChange();
    out_ref = subr::str(r);
}

void main_window::in_dest_Change() {
    const int port = in_dest.list_index();
    if (port < 0) return;
    const std::int32_t r = Check_ref(port, 1);
    In_Numb.set_text("1");
    In_Numb_TextChange();
    in_ref = subr::str(r);
}

void main_window::Out_Numb_TextChange() {
    out_numbo.set_text(channel_display(names_window().lb_names, out_dest.list_index(), Out_Numb.text()));
}

void main_window::In_Numb_TextChange() {
    in_numbo.set_text(channel_display(names_window().lb_names, in_dest.list_index(), In_Numb.text()));
}

void main_window::Out_Numb_LostFocus() {
    Updoutref();
}
void main_window::In_Numb_LostFocus() {
    Updinref();
}

void main_window::outinc_Action() {
    Out_Numb.set_text(stepped_up(Out_Numb.text()));
    Updoutref();
}

void main_window::outdec_Action() {
    Out_Numb.set_text(stepped_down(Out_Numb.text()));
    Updoutref();
}

void main_window::ininc_Action() {
    In_Numb.set_text(stepped_up(In_Numb.text()));
    Updinref();
}

void main_window::indec_Action() {
    In_Numb.set_text(stepped_down(In_Numb.text()));
    Updinref();
}

void main_window::Updoutref() {
    const std::int32_t r = Check_ref(out_dest.list_index(), subr::ival(Out_Numb.text()));
    if (r < 1) {
        out_ref = "0";
        Out_Numb.set_text("");
        plat().message("invalid channel");
        return;
    }
    out_ref = subr::str(r);
}

void main_window::Updinref() {
    const std::int32_t r = Check_ref(in_dest.list_index(), subr::ival(In_Numb.text()));
    if (r > 0) in_ref = subr::str(r);
}

void main_window::next_out_numb() {
    next_numb(*this, out_dest, Out_Numb, out_ref, "Select Output");
}

void main_window::next_in_numb() {
    next_numb(*this, in_dest, In_Numb, in_ref, "Select Input");
}

void main_window::toutname_TextChange() {
    if (auto* page = current_page()) page->sname = toutname.text();
}

void main_window::tinname_TextChange() {
    if (auto* page = current_page()) page->sname = tinname.text();
}

void main_window::Updname() {
    auto* page = current_page();
    if (!page) return;
    // Setting the first field stores its text back into the page, so read the name once.
    const std::string name = page->sname;
    toutname.set_text(name);
    tinname.set_text(name);
}

std::string main_window::location_module(bool is_output) {
    return is_output ? out_dest.text() : in_dest.text();
}

std::string main_window::location_chanel(bool is_output) {
    if (is_output) return out_dest.list_index() >= 0 ? out_numbo.text() : std::string();
    return in_dest.list_index() >= 0 ? in_numbo.text() : std::string();
}

std::string main_window::location_ref(bool is_output) {
    const popup_menu& dest = is_output ? out_dest : in_dest;
    const int port = dest.list_index();
    if (port < 0) return {};
    const std::string& ref = is_output ? out_ref : in_ref;
    // A row is only ever given a reference to one of the selected port's channels. "0", "-1" and ""
    // mark a location without a channel; a port without a channel count keeps the reference of the
    // port picked before it, and a channel below 1 reaches into the previous port.
    const std::int32_t r = subr::ival(ref);
    const long long channel = static_cast<long long>(r) - port_map::base(port);
    if (r < 1 || channel < 1 || Check_ref(port, channel) != r) return {};
    return is_output && analogue_entry(dest.text()) ? "A:" + ref : ref;
}

void main_window::location_setnext(bool is_output) {
    if (is_output)
        next_out_numb();
    else
        next_in_numb();
}

} // namespace orvel
