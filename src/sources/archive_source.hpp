// Environment files inside archives, and inside the disk images that
// archives hold, named on a modern call's command line with a "::" for
// each step inward:
//
//   GAMES.ZIP::                    every environment file in every member:
//                                  the *.UCF members, and every one in each
//                                  member that is a disk image or an archive
//   GAMES.ZIP::X.D88::2:ATOK\KEYS.UCF   a file in a member's disk image
//   ATOKSET.LZH::KEYS.UCF          a member; any case, '\' or '/'
//   GAMES.ZIP::DISKS/              every environment file under a folder
//   GAMES.ZIP::X.D88               a member that is a disk image: as X.D88::
//   GAMES.ZIP::*3                  the third of GAMES.ZIP::'s entries
//   old.hdm.gz::ATOK\KEYS.UCF      gzip is no step: its stream is the file
//   src.tar.gz::KEYS.UCF           a member of the tar inside the gzip
//
// The file named on the host is the longest start of the word, before a
// "::", that names one. An archive is known by its content, whatever its
// name. Members are unpacked one at a time into memory, each checked as it
// is, within kUnpackBound for a word's nested members together and
// kArchiveDepth archives deep; a member that cannot be unpacked fails
// alone, with its reason, named by its place.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/archives/archive.hpp"
#include "sources/entries.hpp"
#include "sources/host.hpp"
#include "sources/image_source.hpp"

namespace bindlist {

// A file looked at once by its content: an archive of a kind this program
// reads (its directory listed, or why it cannot be), else what
// look_at_image says of it.
struct FileLook {
    std::optional<ArchiveKind> archive;
    std::shared_ptr<const Archive> listed;
    Failure why;  // an archive whose directory cannot be read
    ImageLook image;
};
FileLook look_at_file(RandomAccess& file);

// The entries of word in a file looked at, an archive or a disk image,
// which keep file, the one looked through, open until the last is gone.
std::unique_ptr<Entries> looked_file_entries(const FileLook& look, std::unique_ptr<RandomAccess> file,
                                             const ImageWord& word);

// The entries of IMAGE::PATH and ARCHIVE::MEMBER words.
std::unique_ptr<Entries> open_container_word(host::Host& host, std::string_view word);

// Whether the failure an archive's entries hand on alone says it holds no
// environment file, and how many of its members were disk images that
// hold none.
std::optional<std::size_t> holds_none(const Failure& why);

// The words that complete word where it names a place inside an archive
// (ARCHIVE::PREFIX, ARCHIVE::MEMBER::PREFIX), for the shells' completion:
// its folders (ending in '/'), its *.UCF members, and each other member
// followed by "::"; inside a member that is a disk image, as inside an
// image. None for any other word.
std::vector<std::string> archive_completions(std::string_view word);

// The word that goes on into a host file that is a disk image or an
// archive by its content ("GAME.D88" gives "GAME.D88::"), so that a shell
// completes its name with the way in rather than a blank; none for a word
// with "::" or that names any other file.
std::vector<std::string> container_completions(std::string_view word);

}  // namespace bindlist
