// Terminal widths of UTF-8 text, and paths made valid and printable.
#include "text/utf8_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace bindlist {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

constexpr bool sorted_apart(const Range* begin, const Range* end) {
    for (const Range* r = begin; r != end; ++r) {
        if (r->first > r->last || (r + 1 != end && r->last >= (r + 1)->first)) {
            return false;
        }
    }
    return true;
}

// Shown with no width of their own: they combine with the character before.
constexpr auto kZeroWidth = std::to_array<Range>({
    {0x0300, 0x036F},    // combining diacritical marks
    {0x200B, 0x200F},    // zero-width space, joiners, direction marks
    {0x3099, 0x309A},    // combining voiced and semi-voiced sound marks
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFE20, 0xFE2F},    // combining half marks
    {0xE0100, 0xE01EF},  // variation selectors supplement
});

// East Asian wide (W) and full-width (F).
constexpr auto kWide = std::to_array<Range>({
    {0x1100, 0x115F},    // Hangul jamo initials
    {0x231A, 0x231B},    // watch, hourglass
    {0x2329, 0x232A},    // angle brackets
    {0x23E9, 0x23EC},    // media symbols
    {0x23F0, 0x23F0},    // alarm clock
    {0x23F3, 0x23F3},    // hourglass
    {0x25FD, 0x25FE},    // medium small squares
    {0x2614, 0x2615},    // umbrella, hot beverage
    {0x2648, 0x2653},    // zodiac
    {0x26A1, 0x26A1},    // high voltage
    {0x26AA, 0x26AB},    // medium circles
    {0x26BD, 0x26BE},    // soccer ball, baseball
    {0x26C4, 0x26C5},    // snowman, sun behind cloud
    {0x26D4, 0x26D4},    // no entry
    {0x26EA, 0x26EA},    // church
    {0x26F2, 0x26F5},    // fountain .. sailboat
    {0x26FA, 0x26FA},    // tent
    {0x26FD, 0x26FD},    // fuel pump
    {0x2705, 0x2705},    // check mark button
    {0x2728, 0x2728},    // sparkles
    {0x274C, 0x274C},    // cross mark
    {0x2753, 0x2755},    // question and exclamation marks
    {0x2757, 0x2757},    // exclamation mark
    {0x2795, 0x2797},    // plus, minus, division
    {0x27B0, 0x27B0},    // curly loop
    {0x27BF, 0x27BF},    // double curly loop
    {0x2B1B, 0x2B1C},    // large squares
    {0x2B50, 0x2B50},    // star
    {0x2B55, 0x2B55},    // heavy large circle
    {0x2E80, 0x303E},    // CJK radicals, ideographic symbols and punctuation
    {0x3041, 0x3247},    // kana, bopomofo, Hangul compatibility, CJK strokes, enclosed
    {0x3250, 0x4DBF},    // enclosed CJK, CJK compatibility, extension A
    {0x4E00, 0xA4CF},    // CJK unified ideographs, Yi
    {0xA960, 0xA97F},    // Hangul jamo extended A
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFE10, 0xFE19},    // vertical forms
    {0xFE30, 0xFE6F},    // CJK compatibility forms, small form variants
    {0xFF00, 0xFF60},    // full-width forms
    {0xFFE0, 0xFFE6},    // full-width signs
    {0x16FE0, 0x18CFF},  // ideographic symbols, Tangut, Khitan
    {0x1B000, 0x1B2FF},  // kana supplement and extensions, Nushu
    {0x1F004, 0x1F004},  // mahjong tile
    {0x1F0CF, 0x1F0CF},  // joker
    {0x1F18E, 0x1F18E},  // AB button
    {0x1F191, 0x1F19A},  // squared words
    {0x1F200, 0x1F2FF},  // enclosed ideographic supplement
    {0x1F300, 0x1F64F},  // pictographs, emoticons
    {0x1F680, 0x1F6FF},  // transport and map symbols
    {0x1F7E0, 0x1F7EB},  // coloured circles and squares
    {0x1F90C, 0x1F9FF},  // supplemental symbols and pictographs
    {0x1FA70, 0x1FAFF},  // symbols and pictographs extended A
    {0x20000, 0x3FFFD},  // CJK extensions B and on
});

