/*
 * Checks how UTF-8 text is measured in terminal columns and how bytes that are not valid UTF-8 are
 * replaced for output. Tables feed the same strings to display_width under both settings for
 * ambiguous characters, and to valid_utf8 and printable_utf8. The two cleaning functions agree on
 * ill-formed input and part ways on control characters, which only the printable form replaces.
 */
#include "text/utf8_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;

TEST(Utf8Text, DisplayWidthCountsTerminalColumns) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t narrow;
        std::size_t wide;  // with ambiguous characters wide
    };
    // Columns are neither bytes nor characters: a combining mark adds 0 and a full-width character
    // 2. In the title, 11 full-width characters give 22 and the ambiguous square adds 1 or 2,
    // hence 23 and 24. An ill-formed byte is measured as the U+FFFD shown for it, which is itself
    // ambiguous, so a, the stray byte and z take 3 or 4.
    const Case cases[] = {
        {"ASCII", "[SHIFT]+[SPACE]", 15, 15},
        {"empty", "", 0, 0},
        {"full-width kana and kanji", "変換(次候補)１", 14, 14},
        {"half-width katakana", "ﾒﾆｭｰﾓｰﾄﾞ", 8, 8},
        {"the title", "■ＡＴＯＫ８キー定義一覧", 23, 24},
        {"an arrow key", "[SHIFT]+[CTRL]+[↑]", 18, 19},
        {"all four arrows", "←↑→↓", 4, 8},
        {"brackets of the path", "〔〕", 4, 4},
        {"decomposed が: か and a combining mark", "\xE3\x81\x8B\xE3\x82\x99", 2, 2},
        {"Greek and box drawing are ambiguous", "αβ─", 3, 6},
        {"Hangul and a CJK extension B ideograph", "한\xF0\xA0\x80\x8B", 4, 4},
        {"Latin with an accent", "Caf\xC3\xA9", 4, 4},
        {"a stray byte shows as one U+FFFD", "a\xFFz", 3, 4},
        {"a Shift-JIS character shows as U+FFFD and a letter", "\x83\x61", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(display_width(c.text, AmbiguousWidth::narrow), c.narrow);
        EXPECT_EQ(display_width(c.text, AmbiguousWidth::wide), c.wide);
    }
}

TEST(Utf8Text, IllFormedSequencesBecomeReplacementCharacters) {
    const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        const char* what;
        std::string text;
        std::string valid;
    };
    // One U+FFFD stands for the longest run that could still begin a valid character. E3 81 is
    // such a beginning and gives one, whereas A0 can never follow ED, so ED A0 80 gives three. F4
    // 90 80 80 gives four for the same reason: after F4 the second byte may not exceed 8F.
    const Case cases[] = {
        {"valid text stays", "keys/変換.ucf", "keys/変換.ucf"},
        {"a U+FFFD already there stays one", kBad, kBad},
        {"a four-byte character stays", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a lone continuation byte", "a\x80z", "a" + kBad + "z"},
        {"Shift-JIS bytes: each maximal part", "\x83\x61.UCF", kBad + "a.UCF"},
        {"a truncated three-byte character is one", "\xE3\x81", kBad},
        {"truncated, then ASCII", "\xE3\x81z", kBad + "z"},
        {"an overlong form: two", "\xC0\xAF", kBad + kBad},
        {"an overlong three-byte form", "\xE0\x80\xAF", kBad + kBad + kBad},
        {"a surrogate", "\xED\xA0\x80", kBad + kBad + kBad},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},
        {"a byte that never begins UTF-8", "\xFF\xFE", kBad + kBad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dump(valid_utf8(c.text)), dump(c.valid));
        // No input in this table holds a control character, so both functions must give the same
        // result.
        EXPECT_EQ(dump(printable_utf8(c.text)), dump(c.valid));
    }
}

// A name's line end or escape sequence must not break the listing's layout
// or reach a terminal as a command; valid_utf8 keeps them for TSV to escape.
TEST(Utf8Text, PrintableFormReplacesControlCharacters) {
    const std::string kBad = "\xEF\xBF\xBD";
    // Only the ESC byte is replaced; the rest of its sequence, [2J, stays as harmless visible
    // text.
    EXPECT_EQ(dump(printable_utf8("a\nb\tc\x1B[2Jd\x7F")), dump("a" + kBad + "b" + kBad + "c" + kBad + "[2Jd" + kBad));
    // C2 9B is well-formed UTF-8 for the single character U+009B, so the two bytes become one
    // replacement.
    EXPECT_EQ(dump(printable_utf8("\xC2\x9B" "31m")), dump(kBad + "31m"));  // C1 control sequence introducer
    // U+FFFE and U+FFFF, which XML forbids, as the picture's title shows them.
    EXPECT_EQ(dump(printable_utf8("a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c\xEF\xBF\xBD")), dump("a" + kBad + "b" + kBad + "c" + kBad));
    EXPECT_EQ(dump(valid_utf8("a\nb\x1B")), dump("a\nb\x1B"));
}

}  // namespace
}  // namespace bindlist
