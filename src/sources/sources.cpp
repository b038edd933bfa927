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
    const std::optional<ImageWord> image = file->is_open() ? std::nullopt : image_word(word);
    if (image && !dos_call) {
        return open_image_word(*image);
    }
    if (image && host::InputFile(image->image.c_str()).is_open()) {
        // The DOS call knows no images; its reason says where they are read.
        return std::make_unique<OneEntry>(
            std::make_unique<Unopened>(Failure(Fault::image_in_dos_call, std::string(word))));
    }
    // A disk image named as a file is no environment file: its sectors
    // would be scanned as text.
    if (!dos_call && file->is_open() && file->size() > 0) {
        Failure why;
        switch (check_image(*file, why)) {
        case ImageCheck::image:
            return std::make_unique<OneEntry>(
                std::make_unique<Unopened>(Failure(Fault::image_named_as_file, std::string(word))));
        case ImageCheck::compressed:
            return std::make_unique<OneEntry>(std::make_unique<Unopened>(why));
        case ImageCheck::none:
            break;
        }
    }
    return std::make_unique<OneEntry>(std::move(file));
}

std::unique_ptr<InputSource> open_input(std::string_view word, bool dos_call) {
    return open_word(word, dos_call)->next();
}

}  // namespace bindlist
