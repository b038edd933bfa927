// The one place that makes a file's name and stamp into text, for each
// form an output shows them in. The facts hold them as structure
// (facts/file_name.hpp, the stamp's numbers); an output with an escaping
// of its own (a TSV field, XML) applies it to the form made for it here.
#pragma once

#include <optional>
#include <string>

#include "facts/dos_time.hpp"
#include "facts/file_name.hpp"
#include "text/encoding.hpp"
#include "text/text_format.hpp"

namespace bindlist {

enum class NameForm {
    dos,    // the DOS bytes: CP932, a..z upper-cased; a stored name as stored
    json,   // UTF-8, each ill-formed sequence as U+FFFD
    shown,  // the same, each control character too, as a terminal shows it
    field,  // the same but for tab, LF and CR, which the output escapes itself
};

// "disk.hdi::2:\ATOK\KEYS.UCF" for a file in an image,
// "X.ZIP::X.D88::\KEYS.UCF" in an archive's; else the word.
std::string name_text(const FileName& name, NameForm form);
// "2:\ATOK\KEYS.UCF": what follows the host file's "::", as shown.
std::string inside_text(const StoredPath& path);

// The form a stream in that encoding shows: the DOS bytes, or as shown.
std::string name_text(const FileName& name, Encoding encoding);

enum class StampForm {
    listing,  // "94-03-07 09:05:30", the words as they stand; zeros for none
    iso,      // "1994-03-07T09:05:30"; empty where it is no date and time
    picture,  // "1994-03-07 09:05:30"; the listing's where it is no date and time
};

ShortText stamp_text(const std::optional<StampNumbers>& stamp, StampForm form);

}  // namespace bindlist
