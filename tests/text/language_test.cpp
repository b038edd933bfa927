// The catalog and the choice of language: the locale variables in gettext's
// order, formats whose arguments a translation may reorder.
#include "text/language.hpp"

#include <gtest/gtest.h>

namespace bindlist {
namespace {

TEST(Language, TheFirstLocaleVariableSetDecides) {
    struct Case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        Language language;
    } const cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", Language::japanese},
        {nullptr, "ja_JP.eucJP", "C", Language::japanese},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::english},  // LC_ALL over the others
        {"", "", "ja", Language::japanese},                      // empty is unset
        {nullptr, nullptr, "en_US.UTF-8", Language::english},
        {nullptr, nullptr, nullptr, Language::english},
        {nullptr, nullptr, "ja.SJIS", Language::japanese},
        {nullptr, nullptr, "jam_JM", Language::english},  // a language of its own, not "ja"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(language_of_locale(c.lc_all, c.lc_messages, c.lang), c.language)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    EXPECT_FALSE(locale_is_set(nullptr, "", nullptr));
}

TEST(Language, TextsAreTranslatedOnlyInJapanese) {
    set_language(Language::japanese);
    EXPECT_EQ(tr("No such file or directory"), "ファイルまたはディレクトリがありません");
    EXPECT_EQ(tr("a text the catalog lacks"), "a text the catalog lacks");
    EXPECT_EQ(tr_format("the image has no volume %s", {"3"}), "イメージにボリューム 3 はありません");
    set_language(Language::dos);
    EXPECT_EQ(tr("No such file or directory"), "No such file or directory");
    set_language(Language::english);
    EXPECT_EQ(tr_format("the image has no volume %s", {"3"}), "the image has no volume 3");
}

TEST(Language, FormatsTakeTheirArgumentsInOrderOrByNumber) {
    set_language(Language::english);
    EXPECT_EQ(tr_format("%s and %s", {"a", "b"}), "a and b");
    EXPECT_EQ(tr_format("%2$s before %1$s, %1$s again", {"a", "b"}), "b before a, a again");
    EXPECT_EQ(tr_format("100%% of %s", {"x"}), "100% of x");
    EXPECT_EQ(tr_format("%s %s", {"only one"}), "only one ");  // a missing argument is empty
    EXPECT_EQ(tr_format("ends in %", {}), "ends in %");
}

}  // namespace
}  // namespace bindlist
