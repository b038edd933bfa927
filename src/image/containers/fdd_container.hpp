// FDD (Virtual98's floppy file): "VFD1.0" at 0, then from 0xDC a map of 160
// tracks of 26 sectors of 12 bytes: C (0xFF: none), H, R, N, a fill byte,
// and at 8 where the sector's data lie (4 bytes), 0xFFFFFFFF for a sector
// the file leaves out, which holds its fill byte throughout.
#pragma once

#include <span>

#include "image/containers/container.hpp"

namespace bindlist {

ContainerRead read_fdd(RandomAccess& file, std::span<const char> head);

}  // namespace bindlist
