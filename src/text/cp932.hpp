// A path as the DOS bytes show it: in CP932, the Shift-JIS of Windows and of
// DOS/V, with a..z upper-cased.
//
// The host's names are UTF-8; the listing's title and the DOS messages are
// Shift-JIS, so a name is converted as DOS would have shown it: each
// character to its CP932 code, '?' for one that CP932 lacks. A name that is
// not valid UTF-8 is taken to be in the DOS bytes already and keeps them.
// The table is the same on every target (cp932_table.hpp), so the static
// program and the WebAssembly build give the same bytes as the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bindlist {

// The CP932 code of a character beyond ASCII (below 0x100: one byte), or
// nothing where CP932 has none.
std::optional<std::uint16_t> cp932_code(char32_t code_point);

// word in CP932, or its own bytes where it is not valid UTF-8.
std::string to_cp932(std::string_view word);

// Shift-JIS (CP932) text in UTF-8: ASCII as it stands, every other
// character by the table, U+FFFD for a byte or pair that is none.
std::string from_cp932(std::string_view sjis);

// The a..z of Shift-JIS text upper-cased where they stand as characters:
// the second byte of a double-byte character stays as it is.
std::string upper_cased_sjis(std::string_view text);

// The path as the DOS bytes show it: to_cp932, then upper_cased_sjis.
std::string dos_path_text(std::string_view word);

}  // namespace bindlist