// East Asian ambiguous: the symbols a Japanese system draws from JIS X 0208
// and its vendors' extensions, and the replacement character.
constexpr auto kAmbiguous = std::to_array<Range>({
    {0x00A7, 0x00A8},  // § ¨
    {0x00B0, 0x00B1},  // ° ±
    {0x00B4, 0x00B4},  // ´
    {0x00B6, 0x00B6},  // ¶
    {0x00D7, 0x00D7},  // ×
    {0x00F7, 0x00F7},  // ÷
    {0x0391, 0x03A9},  // Greek capitals
    {0x03B1, 0x03C9},  // Greek small letters
    {0x0401, 0x0401},  // Ё
    {0x0410, 0x044F},  // Cyrillic
    {0x0451, 0x0451},  // ё
    {0x2010, 0x2010},  // ‐
    {0x2013, 0x2016},  // – — ― ‖
    {0x2018, 0x2019},  // ‘ ’
    {0x201C, 0x201D},  // “ ”
    {0x2020, 0x2022},  // † ‡ •
    {0x2025, 0x2026},  // ‥ …
    {0x2030, 0x2030},  // ‰
    {0x2032, 0x2033},  // ′ ″
    {0x203B, 0x203B},  // ※
    {0x2103, 0x2103},  // ℃
    {0x2116, 0x2116},  // №
    {0x2121, 0x2122},  // ℡ ™
    {0x212B, 0x212B},  // Å
    {0x2160, 0x216B},  // Roman numerals
    {0x2170, 0x2179},  // small Roman numerals
    {0x2190, 0x2199},  // ← ↑ → ↓ and the diagonals
    {0x21D2, 0x21D2},  // ⇒
    {0x21D4, 0x21D4},  // ⇔
    {0x2200, 0x2200},  // ∀
    {0x2202, 0x2203},  // ∂ ∃
    {0x2207, 0x2208},  // ∇ ∈
    {0x220B, 0x220B},  // ∋
    {0x2211, 0x2211},  // ∑
    {0x221A, 0x221A},  // √
    {0x221D, 0x2220},  // ∝ ∞ ∟ ∠
    {0x2225, 0x2225},  // ∥
    {0x2227, 0x222C},  // ∧ ∨ ¬ ∩ ∪ ∫ ∬
    {0x222E, 0x222E},  // ∮
    {0x2234, 0x2235},  // ∴ ∵
    {0x223D, 0x223D},  // ∽
    {0x2252, 0x2252},  // ≒
    {0x2260, 0x2261},  // ≠ ≡
    {0x2266, 0x2267},  // ≦ ≧
    {0x226A, 0x226B},  // ≪ ≫
    {0x2282, 0x2283},  // ⊂ ⊃
    {0x2286, 0x2287},  // ⊆ ⊇
    {0x22A5, 0x22A5},  // ⊥
    {0x22BF, 0x22BF},  // ⊿
    {0x2312, 0x2312},  // ⌒
    {0x2460, 0x24E9},  // circled numbers and letters
    {0x2500, 0x257F},  // box drawing
    {0x25A0, 0x25A1},  // ■ □
    {0x25B2, 0x25B3},  // ▲ △
    {0x25BC, 0x25BD},  // ▼ ▽
    {0x25C6, 0x25C7},  // ◆ ◇
    {0x25CB, 0x25CB},  // ○
    {0x25CE, 0x25CF},  // ◎ ●
    {0x25EF, 0x25EF},  // ◯
    {0x2605, 0x2606},  // ★ ☆
    {0x2640, 0x2640},  // ♀
    {0x2642, 0x2642},  // ♂
    {0x266A, 0x266A},  // ♪
    {0x266D, 0x266D},  // ♭
    {0x266F, 0x266F},  // ♯
    {0xE000, 0xF8FF},  // private use: vendor characters
    {0xFFFD, 0xFFFD},  // the replacement character
});

