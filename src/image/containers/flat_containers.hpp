// The containers whose disk is one run of the file after a header, the
// hard disks' and FDI's; the fields are laid out in the source.
//
//   NHD (T98-Next)        "T98HDDIMAGE.R0" at 0; where the disk starts at 0x110
//   Virtual98 HDD         "VHD1.00" at 0; the disk after 220 bytes
//   SLH (SL9821)          "HDIM" at 0; its size (64 bits) agrees with its geometry
//   FDI, HDI (Anex86)     a 32-byte header whose sizes agree with each other
//   DIP                   no mark: a 256-byte header and a 2HD floppy of
//                         1.25 MB, the file's size to the byte
//   THD (T98)             no mark: a 256-byte header of cylinders, 8 heads of
//                         33 sectors of 256 bytes, that make the file's size
#pragma once

#include <span>

#include "image/containers/container.hpp"

namespace bindlist {

ContainerRead read_nhd(RandomAccess& file, std::span<const char> head);
ContainerRead read_virtual98(RandomAccess& file, std::span<const char> head);
ContainerRead read_slh(RandomAccess& file, std::span<const char> head);
ContainerRead read_fdi_hdi(RandomAccess& file, std::span<const char> head);
ContainerRead read_dip(RandomAccess& file, std::span<const char> head);
ContainerRead read_thd(RandomAccess& file, std::span<const char> head);

}  // namespace bindlist
