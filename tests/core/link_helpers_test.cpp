// The pure helpers of the device link: reply parsing, serial text, command bytes, address and name
// rules, broadcast copies and socket error texts.
#include <gtest/gtest.h>

#include "link/commands.h"
#include "link/reply_parser.h"
#include "link/transport.h"

#include "fake_link.h"

using namespace orvel;
using namespace orvel::link;
using orvel::testing::discovery;
using orvel::testing::odd_serial;

TEST(LinkReply, TokenIsTrimmedAndRestKeepsEveryByte) {
    struct row {
        std::string data, token, rest;
    };
    const std::vector<row> rows{
        {"*QZzorio", "*QZzorio", ""},
        {" *QZgetqzc\t,a, b\r\n", "*QZgetqzc", "a, b\r\n"},
        {std::string("*QZgetqzc,\0,\xFF", 13), "*QZgetqzc", std::string("\0,\xFF", 3)},
        {",x", "", "x"},
    };
    for (const auto& r : rows) {
        auto p = parse_reply(r.data);
        EXPECT_EQ(p.token, r.token) << r.data;
        EXPECT_EQ(p.rest, r.rest) << r.data;
    }
}

TEST(LinkReply, DiscoveryFieldsAndRawSerial) {
    auto serial = odd_serial();
    auto r =
        parse_discovery_reply(discovery(" Orvel ", "Build: 2024:03", " Room A", "6b", serial) + "tail,:");
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.device, "Orvel");
    EXPECT_EQ(r.build_date, " 2024:03"); // after the first colon, untrimmed
    EXPECT_EQ(r.unit_name, "Room A");
    EXPECT_EQ(r.format, "6b");
    EXPECT_EQ(r.data_format, 6);
    EXPECT_EQ(r.serial, serial); // commas, colons and zero bytes inside are serial bytes
}

TEST(LinkReply, DiscoveryEdgeCases) {
    auto no_colon_date = parse_discovery_reply(discovery("O", "nodate", "N", "x5", odd_serial()));
    EXPECT_TRUE(no_colon_date.complete);
    EXPECT_EQ(no_colon_date.build_date, "");
    EXPECT_EQ(no_colon_date.data_format, 0);

    for (std::string bad : {"*QZdev,O,B:1,N,5,SN:" + odd_serial().substr(0, 9), // 9 serial bytes
                            "*QZdev,O,B:1,N,5,SN" + odd_serial(),               // no colon in the tail
                            std::string("*QZdev,O,B:1,N,5"), std::string("*QZdev")})
        EXPECT_FALSE(parse_discovery_reply(bad).complete) << bad;
}

TEST(LinkCommands, TypedAddressRule) {
    struct row {
        const char* typed;
        const char* dotted; // nullptr: invalid
    };
    const row rows[] = {
        {"192.168.1.20", "192.168.1.20"},
        {"192.168.1", nullptr},
        {"192.168.1.", nullptr},
        {"300.1.1.1", nullptr},
        {"1.1.1.300", nullptr},
        {"a.b.c.d", "0.0.0.0"},
        {"010.0.0.5", "10.0.0.5"},
        {"", nullptr},
        {"1.2.3.4.5", "1.2.3.4"},
        {"1.2.3.255.9", "1.2.3.255"},
        {"1.2.3.256", nullptr},
        {"1..3.4", "1.0.3.4"},
        // A part that does not start with a digit reads 0: signs and blanks too.
        {"-1.2.3.4", "0.2.3.4"},
        {" 192.168.1.20", "0.168.1.20"},
        {"1.+2.3.-4", "1.0.3.0"},
        {"1.2.3.99999999999999999999", nullptr},
        {"0000000000000192.1.1.1", "192.1.1.1"},
    };
    for (const auto& r : rows) {
        auto got = validate_address(r.typed);
        if (r.dotted) {
            ASSERT_TRUE(got) << r.typed;
            EXPECT_EQ(*got, r.dotted) << r.typed;
        } else {
            EXPECT_FALSE(got) << r.typed << " gave " << got.value_or("");
        }
    }
}

