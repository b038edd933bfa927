// A path as the DOS bytes show it: converted to CP932 by the program's own
// table, which must agree with the host's converter, and upper-cased only
// where a..z stand as characters.
#include "text/cp932.hpp"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932_table.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;

TEST(Cp932, ShowsAPathAsDosShowedIt) {
    struct Case {
        const char* what;
        std::string word;
        std::string shown;
    };
    const Case cases[] = {
        {"ASCII keeps its bytes, a..z upper-cased", "sub/keys.ucf", "SUB/KEYS.UCF"},
        {"full-width: two bytes each", "キー.UCF", "\x83\x4C\x81\x5B.UCF"},
        {"half-width katakana: one byte each", "ｷｰ.ucf", "\xB7\xB0.UCF"},
        {"kanji in a folder", "設定/keys.ucf", "\x90\xDD\x92\xE8/KEYS.UCF"},
        {"a character CP932 lacks is ?", "caf\xC3\xA9-\xE2\x82\xAC.ucf", "CAF?-?.UCF"},
        {"outside the Basic Multilingual Plane too", "\xF0\x9F\x98\x80.ucf", "?.UCF"},
        {"a name that is not UTF-8 keeps its bytes", "\x83\x4C\x81\x5B.ucf", "\x83\x4C\x81\x5B.UCF"},
        // 0x83 0x61 is one character; its second byte is no 'a'.
        {"a second byte in a..z stays", "\x83\x61" "a.ucf", "\x83\x61" "A.UCF"},
        {"a second byte 0x5C is no folder mark either", "\x94\x5C" "b", "\x94\x5C" "B"},
        {"a lone high byte at the end", "a\x83", "A\x83"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dump(dos_path_text(c.word)), dump(c.shown));
    }
}

// Names as stored, shown in UTF-8: a pair that makes a character is one,
// a first byte that nothing can follow is U+FFFD and leaves the next byte
// alone, and nothing past the text's end is read (the view below stops
// inside a pair whose second byte is there in memory).
TEST(Cp932, ShowsStoredNamesInUtf8) {
    struct Case {
        const char* what;
        std::string_view stored;
        const char* shown;
    } const cases[] = {
        {"a pair", "\x83\x4C\x81\x5B.UCF", "キー.UCF"},
        {"half-width katakana", "\xB7\xB0", "ｷｰ"},
        {"0xFC leads a pair", "\xFC\x40", "髜"},
        {"a first byte before a dot", "AB\x81.UCF", "AB\xEF\xBF\xBD.UCF"},
        {"a first byte at the end", std::string_view("\x83\x4C", 1), "\xEF\xBF\xBD"},
        {"a pair CP932 leaves undefined", "\x85\x40", "\xEF\xBF\xBD"},
        {"a byte no character has", "\x80\xA0\xFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dump(from_cp932(c.stored)), dump(c.shown));
    }
}

#if BINDLIST_TEST_HAVE_ICONV
// Every character of the Basic Multilingual Plane that the host's converter
// turns into CP932 is in the table with the same bytes, and the table holds
// nothing else.
TEST(Cp932, TableAgreesWithTheHostConverter) {
    test::HostCp932 host;
    if (host("A") != "A") {
        GTEST_SKIP() << "the host's iconv has no CP932";
    }
    std::size_t rows = 0;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;  // no characters
        }
        const std::optional<std::string> expected = host(test::utf8_of(c));
        const std::optional<std::uint16_t> code = cp932_code(c);
        std::string got;
        if (code) {
            if (*code >= 0x100) {
                got += static_cast<char>(*code >> 8);
            }
            got += static_cast<char>(*code & 0xFF);
            ++rows;
        }
        ASSERT_EQ(dump(got), dump(expected.value_or(""))) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(rows, kCp932Chars.size());
}
#endif

}  // namespace
}  // namespace bindlist
