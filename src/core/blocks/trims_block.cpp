// The trims block: the 24 named trims, then the speaker trims of "Main Out", "Alt Out" and "Mini".
#include "app/main_window.h"
#include "blocks/block_bytes.h"
#include "pages/trim_listbox.h"

namespace orvel {

std::string main_window::gettrims() {
    std::string block;
    for (int i = 0; i < trim_listbox::trim_count; ++i)
        block += blocks::byte(lb_trim().gettrim(i));
    // Pages 0 and 1 take one byte more than their 64 rows: the unit reads 65 there.
    for (int i = 0; i <= 64; ++i)
        block += blocks::byte(zorlb(pg_main_out).gettrim(i));
    for (int i = 0; i <= 64; ++i)
        block += blocks::byte(zorlb(pg_alt_out).gettrim(i));
    for (int i = 0; i <= 11; ++i)
        block += blocks::byte(zorlb(pg_mini).gettrim(i));
    return block;
}

} // namespace orvel
