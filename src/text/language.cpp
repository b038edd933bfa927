// The catalog and the choice of language.
#include "text/language.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace bindlist {

namespace {

struct CatalogEntry {
    std::string_view msgid;
    std::string_view msgstr;  // cppcheck-suppress unusedStructMember
};

// Generated from po/ja.po by cmake/po_catalog.cmake: {"msgid", "msgstr"},
// one entry a message, untranslated ones left out.
constexpr CatalogEntry kJapanese[] = {  // NOLINT(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
#include "ja_catalog.inc"
};

Language chosen = Language::english;

// The catalog in msgid order, made at the first look-up.
const std::vector<CatalogEntry>& sorted_catalog() {
    static const std::vector<CatalogEntry> sorted = [] {
        std::vector<CatalogEntry> entries(std::begin(kJapanese), std::end(kJapanese));
        std::sort(entries.begin(), entries.end(),
                  [](const CatalogEntry& a, const CatalogEntry& b) { return a.msgid < b.msgid; });
        return entries;
    }();
    return sorted;
}

const char* first_set(const LocaleVariables& variables) {
    const std::array<const char*, 3> values{variables.lc_all, variables.lc_messages, variables.lang};
    const auto* it = std::find_if(values.begin(), values.end(),
                                  [](const char* value) { return value != nullptr && *value != '\0'; });
    return it == values.end() ? nullptr : *it;
}

// "ja", "ja_JP.UTF-8", "ja.SJIS", "ja@cjknarrow": the language before its
// territory, character set and modifier; and the alias "japanese" (with
// ".euc" or ".sjis"), which the C library's locale.alias turns into ja_JP.
bool names_japanese(std::string_view name) {
    const auto ends_there = [&name](std::size_t at) {
        return name.size() == at || name[at] == '_' || name[at] == '.' || name[at] == '@';
    };
    std::string lower(name.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return (name.substr(0, 2) == "ja" && ends_there(2)) || (lower == "japanese" && ends_there(8));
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
    // locale: the first with a catalog serves, and only Japanese has one.
    if (variables.language != nullptr && *variables.language != '\0' && !is_c_locale(locale)) {
        std::string_view list = variables.language;
        for (std::size_t colon = 0; colon != std::string_view::npos; list.remove_prefix(colon + 1)) {
            colon = list.find(':');
            if (names_japanese(list.substr(0, colon))) {
                return Language::japanese;
            }
            if (colon == std::string_view::npos) {
                break;
            }
        }
        return Language::english;
    }
    return names_japanese(locale) ? Language::japanese : Language::english;
}

std::string_view tr(std::string_view msgid) {
    // The DOS call speaks Japanese, as the DOS program did, where it says
    // more than the DOS program (a reason on a UTF-8 terminal, a hint).
    if (chosen == Language::english) {
        return msgid;
    }
    const std::vector<CatalogEntry>& catalog = sorted_catalog();
    const auto it = std::lower_bound(catalog.begin(), catalog.end(), msgid,
                                     [](const CatalogEntry& entry, std::string_view id) { return entry.msgid < id; });
    return it != catalog.end() && it->msgid == msgid && !it->msgstr.empty() ? it->msgstr : msgid;
}

std::string tr_format(std::string_view msgid, std::initializer_list<std::string_view> args) {
    const std::string_view format = tr(msgid);
    const auto arg = [&args](std::size_t index) { return index < args.size() ? *(args.begin() + index) : ""; };
    std::string out;
    std::size_t next = 0;
    for (std::size_t pos = 0; pos < format.size(); ++pos) {
        const std::string_view rest = format.substr(pos);
        if (rest.substr(0, 2) == "%%") {
            out += '%';
            ++pos;
        } else if (rest.substr(0, 2) == "%s") {
            out += arg(next++);
            ++pos;
        } else if (rest.size() >= 4 && rest[0] == '%' && rest[1] >= '1' && rest[1] <= '9' && rest.substr(2, 2) == "$s") {
            // "%2$s": no message has ten arguments.
            out += arg(static_cast<std::size_t>(rest[1] - '1'));
            pos += 3;
        } else {
            out += format[pos];
        }
    }
    return out;
}

}  // namespace bindlist
