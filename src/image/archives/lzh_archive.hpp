// LZH: a header before each member's packed bytes, of level 0, 1 or 2
// (the levels the era's archivers wrote), to a header of size 0 or the
// file's end. -lh0- is stored; -lh5-, -lh6- and -lh7- are decoded here
// (lzh_decode.hpp); -lhd- is a folder; any other method (-lh1-, -lzs-,
// ...) is listed as one this program does not unpack. Each member's
// CRC-16 is checked.
#pragma once

#include <optional>
#include <string>

#include "image/archives/members.hpp"

namespace bindlist {

std::optional<Archive> list_lzh(RandomAccess& file, Failure& why);
std::optional<std::string> unpack_lzh(RandomAccess& file, const ArchiveMember& member, std::uint64_t limit,
                                      Failure& why);

}  // namespace bindlist
