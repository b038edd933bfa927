/*
 * Turns one word into a FileFacts: scans the bytes for the key-definition line, then reads the
 * stamp, then decodes the line. A file that cannot be opened returns early, with the stamp and
 * table still at their defaults. Standard input and named files differ in how they are scanned and
 * stamped, and share the formatting and decoding.
 */
#include "file_facts.hpp"

#include <algorithm>

#include "host.hpp"
#include "sjis_text.hpp"

namespace bindlist {

std::string upper_cased(std::string_view word) {
    std::string path(word.size(), '\0');
    std::transform(word.begin(), word.end(), path.begin(), ascii_upper);
    return path;
}

FileFacts read_file_facts(std::string_view word) {
    FileFacts facts;
    facts.typed = std::string(word);
    facts.shown = upper_cased(word);

    LineBuffer line;
    const bool from_standard_input = word == kStandardInput;
    if (from_standard_input) {
        host::InputFile input{host::StandardInput{}};
        facts.scan = input.is_open() ? find_key_line(input, line) : ScanResult::cannot_open;
        facts.failure = input.failure();
    } else {
        facts.scan = find_key_line(facts.typed.c_str(), line, facts.failure);
    }
    if (facts.scan == ScanResult::cannot_open) {
        return facts;
    }

    // The stamp is read for every file that opened; if it cannot be read
    // after all, it shows as date and time words of 0.
    StampNumbers stamp = unpack_dos_date_time({});
    if (from_standard_input) {
        if (const auto words = host::standard_input_date_time()) {
            stamp = unpack_dos_date_time(*words);
            // Set only on success, so an empty facts.stamp still tells an unreadable time apart
            // from a real one.
            facts.stamp = stamp;
        }
    } else if (get_file_stamp(facts.typed.c_str(), stamp) == 0) {
        facts.stamp = stamp;
    }
    facts.stamp_text = format_file_stamp(stamp);

    if (facts.scan == ScanResult::found) {
        decode_key_line(line.record(), facts.table);
    }
    return facts;
}

}  // namespace bindlist
