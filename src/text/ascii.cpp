// Quoting a word for an ASCII message.
#include "text/ascii.hpp"

namespace bindlist {

// Spells bytes in hexadecimal and quotes words with them. The backslash is escaped too, so one in
// the result always begins an escape.
void append_hex_byte(std::string& text, unsigned byte) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    text += kHex[(byte >> 4U) & 15U];
    text += kHex[byte & 15U];
}

std::string quoted_ascii(std::string_view word) {
    std::string text = "'";
    for (const char c : word) {
        // Unsigned, since a plain char may be negative from 0x80 up.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += c;
        } else {
            text += "\\x";
            append_hex_byte(text, byte);
        }
    }
    return text + "'";
}

}  // namespace bindlist
