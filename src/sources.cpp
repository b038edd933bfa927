#include "sources.hpp"

#include <string>

#include "host.hpp"

namespace bindlist {

std::unique_ptr<InputSource> open_input(std::string_view word) {
    if (word == kStandardInput) {
        return std::make_unique<host::InputFile>(host::StandardInput{});
    }
    return std::make_unique<host::InputFile>(std::string(word).c_str());
}

}  // namespace bindlist
