// DCP and DCU floppies: no mark, a 0xA2-byte header, then the tracks it
// marks as held, in order, each of its format's sectors; a track it does
// not hold is unformatted, and reads as zeros, as the format has it.
//
//   0      1    the format (the table in the source)
//   1      160  each track (cylinder * 2 + head): 1 held, 0 not
//   0xA1   1    1: every track of the format is held, whatever the map
//
// Known by a format of the table and a file of just the size its held
// tracks (or all the format's) make.
#pragma once

#include <span>

#include "image/containers/container.hpp"

namespace bindlist {

ContainerRead read_dcp(RandomAccess& file, std::span<const char> head);

}  // namespace bindlist
