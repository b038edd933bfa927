// The language of the modern calls' texts: English, or Japanese from the
// catalog (po/ja.po, compiled in at build time, so that every build carries
// it). The DOS call keeps the DOS program's own texts, and the reasons it
// adds stay as they are.
//
// Texts are marked where they are made: tr("...") for a text, tr_format()
// for one with arguments ("%s", or "%2$s" where a translation puts them in
// another order), to_translate("...") for a constant translated where it is
// used. The language is chosen once, at start-up, from the environment
// (language_of_locale), as gettext chooses it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace bindlist {

enum class Language {
    english,
    japanese,
    dos,  // the DOS call: its own texts as they stand, anything more in Japanese
};

void set_language(Language language);
Language current_language();

// The variables gettext reads, each nullptr where it is not set.
struct LocaleVariables {
    const char* language = nullptr;  // LANGUAGE
    const char* lc_all = nullptr;
    const char* lc_messages = nullptr;
    const char* lang = nullptr;
};

// The language the variables pick, as gettext picks it: the locale is the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty (C where
// none is); outside the C locale LANGUAGE's list comes first, Japanese
// where an entry of it is; else the locale's, Japanese where its language
// is "ja" ("ja", "ja_JP.UTF-8", "ja.SJIS", "ja@cjknarrow") or its alias
// "japanese". locale_is_set: whether any of the three is set.
bool locale_is_set(const LocaleVariables& variables);
Language language_of_locale(const LocaleVariables& variables);

// A mark for xgettext on a constant that tr() is given later.
constexpr std::string_view to_translate(std::string_view msgid) {
    return msgid;
}

// msgid in the language chosen: the catalog's text in Japanese, else msgid.
std::string_view tr(std::string_view msgid);

// tr(msgid) with each "%s" replaced by the next argument, "%N$s" by the Nth,
// "%%" by "%".
std::string tr_format(std::string_view msgid, std::initializer_list<std::string_view> args);

}  // namespace bindlist
