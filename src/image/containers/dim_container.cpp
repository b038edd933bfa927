// DIM: the tracks held, after the header, in order.
#include "image/containers/dim_container.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "image/containers/sector_disk.hpp"

namespace bindlist {

namespace {

constexpr std::string_view kMark = "DIFC HEADER  ";
constexpr std::size_t kMarkAt = 0xAB;
constexpr std::size_t kMedia = 0;
constexpr std::size_t kHeld = 1;
constexpr std::size_t kMostTracks = 160;
constexpr std::uint64_t kHeaderSize = 256;
// The track marks end at 161, before the text at 171, so neither is read as the other.
static_assert(kHeld + kMostTracks <= kMarkAt);

// The formats a DIM's first byte names.
struct DimFormat {
    unsigned char media;
    std::uint32_t cylinders;
    std::uint32_t sectors;  // a track, on each of 2 heads
    std::uint32_t sector_size;
};
constexpr auto kFormats = std::to_array<DimFormat>({
    {0x00, 77, 8, 1024},  // 2HD, 1.25 MB
    {0x01, 80, 9, 1024},  // 2HS
    {0x02, 80, 15, 512},  // 2HC, 1.2 MB
    {0x03, 80, 9, 1024},  // 2HDE
    {0x09, 80, 18, 512},  // 2HQ, 1.44 MB
});
// Two heads a cylinder: no format's tracks run past the 160 marks, which the loops below index by
// track.
static_assert(std::all_of(kFormats.begin(), kFormats.end(),
                          [](const DimFormat& f) { return std::size_t{f.cylinders} * 2 <= kMostTracks; }));

}  // namespace

// Walks the format's tracks in order, giving each held one the next stretch of the file.
ContainerRead read_dim(RandomAccess& file, std::span<const char> head) {
    // The length comes first, so the compare and the marks read later stay inside head.
    if (head.size() < kHeaderSize || std::memcmp(head.data() + kMarkAt, kMark.data(), kMark.size()) != 0) {
        return not_this_kind();
    }
    const auto* format = std::find_if(kFormats.begin(), kFormats.end(), [&head](const DimFormat& f) {
        return f.media == static_cast<unsigned char>(head[kMedia]);
    });
    // The text has already shown the file to be a DIM, so an unknown format is refused, not left
    // to another reader.
    if (format == kFormats.end()) {
        return refused(Fault::dim_format_unknown);
    }
    const std::uint32_t tracks = format->cylinders * 2;
    const std::uint32_t track_bytes = format->sectors * format->sector_size;
    // Looks at the format's own tracks alone: for 77 cylinders, 154 marks. Marks after those count
    // for nothing.
    const bool any_marked = std::any_of(head.begin() + kHeld, head.begin() + kHeld + tracks, [](char c) { return c != 0; });
    std::vector<DiskSector> sectors;
    std::uint64_t data = kHeaderSize;
    for (std::uint32_t track = 0; track < tracks; ++track) {
        // A track left out takes no room in the file and gets no sectors. With tracks 0 and 2
        // marked in format 0x00, track 0 lies at 256 and track 2 at 8448, 8192 bytes on.
        if (any_marked && head[kHeld + track] == 0) {
            continue;
        }
        // Checked for the whole track before its sectors are listed. Bytes left over after the
        // last track are accepted.
        if (data + track_bytes > file.size()) {
            return refused(Fault::dim_tracks_past_file);
        }
        for (std::uint32_t r = 1; r <= format->sectors; ++r) {
            sectors.push_back({track, r, data, format->sector_size, {}});
            data += format->sector_size;
        }
    }
    return one_disk(sector_disk("DIM", file, sectors, tracks));
}

}  // namespace bindlist
