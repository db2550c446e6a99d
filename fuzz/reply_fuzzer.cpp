// The reply parser of the device link, and the window model's handling of a received datagram through
// a fake socket: a device-list row only ever comes from a reply with a full serial.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text.h"
#include "link/reply_parser.h"

#include "fake_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto reply = orvel::link::parse_reply(bytes);
    if (reply.token.size() + reply.rest.size() > size) std::abort();
    const auto d = orvel::link::parse_discovery_reply(bytes);
    if (d.complete && d.serial.size() != orvel::link::serial_length) std::abort();
    orvel::text::serial_hex(d.serial);
    orvel::link::data_format_of(d.format);

    // One window for the whole run: what a long-running editor sees, its lists bounded throughout.
    static orvel::testing::link_rig rig;
    const int rows = rig.w.discovery.lb2.row_count();
    rig.socket.receive(bytes, "127.0.0.1");
    if (rig.w.discovery.lb2.row_count() > rows && !d.complete) std::abort();
    if (rig.w.transport.Listbox1.row_count() > orvel::transport_group::log_limit) std::abort();
    rig.plat.messages.clear();
    rig.plat.save_requests.clear();
    return 0;
}
