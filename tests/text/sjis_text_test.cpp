#include "text/sjis_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"
#include "text/ascii.hpp"
#include "text/cp932.hpp"


namespace bindlist {
namespace {

using test::dump;

// Bytes of characters the listing's header is known to carry.
TEST(Sjis, ConvertsKnownCharactersToTheirBytes) {
    struct Case {
        std::string_view converted;
        std::string_view bytes;
    };
    static constexpr auto kBracket = sjis(u8"〔〕");
    static constexpr auto kTitle = sjis(u8"■ＡＴＯＫ８キー定義一覧");
    static constexpr auto kFunction = sjis(u8"機能");
    static constexpr auto kArrows = sjis(u8"↑←→↓");
    static constexpr auto kHalfWidth = sjis(u8"ﾒﾆｭｰﾓｰﾄﾞ");
    static constexpr auto kMixed = sjis(u8"A（Ａ）ｱ");
    const Case cases[] = {
        {kBracket, "\x81\x6B\x81\x6C"},
        {kTitle, "\x81\xA1\x82\x60\x82\x73\x82\x6E\x82\x6A\x82\x57"
                 "\x83\x4C\x81\x5B\x92\xE8\x8B\x60\x88\xEA\x97\x97"},
        {kFunction, "\x8B\x40\x94\x5C"},  // the second byte of 能 is a backslash
        {kArrows, "\x81\xAA\x81\xA9\x81\xA8\x81\xAB"},
        {kHalfWidth, "\xD2\xC6\xAD\xB0\xD3\xB0\xC4\xDE"},  // one byte each
        {kMixed, "A\x81\x69\x82\x60\x81\x6A\xB1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dump(c.converted), dump(c.bytes));
    }
    EXPECT_EQ(kTitle.size, 24U);
    EXPECT_EQ(kTitle.c_str()[kTitle.size], '\0');
}

// The path is shown with a..z upper-cased and every other byte as it is,
// the letters at both ends of the range and the bytes just outside it too.
TEST(Sjis, AsciiUpperChangesTheLowerCaseLettersAlone) {
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<char>(value);
        const char expected = value >= 'a' && value <= 'z' ? static_cast<char>(value - 0x20) : byte;
        EXPECT_EQ(ascii_upper(byte), expected) << "byte " << value;
    }
}

// The texts converted at compile time and those converted as the program
// runs read the one table, and agree.
TEST(Sjis, CompileTimeTextsAgreeWithTheRunTimeConversion) {
    EXPECT_EQ(dump(sjis(u8"■ＡＴＯＫ８キー定義一覧").view()), dump(to_cp932("■ＡＴＯＫ８キー定義一覧")));
    EXPECT_EQ(dump(sjis(u8"[↑][←][→][↓] ｱﾄﾞﾚｽ 機能").view()), dump(to_cp932("[↑][←][→][↓] ｱﾄﾞﾚｽ 機能")));
}

}  // namespace
}  // namespace bindlist
