// Where the words of the command line are read from: the one place that
// chooses a source for a word.
//
//   "-"           standard input
//   IMAGE::PATH   in a modern call, a file in a disk image (image_source.hpp)
//   IMAGE::       or an archive (archive_source.hpp), or every environment
//                 file in it, unless the whole word names a file
//   anything      the file of that path, found as DOS finds a name
#pragma once

#include <memory>
#include <string_view>

#include "facts/input_source.hpp"
#include "sources/entries.hpp"
#include "sources/host.hpp"

namespace bindlist {

// The word that names standard input.
inline constexpr std::string_view kStandardInput = "-";

// The entries a word names, each opened once. A DOS call opens a path as DOS
// did, upper-cased where such a name exists, so that the file read is the
// one its title names; a modern call opens it as typed first, the name its
// UTF-8 title shows.
std::unique_ptr<Entries> open_word(std::string_view word, bool dos_call = false);
// The same as host has the files.
std::unique_ptr<Entries> open_word(host::Host& host, std::string_view word, bool dos_call = false);

// A DOS call's word: the file DOS would open, as it opened it. Where look,
// the file is also looked at as a disk image, once, on the start its scan
// then reads from what the look kept: whether it is one is the part's
// image, for the hint a terminal is given.
PartEntries open_dos_word(host::Host& host, std::string_view word, bool look);

// The first entry a word names: what an option that names one file opens.
std::unique_ptr<InputSource> open_input(std::string_view word, bool dos_call = false);

}  // namespace bindlist
