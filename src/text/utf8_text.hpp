// UTF-8 for today's terminals: how wide a text shows, and paths made valid.
//
// A terminal gives each character one or two columns, or none:
//   two   East Asian wide and full-width characters (kanji, kana, 〔〕, Ａ);
//   one   ASCII, half-width katakana (ｱ, ﾒﾆｭｰ) and everything else;
//   none  combining marks, such as the voiced-sound mark of a decomposed
//         "が" (か U+304B and U+3099), which file names from some systems hold.
// East Asian "ambiguous" characters (■ ← ↑ → ↓, Greek, box drawing, ①) are
// one column, or two on a terminal set to show them wide.
//
// A byte sequence that is not UTF-8 counts, and shows, as U+FFFD, one for each
// maximal ill-formed subsequence, as Unicode recommends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bindlist {

enum class AmbiguousWidth { narrow, wide };

// The columns that text takes on a terminal.
std::size_t display_width(std::string_view text, AmbiguousWidth ambiguous);

// text with every ill-formed sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

// The same, and control characters (C0, DEL, C1) replaced too: a path as a
// terminal shows it, which a name's line end or escape sequence must not
// break or take over.
std::string printable_utf8(std::string_view text);

// The same but for tab, LF and CR, for a format that escapes them (TSV).
std::string printable_utf8_but_escapable(std::string_view text);

}  // namespace bindlist
