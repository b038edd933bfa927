// Shift-JIS texts written in the source as readable UTF-8.
//
// Every text the program prints is Shift-JIS, byte for byte. To keep the
// Japanese readable in the source, each such text is written as a u8"" literal
// and converted by the compiler: sjis(u8"...") runs at compile time, looks
// every non-ASCII character up in the one CP932 table (cp932_table.hpp, which
// the program's conversions at run time read too) and yields its Shift-JIS
// bytes. A character CP932 cannot show stops the build, so no text can slip
// through half converted.
//
// Shift-JIS in brief: ASCII stays one byte; half-width katakana (U+FF61 to
// U+FF9F) are one byte, 0xA1 to 0xDF; every other character is two bytes, the
// first 0x81 to 0x9F or 0xE0 to 0xFC. A second byte may equal an ASCII code
// ("能" is 0x94 0x5C, the second byte that of the backslash), so widths and
// lengths are always counted on the converted bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/cp932_table.hpp"
#include "text/encoding.hpp"
#include "text/utf8_text.hpp"

namespace bindlist {

// A converted text: its Shift-JIS bytes and a NUL after them. Capacity counts
// the NUL; a Shift-JIS text is never longer than its UTF-8 form.
template <std::size_t Capacity>
struct SjisText {
    std::array<char, Capacity> bytes{};
    std::size_t size = 0;

    constexpr std::string_view view() const { return {bytes.data(), size}; }
    constexpr operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
    constexpr const char* c_str() const { return bytes.data(); }
};


namespace detail {

// Not consteval: a constant expression inside a consteval caller's loop is
// all it needs, and some compilers reject an immediate call there.
constexpr std::uint16_t sjis_code(char32_t code_point) {
    const auto* it = std::lower_bound(kCp932Chars.begin(), kCp932Chars.end(), code_point,
                                      [](const Cp932Char& row, char32_t code) { return row.code_point < code; });
    if (it == kCp932Chars.end() || it->code_point != code_point) {
        throw "a character CP932 cannot show";
    }
    return it->cp932;
}

// Converts size bytes of UTF-8 into text, whose capacity counts its NUL.
template <std::size_t Capacity>
constexpr void convert(const char8_t* utf8, std::size_t size, SjisText<Capacity>& text) {
    auto append = [&text](unsigned byte) {
        if (text.size + 1 >= Capacity) {
            throw "text longer than its capacity";
        }
        text.bytes[text.size++] = static_cast<char>(byte);
    };
    for (std::size_t i = 0; i < size;) {
        const Utf8Char got = decode_utf8(utf8, size, i);
        const char32_t code_point = got.code_point;
        if (code_point == kReplacement || code_point > 0xFFFF) {
            throw "not UTF-8, or a character outside the Basic Multilingual Plane";
        }
        i += got.length;
        if (code_point < 0x80) {
            append(static_cast<unsigned>(code_point));
            continue;
        }
        const unsigned code = sjis_code(code_point);
        if (code >= 0x100) {
            append(code >> 8);
        }
        append(code & 0xFFU);
    }
}

}  // namespace detail

// sjis(u8"...") converts a literal; sjis<N>(u8"...") gives it a capacity of N
// bytes, so that texts of different lengths can share one array type.
template <std::size_t Capacity = 0, std::size_t N>
consteval auto sjis(const char8_t (&utf8)[N]) {
    // Where Capacity is N both branches read alike, and that is intended.
    constexpr std::size_t kCapacity = Capacity == 0 ? N : Capacity;  // NOLINT(bugprone-branch-clone)
    static_assert(kCapacity > 0);
    SjisText<kCapacity> text;
    detail::convert(utf8, N - 1, text);
    return text;
}

// One text in both encodings, from one literal: the Shift-JIS bytes made at
// compile time, and the UTF-8 bytes as written. Capacity counts the NUL; the
// UTF-8 form is the longer one, so it decides.
template <std::size_t Capacity>
struct TwoForms {
    SjisText<Capacity> sjis;
    std::array<char, Capacity> utf8_bytes{};
    std::size_t utf8_size = 0;

    constexpr std::string_view utf8() const { return {utf8_bytes.data(), utf8_size}; }
    constexpr std::string_view in(Encoding encoding) const {
        return encoding == Encoding::sjis ? sjis.view() : utf8();
    }
};

template <std::size_t Capacity = 0, std::size_t N>
consteval auto both(const char8_t (&utf8)[N]) {
    constexpr std::size_t kCapacity = Capacity == 0 ? N : Capacity;  // NOLINT(bugprone-branch-clone)
    static_assert(kCapacity >= N, "the UTF-8 form must fit");
    TwoForms<kCapacity> text;
    detail::convert(utf8, N - 1, text.sjis);
    for (std::size_t i = 0; i + 1 < N; ++i) {
        text.utf8_bytes[i] = static_cast<char>(utf8[i]);
    }
    text.utf8_size = N - 1;
    return text;
}

}  // namespace bindlist
