// The unit fields, their controls, and SetIP+Name.
#include "link/unit_group.h"

#include "base/subr.h"
#include "link/commands.h"
#include "link/orvel_window.h"

namespace orvel {

unit_group::unit_group(orvel_window& owner, unit_fields& unit, const std::string& access_code)
    : serialnumber(unit.serialnumber), owner_(owner), unit_(unit) {
    tpassword.set_text(access_code);
    for (button* b : {&kcopy, &ksetip})
        b->set_enabled(false);
    lastip.set_text(unit_.saved_address);
    lastname.set_text(unit_.saved_name);
    orvelip.set_text(unit_.address);
    Tunit.set_text(unit_.name);

    // The unit fields follow every change of the controls that mirror them.
    orvelip.text_change.connect([this] { unit_.address = orvelip.text(); });
    Tunit.text_change.connect([this] { unit_.name = Tunit.text(); });
    lastip.changed.connect([this] { unit_.saved_address = lastip.text(); });
    lastname.changed.connect([this] { unit_.saved_name = lastname.text(); });
    kcopy.action.connect([this] { kcopy_Action(); });
    ksetip.action.connect([this] { ksetip_Action(); });
}

void unit_group::tpassword_Open() {
    tpassword.set_password(true);
}

void unit_group::Copyip() {
    orvelip.set_text(lastip.text());
    Tunit.set_text(lastname.text());
}

void unit_group::unit_fields_read() {
    // Copies first: setting one label writes it back into the struct.
    auto address = unit_.saved_address;
    auto name = unit_.saved_name;
    lastip.set_text(address);
    lastname.set_text(name);
}

void unit_group::kcopy_Action() {
    Copyip();
}

void unit_group::ksetip_Action() {
    auto& plat = owner_.plat();
    if (tpassword.text() != owner_.settings().access_code) {
        plat.message("Enter Password", message_kind::warning);
        return;
    }
    // Blanks around a typed or pasted address are not part of it.
    if (auto trimmed = subr::trim(orvelip.text()); trimmed != orvelip.text()) orvelip.set_text(trimmed);
    const auto& a = orvelip.text();
    auto address = parse_unit_address(a);
    if ((!a.empty() && a.back() == '.') || !address) {
        plat.message("Enter IP address for Orvel", message_kind::warning);
        return;
    }
    if (unit_name_problem(Tunit.text())) {
        plat.message(unit_name_refused_text, message_kind::warning);
        return;
    }
    auto serial = owner_.discovery.selected_serial();
    if (!serial) return;
    if (Tunit.text().size() > unit_name_length) Tunit.set_text(unit_name_cut(Tunit.text()));
    auto message =
        link::build_command(link::token::setip, *serial, link::setip_payload(*address, Tunit.text()));
    // No alarm: the unit changes its address and does not answer.
    owner_.transport.send_to_target(message, false);
    owner_.transport.log(message);
    // The unit answers discovery under its new address and name from now on.
    owner_.discovery.lb2.delete_all_rows();
    owner_.commands.set_unit_commands_enabled(false);
}

} // namespace orvel
