// The texts of one language, as a value: what a renderer is given to word
// what it shows, so that a document's words follow what it was made with,
// never the process's state. English is the texts as they stand; each other
// language is a row of one table, with its catalog (po/LANG.po, compiled in
// at build time, so that every build carries it) and the names a locale
// gives it.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bindlist {

enum class Language {
    english,
    japanese,
    dos,  // the DOS call: its own texts as they stand, anything more in Japanese
};

class Words {
public:
    constexpr explicit Words(Language language) : language_(language) {}
    constexpr Language language() const { return language_; }

    // msgid in this language: the catalog's text, else msgid.
    std::string_view tr(std::string_view msgid) const;
    // tr(msgid) with each "%s" replaced by the next argument, "%N$s" by the
    // Nth, "%%" by "%".
    std::string tr_format(std::string_view msgid, std::initializer_list<std::string_view> args) const;

private:
    Language language_;
};

// A sentence with a parenthetical added as its language writes it: in
// Japanese inside the closing 。 ("…ありません(…)。"), else after it
// ("… first. (-v names them)").
std::string with_parenthetical(std::string_view sentence, std::string_view parenthetical);

// A sentence in a language that closes its sentences (Japanese, with 。)
// closed where it is not; in English as it is, as GNU messages end.
std::string closed_sentence(std::string_view text, Language language);

// A mark for xgettext on a constant that tr() is given later.
constexpr std::string_view to_translate(std::string_view msgid) {
    return msgid;
}

struct CatalogEntry {
    std::string_view msgid;
    std::string_view msgstr;  // cppcheck-suppress unusedStructMember
};

// A language the program speaks: how a locale names it ("ja", and an alias
// the C library knows, "japanese"), and its catalog.
struct LanguageRow {
    Language language;
    std::string_view code;   // empty: no locale names it
    std::string_view alias;  // cppcheck-suppress unusedStructMember
    std::span<const CatalogEntry> catalog;
};
std::span<const LanguageRow> language_rows();

// The language with a catalog that a locale's or LANGUAGE's entry names:
// "ja", "ja_JP.UTF-8", "ja.SJIS", "ja@cjknarrow", Windows' "ja-JP", by its
// language before its territory, character set and modifier, or the alias
// ("japanese", "japanese.euc"); nothing for any other.
std::optional<Language> language_named(std::string_view name);

}  // namespace bindlist
