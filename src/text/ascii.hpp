// The program's one letter-case rule and its one way of quoting a word in a
// message: both on ASCII bytes only, so that Shift-JIS and UTF-8 text pass
// through them as the DOS program passed it.
#pragma once

#include <string>
#include <string_view>

namespace bindlist {

// Upper-cases the bytes a..z and no other. It takes no account of
// double-byte characters: a second byte in that range changes too, as the
// path has always been shown, and as the prefix "/KEY=" is compared.
constexpr char ascii_upper(char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

// Lower-cases A..Z and no other byte: Mozc's key names, read without case.
constexpr char ascii_lower(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// Appends byte as two upper-case hexadecimal digits ("6A").
void append_hex_byte(std::string& text, unsigned byte);

// A word quoted for a one-line ASCII message, such as a usage error: bytes
// outside printable ASCII, and the backslash, as \xNN.
std::string quoted_ascii(std::string_view word);

}  // namespace bindlist
