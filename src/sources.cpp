/*
 * Picks standard input or a file by path; a failed open still yields an object, never null.
 */
#include "sources.hpp"

#include <string>

#include "host.hpp"

namespace bindlist {

std::unique_ptr<InputSource> open_input(std::string_view word, bool dos_call) {
    if (word == kStandardInput) {
        return std::make_unique<host::InputFile>(host::StandardInput{});
    }
    // The copy supplies the terminating null that a string_view may lack.
    return std::make_unique<host::InputFile>(std::string(word).c_str(),
                                             dos_call ? host::NameOrder::upper_case_first : host::NameOrder::as_typed);
}

}  // namespace bindlist
