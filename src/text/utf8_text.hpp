// UTF-8 for today's terminals: how wide a text shows, and paths made valid.
//
// A terminal gives each character one or two columns, or none:
//   two   East Asian wide and full-width characters (kanji, kana, 〔〕, Ａ);
//   one   ASCII, half-width katakana (ｱ, ﾒﾆｭｰ) and everything else;
//   none  combining marks, such as the voiced-sound mark of a decomposed
//         "が" (か U+304B and U+3099), which file names from some systems hold.
// East Asian "ambiguous" characters (■ ← ↑ → ↓, Greek, box drawing, ①) are
// one column, or two on a terminal set to show them wide.
//
// A byte sequence that is not UTF-8 counts, and shows, as U+FFFD, one for each
// maximal ill-formed subsequence, as Unicode recommends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bindlist {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Utf8Char {
    char32_t code_point;  // kReplacement for an ill-formed sequence
    std::size_t length;   // the bytes it took, at least 1
};

// Decodes the character at text[pos] of size bytes: the one UTF-8 decoder,
// for the program's texts at compile time (char8_t) and for paths as it runs
// (char). An ill-formed sequence takes the bytes that began well: a lead
// byte and the continuation bytes it allows.
template <class Char>
constexpr Utf8Char decode_utf8(const Char* text, std::size_t size, std::size_t pos) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(text[pos + k])); };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    unsigned low = 0x80;  // the second byte's range
    unsigned high = 0xBF;
    char32_t code_point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0FU;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07U;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return {kReplacement, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (pos + k >= size) {
            return {kReplacement, k};
        }
        const unsigned next = byte(k);
        const unsigned first = k == 1 ? low : 0x80;
        const unsigned last = k == 1 ? high : 0xBF;
        if (next < first || next > last) {
            return {kReplacement, k};
        }
        code_point = (code_point << 6) | (next & 0x3FU);
    }
    return {code_point, length};
}

enum class AmbiguousWidth { narrow, wide };

// The columns that text takes on a terminal.
std::size_t display_width(std::string_view text, AmbiguousWidth ambiguous);

// The longest start of text that takes at most columns, cut at a
// character's edge.
std::string_view cut_to_width(std::string_view text, std::size_t columns, AmbiguousWidth ambiguous);

// text with every ill-formed sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

// The same, and control characters (C0, DEL, C1) replaced too: a path as a
// terminal shows it, which a name's line end or escape sequence must not
// break or take over.
std::string printable_utf8(std::string_view text);

// The same but for tab, LF and CR, for a format that escapes them (TSV).
std::string printable_utf8_but_escapable(std::string_view text);

// The bytes of text up to its last whole character: what a write may hand
// on where the next write may finish a sequence this one cut.
std::size_t utf8_whole_part(std::string_view text);

}  // namespace bindlist
