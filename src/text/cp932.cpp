// Conversions between UTF-8 and CP932, by the one generated table.
#include "text/cp932.hpp"


#include <algorithm>
#include <array>
#include <cstdint>

#include "text/ascii.hpp"
#include "text/cp932_table.hpp"
#include "text/encoding.hpp"
#include "text/utf8_text.hpp"

namespace bindlist {

namespace {

static_assert(std::is_sorted(kCp932Chars.begin(), kCp932Chars.end(),
                             [](const Cp932Char& a, const Cp932Char& b) { return a.code_point < b.code_point; }));
static_assert(kCp932Chars.front().code_point >= 0x80);

// The character of each CP932 code, 0 for none: the table turned round
// once, at the first use. A code that stands for several characters gives
// the first, which converts back to the same code.
const std::array<std::uint16_t, 0x10000>& by_code() {
    static std::array<std::uint16_t, 0x10000> table{};
    static const bool filled = [] {
        for (const Cp932Char& row : kCp932Chars) {
            if (table[row.cp932] == 0) {
                table[row.cp932] = row.code_point;
            }
        }
        return true;
    }();
    static_cast<void>(filled);
    return table;
}

}  // namespace

std::optional<std::uint16_t> cp932_code(char32_t code_point) {
    const auto* it = std::lower_bound(kCp932Chars.begin(), kCp932Chars.end(), code_point,
                                      [](const Cp932Char& row, char32_t code) { return row.code_point < code; });
    if (it == kCp932Chars.end() || it->code_point != code_point) {
        return std::nullopt;
    }
    return it->cp932;
}

std::string to_cp932(std::string_view word) {
    if (valid_utf8(word) != word) {
        return std::string(word);
    }
    std::string out;
    out.reserve(word.size());
    for (std::size_t pos = 0; pos < word.size();) {
        const Utf8Char got = decode_utf8(word.data(), word.size(), pos);
        const char32_t c = got.code_point;
        pos += got.length;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::optional<std::uint16_t> code = cp932_code(c)) {
            if (*code >= 0x100) {
                out += static_cast<char>(*code >> 8);
            }
            out += static_cast<char>(*code & 0xFFU);
        } else {
            out += '?';
        }
    }
    return out;
}

std::string from_cp932(std::string_view sjis) {
    std::string out;
    const auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (std::size_t pos = 0; pos < sjis.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(sjis[pos]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            continue;
        }
        std::uint16_t code = byte;
        // A lead byte takes the next byte only where that can be a second
        // byte: "AB\x81.UCF" keeps its dot.
        if (is_lead_byte(byte) && pos + 1 < sjis.size() && is_trail_byte(static_cast<unsigned char>(sjis[pos + 1]))) {
            code = static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(sjis[++pos]));
        }
        const std::uint16_t c = by_code()[code];
        put(c == 0 ? char32_t{0xFFFD} : char32_t{c});
    }
    return out;
}

std::string upper_cased_sjis(std::string_view text) {
    std::string out(text);
    for (std::size_t pos = 0; pos < out.size(); ++pos) {
        if (is_lead_byte(static_cast<unsigned char>(out[pos]))) {
            ++pos;  // its second byte is no letter
        } else {
            out[pos] = ascii_upper(out[pos]);
        }
    }
    return out;
}

std::string dos_path_text(std::string_view word) {
    return upper_cased_sjis(to_cp932(word));
}

}  // namespace bindlist
