// Files that hold a disk compressed, which this program does not unpack:
// each is known by its mark and refused with the way out. (ZIP, LZH, tar
// and gzip are read: archives/archive.hpp.)
//
//   CHD (MAME)    "MComprHD" at 0       convert it with chdman extracthd first
//   7z            "7z" BC AF 27 1C at 0  unpack it with 7z x first
//   RAR           "Rar!" 1A 07 at 0     unpack it with unrar x first
#pragma once

#include <span>

#include "image/containers/container.hpp"

namespace bindlist {

ContainerRead read_compressed(RandomAccess& file, std::span<const char> head);
// Whether a reader's refusal is one of theirs: the file is compressed.
bool is_way_out(Fault why);

}  // namespace bindlist
