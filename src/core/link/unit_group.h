#pragma once
// The unit fields of the setup file on the device-link window: the address and name saved in the file,
// the address and name SetIP+Name gives the selected unit (the "Set Orvel IP / Name" tab), and the serial
// of the unit last clicked. The controls and the fields are kept in step both ways.
#include <string>

#include "base/controls.h"
#include "pages/unit_fields.h"

namespace orvel {

class orvel_window;

class unit_group {
public:
    /// `access_code` is what the password field holds at first.
    unit_group(orvel_window& owner, unit_fields& unit, const std::string& access_code);
    unit_group(const unit_group&) = delete;
    unit_group& operator=(const unit_group&) = delete;

    label Label1{"Label1", "Saved IP Addr"};
    label lastip{"lastip", "0.0.0.0"};
    label Label2{"Label2", "Saved Name"};
    label lastname{"lastname"};
    button kcopy{"kcopy", "Copy Saved"};
    label Label3{"Label3", "IP Addr"};
    text_field orvelip{"orvelip"};
    label Label4{"Label4", "Name"};
    text_field Tunit{"Tunit"};
    label Label5{"Label5", "Password"};
    text_field tpassword{"tpassword"};
    button ksetip{"ksetip", "SetIP+Name"};

    /// Serial No. text (hex form) of the device-list row last clicked; this is the unit fields'
    /// member itself, so the setup file reads and writes it directly.
    std::string& serialnumber;

    /// Copies the saved address and name into the address and name fields.
    void Copyip();
    /// Re-reads the saved address and name after a setup file was loaded into the unit fields.
    void unit_fields_read();
    void kcopy_Action();
    void ksetip_Action();
    void tpassword_Open();

private:
    orvel_window& owner_;
    unit_fields& unit_;
};

} // namespace orvel
