// D88 (the PC-88's and PC-98's emulators' floppy file): no mark, a disk's
// size at 0x1C and a table of 164 tracks that fit within it; each track's
// sectors one after another, each after its 16 bytes. A file may hold
// several disks one after another, each with its own header: each is a disk.
#pragma once

#include <span>

#include "image/containers/container.hpp"

namespace bindlist {

ContainerRead read_d88(RandomAccess& file, std::span<const char> head);

}  // namespace bindlist
