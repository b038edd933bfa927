// Files that hold a disk compressed, which this program does not unpack:
// each is known by its mark and refused with the way out.
//
//   CHD (MAME)    "MComprHD" at 0     convert it with chdman extracthd first
//   LZH archive   "-lh?-" at 2        unpack it with lha or lhasa first
#pragma once

#include <span>

#include "image/containers/container.hpp"

namespace bindlist {

ContainerRead read_compressed(RandomAccess& file, std::span<const char> head);

}  // namespace bindlist
