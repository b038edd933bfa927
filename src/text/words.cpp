// The languages' table and their catalogs.
#include "text/words.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace bindlist {

namespace {

// Generated from po/ja.po by cmake/po_catalog.cmake: {"msgid", "msgstr"},
// one entry a message, untranslated ones left out.
constexpr CatalogEntry kJapaneseEntries[] = {  // NOLINT(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
#include "ja_catalog.inc"
};

// One row a language, in the order of the enum. The DOS call speaks
// Japanese, as the DOS program did, where it says more than the DOS
// program (a reason on a UTF-8 terminal, a hint).
constexpr std::array<LanguageRow, 3> kLanguages{{
    {Language::english, "en", "english", {}},
    {Language::japanese, "ja", "japanese", kJapaneseEntries},
    {Language::dos, "", "", kJapaneseEntries},
}};
constexpr bool rows_in_order() {
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (static_cast<std::size_t>(kLanguages[i].language) != i) {
            return false;
        }
    }
    return true;
}
static_assert(rows_in_order(), "a language's row is at its enum's place");
static_assert(kLanguages[static_cast<std::size_t>(Language::english)].catalog.empty(),
              "English is the texts as they stand");

// A language's catalog in msgid order, made at the first look-up.
std::span<const CatalogEntry> sorted_catalog(Language language) {
    static const std::array<std::vector<CatalogEntry>, kLanguages.size()> sorted = [] {
        std::array<std::vector<CatalogEntry>, kLanguages.size()> each;
        for (std::size_t i = 0; i < kLanguages.size(); ++i) {
            each[i].assign(kLanguages[i].catalog.begin(), kLanguages[i].catalog.end());
            std::sort(each[i].begin(), each[i].end(),
                      [](const CatalogEntry& a, const CatalogEntry& b) { return a.msgid < b.msgid; });
        }
        return each;
    }();
    return sorted[static_cast<std::size_t>(language)];
}

std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// Whether name is word followed by its end, a territory (POSIX's "_JP",
// Windows' "-JP"), a character set or a modifier.
bool names(std::string_view name, std::string_view word, bool any_case) {
    if (word.empty() || name.size() < word.size()) {
        return false;
    }
    const std::string_view start = name.substr(0, word.size());
    if (any_case ? lower_ascii(start) != word : start != word) {
        return false;
    }
    const std::string_view rest = name.substr(word.size());
    return rest.empty() || rest.front() == '_' || rest.front() == '-' || rest.front() == '.' || rest.front() == '@';
}

constexpr std::string_view kFullStop = "\xE3\x80\x82";  // 。

}  // namespace

std::string with_parenthetical(std::string_view sentence, std::string_view parenthetical) {
    if (sentence.ends_with(kFullStop)) {
        std::string text(sentence.substr(0, sentence.size() - kFullStop.size()));
        // Its own leading blank is the English spacing.
        text += parenthetical.substr(std::min(parenthetical.find_first_not_of(' '), parenthetical.size()));
        text += kFullStop;
        return text;
    }
    std::string text(sentence);
    text += parenthetical;
    return text;
}

std::string closed_sentence(std::string_view text, Language language) {
    std::string closed(text);
    if (language != Language::english && !text.ends_with(kFullStop)) {
        closed += kFullStop;
    }
    return closed;
}

std::string_view Words::tr(std::string_view msgid) const {
    const std::span<const CatalogEntry> catalog = sorted_catalog(language_);
    const auto it = std::lower_bound(catalog.begin(), catalog.end(), msgid,
                                     [](const CatalogEntry& entry, std::string_view id) { return entry.msgid < id; });
    return it != catalog.end() && it->msgid == msgid && !it->msgstr.empty() ? it->msgstr : msgid;
}

std::string Words::tr_format(std::string_view msgid, std::initializer_list<std::string_view> args) const {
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

std::span<const LanguageRow> language_rows() {
    return kLanguages;
}

std::optional<Language> language_named(std::string_view name) {
    // The code as the locale spells it; the alias in any case.
    const auto* row = std::find_if(kLanguages.begin(), kLanguages.end(), [name](const LanguageRow& r) {
        return !r.catalog.empty() && !r.code.empty() && (names(name, r.code, false) || names(name, r.alias, true));
    });
    return row != kLanguages.end() ? std::optional(row->language) : std::nullopt;
}

}  // namespace bindlist
