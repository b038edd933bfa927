// What a file is called, as structure: the word of the command line that
// named it and, for a file in a disk image, where it is there. Its texts
// (the DOS bytes, UTF-8, a TSV field, a terminal's line) are the outputs'
// to make (outputs/file_name_text.hpp), each from these parts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bindlist {

// A file in a disk image: the image as named, its volume's number where the
// image has several, and its path's names as stored (CP932), from the root.
struct StoredPath {
    std::string image;
    std::optional<std::size_t> volume;
    std::vector<std::string> names;  // {"ATOK", "KEYS.UCF"}
    bool operator==(const StoredPath&) const = default;
};

struct FileName {
    std::string typed;                  // the word as given: "-" for standard input
    std::optional<StoredPath> stored;   // for a file in a disk image, its place there
};

}  // namespace bindlist
