// A Mozc keymap made from one environment file, and a user's own keymap
// with the environment's keys put into it.
//
// A keymap is UTF-8 text with LF line ends: the header "status\tkey\tcommand",
// then one row per binding, three fields separated by tabs. Mozc reads its
// rows in order, and a later row for a key overrides an earlier one; it
// skips blank lines and lines that begin with "#".
//
// From an environment, each of a function's two keys gives a row for each
// (status, command) the function becomes (mozc_functions.hpp), with the key
// that mozc_keys.hpp names. Where two functions would give one key two
// commands in one status, the first in function-number order keeps it. The
// rows are sorted by status, in the order of Mozc's keymap editor, then by
// key, letters compared without case. Every binding left out, and why, is a
// note.
//
// A base keymap, exported from Mozc, keeps its lines and their order. A row
// whose key the environment binds in the row's status is replaced by the
// environment's row, where the first such row stood, and dropped where it
// comes again; so is a Suggestion, Prediction or ZeroQuerySuggestion row for
// a key that the environment binds in the status Mozc falls back to from
// them (Composition, Conversion, Precomposition), which would otherwise hide
// the environment's row there. The environment's other rows follow the
// base's, sorted. Keys are matched as Mozc parses them: modifiers in any
// order, names in any case, aliases ("Return", "Escape", "Control") as the
// names they stand for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facts/file_facts.hpp"
#include "outputs/mozc/mozc_functions.hpp"
#include "text/words.hpp"

namespace bindlist {

inline constexpr std::string_view kMozcHeader = "status\tkey\tcommand";

// The largest base keymap taken: Mozc's own are some 5 KB.
inline constexpr std::size_t kMaxBaseKeymap = std::size_t{1} << 20;

struct MozcRow {
    MozcStatus status = MozcStatus::direct_input;
    std::string key;
    std::string_view command;
    int function = 0;  // the function it comes from
};

struct MozcKeymap {
    std::vector<MozcRow> rows;       // sorted, one per (status, key)
    std::vector<std::string> notes;  // the bindings left out, one line each, in UTF-8
};

// The keymap of a listed file. The notes name the function with its number
// and name, and its key as the listing spells it.
MozcKeymap build_mozc_keymap(const FileFacts& facts, const Words& words);

// A keymap exported from Mozc, its lines as they stand without their line
// ends (a CR before a LF is a line end too, and a UTF-8 byte order mark
// before the header is dropped).
struct BaseKeymap {
    std::vector<std::string> lines;  // the header first
};

// What is wrong with a base keymap: the line (from 1) and what.
struct BaseKeymapError {
    std::size_t line = 0;
    std::string what;
};

// The base keymap text holds, or why it is not one: no header, or a row
// that is not three fields separated by tabs.
std::optional<BaseKeymapError> parse_base_keymap(std::string_view text, BaseKeymap& base);

// The keymap's lines, each without its LF: the header and the rows, or the
// base's lines with the keymap's rows put in.
std::vector<std::string> keymap_lines(const MozcKeymap& keymap, const BaseKeymap* base);

// A key as Mozc's key parser reads it, for telling whether two keys are the
// same: "Shift Ctrl Return" and "Ctrl Shift Enter" give the same text.
std::string normalized_mozc_key(std::string_view key);

}  // namespace bindlist
