// Fuzz target over the disk image reader: the input's bytes are an image,
// held in memory, opened as the program opens one. Whatever they hold,
// listing its environment files as IMAGE:: does, reading each, and looking
// up one path must end, never read outside the image (the sanitizers watch
// every read), and every entry must either read or say why not.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "sources/image_source.hpp"
#include "test_support.hpp"

namespace {

using namespace bindlist;

void check(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

void read_every_entry(const std::uint8_t* data, std::size_t size, const ImageWord& word) {
    const std::unique_ptr<Entries> entries =
        image_entries(std::make_unique<test::MemoryImage>(data, size), word);
    std::size_t count = 0;
    while (const std::unique_ptr<InputSource> input = entries->next()) {
        ++count;
        if (!input->is_open()) {
            check(input->failure().failed(), "an entry that cannot be read says why");
            continue;
        }
        const StoredPath* path = test::stored_path(*input);
        check(path != nullptr && path->image == word.image, "an entry is named by its image");
        check(!path->names.empty(), "an entry has its path's names as stored");
        check(input->last_write().has_value(), "an entry has its folder entry's stamp");
        std::array<char, 4096> buffer{};
        std::size_t total = 0;
        for (std::size_t got; (got = input->read(buffer)) != 0;) {
            total += got;
            check(total <= size, "a file reads no more than its image holds");
        }
    }
    check(count > 0, "a word stands for at least one entry");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    read_every_entry(data, size, {"fuzz.img", ""});
    read_every_entry(data, size, {"fuzz.img", "ATOK\\KEYS.UCF"});
    return 0;
}
