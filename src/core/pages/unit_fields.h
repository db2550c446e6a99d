#pragma once
// What a setup file holds of the unit last worked with: its serial, and the address and name fields
// written on save, and the address and name the file held when it was read.
#include <string>

namespace orvel {

struct unit_fields {
    /// Serial No. text (hex form) of the device-list row last clicked.
    std::string serialnumber;
    /// The address field (`orvelip`) and the unit-name field (`Tunit`): what a save writes.
    std::string address;
    std::string name;
    /// The "IP Address" and "Orvel name" a setup file held when read (`lastip`, `lastname`).
    std::string saved_address = "0.0.0.0";
    std::string saved_name;
    bool operator==(const unit_fields&) const = default;
};

} // namespace orvel
