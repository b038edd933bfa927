// The two encodings the program writes, and how Shift-JIS bytes pair up.
#pragma once

namespace bindlist {

// The DOS bytes (Shift-JIS, CR LF), and UTF-8 for today's terminals, files
// and scripts.
enum class Encoding { sjis, utf8 };

// The first byte of a Shift-JIS (CP932) double-byte character: the one
// test of it, for every reader of Shift-JIS bytes.
constexpr bool is_lead_byte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A byte that can follow a lead byte as the second of a double-byte character.
constexpr bool is_trail_byte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

}  // namespace bindlist
