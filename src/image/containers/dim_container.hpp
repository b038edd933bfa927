// DIM: "DIFC HEADER  " at 0xAB of a 256-byte header whose first byte names
// the floppy's format; bytes 1 to 160 mark each track the file holds (where
// none is marked, every track of the format is held); the tracks held
// follow the header in order, each of the format's sectors.
#pragma once

#include <span>

#include "image/containers/container.hpp"

namespace bindlist {

ContainerRead read_dim(RandomAccess& file, std::span<const char> head);

}  // namespace bindlist
