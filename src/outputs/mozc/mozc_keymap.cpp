// Builds the Mozc keymap's rows from the facts, and puts them into a base keymap.
#include "outputs/mozc/mozc_keymap.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "text/ascii.hpp"
#include "text/encoding.hpp"
#include "text/utf8_text.hpp"
#include "outputs/mozc/mozc_keys.hpp"
#include "text/words.hpp"

namespace bindlist {

namespace {

// Letters compared without case first, so that "Ctrl a" comes before
// "Ctrl Alt F1" and "Ctrl B" before "Ctrl c"; then as they stand.
bool key_before(std::string_view a, std::string_view b) {
    const auto below = [](char x, char y) { return ascii_lower(x) < ascii_lower(y); };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), below);
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), below);
    // Neither less nor greater means that the keys differ at most in case, so a plain byte
    // comparison breaks the tie: "Ctrl B" goes before "Ctrl b", since 'B' is 0x42 and 'b' 0x62.
    // Without it the two would count as equal and their order would depend on how they were added.
    return less || (!greater && a < b);
}

// Statuses compare as enum values, so the order in which MozcStatus declares them is the order of
// the rows written.
bool row_before(const MozcRow& a, const MozcRow& b) {
    if (a.status != b.status) {
        return a.status < b.status;
    }
    return key_before(a.key, b.key);
}

std::string function_text(const FunctionRow& row, const Words& words) {
    return words.tr_format("function %s (%s)", {std::to_string(row.number), row.name(Encoding::utf8)});
}

// The fields of a row, as Mozc splits it: at tabs, empty fields skipped.
std::vector<std::string_view> fields_of(std::string_view line) {
    // The fields are views into line, which must outlive them.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        // After the last tab find gives npos, which min cuts to the line's size; start then
        // becomes size + 1 and ends the loop. "a\t\tb" gives "a" from 0 to 1, skips the empty
        // field at 2 and gives "b" from 3 to 4.
        const std::size_t tab = std::min(line.find('\t', start), line.size());
        if (tab > start) {
            fields.push_back(line.substr(start, tab - start));
        }
        start = tab + 1;
    }
    return fields;
}

// A line that is no row is neither checked when a base is parsed nor changed when it is written
// out again. A line of nothing but tabs does count as a row, and is refused for having no fields.
bool is_row(std::string_view line) {
    return !line.empty() && line.front() != '#';
}

// Names are matched against a token already put in lower case, so a name with a capital letter in
// either table would not be found.
struct Alias {
    std::string_view name;
    std::string_view means;
};

// The modifiers Mozc's key parser knows, by the name each stands for; a
// name of two entries sets both.
constexpr auto kModifiers = std::to_array<Alias>({
    {"ctrl", "ctrl"},          {"control", "ctrl"},        {"alt", "alt"},
    {"option", "alt"},         {"meta", "alt"},            {"super", "alt"},
    {"hyper", "alt"},          {"shift", "shift"},         {"caps", "caps"},
    {"keydown", "keydown"},    {"keyup", "keyup"},         {"leftctrl", "ctrl"},
    {"leftctrl", "leftctrl"},  {"rightctrl", "ctrl"},      {"rightctrl", "rightctrl"},
    {"leftalt", "alt"},        {"leftalt", "leftalt"},     {"rightalt", "alt"},
    {"rightalt", "rightalt"},  {"leftshift", "shift"},     {"leftshift", "leftshift"},
    {"rightshift", "shift"},   {"rightshift", "rightshift"},
});

// The keys that have more than one name.
constexpr auto kKeyAliases = std::to_array<Alias>({
    {"return", "enter"},
    {"escape", "esc"},
    {"del", "delete"},
    {"bs", "backspace"},
    {"hiragana", "kana"},
    {"zenkaku", "hankaku"},
    {"hankaku/zenkaku", "hankaku"},
    {"ascii", "textinput"},
});

// One character, as Mozc counts them: a key code of its own, in its case.
bool is_one_character(std::string_view token) {
    if (token.empty()) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(token.front());
    // The lead byte gives the length of the whole character, and the token is one character only
    // if that is all of it. "あ" is E3 81 82, three bytes with a lead for three, so it matches;
    // "f1" has a lead for one byte but is two long, so it is a name.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return token.size() == length;
}

struct StatusName {
    std::string_view name;
    std::optional<MozcStatus> status;    // nothing: a state of its own
    std::optional<MozcStatus> falls_to;  // where Mozc looks when it has no row
};

// Suggestion and Prediction rows can be replaced through their own status or dropped through the
// one they fall to. ZeroQuerySuggestion has no MozcStatus, so its rows are only kept or dropped.
constexpr auto kBaseStatuses = std::to_array<StatusName>({
    {"DirectInput", MozcStatus::direct_input, {}},
    {"Direct", MozcStatus::direct_input, {}},
    {"Precomposition", MozcStatus::precomposition, {}},
    {"Composition", MozcStatus::composition, {}},
    {"Conversion", MozcStatus::conversion, {}},
    {"Suggestion", MozcStatus::suggestion, MozcStatus::composition},
    {"Prediction", MozcStatus::prediction, MozcStatus::conversion},
    {"ZeroQuerySuggestion", {}, MozcStatus::precomposition},
});

