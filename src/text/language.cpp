// The run's language, and its choice from the locale.
#include "text/language.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace bindlist {

namespace {

Language chosen = Language::english;

const char* first_set(const LocaleVariables& variables) {
    const std::array<const char*, 3> values{variables.lc_all, variables.lc_messages, variables.lang};
    const auto* it = std::find_if(values.begin(), values.end(),
                                  [](const char* value) { return value != nullptr && *value != '\0'; });
    return it == values.end() ? nullptr : *it;
}

// The C locale, in which gettext passes LANGUAGE over.
bool is_c_locale(std::string_view name) {
    return name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

}  // namespace

void set_language(Language language) {
    chosen = language;
}

Language current_language() {
    return chosen;
}

bool locale_is_set(const LocaleVariables& variables) {
    return first_set(variables) != nullptr;
}

Language language_of_locale(const LocaleVariables& variables) {
    const char* set = first_set(variables);
    const std::string_view locale = set != nullptr ? set : "C";
    // LANGUAGE, a list of languages by ':', comes first outside the C
    // locale: the first with a catalog serves.
    if (variables.language != nullptr && *variables.language != '\0' && !is_c_locale(locale)) {
        std::string_view list = variables.language;
        for (std::size_t colon = 0; colon != std::string_view::npos; list.remove_prefix(colon + 1)) {
            colon = list.find(':');
            if (const std::optional<Language> named = language_named(list.substr(0, colon))) {
                return *named;
            }
            if (colon == std::string_view::npos) {
                break;
            }
        }
        return Language::english;
    }
    return language_named(locale).value_or(Language::english);
}

std::string_view tr(std::string_view msgid) {
    return Words(chosen).tr(msgid);
}

std::string tr_format(std::string_view msgid, std::initializer_list<std::string_view> args) {
    return Words(chosen).tr_format(msgid, args);
}

}  // namespace bindlist
