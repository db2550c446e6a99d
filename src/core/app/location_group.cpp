#include "app/location_group.h"

#include <charconv>
#include <cmath>

#include "base/subr.h"
#include "app/main_window.h"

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

} // namespace

// clang-format off
const location_group::texts location_group::output_texts{
    "GBout", "Next Ouput Location", "out_dest", "Select Kel/Tavix Module", "Out_Numb", "Next Channel Number",
    "outinc", "outdec", "out_numbo", "loutname", "Name", "toutname", "Orvel Seaker  Set Name", "Select Output"};
const location_group::texts location_group::input_texts{
    "GBin", "Next Input Location", "in_dest", "Select Tavix/Kel input module", "In_Numb", "Nest Input Channel number",
    "ininc", "indec", "in_numbo", "linname", "Name:", "tinname", "Orvel Input Name", "Select Input"};
// clang-format on

location_group::location_group(main_window& owner, bool output, const texts& t)
    : is_output(output), box(t.box, t.box_caption), dest(t.dest, "", t.dest_help),
      numb(t.numb, "", t.numb_help), inc(t.inc, "+"), dec(t.dec, "-"), numbo(t.numbo),
      lname(t.lname, t.lname_caption), tname(t.tname, "", t.tname_help), owner_(owner),
      select_port_(t.select_port) {}

void location_group::numb_open() {
    numb.set_text("1");
}

void location_group::dest_change() {
    const int port = dest.list_index();
    // Rebuilding the pop-up clears the selection; there is nothing to look up then.
    if (port < 0) return;
    const std::int32_t r = owner_.Check_ref(port, 1);
    // On the output side a port without a channel count leaves the channel, its display and the
    // reference as they were.
    if (is_output && r <= 0) return;
    numb.set_text("1");
    // The text may have been "1" already; the display still has to follow the new port's offset.
    numb_text_change();
    ref = subr::str(r);
}

void location_group::numb_text_change() {
    // The group is inert until a port is chosen.
    if (dest.list_index() < 0) {
        numbo.set_text("");
        return;
    }
    numbo.set_text(channel_display(owner_.cfg().ports(), dest.list_index(), numb.text()));
}

void location_group::inc_action() {
    if (dest.list_index() < 0) return;
    numb.set_text(stepped_up(numb.text()));
    update_ref();
}

void location_group::dec_action() {
    if (dest.list_index() < 0) return;
    numb.set_text(stepped_down(numb.text()));
    update_ref();
}

void location_group::update_ref() {
    if (dest.list_index() < 0) return;
    // A channel the port does not have is refused on both sides: the reference never stays at one
    // channel while "Chan" shows another.
    const std::int32_t r = owner_.Check_ref(dest.list_index(), subr::ival(numb.text()));
    if (r < 1) {
        ref = "0";
        numb.set_text("");
        owner_.plat().message("invalid channel", message_kind::warning);
        return;
    }
    ref = subr::str(r);
}

void location_group::next() {
    const int port = dest.list_index();
    if (port < 0) {
        owner_.plat().message(select_port_, message_kind::warning);
        return;
    }
    const std::int32_t c = subr::ival(numb.text());
    if (c < 1) return;
    // Past the port's last channel both the channel and the reference are cleared and the user is told.
    const std::int32_t r = owner_.Check_ref(port, static_cast<long long>(c) + 1);
    if (r < 1) {
        numb.set_text("");
        ref = "";
        owner_.plat().message("Last Channel or Update Module Names", message_kind::warning);
        return;
    }
    numb.set_text(subr::str(static_cast<long long>(c) + 1));
    ref = subr::str(r);
}

location location_group::answer() {
    const int port = dest.list_index();
    location loc{dest.text(), port >= 0 ? numbo.text() : std::string(), {}};
    if (port < 0) return loc;
    // A row is only ever given a reference to one of the selected port's channels. "0", "-1" and ""
    // mark a location without a channel; a port without a channel count keeps the reference of the
    // port picked before it, and a channel below 1 reaches into the previous port.
    const std::int32_t r = subr::ival(ref);
    const long long channel = static_cast<long long>(r) - port_map::base(port);
    if (r < 1 || channel < 1 || owner_.Check_ref(port, channel) != r) return loc;
    // Nor a reference to another channel than the one shown.
    if (channel != subr::ival(numb.text())) return loc;
    loc.ref = is_output && analogue_entry(dest.text()) ? "A:" + ref : ref;
    return loc;
}

} // namespace orvel