// The match is exact, case included. A name not in the table gives nullptr, on which keymap_lines
// copies the row unchanged.
const StatusName* base_status(std::string_view name) {
    const auto* it = std::find_if(kBaseStatuses.begin(), kBaseStatuses.end(),
                                  [name](const StatusName& entry) { return entry.name == name; });
    return it == kBaseStatuses.end() ? nullptr : it;
}

std::string row_line(const MozcRow& row) {
    return std::string(mozc_status_name(row.status)) + '\t' + row.key + '\t' + std::string(row.command);
}

}  // namespace

// The result is the sorted modifiers, each with a blank after it, then "|" and the key's name:
// "Shift Ctrl Return" becomes "ctrl shift |enter". It serves only for comparison; rows are written
// with the key's own text.
std::string normalized_mozc_key(std::string_view key) {
    std::vector<std::string> modifiers;
    std::string name;
    std::size_t start = 0;
    while (start <= key.size()) {
        const std::size_t blank = std::min(key.find(' ', start), key.size());
        const std::string_view token = key.substr(start, blank - start);
        start = blank + 1;
        // Blanks at either end, or several in a row, give empty tokens, which count for nothing.
        if (token.empty()) {
            continue;
        }
        // This has to come before the change to lower case, since a single character keeps its
        // case: "Ctrl A" gives "ctrl |A" and "Ctrl a" gives "ctrl |a", two different keys.
        if (is_one_character(token)) {
            name = token;
            continue;
        }
        std::string lower(token);
        std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
        bool modifier = false;
        // The loop goes on after a match because a name may have two entries: "LeftCtrl" adds both
        // "ctrl" and "leftctrl".
        for (const Alias& entry : kModifiers) {
            if (entry.name == lower) {
                modifiers.emplace_back(entry.means);
                modifier = true;
            }
        }
        if (modifier) {
            continue;
        }
        const auto* alias = std::find_if(kKeyAliases.begin(), kKeyAliases.end(),
                                         [&lower](const Alias& entry) { return entry.name == lower; });
        name = alias == kKeyAliases.end() ? lower : std::string(alias->means);
    }
    // Sorting makes the order of the modifiers irrelevant and brings equal ones together, which
    // std::unique needs to remove them: "Ctrl LeftCtrl a" collects "ctrl", "ctrl", "leftctrl" and
    // keeps one "ctrl".
    std::sort(modifiers.begin(), modifiers.end());
    modifiers.erase(std::unique(modifiers.begin(), modifiers.end()), modifiers.end());
    std::string text;
    for (const std::string& modifier : modifiers) {
        text += modifier + ' ';
    }
    return text + '|' + name;
}

MozcKeymap build_mozc_keymap(const FileFacts& facts, const Words& words) {
    MozcKeymap keymap;
    if (!facts.listed()) {
        return keymap;
    }
    for (const FunctionRow& row : facts.rows) {
        const MozcFunction function = mozc_function(row.number);
        for (const auto& [name, key_code, shift_code] : row.definitions()) {
            // A dash in place of a key is passed over without a note, as there is no binding to
            // leave out.
            if (name->is_dash()) {
                continue;
            }
            const std::string binding = function_text(row, words) + " " + std::string(name->in(Encoding::utf8));
            if (function.commands.empty()) {
                keymap.notes.push_back(words.tr_format(
                    "%s: left out: %s", {binding, words.tr(function.reason.empty() ? to_translate("Mozc has no such command")
                                                                              : function.reason)}));
                continue;
            }
            MozcKey key = mozc_key(key_code, shift_code);
            if (key.text.empty()) {
                keymap.notes.push_back(words.tr_format("%s: left out: %s", {binding, words.tr(key.reason)}));
                continue;
            }
            // Each status is settled on its own, so one binding can get its Conversion row and
            // still be noted as left out of Composition.
            for (const MozcCommand& command : function.commands) {
                const auto taken = std::find_if(keymap.rows.begin(), keymap.rows.end(), [&](const MozcRow& other) {
                    return other.status == command.status && other.key == key.text;
                });
                // An earlier function holds the key in this status only if its row is already
                // there, so the walk through facts.rows decides who wins. Where both functions
                // would run the same command, nothing is lost, and neither a row nor a note is
                // added.
                if (taken == keymap.rows.end()) {
                    keymap.rows.push_back({command.status, key.text, command.command, row.number});
                } else if (taken->command != command.command) {
                    // The holder is found by its number less one, which relies on facts.rows
                    // holding the functions from 1 upwards without a gap.
                    const FunctionRow& holder = facts.rows[static_cast<std::size_t>(taken->function - 1)];
                    keymap.notes.push_back(words.tr_format("%s: left out of %s, where %s is %s's",
                                                     {binding, mozc_status_shown(command.status, words), key.text,
                                                      function_text(holder, words)}));
                }
            }
        }
    }
    // Sorting waits until all rows are in, so that it cannot affect which function keeps a key.
    // The notes stay in the order in which they arose.
    std::stable_sort(keymap.rows.begin(), keymap.rows.end(), row_before);
    return keymap;
}

