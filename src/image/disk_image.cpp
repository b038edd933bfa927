// Finds the disk inside an image file by the container's content.
#include "image/disk_image.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "image/little_endian.hpp"

namespace bindlist {

namespace {

bool is_sector_size(std::uint32_t size) {
    return size == 128 || size == 256 || size == 512 || size == 1024 || size == 2048 || size == 4096;
}

// A geometry a disk can have: every count within what its header holds,
// and its size without overflow.
bool plausible(const Geometry& g) {
    return is_sector_size(g.sector_size) && g.sectors > 0 && g.sectors <= 255 && g.heads > 0 && g.heads <= 255 &&
           g.cylinders > 0 && g.cylinders <= 65535;
}

std::uint64_t bytes_of(const Geometry& g) {
    return std::uint64_t{g.cylinders} * g.heads * g.sectors * g.sector_size;
}

// A disk that is a run of bytes of the file.
class FlatDisk final : public DiskImage {
public:
    FlatDisk(std::string_view container, std::optional<Geometry> geometry, RandomAccess& file, std::uint64_t start,
             std::uint64_t size)
        : DiskImage(container, geometry), part_(file, start, size) {}
    bool read_at(std::uint64_t offset, std::span<char> buffer) override { return part_.read_at(offset, buffer); }
    bool holds(std::uint64_t offset, std::uint64_t length) const override { return part_.holds(offset, length); }
    std::uint64_t size() const override { return part_.size(); }

private:
    RandomAccessPart part_;
};

// A D88 disk: its sectors' data, found once, in track and sector-number
// order.
class D88Disk final : public DiskImage {
public:
    struct Piece {
        std::uint64_t disk_offset;  // where it starts on the disk
        std::uint64_t file_offset;
        std::uint32_t size;
    };
    D88Disk(RandomAccess& file, std::vector<Piece> pieces, std::optional<Geometry> geometry)
        : DiskImage("D88", geometry), file_(file), pieces_(std::move(pieces)) {}

    bool read_at(std::uint64_t offset, std::span<char> buffer) override {
        return each_run(offset, buffer.size(), [this, &buffer](std::uint64_t file_offset, std::size_t count) {
            if (!file_.read_at(file_offset, buffer.first(count))) {
                return false;
            }
            buffer = buffer.subspan(count);
            return true;
        });
    }
    bool holds(std::uint64_t offset, std::uint64_t length) const override {
        return each_run(offset, length, [](std::uint64_t, std::size_t) { return true; });
    }
    std::uint64_t size() const override {
        return pieces_.empty() ? 0 : pieces_.back().disk_offset + pieces_.back().size;
    }

private:
    // Hands take the runs of the file that hold length bytes from offset
    // on, in order (where in the file, how many bytes), until take says no;
    // false where a place no piece holds (an unformatted track, or past the
    // end) comes first.
    template <typename Take>
    bool each_run(std::uint64_t offset, std::uint64_t length, Take take) const {
        if (offset > size() || length > size() - offset) {
            return false;
        }
        // The last piece that starts at or before offset, then those after it.
        auto it = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                                   [](std::uint64_t at, const Piece& piece) { return at < piece.disk_offset; });
        if (it == pieces_.begin()) {
            return length == 0;
        }
        for (--it; length > 0; ++it) {
            if (it == pieces_.end() || offset < it->disk_offset || offset - it->disk_offset >= it->size) {
                return false;
            }
            const std::uint64_t within = offset - it->disk_offset;
            const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(length, it->size - within));
            if (!take(it->file_offset + within, count)) {
                return false;
            }
            length -= count;
            offset += count;
        }
        return true;
    }

    RandomAccess& file_;
    std::vector<Piece> pieces_;
};

