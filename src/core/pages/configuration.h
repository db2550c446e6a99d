#pragma once
// Everything a setup file holds, and nothing of any window: the fourteen page grids, the trim list,
// the router port map, the bass-management flag, the downmix target and the unit fields. The main
// window owns one and answers the grids' events; the setup file, the data blocks, orvelctl and the
// tests read and write it directly.
#include <array>
#include <memory>

#include "base/signal.h"
#include "pages/port_map.h"
#include "pages/trim_listbox.h"
#include "pages/unit_fields.h"
#include "pages/zor_lb.h"

namespace orvel {

class configuration {
public:
    /// Fourteen grids, each laid out with its page; an empty port map (the port-names window lays the
    /// default table when it opens) and an empty trim list.
    configuration();
    configuration(const configuration&) = delete;
    configuration& operator=(const configuration&) = delete;

    /// The grid of page i; throws std::out_of_range for an index without a grid (14 and above).
    zor_lb& zorlb(int i);
    const zor_lb& zorlb(int i) const;
    /// The grid of page i, or nullptr when that tab has none.
    zor_lb* page_or_null(int i);
    const zor_lb* page_or_null(int i) const;

    trim_listbox& lb_trim() { return trims_; }
    const trim_listbox& lb_trim() const { return trims_; }
    port_map& ports() { return ports_; }
    const port_map& ports() const { return ports_; }

    /// Bass management: the flag, and the speaker pages laid out to follow it.
    bool bassm() const { return bassm_; }
    void set_bassm(bool on);
    /// The flag alone: the pages keep their layouts and nothing is raised. For the edit history, whose
    /// step brings the layouts back with the flag.
    void set_bassm_flag(bool on) { bassm_ = on; }
    /// Lays the speaker pages out for the flag as it stands.
    void Updbassm();
    /// Raised after the flag was set, for the "Bass M." key.
    signal<> bassm_changed;

    /// Downmix target: index into the downmix targets of the "Param" page.
    int dmix_target = 0;

    unit_fields unit;

private:
    std::array<std::unique_ptr<zor_lb>, page_count> pages_;
    trim_listbox trims_;
    port_map ports_;
    bool bassm_ = false;
};

} // namespace orvel
