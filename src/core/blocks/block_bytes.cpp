/*
 * Turns configuration values into the bytes the data blocks carry: 16-bit words, router
 * references, zero-ended Latin-1 name entries, fixed-width fields and the datagram length limit.
 * name_entry reads its UTF-8 text through next_char, one character at a time. aval builds on word,
 * and word builds on byte from the header.
 */
#include "blocks/block_bytes.h"

#include <cstdint>

#include "base/platform.h"
#include "base/subr.h"

namespace orvel::blocks {

namespace {

/// Decodes one character of UTF-8 at `pos` and moves past it; a byte that does not start a valid
/// sequence is taken alone and decodes as an invalid character (returned as -1).
long next_char(std::string_view text, std::size_t& pos) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = b(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t len = 0;
    long cp = 0;
    long min = 0;
    // The lead byte fixes the sequence length and the smallest code point that length may encode,
    // so an overlong form such as C0 80 for 0 is rejected; C0, C1 and F5 to FF leave len at 0.
    // Example: C3 A9 gives len 2, cp 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    }
    if (len == 0 || pos + len > text.size()) {
        ++pos;
        return -1;
    }
    for (std::size_t i = 1; i < len; ++i) {
        if ((b(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return -1;
        }
        cp = (cp << 6) | (b(pos + i) & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are not characters. On any failure only the lead byte
    // is consumed, so decoding resumes at the next byte.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return -1;
    }
    pos += len;
    return cp;
}

} // namespace

std::string word(unsigned value) {
    std::string w;
    w += byte(value >> 8);
    w += byte(value);
    return w;
}

std::string aval(std::string_view ref) {
    long long value;
    if (ref.size() >= 2 && subr::iequals(ref.substr(0, 2), "A:")) {
        value = subr::ival(ref.substr(2));
        if (value < 0 || value > 32767) return word(0);
        // The "A:" form sets the top bit: "A:5" becomes 32773, sent as 80 05.
        value += 32768;
    } else {
        value = subr::ival(ref);
        if (value < 0 || value > 32767) return word(0);
    }
    return word(static_cast<unsigned>(value));
}

std::string name_entry(std::string_view text, std::size_t chars) {
    std::string entry;
    std::size_t pos = 0;
    // `chars` counts characters, not bytes. With whole_name the count never runs out, so the
    // text's end stops the loop.
    for (std::size_t n = 0; n < chars && pos < text.size(); ++n) {
        long cp = next_char(text, pos);
        // cp > 0 sends both a zero character and an invalid byte (-1) as '?'. Example: "é" decodes
        // to 0xE9 and goes as that one byte.
        entry += (cp > 0 && cp <= 0xFF) ? byte(cp) : '?';
    }
    entry += '\0';
    return entry;
}

void fill_to(std::string& field, std::size_t length) {
    field.resize(length, '\0');
}

void guard_length(platform& plat, std::string& block) {
    if (block.size() <= max_block_length) return;
    plat.message("Length = " + subr::str(static_cast<long long>(block.size())), message_kind::warning);
    // The block is cut to its first 1400 bytes after the warning, so whatever lies past that is
    // lost.
    block.resize(max_block_length);
}

} // namespace orvel::blocks
