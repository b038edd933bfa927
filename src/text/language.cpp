// The catalog and the choice of language.
#include "text/language.hpp"

#include <algorithm>
#include <array>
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

const char* first_set(const char* lc_all, const char* lc_messages, const char* lang) {
    const std::array<const char*, 3> values{lc_all, lc_messages, lang};
    const auto* it = std::find_if(values.begin(), values.end(),
                                  [](const char* value) { return value != nullptr && *value != '\0'; });
    return it == values.end() ? nullptr : *it;
}

}  // namespace

void set_language(Language language) {
    chosen = language;
}

Language current_language() {
    return chosen;
}

bool locale_is_set(const char* lc_all, const char* lc_messages, const char* lang) {
    return first_set(lc_all, lc_messages, lang) != nullptr;
}

Language language_of_locale(const char* lc_all, const char* lc_messages, const char* lang) {
    // "ja", "ja_JP.UTF-8", "ja.SJIS", "ja@...": the language before its
    // territory, character set and modifier.
    const char* set = first_set(lc_all, lc_messages, lang);
    const std::string_view value = set != nullptr ? set : "";
    const bool japanese = value.substr(0, 2) == "ja" && (value.size() == 2 || value[2] == '_' || value[2] == '.' || value[2] == '@');
    return japanese ? Language::japanese : Language::english;
}

std::string_view tr(std::string_view msgid) {
    if (chosen != Language::japanese) {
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
