// The containers' layouts, written once for every test that makes an
// image: image_maker (for the tests against mtools) and the in-memory
// tests. Each function returns the container's bytes; a disk is its bytes
// in the order of its sectors, a floppy its tracks as a dump holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bindlist::test {

using Bytes = std::string;

// Little- and big-endian fields, written in place.
void put16(Bytes& b, std::size_t at, std::uint32_t v);
void put32(Bytes& b, std::size_t at, std::uint32_t v);
void put32be(Bytes& b, std::size_t at, std::uint32_t v);
void put64be(Bytes& b, std::size_t at, std::uint64_t v);
void append(Bytes& out, const Bytes& more);

// A sector as a floppy container holds it: its ID's R and N, its data,
// the retried copies that follow them (NFD r1), the disk BIOS's result of
// its read as D88 and NFD keep it (0xB0 a data CRC error; NFD's ST1 and
// ST2 set to match), and its ID's C and H where they are not the track's.
struct Held {
    std::uint32_t r;
    char n;
    Bytes data;
    std::uint32_t retries = 0;
    unsigned char status = 0;
    int c = -1;
    int h = -1;
};
using Tracks = std::vector<std::vector<Held>>;  // an empty track: not dumped

// D88: one disk's header and tracks (track = cylinder * heads + head), each
// sector after its 16 bytes; a track not dumped is no entry (0, or the
// disk's end where end_marks); the older header of 0x2A0 bytes and 160
// entries where old.
Bytes d88(std::uint32_t heads, const Tracks& held, bool end_marks = false, bool old = false);
// An unformatted D88 disk: its header alone, the table empty, or ending at
// its first entry (which names the disk's end).
Bytes d88_blank(bool ends_at_first);
// The same with the older header of 0x2A0 bytes, its table empty.
Bytes d88_blank_old();
// NFD r0: the fixed map of 163 tracks of 26 sectors, the data in the map's
// order.
Bytes nfd0(std::uint32_t heads, const Tracks& held);
// NFD r1: each dumped track's record after the fixed header; track 2's
// first sector is followed by one retried copy, and track 3 by the data of
// a special read.
Bytes nfd1(std::uint32_t heads, Tracks held);
// FDD: the map of 160 tracks of 26 sectors; a sector of zeros is not
// stored but filled.
Bytes fdd(std::uint32_t heads, const Tracks& held);

// An NHD header before the disk, its fields as given: where the disk
// starts, its cylinders, heads, sectors a track and their size.
Bytes nhd_header(std::uint32_t start, std::uint32_t cylinders, std::uint32_t heads, std::uint32_t sectors,
                 std::uint32_t sector_size = 512);
// A VHD's footer (big-endian), its checksum right: the disk's size, its
// kind (2 fixed, 3 dynamic, 4 differencing) and its CHS word.
Bytes vhd_footer(std::uint64_t size, unsigned kind, std::uint32_t chs = 0);
// Microsoft's VHD of the disk, fixed or dynamic (of blocks of that size).
Bytes vhd(const Bytes& disk, std::uint32_t heads, std::uint32_t sectors, bool dynamic,
          std::uint32_t block = 64 * 1024);

}  // namespace bindlist::test
