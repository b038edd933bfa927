// FDD: the sector map, each sector where the map puts it.
#include "image/containers/fdd_container.hpp"

#include <cstring>
#include <string_view>
#include <vector>

#include "image/containers/sector_disk.hpp"
#include "image/little_endian.hpp"

namespace bindlist {

namespace {

constexpr std::string_view kMark = "VFD1.0";
constexpr std::size_t kMap = 0xDC;
constexpr std::size_t kTracks = 160;
constexpr std::size_t kSectors = 26;
constexpr std::size_t kEntry = 12;
constexpr std::size_t kHeaderSize = 0xC3FC;
constexpr std::size_t kC = 0;
constexpr std::size_t kR = 2;
constexpr std::size_t kN = 3;
constexpr std::size_t kFill = 4;
constexpr std::size_t kData = 8;
constexpr unsigned kNoSector = 0xFF;
constexpr std::uint32_t kNotStored = 0xFFFFFFFF;
constexpr unsigned kLargestN = 7;
// The map ends at 0xC3DC, so a file that holds the whole header holds the map too.
static_assert(kMap + kTracks * kSectors * kEntry <= kHeaderSize);

constexpr Fault kBadMap = Fault::fdd_sectors;

}  // namespace

ContainerRead read_fdd(RandomAccess& file, std::span<const char> head) {
    if (head.size() < kMark.size() || std::memcmp(head.data(), kMark.data(), kMark.size()) != 0) {
        return not_this_kind();
    }
    // The map takes 49920 bytes, far more than the head handed in, so it is read from the file.
    std::vector<char> map(kTracks * kSectors * kEntry);
    if (file.size() < kHeaderSize || !file.read_at(kMap, map)) {
        return refused(kBadMap);
    }
    std::vector<DiskSector> sectors;
    // The track comes from the entry's place in the map, not from its C: entry 27 is on track 1.
    // Entries with no sector are skipped but still count towards the place.
    for (std::size_t i = 0; i < kTracks * kSectors; ++i) {
        const char* entry = map.data() + i * kEntry;
        if (static_cast<unsigned char>(entry[kC]) == kNoSector) {
            continue;
        }
        const auto n = static_cast<unsigned char>(entry[kN]);
        // Bounds the shift below: sizes go from 128 bytes at N 0 to 16384 at N 7.
        if (n > kLargestN) {
            return refused(kBadMap);
        }
        const std::uint32_t size = 128U << n;
        const std::uint32_t at = le32(entry + kData);
        DiskSector sector{static_cast<std::uint32_t>(i / kSectors), static_cast<unsigned char>(entry[kR]), at, size, {}};
        // Tested before the range, which this value would fail as a place in the file. Stored data
        // must start after the header and end within the file; the sum is made in 64 bits, as in
        // 32 a place near the top would wrap round to a small number and pass.
        if (at == kNotStored) {
            sector.fill = static_cast<unsigned char>(entry[kFill]);
        } else if (at < kHeaderSize || std::uint64_t{at} + size > file.size()) {
            return refused(kBadMap);
        }
        sectors.push_back(sector);
    }
    // The disk is given all 160 tracks, even where some have no sectors.
    return one_disk(sector_disk("FDD", file, sectors, kTracks));
}

}  // namespace bindlist