// The containers' headers, little-endian (disk_image.hpp says how each is
// known):
//
//   NHD         0x110  4  where the disk starts      0x114  4  cylinders
//               0x118  2  heads                      0x11A  2  sectors a track
//               0x11C  2  sector size
//   Virtual98   0x8E   2  sector size                0x90   1  sectors a track
//               0x91   1  heads                      0x92   2  cylinders
//   FDI, HDI    8      4  where the disk starts      12     4  the disk's size
//               16     4  sector size                20     4  sectors a track
//               24     4  heads                      28     4  cylinders
//   D88         0x1C   4  the disk's size            0x20   4  each track's start, 164 of them
//   D88 sector  2      1  its number                 4      2  sectors on its track
//               14     2  its data's size, which follows the 16 bytes
namespace nhd {
constexpr std::size_t kStart = 0x110;
constexpr std::size_t kCylinders = 0x114;
constexpr std::size_t kHeads = 0x118;
constexpr std::size_t kSectors = 0x11A;
constexpr std::size_t kSectorSize = 0x11C;
constexpr std::uint64_t kHeaderSize = 0x120;
}  // namespace nhd
namespace v98 {
constexpr std::size_t kSectorSize = 0x8E;
constexpr std::size_t kSectors = 0x90;
constexpr std::size_t kHeads = 0x91;
constexpr std::size_t kCylinders = 0x92;
constexpr std::uint64_t kStart = 220;
}  // namespace v98
namespace fdi {
constexpr std::size_t kStart = 8;
constexpr std::size_t kDataSize = 12;
constexpr std::size_t kSectorSize = 16;
constexpr std::size_t kSectors = 20;
constexpr std::size_t kHeads = 24;
constexpr std::size_t kCylinders = 28;
constexpr std::uint64_t kHeaderSize = 32;
}  // namespace fdi
namespace d88 {
constexpr std::size_t kDiskSize = 0x1C;
constexpr std::size_t kTrackTable = 0x20;
constexpr std::size_t kSectorNumber = 2;
constexpr std::size_t kSectorCount = 4;
constexpr std::size_t kDataSize = 14;
constexpr std::size_t kSectorHeader = 16;
}  // namespace d88

constexpr std::size_t kD88Header = 0x2B0;
constexpr std::size_t kD88Tracks = 164;
constexpr std::size_t kMaxSectorsPerTrack = 255;
static_assert(d88::kTrackTable + 4 * kD88Tracks == kD88Header);

struct D88Sector {
    std::uint32_t track;
    std::uint32_t number;
    std::uint64_t file_offset;
    std::uint32_t size;
};

// One track's sectors, from start on, each within the disk's size; the
// first sector that holds data gives the geometry's sectors and size. False
// where a sector leaves the disk or the track's count cannot be.
bool read_d88_track(RandomAccess& file, std::uint64_t disk_size, std::uint32_t track, std::uint64_t start,
                    std::vector<D88Sector>& sectors, Geometry& geometry) {
    std::uint64_t at = start;
    std::uint32_t count = 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::array<char, d88::kSectorHeader> head{};
        if (at + head.size() > disk_size || !file.read_at(at, head)) {
            return false;
        }
        if (i == 0) {
            count = le16(head.data() + d88::kSectorCount);
            if (count == 0 || count > kMaxSectorsPerTrack) {
                return false;
            }
        }
        const std::uint32_t size = le16(head.data() + d88::kDataSize);
        if (at + head.size() + size > disk_size) {
            return false;
        }
        sectors.push_back({track, static_cast<unsigned char>(head[d88::kSectorNumber]), at + head.size(), size});
        at += head.size() + size;
        if (geometry.sector_size == 0 && size != 0) {
            geometry.sectors = count;
            geometry.sector_size = size;
        }
    }
    return true;
}