static_assert(sorted_apart(kZeroWidth.begin(), kZeroWidth.end()));
static_assert(sorted_apart(kWide.begin(), kWide.end()));
static_assert(sorted_apart(kAmbiguous.begin(), kAmbiguous.end()));

template <std::size_t N>
bool in_table(const std::array<Range, N>& table, char32_t code_point) {
    const auto* it = std::lower_bound(table.begin(), table.end(), code_point,
                                      [](const Range& range, char32_t code) { return range.last < code; });
    return it != table.end() && it->first <= code_point;
}

constexpr char32_t kReplacement = 0xFFFD;

std::size_t width_of(char32_t code_point, AmbiguousWidth ambiguous) {
    if (code_point < 0x300) {
        return ambiguous == AmbiguousWidth::wide && code_point >= 0xA0 && in_table(kAmbiguous, code_point) ? 2 : 1;
    }
    if (in_table(kZeroWidth, code_point)) {
        return 0;
    }
    if (in_table(kWide, code_point)) {
        return 2;
    }
    return ambiguous == AmbiguousWidth::wide && in_table(kAmbiguous, code_point) ? 2 : 1;
}

}  // namespace

std::size_t display_width(std::string_view text, AmbiguousWidth ambiguous) {
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // ASCII runs are the common case: a column a byte.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++width;
            ++pos;
            continue;
        }
        const Utf8Char got = decode_utf8(text.data(), text.size(), pos);
        width += width_of(got.code_point, ambiguous);
        pos += got.length;
    }
    return width;
}

std::string_view cut_to_width(std::string_view text, std::size_t columns, AmbiguousWidth ambiguous) {
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char got = decode_utf8(text.data(), text.size(), pos);
        const std::size_t taken =
            static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : width_of(got.code_point, ambiguous);
        if (width + taken > columns) {
            return text.substr(0, pos);
        }
        width += taken;
        pos += std::max<std::size_t>(got.length, 1);
    }
    return text;
}

namespace {

enum class Controls { kept, replaced, replaced_but_escapable };

std::string replaced(std::string_view text, Controls controls) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char got = decode_utf8(text.data(), text.size(), pos);
        const char32_t c = got.code_point;
        const bool escapable = c == '\t' || c == '\n' || c == '\r';
        // The noncharacters U+FFFE and U+FFFF count as controls: XML (the
        // picture) forbids them, and no name means them.
        const bool control = (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFE || c == 0xFFFF) &&
                             !(controls == Controls::replaced_but_escapable && escapable);
        if ((c == kReplacement && !(got.length == 3 && text.substr(pos, 3) == "\xEF\xBF\xBD")) ||
            (controls != Controls::kept && control)) {
            out += "\xEF\xBF\xBD";
        } else {
            out += text.substr(pos, got.length);
        }
        pos += got.length;
    }
    return out;
}

}  // namespace

std::size_t utf8_whole_part(std::string_view text) {
    std::size_t start = text.size();
    for (std::size_t back = 0; back < 4 && start > 0; ++back) {
        const auto byte = static_cast<unsigned char>(text[start - 1]);
        if ((byte & 0xC0U) != 0x80U) {
            // A lead byte (or ASCII): whole where its sequence is.
            const std::size_t need = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return text.size() - (start - 1) >= need ? text.size() : start - 1;
        }
        --start;
    }
    return text.size();
}

std::string valid_utf8(std::string_view text) {
    return replaced(text, Controls::kept);
}

std::string printable_utf8(std::string_view text) {
    return replaced(text, Controls::replaced);
}

std::string printable_utf8_but_escapable(std::string_view text) {
    return replaced(text, Controls::replaced_but_escapable);
}

}  // namespace bindlist
