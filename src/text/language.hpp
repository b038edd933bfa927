// The language of the run: the modern calls' texts in the user's language
// (words.hpp), the DOS call's in the DOS program's own. The run's messages
// use it through tr(); the outputs are given their Words instead.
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

#include "text/words.hpp"

namespace bindlist {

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

// msgid in the language chosen (Words(current_language()).tr).
std::string_view tr(std::string_view msgid);

// The same with its arguments (Words::tr_format).
std::string tr_format(std::string_view msgid, std::initializer_list<std::string_view> args);

}  // namespace bindlist
