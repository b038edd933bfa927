// The catalog and the choice of language: the locale variables in gettext's
// order, formats whose arguments a translation may reorder.
#include "test_support.hpp"
#include "text/language.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace bindlist {
namespace {

TEST(Language, TheVariablesDecideAsGettextReadsThem) {
    struct Case {
        LocaleVariables variables;
        Language language;
    } const cases[] = {
        {{nullptr, nullptr, nullptr, "ja_JP.UTF-8"}, Language::japanese},
        {{nullptr, nullptr, "ja_JP.eucJP", "C"}, Language::japanese},
        {{nullptr, "C", "ja_JP.UTF-8", "ja_JP.UTF-8"}, Language::english},  // LC_ALL over the others
        {{nullptr, "", "", "ja"}, Language::japanese},                      // empty is unset
        {{nullptr, nullptr, nullptr, "en_US.UTF-8"}, Language::english},
        {{nullptr, nullptr, nullptr, nullptr}, Language::english},
        {{nullptr, nullptr, nullptr, "ja.SJIS"}, Language::japanese},
        {{nullptr, nullptr, nullptr, "ja@cjknarrow"}, Language::japanese},
        {{nullptr, nullptr, nullptr, "jam_JM"}, Language::english},  // a language of its own, not "ja"
        {{nullptr, nullptr, nullptr, "japanese"}, Language::japanese},  // the C library's alias
        {{nullptr, nullptr, nullptr, "japanese.euc"}, Language::japanese},
        // LANGUAGE first, outside the C locale, its first entry with a
        // catalog serving.
        {{"ja", nullptr, nullptr, "en_US.UTF-8"}, Language::japanese},
        {{"fr:ja_JP", nullptr, nullptr, "en_US.UTF-8"}, Language::japanese},
        {{"en", nullptr, nullptr, "ja_JP.UTF-8"}, Language::english},
        {{"ja", nullptr, nullptr, "C"}, Language::english},
        {{"ja", "POSIX", nullptr, "en_US.UTF-8"}, Language::english},
        {{"ja", nullptr, nullptr, nullptr}, Language::english},
        {{"", nullptr, nullptr, "ja_JP.UTF-8"}, Language::japanese},
    };
    for (const Case& c : cases) {
        const LocaleVariables& v = c.variables;
        EXPECT_EQ(language_of_locale(v), c.language)
            << (v.language ? v.language : "-") << " " << (v.lc_all ? v.lc_all : "-") << " "
            << (v.lc_messages ? v.lc_messages : "-") << " " << (v.lang ? v.lang : "-");
    }
    EXPECT_FALSE(locale_is_set({"ja", nullptr, "", nullptr}));
}

// Japanese, and the DOS call, which speaks it where it says more than the
// DOS program did; English as the texts stand.
TEST(Language, TextsAreTranslatedInJapaneseAndTheDosCall) {
    set_language(Language::japanese);
    EXPECT_EQ(tr("No such file or directory"), "ファイルまたはディレクトリがありません");
    EXPECT_EQ(tr("a text the catalog lacks"), "a text the catalog lacks");
    EXPECT_EQ(tr_format("the image has no volume %s", {"3"}), "イメージにボリューム 3 はありません");
    set_language(Language::dos);
    EXPECT_EQ(tr("No such file or directory"), "ファイルまたはディレクトリがありません");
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

// A language is a row: a locale names it by its code, its alias or
// Windows' form of its code; a language with a catalog has its catalog's
// file under po/, and the page has its texts.
TEST(Language, EachLanguageIsARowWithItsCatalog) {
    EXPECT_EQ(language_named("ja-JP"), Language::japanese);
    EXPECT_EQ(language_named("JAPANESE.sjis"), Language::japanese);
    EXPECT_EQ(language_named("en_US.UTF-8"), std::nullopt);  // the texts as they stand: no catalog
    EXPECT_EQ(language_named("jam"), std::nullopt);
    EXPECT_EQ(language_named(""), std::nullopt);
    // The page speaks each language a locale names, in the locale that
    // names it back.
    const std::string page = test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "web" / "page.js");
    for (const LanguageRow& row : language_rows()) {
        EXPECT_EQ(Words(row.language).tr("No such file or directory") != "No such file or directory",
                  !row.catalog.empty());
        if (!row.code.empty()) {
            const std::size_t texts = page.find("\n    " + std::string(row.code) + ": {");
            ASSERT_NE(texts, std::string::npos) << "the page has no texts for " << row.code;
            const std::size_t at = page.find("locale: '", texts) + 9;
            const std::string locale = page.substr(at, page.find('\'', at) - at);
            EXPECT_EQ(language_named(locale).value_or(Language::english), row.language) << locale;
        }
        if (!row.catalog.empty() && !row.code.empty()) {
            const std::filesystem::path po =
                std::filesystem::path(BINDLIST_SOURCE_DIR) / "po" / (std::string(row.code) + ".po");
            EXPECT_TRUE(std::filesystem::exists(po)) << po;
        }
    }
}

}  // namespace
}  // namespace bindlist
