// The disks inside a disk image: each disk's bytes in the order of its
// sectors, and its geometry where the container gives one, or a floppy's
// sectors by their address. The container is known by its content, never
// by the file's extension; containers/ holds a reader for each, and
// disk_image.cpp the one table that tries them:
//
//   hard disks   NHD, Virtual98, SLH, HDI, THD,    a header (or VHD's footer),
//                VHD fixed                         and the disk
//                VHD dynamic                       a table of blocks
//   floppies     FDI, DIP                          a header, then the disk
//                NFD r0 and r1, FDD, DIM, D88,     a map of tracks or sectors
//                DCP and DCU                       (a D88 file may hold several disks)
//   refused      CHD, 7z, RAR                      compressed: said with the way out
//   raw          anything else (.hdm, .img, a dump of a real disk): the whole file
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "image/containers/container.hpp"
#include "image/disk.hpp"
#include "facts/failure.hpp"
#include "image/random_access.hpp"

namespace bindlist {

enum class ContainerDisks { hard_disks, floppies, both, compressed };

// A row of the readers' table: the containers it reads, by the names the
// README, the manuals and the page give them, what disks they hold, and
// its reader.
struct Container {
    std::array<std::string_view, 3> names;
    ContainerDisks disks;
    ContainerReader read;
};

// Every container, in the order they are tried.
std::span<const Container> all_containers();

// The disks in file, in order; none, and why, where a container's header
// holds sizes that cannot be (a header past the file, sizes that overflow,
// a map that points outside the file) or the file is compressed.
std::vector<std::unique_ptr<DiskImage>> open_disk_images(RandomAccess& file, Failure& why);

// Whether open_disk_images refused a file for holding a disk compressed
// (CHD, 7z, RAR): why is then the way out.
bool is_compressed_image(const Failure& why);

}  // namespace bindlist
