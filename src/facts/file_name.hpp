// What a file is called, as structure: the word of the command line that
// named it and, for a file in a disk image, where it is there. Its texts
// (the DOS bytes, UTF-8, a TSV field, a terminal's line) are the outputs'
// to make (outputs/file_name_text.hpp), each from these parts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/ascii.hpp"

namespace bindlist {

// Whether a name (a host's, or a FAT entry's as stored) is an environment
// file's: a name before ".UCF", in any letter case; ".UCF" alone is none,
// as DOS has it. The extension is ASCII, and no byte of it can end a
// double-byte character, so the bytes decide in any character set.
constexpr bool names_environment_file(std::string_view name) {
    constexpr std::string_view kExtension = ".UCF";
    if (name.size() <= kExtension.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        if (ascii_upper(end[i]) != kExtension[i]) {
            return false;
        }
    }
    return true;
}
static_assert(names_environment_file("keys.ucf") && names_environment_file("A.UCF") &&
              !names_environment_file(".UCF") && !names_environment_file("KEYS.TXT") &&
              !names_environment_file("KEYSXUCF"));

// A file in a disk image or an archive: the file named on the host, the
// members of archives it lies in ({"GAMES/X.D88"}: an archive's member
// that is a disk image, or an archive in an archive), and its place in
// the last of them: in a disk image its volume's number where the image
// has several and its path's names as stored (CP932) from the root; in
// an archive (in_archive) its member's names.
struct StoredPath {
    std::string image;
    std::optional<std::size_t> volume;
    std::vector<std::string> names;  // {"ATOK", "KEYS.UCF"}
    std::vector<std::string> members{};
    bool in_archive = false;
    bool operator==(const StoredPath&) const = default;
};

struct FileName {
    std::string typed;                  // the word as given: "-" for standard input
    std::optional<StoredPath> stored;   // for a file in a disk image, its place there
};

}  // namespace bindlist
