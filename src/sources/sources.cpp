// Chooses the source of each word: standard input, a disk image or a file.
#include "sources/sources.hpp"

#include <optional>
#include <string>

#include "sources/archive_source.hpp"
#include "sources/file_head.hpp"
#include "sources/host.hpp"
#include "sources/image_source.hpp"

namespace bindlist {

namespace {

// A file a modern call names: its start read once, for the check that it
// is no disk image and then for its facts. A disk image named as a file is
// no environment file: its sectors would be scanned as text.
std::unique_ptr<Entries> plain_file(std::unique_ptr<host::File> file, std::string_view word) {
    if (!file->is_open()) {
        return std::make_unique<OneEntry>(std::move(file));
    }
    auto head = std::make_unique<FileHead>(std::move(file));
    if (head->size() == 0) {
        return std::make_unique<OneEntry>(std::move(head));
    }
    FileLook look = look_at_file(*head);
    if (look.archive) {
        // An archive named as a file: its members are named with "::".
        return std::make_unique<OneEntry>(
            std::make_unique<Unopened>(Failure(Fault::archive_named_as_file, std::string(word))));
    }
    Failure why = std::move(look.image.why);
    switch (look.image.check) {
    case ImageCheck::image:
        return std::make_unique<OneEntry>(
            std::make_unique<Unopened>(Failure(Fault::image_named_as_file, std::string(word))));
    case ImageCheck::unreadable:
    case ImageCheck::compressed:
        return std::make_unique<OneEntry>(std::make_unique<Unopened>(std::move(why)));
    case ImageCheck::none:
        break;
    }
    return std::make_unique<OneEntry>(std::move(head));
}

}  // namespace

std::unique_ptr<Entries> open_word(host::Host& host, std::string_view word, bool dos_call) {
    if (dos_call || word == kStandardInput) {
        return open_dos_word(host, word, false).entries;
    }
    const std::string path(word);
    const std::optional<ImageWord> image = image_word(word);
    // The word is planned before anything is opened: IMAGE::PATH opens the
    // image, unless a file has that very name; no folder is read for the
    // word itself.
    std::unique_ptr<host::File> file = host.open(path, image ? host::NameOrder::exact : host::NameOrder::as_typed);
    // A host file whose name runs up to a '/' of the word ("x::f/X" beside
    // a file x::f) says it is no folder, as the path it is.
    if (image && !file->is_open() && !file->failure().is(Fault::not_a_directory)) {
        return open_container_word(host, word);
    }
    return plain_file(std::move(file), word);
}

PartEntries open_dos_word(host::Host& host, std::string_view word, bool look) {
    if (word == kStandardInput) {
        return PartEntries(std::make_unique<OneEntry>(std::make_unique<host::InputFile>(host::StandardInput{})));
    }
    const std::string path(word);
    const std::size_t step = word.find("::", 1);
    std::unique_ptr<host::File> file = host.open(path, host::NameOrder::upper_case_first);
    if (!file->is_open() && step != std::string_view::npos && host.open_image(path.substr(0, step))->is_open()) {
        // The DOS call knows no images; its reason says where they are read.
        return PartEntries(std::make_unique<OneEntry>(
            std::make_unique<Unopened>(Failure(Fault::image_in_dos_call, std::string(word)))));
    }
    if (!look || !file->is_open() || !file->by_place()) {
        return PartEntries(std::make_unique<OneEntry>(std::move(file)));
    }
    // The look reads the file's start, which the scan then reads from the
    // head it keeps: the DOS bytes are the same, and nothing is read twice.
    auto head = std::make_unique<FileHead>(std::move(file));
    const ImageCheck check = look_at_image(*head).check;
    return PartEntries(std::make_unique<OneEntry>(std::move(head)),
                       check == ImageCheck::image || check == ImageCheck::unreadable);
}

std::unique_ptr<Entries> open_word(std::string_view word, bool dos_call) {
    return open_word(host::system(), word, dos_call);
}

std::unique_ptr<InputSource> open_input(std::string_view word, bool dos_call) {
    return open_word(word, dos_call)->next();
}

}  // namespace bindlist