// The sectors of a D88 disk, or nothing where the file is not one.
std::unique_ptr<DiskImage> open_d88(RandomAccess& file, const std::array<char, kD88Header>& header) {
    const std::uint64_t disk_size = le32(header.data() + d88::kDiskSize);
    if (disk_size < kD88Header || disk_size > file.size()) {
        return nullptr;
    }
    std::vector<D88Sector> sectors;
    Geometry geometry{0, 2, 0, 0};
    std::uint32_t last_track = 0;
    for (std::uint32_t track = 0; track < kD88Tracks; ++track) {
        const std::uint64_t start = le32(header.data() + d88::kTrackTable + std::size_t{4} * track);
        if (start == 0) {
            continue;
        }
        if (start < kD88Header || start >= disk_size || !read_d88_track(file, disk_size, track, start, sectors, geometry)) {
            return nullptr;
        }
        last_track = track;
    }
    // Track by track, each track's in sector-number order.
    std::stable_sort(sectors.begin(), sectors.end(), [](const D88Sector& a, const D88Sector& b) {
        return a.track != b.track ? a.track < b.track : a.number < b.number;
    });
    // Every track at its place: one left unformatted (offset 0) before the
    // last is a hole of a track's size, which no read gets through, so that
    // the tracks after it stay where the disk has them.
    std::vector<D88Disk::Piece> pieces;
    std::uint64_t disk_offset = 0;
    const std::uint64_t track_bytes = std::uint64_t{geometry.sectors} * geometry.sector_size;
    std::int64_t track = -1;  // the last track placed
    for (const D88Sector& sector : sectors) {
        if (sector.track > track + 1) {
            disk_offset += static_cast<std::uint64_t>(sector.track - track - 1) * track_bytes;
        }
        track = sector.track;
        if (sector.size != 0) {
            pieces.push_back({disk_offset, sector.file_offset, sector.size});
            disk_offset += sector.size;
        }
    }
    if (pieces.empty()) {
        return nullptr;
    }
    geometry.cylinders = last_track / 2 + 1;
    return std::make_unique<D88Disk>(file, std::move(pieces), geometry);
}

}  // namespace

std::unique_ptr<DiskImage> open_disk_image(RandomAccess& file, std::string& why) {
    std::array<char, kD88Header> header{};
    const std::uint64_t file_size = file.size();
    const bool whole_header = file_size >= header.size() && file.read_at(0, header);
    const auto at = [&header](std::size_t offset, std::string_view text) {
        return std::memcmp(header.data() + offset, text.data(), text.size()) == 0;
    };
    if (whole_header && at(0, std::string_view("T98HDDIMAGE.R0\0", 15))) {
        const Geometry g{le32(header.data() + nhd::kCylinders), le16(header.data() + nhd::kHeads),
                         le16(header.data() + nhd::kSectors), le16(header.data() + nhd::kSectorSize)};
        const std::uint64_t start = le32(header.data() + nhd::kStart);
        if (!plausible(g) || start < nhd::kHeaderSize || start > file_size) {
            why = "its NHD header holds sizes that cannot be";
            return nullptr;
        }
        return std::make_unique<FlatDisk>("NHD", g, file, start, std::min(bytes_of(g), file_size - start));
    }
    if (whole_header && at(0, "VHD1.00")) {
        const Geometry g{le16(header.data() + v98::kCylinders), static_cast<unsigned char>(header[v98::kHeads]),
                         static_cast<unsigned char>(header[v98::kSectors]), le16(header.data() + v98::kSectorSize)};
        if (!plausible(g)) {
            why = "its Virtual98 header holds sizes that cannot be";
            return nullptr;
        }
        return std::make_unique<FlatDisk>("Virtual98", g, file, v98::kStart,
                                          std::min(bytes_of(g), file_size - v98::kStart));
    }
    if (whole_header) {
        // FDI and HDI: the data size is the geometry's, and the header ends
        // within the file.
        const std::uint64_t start = le32(header.data() + fdi::kStart);
        const std::uint64_t data = le32(header.data() + fdi::kDataSize);
        const Geometry g{le32(header.data() + fdi::kCylinders), le32(header.data() + fdi::kHeads),
                         le32(header.data() + fdi::kSectors), le32(header.data() + fdi::kSectorSize)};
        if (plausible(g) && data == bytes_of(g) && start >= fdi::kHeaderSize && start < file_size) {
            return std::make_unique<FlatDisk>("FDI or HDI", g, file, start, std::min(data, file_size - start));
        }
        if (auto d88 = open_d88(file, header)) {
            return d88;
        }
    }
    return std::make_unique<FlatDisk>("raw", std::nullopt, file, 0, file_size);
}

}  // namespace bindlist
