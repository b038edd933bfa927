// Archives: files that hold others packed, as disk images travel. Each is
// known by its content, never by its name; its members are listed from
// its own directory (ZIP's central directory, LZH's and tar's headers in
// turn) and one is unpacked at a time, into memory, checked against the
// sizes and CRC the archive gives as it is unpacked, and never past a
// bound, whatever the archive says:
//
//   ZIP    stored, deflate; ZIP64; names in CP932, or UTF-8 where flagged
//   LZH    -lh0-, -lh5-, -lh6-, -lh7-; header levels 0, 1 and 2
//   tar    ustar, with GNU's and POSIX's long names
//   gzip   one member or several, read as the one stream gunzip gives
//
// Nothing is ever written: a member's name is a name, never a path opened.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "facts/failure.hpp"
#include "image/archives/members.hpp"
#include "image/random_access.hpp"

namespace bindlist {

// The kind of archive whose start head is, if any.
std::optional<ArchiveKind> archive_kind(std::span<const char> head);

// The members of an archive of that kind, in the order it keeps them;
// none and why where its directory cannot be read.
std::optional<Archive> list_archive(RandomAccess& file, ArchiveKind kind, Failure& why);

// A member's bytes, unpacked and checked, never more than limit of them:
// none and why where it cannot be (cut short, damaged, a CRC or a size
// that does not match, past the limit).
std::optional<std::string> unpack_member(RandomAccess& file, const Archive& archive, const ArchiveMember& member,
                                         std::uint64_t limit, Failure& why);

}  // namespace bindlist
