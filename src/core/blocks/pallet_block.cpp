// The pallet block: the pallet page's entries and input references, then the A2D module of the port map.
#include "app/main_window.h"
#include "app/wm_names.h"
#include "blocks/block_bytes.h"

namespace orvel {

std::string main_window::palletnames() {
    std::string block = zorlb(pg_pallet).buildpallet();
    block += blocks::byte(names_window().lb_names.last_a2d_row());
    blocks::guard_length(plat(), block);
    return block;
}

} // namespace orvel
