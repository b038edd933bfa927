// DCP and DCU: the tracks held, after the header, in order.
#include "image/containers/dcp_container.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "image/containers/sector_disk.hpp"

namespace bindlist {

namespace {

constexpr std::size_t kFormat = 0;
constexpr std::size_t kMap = 1;
constexpr std::size_t kMapTracks = 160;
constexpr std::size_t kAllHeld = 0xA1;
constexpr std::uint64_t kHeaderSize = 0xA2;
static_assert(kMap + kMapTracks == kAllHeld);

struct DcpFormat {
    unsigned char format;
    std::uint32_t cylinders;
    std::uint32_t sectors;  // a track, on each of 2 heads
    std::uint32_t sector_size;
    std::uint32_t first_track_size;  // track 0's sectors: 128 bytes on BASIC's 2HD
};
constexpr auto kFormats = std::to_array<DcpFormat>({
    {0x01, 77, 8, 1024, 1024},  // 2HD, 1.25 MB
    {0x02, 80, 15, 512, 512},   // 2HC, 1.2 MB
    {0x03, 80, 18, 512, 512},   // 2HQ, 1.44 MB
    {0x04, 80, 8, 512, 512},    // 2DD, 640 KB
    {0x05, 80, 9, 512, 512},    // 2DD, 720 KB
    {0x08, 80, 9, 1024, 1024},  // 2HD of 9 sectors
    {0x11, 77, 26, 256, 128},   // BASIC's 2HD, its first track FM
    {0x19, 80, 16, 256, 256},   // BASIC's 2DD
    {0x21, 80, 26, 256, 256},   // 2HD of 26 sectors
});
static_assert(std::all_of(kFormats.begin(), kFormats.end(),
                          [](const DcpFormat& f) { return std::size_t{f.cylinders} * 2 <= kMapTracks; }));

std::uint64_t track_bytes(const DcpFormat& f, std::uint32_t track) {
    return std::uint64_t{f.sectors} * (track == 0 ? f.first_track_size : f.sector_size);
}

}  // namespace

ContainerRead read_dcp(RandomAccess& file, std::span<const char> head) {
    if (head.size() < kHeaderSize) {
        return not_this_kind();
    }
    const auto* format = std::find_if(kFormats.begin(), kFormats.end(), [&head](const DcpFormat& f) {
        return f.format == static_cast<unsigned char>(head[kFormat]);
    });
    const auto all = static_cast<unsigned char>(head[kAllHeld]);
    if (format == kFormats.end() || all > 1 ||
        std::any_of(head.begin() + kMap, head.begin() + kAllHeld, [](char c) { return c != 0 && c != 1; })) {
        return not_this_kind();
    }
    const std::uint32_t tracks = format->cylinders * 2;
    std::uint64_t marked = 0;
    std::uint64_t whole = 0;
    for (std::uint32_t track = 0; track < tracks; ++track) {
        whole += track_bytes(*format, track);
        marked += head[kMap + track] == 1 ? track_bytes(*format, track) : 0;
    }
    // The map where the file's size agrees with it; every track where the
    // header says so, or where the size is all of them (writers whose map
    // is wrong).
    const std::uint64_t data = file.size() - kHeaderSize;
    const bool every = all == 1 || (data == whole && data != marked);
    if (data != (every ? whole : marked)) {
        return not_this_kind();
    }
    if (!every && std::any_of(head.begin() + kMap + tracks, head.begin() + kAllHeld, [](char c) { return c != 0; })) {
        return refused(Fault::dcp_tracks_past_format);
    }
    std::vector<DiskSector> sectors;
    std::uint64_t at = kHeaderSize;
    for (std::uint32_t track = 0; track < tracks; ++track) {
        const bool held = every || head[kMap + track] == 1;
        const std::uint32_t size = track == 0 ? format->first_track_size : format->sector_size;
        // A track the file does not hold was not dumped: its sectors are
        // holes, never zeros in place of what the disk held.
        for (std::uint32_t r = 1; held && r <= format->sectors; ++r) {
            sectors.push_back({track, r, at, size, {}});
            at += size;
        }
    }
    return one_disk(sector_disk("DCP or DCU", file, sectors, tracks));
}

}  // namespace bindlist
