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
    {0x08, 77, 9, 1024, 1024},  // the same on 77 cylinders: the file's size tells
    {0x11, 77, 26, 256, 128},   // BASIC's 2HD, its first track FM
    {0x19, 80, 16, 256, 256},   // BASIC's 2DD
    {0x21, 80, 26, 256, 256},   // 2HD of 26 sectors
});
static_assert(std::all_of(kFormats.begin(), kFormats.end(),
                          [](const DcpFormat& f) { return std::size_t{f.cylinders} * 2 <= kMapTracks; }));

std::uint64_t track_bytes(const DcpFormat& f, std::uint32_t track) {
    return std::uint64_t{f.sectors} * (track == 0 ? f.first_track_size : f.sector_size);
}

// How the header's map reads under a format (none: no reading yet):
// every track held (the header says so, or the file holds all of them
// where the map is wrong), and the bytes the file should then hold after
// the header.
struct Reading {
    const DcpFormat* format;
    bool every;
    std::uint64_t bytes;
};

Reading reading_of(const DcpFormat& f, std::span<const char> head, std::uint64_t data) {
    std::uint64_t marked = 0;
    std::uint64_t whole = 0;
    for (std::uint32_t track = 0; track < f.cylinders * 2; ++track) {
        whole += track_bytes(f, track);
        marked += head[kMap + track] == 1 ? track_bytes(f, track) : 0;
    }
    const bool every = head[kAllHeld] == 1 || (data == whole && data != marked);
    return {&f, every, every ? whole : marked};
}

}  // namespace

ContainerRead read_dcp(RandomAccess& file, std::span<const char> head) {
    if (head.size() < kHeaderSize || static_cast<unsigned char>(head[kAllHeld]) > 1 ||
        std::any_of(head.begin() + kMap, head.begin() + kAllHeld, [](char c) { return c != 0 && c != 1; })) {
        return not_this_kind();
    }
    // The format's reading whose size the file's agrees with (the file's
    // size tells 77 cylinders from 80); else, a dump cut short, the first
    // that holds at least its first track, read up to the cut.
    const std::uint64_t data = file.size() - kHeaderSize;
    Reading exact{nullptr, false, 0};
    Reading cut{nullptr, false, 0};
    for (const DcpFormat& f : kFormats) {
        if (f.format != static_cast<unsigned char>(head[kFormat])) {
            continue;
        }
        const Reading r = reading_of(f, head, data);
        if (r.bytes == data && exact.format == nullptr) {
            exact = r;
        } else if (r.bytes > data && cut.format == nullptr && (r.every || head[kMap] == 1) &&
                   data >= track_bytes(f, 0)) {
            cut = r;
        }
    }
    const Reading& r = exact.format != nullptr ? exact : cut;
    if (r.format == nullptr) {
        return not_this_kind();
    }
    const DcpFormat& format = *r.format;
    const std::uint32_t tracks = format.cylinders * 2;
    if (!r.every && std::any_of(head.begin() + kMap + tracks, head.begin() + kAllHeld, [](char c) { return c != 0; })) {
        return refused(Fault::dcp_tracks_past_format);
    }
    std::vector<DiskSector> sectors;
    std::uint64_t at = kHeaderSize;
    for (std::uint32_t track = 0; track < tracks; ++track) {
        const bool held = r.every || head[kMap + track] == 1;
        const std::uint32_t size = track == 0 ? format.first_track_size : format.sector_size;
        // A track the file does not hold was not dumped: its sectors are
        // holes, never zeros in place of what the disk held; nor is a
        // sector past the file's end.
        for (std::uint32_t sector = 1; held && sector <= format.sectors && at + size <= file.size(); ++sector) {
            sectors.push_back({track, sector, at, size, {}});
            at += size;
        }
    }
    return one_disk(sector_disk("DCP or DCU", file, sectors, tracks));
}

}  // namespace bindlist
