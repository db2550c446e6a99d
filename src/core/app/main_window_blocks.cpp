// The data blocks for the unit, built from the configuration (blocks/builders.h).
#include "app/main_window.h"
#include "blocks/builders.h"

namespace orvel {

std::string main_window::Orveldata5() {
    return blocks::Orveldata5(cfg_, plat_);
}
std::string main_window::Orvelnames5() {
    return blocks::Orvelnames5(cfg_, plat_);
}
std::string main_window::Orvelnames6() {
    return blocks::Orvelnames6(cfg_, plat_);
}
std::string main_window::palletnames() {
    return blocks::palletnames(cfg_, plat_);
}
std::string main_window::gettrims() {
    return blocks::gettrims(cfg_);
}

} // namespace orvel