std::optional<BaseKeymapError> parse_base_keymap(std::string_view text, BaseKeymap& base) {
    // The lines are stored before they are checked, so after an error base holds the refused text
    // and must not be used.
    base.lines.clear();
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::size_t start = 0;
    // The test is "less than", so a final LF adds no empty line: "a\nb\n" gives two lines, not
    // three.
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        base.lines.emplace_back(line);
        start = end + 1;
    }
    // The base's lines go into the output as they stand, which is UTF-8.
    for (std::size_t i = 0; i < base.lines.size(); ++i) {
        // This check runs over all lines before the header is looked at, so a keymap saved as
        // UTF-16, with its NUL bytes, is reported as not UTF-8 rather than as lacking a header.
        const std::string& line = base.lines[i];
        if (line.find('\0') != std::string::npos || valid_utf8(line) != line) {
            return BaseKeymapError{i + 1, std::string(to_translate("not UTF-8 text: a NUL, or bytes that are no character"))};
        }
    }
    // An empty text gives no lines at all, which must be tested before front() is called.
    if (base.lines.empty() || base.lines.front() != kMozcHeader) {
        return BaseKeymapError{1, std::string(to_translate("not the header of a Mozc keymap, 'status<TAB>key<TAB>command'"))};
    }
    // Only the number of fields is checked. A row with an unknown status or command passes, and
    // keymap_lines keeps one whose status it does not know.
    for (std::size_t i = 1; i < base.lines.size(); ++i) {
        if (is_row(base.lines[i]) && fields_of(base.lines[i]).size() != 3) {
            return BaseKeymapError{i + 1, std::string(to_translate("not a row of three fields separated by tabs: status, key and command"))};
        }
    }
    return std::nullopt;
}

std::vector<std::string> keymap_lines(const MozcKeymap& keymap, const BaseKeymap* base) {
    std::vector<std::string> lines{std::string(kMozcHeader)};
    // One flag per row records what has already gone out in place of a base row, so that the last
    // loop adds just the others. Without a base no flag is set and that loop writes the whole
    // keymap.
    std::vector<bool> written(keymap.rows.size(), false);
    if (base != nullptr) {
        // (status, normalized key) to the keymap's row.
        std::map<std::pair<MozcStatus, std::string>, std::size_t> rows;
        for (std::size_t i = 0; i < keymap.rows.size(); ++i) {
            // The base may spell a key differently, so both sides are looked up by the normalized
            // text.
            rows.emplace(std::pair{keymap.rows[i].status, normalized_mozc_key(keymap.rows[i].key)}, i);
        }
        // The number of rows, which is no valid index, stands for "not bound".
        const auto bound = [&rows, &keymap](MozcStatus status, const std::string& key) {
            const auto it = rows.find(std::pair{status, key});
            return it == rows.end() ? keymap.rows.size() : it->second;
        };
        for (std::size_t i = 1; i < base->lines.size(); ++i) {
            const std::string& line = base->lines[i];
            const std::vector<std::string_view> fields = is_row(line) ? fields_of(line) : std::vector<std::string_view>{};
            // Comments and blank lines have no fields, so they get no status here and are copied
            // like rows of an unknown status.
            const StatusName* status = fields.size() == 3 ? base_status(fields[0]) : nullptr;
            if (status == nullptr) {
                lines.push_back(line);
                continue;
            }
            const std::string key = normalized_mozc_key(fields[1]);
            const std::size_t own = status->status ? bound(*status->status, key) : keymap.rows.size();
            if (own < keymap.rows.size()) {
                // Later rows for the same key are dropped, not kept, because Mozc lets a later row
                // override an earlier one and the environment's command would be lost.
                if (!written[own]) {
                    lines.push_back(row_line(keymap.rows[own]));
                    written[own] = true;
                }
                continue;
            }
            // Reached only when the environment has no row in the status itself. A base row for
            // Enter in Suggestion is dropped if the environment binds Enter in Composition, and
            // kept if it does not.
            if (status->falls_to && bound(*status->falls_to, key) < keymap.rows.size()) {
                continue;
            }
            lines.push_back(line);
        }
    }
    for (std::size_t i = 0; i < keymap.rows.size(); ++i) {
        if (!written[i]) {
            lines.push_back(row_line(keymap.rows[i]));
        }
    }
    return lines;
}

}  // namespace bindlist
