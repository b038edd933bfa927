// One environment file read and decoded once, for every output to show.
//
// The facts are what the listing, the TSV and the JSON all show of a file:
// its path as typed and as the DOS listing shows it, how the reading ended,
// the stamp, and the binding table. Renderers only format them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "env_file.hpp"
#include "key_decoding.hpp"
#include "text_format.hpp"

namespace bindlist {

// The word that names standard input.
inline constexpr std::string_view kStandardInput = "-";

struct FileFacts {
    std::string typed;    // the word as given: "-" for standard input
    std::string shown;    // as the DOS listing shows it: a..z upper-cased
    ScanResult scan = ScanResult::cannot_open;
    std::string failure;  // why it could not be opened ("No such file or directory")
    // The last write, when it could be read; the stamp text shows date and
    // time words of 0 when it could not, as it always has.
    std::optional<StampNumbers> stamp;
    ShortText stamp_text;
    BindingTable table{};  // filled when the key-definition line was found
};

// Reads the file that word names ("-": standard input) as the DOS program
// did: the scan, then the stamp of any file that opened, then the decoding.
FileFacts read_file_facts(std::string_view word);

// The word with a..z upper-cased, as the DOS listing shows a path.
std::string upper_cased(std::string_view word);

}  // namespace bindlist
