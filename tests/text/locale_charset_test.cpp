// A locale's character set, and UTF-8 text written in it: Shift-JIS as
// CP932 has it, EUC-JP by JIS X 0208's rows, a character either lacks as
// '?', and a character cut between two writes joined first.
#include "text/locale_charset.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"

namespace bindlist {
namespace {

TEST(LocaleCharset, TheLocalesNameGivesIt) {
    struct Case {
        const char* locale;
        Charset charset;
    } const cases[] = {
        {"ja_JP.SJIS", Charset::shift_jis},   {"ja_JP.Shift_JIS", Charset::shift_jis},
        {"ja_JP.sjis", Charset::shift_jis},   {"ja_JP.PCK", Charset::shift_jis},
        {"ja_JP.CP932", Charset::shift_jis},  {"ja_JP.eucJP", Charset::euc_jp},
        {"ja_JP.EUC-JP", Charset::euc_jp},    {"ja_JP.ujis", Charset::euc_jp},
        {"ja_JP.eucjp@x", Charset::euc_jp},   {"ja_JP.UTF-8", Charset::utf8},
        {"ja_JP", Charset::utf8},             {"C", Charset::utf8},
        {"en_US.ISO-8859-1", Charset::utf8},  {"", Charset::utf8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charset_of_locale(c.locale), c.charset) << c.locale;
    }
}

TEST(LocaleCharset, TextIsWrittenInIt) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string sjis;
        std::string euc;
    } const cases[] = {
        {"ASCII", "Error: x", "Error: x", "Error: x"},
        {"kana and kanji", "あ漢", "\x82\xA0\x8A\xBF", "\xA4\xA2\xB4\xC1"},
        {"a row of odd and even trail bytes", "ー・", "\x81\x5B\x81\x45", "\xA1\xBC\xA1\xA6"},
        {"half-width katakana", "ｱ", "\xB1", "\x8E\xB1"},
        {"NEC's row 13, which EUC-JP lacks", "①", "\x87\x40", "?"},
        {"the yen sign and the overline, single bytes in both", "¥‾", "\x5C\x7E", "\x5C\x7E"},
        {"a lead byte of E0", "漾", "\xE0\x40", "\xDF\xA1"},
        {"a trail byte of 9F", "亜", "\x88\x9F", "\xB0\xA1"},
        {"a trail byte of 80", "÷", "\x81\x80", "\xA1\xE0"},
        {"IBM's extension, which EUC-JP lacks", "纊", "\xFA\x5C", "?"},
        {"a character CP932 lacks", "€", "?", "?"},
        {"an ill-formed byte", "a\xFF" "b", "a?b", "a?b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(test::dump(in_charset(c.utf8, Charset::shift_jis)), test::dump(c.sjis));
        EXPECT_EQ(test::dump(in_charset(c.utf8, Charset::euc_jp)), test::dump(c.euc));
        EXPECT_EQ(in_charset(c.utf8, Charset::utf8), c.utf8);
    }
}

TEST(LocaleCharset, ACharacterCutBetweenWritesIsJoined) {
    class Collected final : public ByteSink {
    public:
        bool write(std::string_view bytes) override {
            text.append(bytes);
            return true;
        }
        std::string text;
    };
    // Sequences of every length, and a three-byte one led by E0.
    const std::string utf8 = "エラー: 開けません \u00E9 \u0800 \U0001F600";
    for (std::size_t cut = 0; cut <= utf8.size(); ++cut) {
        Collected collected;
        {
            CharsetSink sink(collected, Charset::euc_jp);
            sink.write(std::string_view(utf8).substr(0, cut));
            sink.write(std::string_view(utf8).substr(cut));
        }
        EXPECT_EQ(collected.text, in_charset(utf8, Charset::euc_jp)) << "cut at " << cut;
    }
    // A sequence left unfinished at the end is one '?'.
    Collected collected;
    {
        CharsetSink sink(collected, Charset::shift_jis);
        sink.write("a\xE3\x81");
    }
    EXPECT_EQ(collected.text, "a?");
}

}  // namespace
}  // namespace bindlist
