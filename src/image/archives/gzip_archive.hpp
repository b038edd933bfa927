// gzip (RFC 1952): one member or several, one after another, unpacked as
// the one stream gunzip gives; each member's CRC-32 and size checked. The
// archive lists that stream as its one member, named as the first
// member's header names it (nothing where it names none).
#pragma once

#include <optional>
#include <string>

#include "image/archives/members.hpp"

namespace bindlist {

std::optional<Archive> list_gzip(RandomAccess& file, Failure& why);
std::optional<std::string> unpack_gzip(RandomAccess& file, const ArchiveMember& member, std::uint64_t limit,
                                       Failure& why);

}  // namespace bindlist