TEST(LinkCommands, NameIsTenBytes) {
    EXPECT_EQ(unit_name_bytes("Studio B"), "Studio B  ");
    EXPECT_EQ(unit_name_bytes(""), std::string(10, ' '));
    EXPECT_EQ(unit_name_bytes("Control Room"), "Control Ro");
    // "Régie Saü": the 10th byte is the first of a two-byte letter, which goes whole.
    EXPECT_EQ(unit_name_bytes("R\xC3\xA9gie Sa\xC3\xBC"), "R\xC3\xA9gie Sa ");
}

TEST(LinkCommands, DatagramBytes) {
    auto serial = odd_serial();
    auto io = std::string(906, '\0');
    auto m = build_command(token::zorio, serial, io);
    ASSERT_EQ(m.size(), 8u + 10u + 906u);
    EXPECT_EQ(m.substr(0, 8), "@QZzorio");
    EXPECT_EQ(m.substr(8, 10), serial);
    EXPECT_EQ(build_command(token::dev, "", ""), "@QZdev");

    auto setip = build_command(token::setip, serial, setip_payload({192, 168, 1, 20}, "Studio B"));
    EXPECT_EQ(setip, "@QZsetip" + serial + "\xC0\xA8\x01\x14" + "Studio B  ");
    EXPECT_EQ(setip.size(), 32u);
}

TEST(LinkTransport, BroadcastRoutes) {
    // name, address, subnet broadcast, loopback, index, can broadcast
    std::vector<ipv4_interface> all{{"lo", "127.0.0.1", "", true, 1, false},
                                    {"eth0", "192.0.2.10", "192.0.2.255", false, 2, true},
                                    {"eth1", "198.51.100.7", "198.51.100.255", false, 3, true},
                                    {"eth0", "192.0.2.11", "192.0.2.255", false, 2, true},
                                    {"p2p", "203.0.113.1", "", false, 5, false}};
    using sends = std::vector<std::pair<std::string, int>>;
    auto of = [](const std::vector<route>& routes) {
        sends out;
        for (const auto& r : routes)
            out.emplace_back(r.address, r.interface_index);
        return out;
    };
    const std::string all_ones = limited_broadcast;
    // Once out of each broadcast-capable interface, however many addresses it has; never loopback.
    EXPECT_EQ(of(broadcast_routes(all_ones, nullptr, all)), (sends{{all_ones, 2}, {all_ones, 3}}));
    EXPECT_EQ(broadcast_routes(all_ones, nullptr, all)[1].interface_name, "eth1");
    EXPECT_EQ(of(broadcast_routes(all_ones, &all[2], all)), (sends{{all_ones, 3}}));
    // An interface that cannot broadcast, or none at all: once, where the routing table says.
    EXPECT_EQ(of(broadcast_routes(all_ones, &all[4], all)), (sends{{all_ones, 0}}));
    EXPECT_EQ(of(broadcast_routes(all_ones, nullptr, {})), (sends{{all_ones, 0}}));
    // Any other target: exactly one copy, by the routing table.
    EXPECT_EQ(of(broadcast_routes("127.0.0.1", nullptr, all)), (sends{{"127.0.0.1", 0}}));
    EXPECT_EQ(of(broadcast_routes("192.0.2.255", &all[1], all)), (sends{{"192.0.2.255", 0}}));
}

TEST(LinkTransport, ErrorTexts) {
    const std::pair<int, const char*> rows[] = {
        {65, "Select Different Network"}, {100, "No Driver"},
        {102, "lost connection"},         {105, "Port in Use"},
        {106, "Not connected"},           {107, "Invalid Port"},
        {108, "Out of Memory"},           {0, "Unknown Error"},
        {101, "Unknown Error"},
    };
    for (auto [code, text] : rows)
        EXPECT_EQ(socket_error_text(code), text) << code;
}
