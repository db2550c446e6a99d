// The trims block: the 24 named trims, then the speaker trims of "Main Out", "Alt Out" and "Mini".
#include "pages/configuration.h"
#include "blocks/block_bytes.h"
#include "blocks/builders.h"
#include "blocks/page_fields.h"

namespace orvel::blocks {

std::string gettrims(const configuration& c) {
    std::string block;
    for (int i = 0; i < trim_listbox::trim_count; ++i)
        block += byte(c.lb_trim().gettrim(i));
    // Pages 0 and 1 take one byte more than their 64 rows: the unit reads 65 there.
    for (int i = 0; i <= 64; ++i)
        block += byte(gettrim(c.zorlb(pg_main_out), i));
    for (int i = 0; i <= 64; ++i)
        block += byte(gettrim(c.zorlb(pg_alt_out), i));
    for (int i = 0; i <= 11; ++i)
        block += byte(gettrim(c.zorlb(pg_mini), i));
    return block;
}

} // namespace orvel::blocks
