// Quoting a word for an ASCII message.
#include "text/ascii.hpp"

namespace bindlist {

std::string quoted_ascii(std::string_view word) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string text = "'";
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += c;
        } else {
            // A byte becomes its two hex digits, high half first: 0x8A gives \x8A. The backslash
            // is escaped too, as \x5C, so a backslash in the result always starts an escape.
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        }
    }
    return text + "'";
}

}  // namespace bindlist
