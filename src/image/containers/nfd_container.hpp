// NFD (T98-Next's floppy file), revisions r0 and r1: "T98FDDIMAGE.R0" or
// ".R1" at 0, the header's size at 0x110, and a map of every sector's C, H,
// R and N; the sectors' data follow the header in the map's order, each of
// 128 << N bytes, so that a track may hold sectors of several sizes.
//
//   r0   0x120  163 tracks of 26 entries of 16 bytes: C (0xFF: none), H, R, N
//   r1   0x120  164 tracks' places (0: none), each of a 16-byte count of its
//               sectors (2 bytes) and of its special reads (2 bytes at 2),
//               then the sectors' 16 bytes (C, H, R, N; at 10 how many
//               retried copies follow its data) and the reads' 16 bytes (at
//               9 their copies, at 10 the size of one, 4 bytes), whose data
//               follow the track's sectors'
#pragma once

#include <span>

#include "image/containers/container.hpp"

namespace bindlist {

ContainerRead read_nfd(RandomAccess& file, std::span<const char> head);

}  // namespace bindlist
