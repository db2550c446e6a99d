// The pallet block: the pallet page's entries and input references, then the A2D module of the port map.
#include "base/platform.h"
#include "pages/configuration.h"
#include "blocks/block_bytes.h"
#include "blocks/builders.h"
#include "blocks/page_fields.h"

namespace orvel::blocks {

std::string palletnames(const configuration& c, platform& plat) {
    std::string block = buildpallet(
        c.zorlb(pg_pallet), [&plat](const std::string& text) { plat.message(text, message_kind::warning); });
    block += byte(c.ports().last_a2d_row());
    guard_length(plat, block);
    return block;
}

} // namespace orvel::blocks
