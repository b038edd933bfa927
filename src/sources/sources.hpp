// Where the words of the command line are read from: the one place that
// chooses a source for a word.
//
//   "-"           standard input
//   IMAGE::PATH   in a modern call, a file in a disk image (image_source.hpp),
//                 unless the whole word names a file
//   anything      the file of that path, found as DOS finds a name
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "facts/input_source.hpp"

namespace bindlist {

// The word that names standard input.
inline constexpr std::string_view kStandardInput = "-";

// Opens what word names; the source says whether that worked. A DOS call
// opens a path as DOS did, upper-cased where such a name exists, so that the
// file read is the one its title names; a modern call opens it as typed
// first, the name its UTF-8 title shows.
std::unique_ptr<InputSource> open_input(std::string_view word, bool dos_call = false);

// The words one word of the command line stands for, in order: itself, or
// for IMAGE:: each environment file in the image.
std::vector<std::string> expand_word(std::string_view word, bool dos_call = false);

}  // namespace bindlist
