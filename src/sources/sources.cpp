#include "sources/sources.hpp"

#include <string>

#include "sources/host.hpp"
#include "sources/image_source.hpp"

namespace bindlist {

std::unique_ptr<InputSource> open_input(std::string_view word, bool dos_call) {
    if (word == kStandardInput) {
        return std::make_unique<host::InputFile>(host::StandardInput{});
    }
    auto file = std::make_unique<host::InputFile>(
        std::string(word).c_str(), dos_call ? host::NameOrder::upper_case_first : host::NameOrder::as_typed);
    if (!file->is_open() && !dos_call) {
        if (const std::optional<ImageWord> image = image_word(word)) {
            return open_image_file(*image);
        }
    }
    return file;
}

std::vector<std::string> expand_word(std::string_view word, bool dos_call) {
    if (!dos_call && word.size() > 2 && word.substr(word.size() - 2) == "::") {
        if (const std::optional<ImageWord> image = image_word(word)) {
            if (!host::InputFile(std::string(word).c_str()).is_open()) {
                return image_environment_files(*image);
            }
        }
    }
    return {std::string(word)};
}

}  // namespace bindlist
