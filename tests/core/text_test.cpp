// The text module: UTF-8 validation and the Latin-1 fallback, hex and serial forms, every escaper, and
// the JSON layouts.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/text.h"

namespace {

using namespace std::string_literals;
using namespace orvel;

// These are the three bytes that `valid_utf8_text` and the escapers put in place of each byte that
// belongs to no well-formed sequence. Expected strings repeat it once per such byte.
const std::string fffd = "\xEF\xBF\xBD";

// Each row is checked by three functions. Well-formed sequences pass unchanged, and each stray
// byte is handled on its own. `utf8_or_latin1` re-encodes the byte as two bytes, and
// `valid_utf8_text` replaces it with `fffd`. For example, "\xE2\x82\xAC\xE2" keeps its first three
// bytes and turns the trailing byte into one `fffd`. An embedded zero byte counts as valid.
TEST(Utf8, WellFormedSequencesAreKeptAndEveryStrayByteStandsAlone) {
    struct utf8_case {
        std::string in;
        bool valid;
        std::string latin1; // utf8_or_latin1
        std::string marked; // valid_utf8_text
    };
    // clang-format off
    const utf8_case cases[] = {
        {"",                             true,  "",                       ""},
        {"plain ASCII",                  true,  "plain ASCII",            "plain ASCII"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", true, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5",
                                                                  "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
        {"R\xE9gie",                     false, "R\xC3\xA9gie",           "R" + fffd + "gie"},
        // A stray byte after a run of eight ASCII bytes, which are passed a word at a time.
        {"abcdefgh\xFFijklmnop",         false, "abcdefgh\xC3\xBFijklmnop", "abcdefgh" + fffd + "ijklmnop"},
        {"\xC0\xAF",                     false, "\xC3\x80\xC2\xAF",       fffd + fffd},        // overlong
        {"\xE0\x80\x80",                 false, "\xC3\xA0\xC2\x80\xC2\x80", fffd + fffd + fffd}, // overlong
        {"\xED\xA0\x80",                 false, "\xC3\xAD\xC2\xA0\xC2\x80", fffd + fffd + fffd}, // surrogate
        {"\xF4\x90\x80\x80",             false, "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80", fffd + fffd + fffd + fffd},
        {"\xF5\x80",                     false, "\xC3\xB5\xC2\x80",       fffd + fffd},
        {"\x80x",                        false, "\xC2\x80x",              fffd + "x"},         // lone continuation
        {"\xE2\x82",                     false, "\xC3\xA2\xC2\x82",       fffd + fffd},        // cut short
        {"\xE2\x82\xAC\xE2",             false, "\xE2\x82\xAC\xC3\xA2",   "\xE2\x82\xAC" + fffd},
        {"nul\0x"s,                      true,  "nul\0x"s,                "nul\0x"s},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(text::valid_utf8(c.in), c.valid) << c.in;
        EXPECT_EQ(text::utf8_or_latin1(c.in), c.latin1) << c.in;
        EXPECT_EQ(text::valid_utf8_text(c.in), c.marked) << c.in;
        // For every row, the output of `utf8_or_latin1` itself passes `valid_utf8`.
        EXPECT_TRUE(text::valid_utf8(c.latin1)) << c.in;
    }
    // The function returns the byte length of the sequence starting at the given position. It
    // returns 0 when the sequence is cut off by the end of the text, as "a\xC3" at position 1
    // shows.
    EXPECT_EQ(text::utf8_sequence_length("\xF0\x9F\x8E\xB5", 0), 4u);
    EXPECT_EQ(text::utf8_sequence_length("a\xC3\xA9", 1), 2u);
    EXPECT_EQ(text::utf8_sequence_length("a\xC3", 1), 0u);
}

TEST(HexForms, SerialsAndDumps) {
    // The length is explicit because the serial starts and ends with zero bytes.
    const std::string serial("\x00\x2C\x3A\x0D\x0A\xFF\x53\x00\x00\x01", 10);
    // `serial_hex` writes each byte in uppercase hex without a leading zero, followed by a space,
    // so 0x0D becomes "D ". `serial_digits` writes two digits per byte with no separator.
    EXPECT_EQ(text::serial_hex(serial), "0 2C 3A D A FF 53 0 0 1 ");
    EXPECT_EQ(text::serial_digits(serial), "002C3A0D0AFF53000001");
    EXPECT_EQ(text::serial_hex("aZ"), "61 5A ");
    EXPECT_EQ(text::serial_digits(""), "");

    // Typed back: either form, blanks and letter case as a person leaves them.
    for (const char* typed :
         {"002C3A0D0AFF53000001", "00 2c 3a 0d 0a ff 53 00 00 01", "0 2C 3A D A FF 53 0 0 1 ",
          " 002c3a0d0a ff53000001", "00 2c 3A0d 0A ff 53 00 00 01", "0\t2C 3A D A FF 53 0 0 1"})
        EXPECT_EQ(text::parse_serial(typed), serial) << typed;
    // These are refused: empty text, half a byte short (19 digits), a byte too many (22 digits or
    // 11 fields), a non-hex digit, a three-digit field, and a newline used as a blank. A tab is
    // accepted as a blank in the list above.
    for (const char* typed :
         {"", "002C3A0D0AFF5300000", "002C3A0D0AFF5300000100", "0G2C3A0D0AFF53000001",
          "0 2C 3A D A FF 53 0 0 1 7", "0 2C 3A D A FF 53 0 0 100", "002C3A0D0A\nFF53000001"})
        EXPECT_FALSE(text::parse_serial(typed)) << typed;

    // Each line shows a four-digit hex offset, then two groups of eight lowercase byte pairs, then
    // the bytes between bars with 0x7F and 0x01 shown as dots. The short last line is padded so
    // that its bars line up. Empty input gives no line at all.
    EXPECT_EQ(text::hex_dump("0123456789abcdef\x7F\x01 "s),
              "0000  30 31 32 33 34 35 36 37  38 39 61 62 63 64 65 66  |0123456789abcdef|\n"
              "0010  7f 01 20                                          |.. |\n");
    EXPECT_EQ(text::hex_dump(""), "");
}

// `csv_field` quotes only when the text holds a comma, a quote or CR/LF, and doubles inner quotes.
// `html_text` escapes `< & ' > "`. `quoted` always adds quotes, backslash-escapes quote and
// backslash, and writes control bytes and 0x7F as \x with two lowercase digits. All three replace
// ill-formed bytes with `fffd`. A zero byte is kept by csv, becomes `fffd` in html, and becomes
// \x00 in `quoted`.
TEST(Escape, FileWritersQuoteWhatTheyMustAndReplaceIllFormedBytes) {
    struct escape_case {
        std::string in;
        std::string csv;
        std::string html;
        std::string plain; // quoted
    };
    const escape_case cases[] = {
        {"plain", "plain", "plain", "\"plain\""},
        {"a,b", "\"a,b\"", "a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "say &quot;hi&quot;", "\"say \\\"hi\\\"\""},
        {"two\r\nlines", "\"two\r\nlines\"", "two\r\nlines", "\"two\\x0d\\x0alines\""},
        {"tab\tdel\x7F", "tab\tdel\x7F", "tab\tdel\x7F", "\"tab\\x09del\\x7f\""},
        {"<&'>", "<&'>", "&lt;&amp;&#39;&gt;", "\"<&'>\""},
        {"back\\slash", "back\\slash", "back\\slash", "\"back\\\\slash\""},
        {"nul\0x"s, "nul\0x"s, "nul" + fffd + "x", "\"nul\\x00x\""},
        // Latin-1 bytes that a cell got from code, a cut-off sequence, a surrogate and an overlong form.
        {"R\xE9gie", "R" + fffd + "gie", "R" + fffd + "gie", "\"R" + fffd + "gie\""},
        {"\xE2\x88", fffd + fffd, fffd + fffd, "\"" + fffd + fffd + "\""},
        {"\xED\xA0\x80", fffd + fffd + fffd, fffd + fffd + fffd, "\"" + fffd + fffd + fffd + "\""},
        {"\xC0\xAF", fffd + fffd, fffd + fffd, "\"" + fffd + fffd + "\""},
        {"H/P\xE2\x88\x82 \xF0\x9F\x8E\xA7", "H/P\xE2\x88\x82 \xF0\x9F\x8E\xA7",
         "H/P\xE2\x88\x82 \xF0\x9F\x8E\xA7", "\"H/P\xE2\x88\x82 \xF0\x9F\x8E\xA7\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::csv_field(c.in), c.csv) << c.in;
        EXPECT_EQ(text::html_text(c.in), c.html) << c.in;
        EXPECT_EQ(text::quoted(c.in), c.plain) << c.in;
    }
}

TEST(Escape, TerminalAndTabSeparatedTextCarryNoControlCharacter) {
    struct line_case {
        std::string in;
        std::string tsv;
        std::string terminal;
    };
    // clang-format off
    const line_case cases[] = {
        {"plain caf\xC3\xA9",      "plain caf\xC3\xA9",       "plain caf\xC3\xA9"},
        {"a\tb\nc\rd\\e",          "a\\tb\\nc\\rd\\\\e",      "a\\x09b\\x0Ac\\x0Dd\\e"},
        {"\x1B]0;x\x07\x7F",       "\\x1B]0;x\\x07\\x7F",     "\\x1B]0;x\\x07\\x7F"},
        {"MIX\xC2\x9B" "1",        "MIX\xC2\x9B" "1",         "MIX\\u009b1"},          // C1 control
        {"R\xE9gie \xE2\x82",      "R\xE9gie \xE2\x82",       "R\\xE9gie \\xE2\\x82"}, // not UTF-8
        {"nul\0"s,                 "nul\\x00",                "nul\\x00"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(text::tsv_field(c.in), c.tsv) << c.in;
        EXPECT_EQ(text::terminal_text(c.in), c.terminal) << c.in;
    }
}

TEST(Json, StringsAreValidForAnyBytesWithEveryControlCharacterAsU00) {
    struct json_case {
        std::string bytes;
        std::string json;
    };
    // clang-format off
    const json_case cases[] = {
        {"plain",                  "\"plain\""},
        {"",                       "\"\""},
        {"q\"b\\/",                "\"q\\\"b\\\\/\""},
        {"\x01\b\t\n\f\r\x1F\x7F"s, "\"\\u0001\\u0008\\u0009\\u000a\\u000c\\u000d\\u001f\\u007f\""},
        {"\0x"s,                   "\"\\u0000x\""},
        {"a\\tb",                  "\"a\\\\tb\""},                 // a backslash before t stays one
        {"caf\xC3\xA9",            "\"caf\xC3\xA9\""},             // well-formed UTF-8 kept
        {"\xE2\x82\xAC\xF0\x9F\x8E\xB5", "\"\xE2\x82\xAC\xF0\x9F\x8E\xB5\""},
        {"\xC2\x85",               "\"\xC2\x85\""},                // C1 is text to JSON
        {"caf\xE9",                "\"caf\\u00e9\""},              // Latin-1
        {"\xE9\"\xE9",             "\"\\u00e9\\\"\\u00e9\""},
        {"\xC0\xAF",               "\"\\u00c0\\u00af\""},          // overlong
        {"\xED\xA0\x80",           "\"\\u00ed\\u00a0\\u0080\""},   // surrogate
        {"\xF4\x90\x80\x80",       "\"\\u00f4\\u0090\\u0080\\u0080\""}, // above U+10FFFF
        {"\xE2\x82",               "\"\\u00e2\\u0082\""},          // cut short
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(text::json_string(c.bytes), c.json) << c.bytes;
        // Whatever the bytes, a reader gets them back as the readers of 8-bit files would.
        EXPECT_EQ(nlohmann::json::parse(c.json).get<std::string>(), text::utf8_or_latin1(c.bytes)) << c.bytes;
    }
}

TEST(Json, DocumentsInBothLayouts) {
    using nlohmann::ordered_json;
    ordered_json rooms = ordered_json::array();
    rooms.push_back({{"room", "A\tB"}, {"steps", {{"iomap", "sent"}, {"names", ""}}}, {"list", {1, 2}}});
    rooms.push_back({{"room", "R\xE9gie"}, {"file", nullptr}, {"seconds", 1.5}, {"found", false}});
    const ordered_json doc = {{"rooms", rooms}, {"none", ordered_json::array()}, {"count", 2}};

    EXPECT_EQ(
        text::json_text(doc, text::json_layout::lines),
        "{\"rooms\": [\n"
        "  {\"room\": \"A\\u0009B\", \"steps\": {\"iomap\": \"sent\", \"names\": \"\"}, \"list\": [1, 2]},\n"
        "  {\"room\": \"R\\u00e9gie\", \"file\": null, \"seconds\": 1.500, \"found\": false}\n"
        "], \"none\": [], \"count\": 2}");
    EXPECT_EQ(
        text::json_text(doc, text::json_layout::compact),
        "{\"rooms\":[{\"room\":\"A\\u0009B\",\"steps\":{\"iomap\":\"sent\",\"names\":\"\"},\"list\":[1,2]},"
        "{\"room\":\"R\\u00e9gie\",\"file\":null,\"seconds\":1.500,\"found\":false}],\"none\":[],\"count\":"
        "2}");
    // A list that is the document itself, and values that are no list.
    EXPECT_EQ(text::json_text(ordered_json::array({{{"a", 1}}, {{"a", -2}}}), text::json_layout::lines),
              "[\n  {\"a\": 1},\n  {\"a\": -2}\n]");
    // An empty top-level list stays "[]" with no line breaks, and NaN is written as null.
    EXPECT_EQ(text::json_text(ordered_json::array(), text::json_layout::lines), "[]");
    EXPECT_EQ(text::json_text(ordered_json(NAN), text::json_layout::lines), "null");
    EXPECT_EQ(text::json_text(ordered_json(true), text::json_layout::compact), "true");

    // Every layout reads back as the document it was made from.
    for (auto layout : {text::json_layout::lines, text::json_layout::compact}) {
        // The first room is compared whole. The second one's name comes back as the two-byte UTF-8
        // form rather than the stored byte, so only that name is checked against the re-encoded
        // text.
        const auto back = ordered_json::parse(text::json_text(doc, layout));
        EXPECT_EQ(back["rooms"][0], doc["rooms"][0]);
        EXPECT_EQ(back["rooms"][1]["room"], "R\xC3\xA9gie");
        EXPECT_EQ(back["count"], 2);
    }
}

} // namespace
