// A floppy's disk from its sectors, found once, read by place.
#include "image/containers/sector_disk.hpp"

#include <algorithm>
#include <map>
#include <span>
#include <utility>

namespace bindlist {

namespace {

class SectorDisk final : public DiskImage {
public:
    struct Piece {
        std::uint64_t disk_offset;  // where it starts on the disk
        std::uint64_t file_offset;
        std::uint32_t size;
        std::optional<unsigned char> fill;
    };
    SectorDisk(std::string_view container, RandomAccess& file, std::vector<Piece> pieces, Geometry geometry)
        : DiskImage(container, geometry), file_(file), pieces_(std::move(pieces)) {}

    bool read_at(std::uint64_t offset, std::span<char> buffer) override {
        return each_run(offset, buffer.size(), [this, &buffer](const Piece& piece, std::uint64_t within, std::size_t count) {
            if (piece.fill) {
                std::fill_n(buffer.begin(), count, static_cast<char>(*piece.fill));
            } else if (!file_.read_at(piece.file_offset + within, buffer.first(count))) {
                return false;
            }
            buffer = buffer.subspan(count);
            return true;
        });
    }
    bool holds(std::uint64_t offset, std::uint64_t length) const override {
        return each_run(offset, length, [](const Piece&, std::uint64_t, std::size_t) { return true; });
    }
    std::uint64_t size() const override {
        return pieces_.empty() ? 0 : pieces_.back().disk_offset + pieces_.back().size;
    }

private:
    // Hands take the runs of pieces that hold length bytes from offset on,
    // in order (the piece, where in it, how many bytes), until take says
    // no; false where a place no piece holds (a track left out, or past the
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
            if (!take(*it, within, count)) {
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

}  // namespace

std::unique_ptr<DiskImage> sector_disk(std::string_view container, RandomAccess& file, std::vector<DiskSector> sectors) {
    std::stable_sort(sectors.begin(), sectors.end(), [](const DiskSector& a, const DiskSector& b) {
        return a.track != b.track ? a.track < b.track : a.number < b.number;
    });
    // The geometry of the fullest track: what a track left out takes.
    std::map<std::uint32_t, std::pair<std::uint64_t, std::uint32_t>> tracks;  // bytes, sectors
    for (const DiskSector& sector : sectors) {
        auto& [bytes, count] = tracks[sector.track];
        bytes += sector.size;
        ++count;
    }
    Geometry geometry{0, 2, 0, 0};
    std::uint64_t track_bytes = 0;
    for (const auto& [track, size] : tracks) {
        if (size.first > track_bytes) {
            track_bytes = size.first;
            geometry.sectors = size.second;
        }
    }
    std::vector<SectorDisk::Piece> pieces;
    std::uint64_t disk_offset = 0;
    std::int64_t placed = -1;  // the last track placed
    for (const DiskSector& sector : sectors) {
        if (sector.track > placed + 1) {
            disk_offset += static_cast<std::uint64_t>(sector.track - placed - 1) * track_bytes;
        }
        placed = sector.track;
        if (sector.size != 0) {
            if (geometry.sector_size == 0) {
                geometry.sector_size = sector.size;
            }
            pieces.push_back({disk_offset, sector.file_offset, sector.size, sector.fill});
            disk_offset += sector.size;
        }
    }
    if (pieces.empty()) {
        return nullptr;
    }
    geometry.cylinders = static_cast<std::uint32_t>(placed / 2 + 1);
    return std::make_unique<SectorDisk>(container, file, std::move(pieces), geometry);
}

}  // namespace bindlist
