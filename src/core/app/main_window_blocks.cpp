// The data blocks for the unit, built by the document.
#include "app/main_window.h"

namespace orvel {

std::string main_window::Orveldata5() {
    return doc_.Orveldata5(plat_);
}
std::string main_window::Orvelnames5() {
    return doc_.Orvelnames5(plat_);
}
std::string main_window::Orvelnames6() {
    return doc_.Orvelnames6(plat_);
}
std::string main_window::palletnames() {
    return doc_.palletnames(plat_);
}
std::string main_window::gettrims() {
    return doc_.gettrims();
}

} // namespace orvel
