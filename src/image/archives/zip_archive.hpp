// ZIP (PKWARE's APPNOTE): the central directory, found from the end of
// central directory record at the file's end (ZIP64's where the record
// says so), lists the members; each member's local header says where its
// data starts. Stored and deflated members are unpacked; any other method,
// and an encrypted member, is listed as one this program does not unpack.
#pragma once

#include <optional>
#include <string>

#include "image/archives/members.hpp"

namespace bindlist {

std::optional<Archive> list_zip(RandomAccess& file, Failure& why);
std::optional<std::string> unpack_zip(RandomAccess& file, const ArchiveMember& member, std::uint64_t limit,
                                      Failure& why);

}  // namespace bindlist
