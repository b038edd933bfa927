// D88 disks, each read through its track table, a track's sectors in one read.
#include "image/containers/d88_container.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "image/containers/sector_disk.hpp"
#include "image/little_endian.hpp"

namespace bindlist {

namespace {

//   header   0x1A  1  write protect (00, 10)     0x1B  1  media: 00 2D, 10 2DD, 20 2HD, 30 1D, 40 1DD
//            0x1C  4  the disk's size            0x20  4  each track's start (from the disk's),
//                                                         164 of them (160 in the older header
//                                                         of 0x2A0 bytes); 0 or the disk's
//                                                         size for none
//   sector   0     1  its ID's C                 1     1  its ID's H
//            2     1  its number (R)             4     2  sectors on its track
//            8     1  the read's result, as the disk BIOS returned it (A0 ID CRC
//                     error, B0 data CRC error, E0 no address mark, F0 no data)
//            14    2  its data's size, which follows the sector's 16 bytes
constexpr std::size_t kProtect = 0x1A;
constexpr std::size_t kMedia = 0x1B;
constexpr std::size_t kDiskSize = 0x1C;
constexpr std::size_t kTrackTable = 0x20;
constexpr std::size_t kTracks = 164;
constexpr std::size_t kHeader = 0x2B0;
constexpr std::size_t kOldTracks = 160;
constexpr std::size_t kOldHeader = 0x2A0;
constexpr std::size_t kSectorCylinder = 0;
constexpr std::size_t kSectorHead = 1;
constexpr std::size_t kSectorNumber = 2;
constexpr std::size_t kSectorCount = 4;
constexpr std::size_t kSectorStatus = 8;
constexpr std::size_t kDataSize = 14;
constexpr std::size_t kSectorHeader = 16;
constexpr std::size_t kMostSectors = 255;
// The most a track's sectors can take: what is read of it at most.
constexpr std::uint64_t kMostTrackBytes = kMostSectors * (kSectorHeader + 0xFFFF);
static_assert(kTrackTable + 4 * kTracks == kHeader);
static_assert(kTrackTable + 4 * kOldTracks == kOldHeader);

constexpr Fault kOverlap = Fault::d88_tracks_overlap;
constexpr Fault kBadTrack = Fault::d88_tracks_cannot_be;

bool known_media(const std::array<char, kHeader>& header) {
    const auto media = static_cast<unsigned char>(header[kMedia]);
    const auto protect = static_cast<unsigned char>(header[kProtect]);
    return (media & 0x0FU) == 0 && media <= 0x40 && (protect == 0x00 || protect == 0x10);
}

struct Disk {
    enum class Kind { none, refused, disk } kind = Kind::none;
    std::unique_ptr<DiskImage> image;
    Fault why = Fault::none;
    std::uint64_t size = 0;
};

// The sectors of the track at [start, end) of the file, in the track's
// order: those its room holds whole, whatever its count claims (a sector
// that would run into the next track, or past the disk, is not the
// track's); false, and why, where they cannot be.
bool read_track(RandomAccess& file, std::uint32_t track, std::uint64_t start, std::uint64_t end,
                std::vector<char>& bytes, std::vector<DiskSector>& sectors, Fault& why) {
    bytes.resize(static_cast<std::size_t>(std::min(end - start, kMostTrackBytes)));
    if (!file.read_at(start, bytes)) {
        why = kBadTrack;
        return false;
    }
    if (bytes.size() < kSectorHeader) {
        return true;
    }
    const std::uint32_t count = le16(bytes.data() + kSectorCount);
    if (count > kMostSectors) {
        why = kBadTrack;
        return false;
    }
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (bytes.size() - at < kSectorHeader) {
            return true;
        }
        const char* head = bytes.data() + at;
        const std::uint32_t size = le16(head + kDataSize);
        if (bytes.size() - at - kSectorHeader < size) {
            return true;
        }
        sectors.push_back({track, static_cast<unsigned char>(head[kSectorNumber]), start + at + kSectorHeader, size, {},
                           bios_read_result(static_cast<unsigned char>(head[kSectorStatus])),
                           static_cast<unsigned char>(head[kSectorCylinder]), static_cast<unsigned char>(head[kSectorHead])});
        at += kSectorHeader + size;
    }
    return true;
}

// The disk whose header is at base: none where no D88 header is there
// (sizes that disagree with the file), refused where its tracks cannot be.
Disk read_disk(RandomAccess& file, std::uint64_t base) {
    std::array<char, kHeader> header{};
    if (base >= file.size() || file.size() - base < kOldHeader) {
        return {};
    }
    const auto have = static_cast<std::size_t>(std::min<std::uint64_t>(header.size(), file.size() - base));
    if (!file.read_at(base, std::span(header.data(), have))) {
        return {};
    }
    Disk disk;
    disk.size = le32(header.data() + kDiskSize);
    const auto entry = [&header](std::size_t track) {
        return std::uint64_t{le32(header.data() + kTrackTable + 4 * track)};
    };
    // The first track's start tells the header's size: 0x2A0 the older one.
    std::uint64_t lowest = 0;
    for (std::size_t track = 0; track < kOldTracks; ++track) {
        if (entry(track) != 0 && entry(track) != disk.size && (lowest == 0 || entry(track) < lowest)) {
            lowest = entry(track);
        }
    }
    // An unformatted disk has no track to tell: its size does.
    const bool old = lowest == kOldHeader || (lowest == 0 && disk.size == kOldHeader);
    const std::size_t tracks = old ? kOldTracks : kTracks;
    const std::uint64_t header_size = old ? kOldHeader : kHeader;
    // A disk the file holds less of than its size says is a dump cut
    // short, where the rest of its header is a D88's: its first track right
    // after the header, its media one the format knows. Its tracks are
    // read up to the cut; those past it are holes.
    const std::uint64_t held = std::min(disk.size, file.size() - base);
    const bool cut = disk.size > held && lowest == header_size && known_media(header);
    if (disk.size < header_size || (disk.size > held && !cut) || (!old && have < kHeader)) {
        return {};
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> starts;  // start, track
    for (std::size_t track = 0; track < tracks; ++track) {
        const std::uint64_t start = entry(track);
        if (start == 0 || start == disk.size) {
            continue;  // no track there
        }
        if (start < header_size || start > disk.size) {
            return {};
        }
        if (start < held) {
            starts.emplace_back(start, static_cast<std::uint32_t>(track));
        }
    }
    // An unformatted disk has nothing but its header to show it is one.
    if (starts.empty() && !known_media(header)) {
        return {};
    }
    std::sort(starts.begin(), starts.end());
    std::vector<DiskSector> sectors;
    std::vector<char> bytes;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::uint64_t end = i + 1 == starts.size() ? held : starts[i + 1].first;
        if (end == starts[i].first) {
            disk.kind = Disk::Kind::refused;
            disk.why = kOverlap;
            return disk;
        }
        if (!read_track(file, starts[i].second, base + starts[i].first, base + end, bytes, sectors, disk.why)) {
            disk.kind = Disk::Kind::refused;
            return disk;
        }
    }
    disk.kind = Disk::Kind::disk;
    disk.image = sector_disk("D88", file, sectors, static_cast<std::uint32_t>(tracks));
    return disk;
}

}  // namespace

ContainerRead read_d88(RandomAccess& file, std::span<const char> head) {
    if (head.size() < kOldHeader) {
        return not_this_kind();
    }
    // The first disk makes the file a D88 one; the disks after it, while
    // each header's size agrees with the file, are the file's too, an
    // unformatted one among them, and a damaged one, which keeps its
    // place so that the disks after it keep their numbers.
    ContainerRead read{true, {}, {}};
    for (std::uint64_t base = 0;;) {
        Disk disk = read_disk(file, base);
        if (disk.kind == Disk::Kind::refused && read.disks.empty()) {
            return refused(disk.why);
        }
        if (disk.kind == Disk::Kind::none) {
            break;
        }
        read.disks.push_back(disk.kind == Disk::Kind::disk ? std::move(disk.image)
                                                           : std::make_unique<RefusedDisk>("D88", disk.why));
        base += disk.size;
    }
    return read.disks.empty() ? not_this_kind() : std::move(read);
}

}  // namespace bindlist
