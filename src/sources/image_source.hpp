// Environment files inside a disk image, named on a modern call's command
// line as IMAGE::PATH:
//
//   disk.hdi::ATOK\KEYS.UCF     the file of that path on the image's first
//                               FAT volume that has it, found as DOS finds
//                               names ('\' or '/' between them, any case)
//   disk.hdi::2:ATOK\KEYS.UCF   the same on its second FAT volume
//   disk.hdi::                  every *.UCF file on every volume, in the
//                               order of their folders' entries
//
// The volumes are numbered 1, 2, ... in the order of the partition table.
// A listed file's name is the image's path, "::", its volume's number and
// ":" where the image has several, and its path as stored ("\ATOK\KEYS.UCF");
// its stamp is the folder entry's DOS date and time, as DOS wrote them. The
// image is read where the sectors it needs lie, never whole. An image that
// cannot be read as one opens nothing, and says why (255).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facts/input_source.hpp"

namespace bindlist {

struct ImageWord {
    std::string image;  // the image's path
    std::string inside;  // what follows "::" (UTF-8, as typed)
};

// The image and the path in it that a word names: at its last "::".
std::optional<ImageWord> image_word(std::string_view word);

// The file a word names; it says why where it cannot be opened.
std::unique_ptr<InputSource> open_image_file(const ImageWord& word);

// The words that name each *.UCF file of the image, as they are shown; the
// word itself where there are none or the image cannot be read, so that
// opening it says why.
std::vector<std::string> image_environment_files(const ImageWord& word);

}  // namespace bindlist
