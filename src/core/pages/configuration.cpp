/*
 * Builds one grid per page, each constructed with its page index and initialised before any other
 * call can reach it, and hands them out by index, either checked, throwing std::out_of_range, or
 * as a pointer that is null out of range. Setting the bass flag raises the change signal and then
 * relays the flag to the three speaker pages.
 */
#include "pages/configuration.h"

#include <stdexcept>

namespace orvel {

configuration::configuration() {
    for (int i = 0; i < page_count; ++i) {
        auto& grid = pages_[static_cast<std::size_t>(i)];
        grid = std::make_unique<zor_lb>(i);
        grid->Init();
    }
}

zor_lb& configuration::zorlb(int i) {
    if (i < 0 || i >= page_count) throw std::out_of_range("zorlb");
    return *pages_[static_cast<std::size_t>(i)];
}

const zor_lb& configuration::zorlb(int i) const {
    if (i < 0 || i >= page_count) throw std::out_of_range("zorlb");
    return *pages_[static_cast<std::size_t>(i)];
}

zor_lb* configuration::page_or_null(int i) {
    if (i < 0 || i >= page_count) return nullptr;
    return pages_[static_cast<std::size_t>(i)].get();
}

const zor_lb* configuration::page_or_null(int i) const {
    if (i < 0 || i >= page_count) return nullptr;
    return pages_[static_cast<std::size_t>(i)].get();
}

void configuration::set_bassm(bool on) {
    bassm_ = on;
    // The signal is raised before the pages are laid out again, so its handlers see the new flag
    // but the old layouts.
    bassm_changed();
    Updbassm();
}

void configuration::Updbassm() {
    for (int i : {pg_main_out, pg_alt_out, pg_mini})
        zorlb(i).bassm(bassm_);
}

} // namespace orvel
