// Chooses the source of each word: standard input, a disk image or a file.
#include "sources/sources.hpp"

#include <optional>
#include <string>

#include "sources/host.hpp"
#include "sources/image_source.hpp"

namespace bindlist {

std::unique_ptr<Entries> open_word(std::string_view word, bool dos_call) {
    if (word == kStandardInput) {
        return std::make_unique<OneEntry>(std::make_unique<host::InputFile>(host::StandardInput{}));
    }
    auto file = std::make_unique<host::InputFile>(
        std::string(word).c_str(), dos_call ? host::NameOrder::upper_case_first : host::NameOrder::as_typed);
    if (!file->is_open() && !dos_call) {
        if (const std::optional<ImageWord> image = image_word(word)) {
            return open_image_word(*image);
        }
    }
    return std::make_unique<OneEntry>(std::move(file));
}

std::unique_ptr<InputSource> open_input(std::string_view word, bool dos_call) {
    return open_word(word, dos_call)->next();
}

}  // namespace bindlist
