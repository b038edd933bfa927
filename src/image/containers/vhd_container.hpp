// Microsoft's VHD, which emulators also mount (big-endian fields, laid out
// in the source):
//
//   fixed     the disk, then a 512-byte footer "conectix"; its CHS a hint
//             for the geometry of the raw disk it holds
//   dynamic   the footer's copy at 0, the "cxsparse" header it points to,
//             the block table it points to (a block's first sector, or
//             FFFFFFFF for one not allocated, which reads as zeros), each
//             block its sector bitmap (a bit a sector, 0: zeros) and its data
//
// The footer's and the header's checksums are checked, and every block the
// table names must lie within the file.
#pragma once

#include <span>

#include "image/containers/container.hpp"

namespace bindlist {

ContainerRead read_vhd(RandomAccess& file, std::span<const char> head);

}  // namespace bindlist
