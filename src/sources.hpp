// Where the words of the command line are read from: the one place that
// chooses a source for a word.
//
//   "-"       standard input
//   anything  the file of that path, found as DOS finds a name
#pragma once

#include <memory>
#include <string_view>

#include "input_source.hpp"

namespace bindlist {

// The word that names standard input.
inline constexpr std::string_view kStandardInput = "-";

// Opens what word names; the source says whether that worked.
std::unique_ptr<InputSource> open_input(std::string_view word);

}  // namespace bindlist
