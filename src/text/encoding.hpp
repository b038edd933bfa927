// The two encodings the program writes, and the one letter-case rule it has.
#pragma once

namespace bindlist {

// The DOS bytes (Shift-JIS, CR LF), and UTF-8 for today's terminals, files
// and scripts.
enum class Encoding { sjis, utf8 };

// Upper-cases the bytes a..z and no other. It takes no account of
// double-byte characters: a second byte in that range changes too, as the
// path has always been shown, and as the prefix "/KEY=" is compared.
constexpr char ascii_upper(char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

}  // namespace bindlist
