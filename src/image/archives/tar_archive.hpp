// tar (POSIX ustar, and GNU's): a 512-byte header before each member's
// data, padded to 512 bytes, to two blocks of zeros. A long name is
// GNU's ('L') or POSIX's (a pax header's path); links, devices and the
// like are no members.
#pragma once

#include <optional>
#include <string>

#include "image/archives/members.hpp"

namespace bindlist {

std::optional<Archive> list_tar(RandomAccess& file, Failure& why);
std::optional<std::string> unpack_tar(RandomAccess& file, const ArchiveMember& member, std::uint64_t limit,
                                      Failure& why);

}  // namespace bindlist
