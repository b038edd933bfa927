// Files that hold a disk compressed, which this program does not unpack:
// each is known by its mark and refused with the way out.
//
//   CHD (MAME)    "MComprHD" at 0     convert it with chdman extracthd first
//   LZH archive   "-lh?-" at 2        unpack it with lha or lhasa first
//   gzip          1F 8B 08 at 0       gunzip it first (.hdm.gz, .hdi.gz)
#pragma once

#include <span>

#include "image/containers/container.hpp"

namespace bindlist {

ContainerRead read_compressed(RandomAccess& file, std::span<const char> head);
// Whether a reader's refusal is one of theirs: the file is compressed.
bool is_way_out(Fault why);

}  // namespace bindlist
