// D88 disks, each read through its track table.
#include "image/containers/d88_container.hpp"

#include <array>

#include "image/containers/sector_disk.hpp"
#include "image/little_endian.hpp"

namespace bindlist {

namespace {

//   header   0x1C  4  the disk's size            0x20  4  each track's start (from the
//                                                         disk's), 164 of them, 0 for none
//   sector   2     1  its number (R)             4     2  sectors on its track
//            14    2  its data's size, which follows the sector's 16 bytes
constexpr std::size_t kDiskSize = 0x1C;
constexpr std::size_t kTrackTable = 0x20;
constexpr std::size_t kTracks = 164;
constexpr std::size_t kHeader = 0x2B0;
constexpr std::size_t kSectorNumber = 2;
constexpr std::size_t kSectorCount = 4;
constexpr std::size_t kDataSize = 14;
constexpr std::size_t kSectorHeader = 16;
constexpr std::size_t kMostSectors = 255;
static_assert(kTrackTable + 4 * kTracks == kHeader);

// One track's sectors, from start on, each within the disk; false where one
// leaves it or the track's count cannot be.
bool read_track(RandomAccess& file, std::uint64_t disk_end, std::uint32_t track, std::uint64_t start,
                std::vector<DiskSector>& sectors) {
    std::uint64_t at = start;
    std::uint32_t count = 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::array<char, kSectorHeader> head{};
        if (at + head.size() > disk_end || !file.read_at(at, head)) {
            return false;
        }
        if (i == 0) {
            count = le16(head.data() + kSectorCount);
            if (count == 0 || count > kMostSectors) {
                return false;
            }
        }
        const std::uint32_t size = le16(head.data() + kDataSize);
        if (at + head.size() + size > disk_end) {
            return false;
        }
        sectors.push_back({track, static_cast<unsigned char>(head[kSectorNumber]), at + head.size(), size, {}});
        at += head.size() + size;
    }
    return true;
}

// The disk whose header is at base, or nothing where there is none.
std::unique_ptr<DiskImage> read_disk(RandomAccess& file, std::uint64_t base, std::uint64_t& disk_size) {
    std::array<char, kHeader> header{};
    if (base + header.size() > file.size() || !file.read_at(base, header)) {
        return nullptr;
    }
    disk_size = le32(header.data() + kDiskSize);
    if (disk_size < kHeader || disk_size > file.size() - base) {
        return nullptr;
    }
    std::vector<DiskSector> sectors;
    for (std::uint32_t track = 0; track < kTracks; ++track) {
        const std::uint64_t start = le32(header.data() + kTrackTable + std::size_t{4} * track);
        if (start == 0) {
            continue;
        }
        if (start < kHeader || start >= disk_size || !read_track(file, base + disk_size, track, base + start, sectors)) {
            return nullptr;
        }
    }
    return sector_disk("D88", file, std::move(sectors));
}

}  // namespace

ContainerRead read_d88(RandomAccess& file, std::span<const char> head) {
    if (head.size() < kHeader) {
        return not_this_kind();
    }
    // The first disk makes the file a D88 one; the disks after it, while
    // each is whole, are the file's too.
    ContainerRead read{true, {}, {}};
    std::uint64_t base = 0;
    std::uint64_t disk_size = 0;
    while (auto disk = read_disk(file, base, disk_size)) {
        read.disks.push_back(std::move(disk));
        base += disk_size;
    }
    return read.disks.empty() ? not_this_kind() : std::move(read);
}

}  // namespace bindlist
