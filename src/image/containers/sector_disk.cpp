// A floppy's sectors, kept by ID, each found by a binary search.
#include "image/containers/sector_disk.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <span>
#include <tuple>
#include <utility>

#include "image/sector_map.hpp"

namespace bindlist {

namespace {

class SectorDisk final : public DiskImage, public SectorMap {
public:
    SectorDisk(std::string_view container, RandomAccess& file, const std::vector<DiskSector>& sectors,
               std::uint32_t tracks)
        : DiskImage(container, std::nullopt), file_(file), tracks_(tracks) {
        kept_.reserve(sectors.size());
        std::uint32_t order = 0;
        std::transform(sectors.begin(), sectors.end(), std::back_inserter(kept_),
                       [&order](const DiskSector& sector) { return Kept{sector, order++}; });
        // By ID, the track's order kept among sectors of one ID; then the
        // first of each ID alone. A dump lists its tracks in order, each
        // track's sectors in its interleave: then each track is sorted
        // alone, a few sectors at a time.
        const auto by_id = [](const Kept& a, const Kept& b) {
            return std::tuple_cat(key(a), std::tuple(a.order)) < std::tuple_cat(key(b), std::tuple(b.order));
        };
        const auto by_track = [](const Kept& a, const Kept& b) { return a.sector.track < b.sector.track; };
        if (std::is_sorted(kept_.begin(), kept_.end(), by_track)) {
            for (auto run = kept_.begin(); run != kept_.end();) {
                const std::uint32_t track = run->sector.track;
                const auto end = std::find_if(run, kept_.end(), [track](const Kept& k) { return k.sector.track != track; });
                std::sort(run, end, by_id);
                run = end;
            }
        } else {
            std::sort(kept_.begin(), kept_.end(), by_id);
        }
        for (const Kept& k : kept_) {
            if (names_its_track(k.sector)) {
                self_named_.insert(k.sector.track);
            }
        }
        const std::optional<std::uint32_t> boot = size_of(0, 1);
        guessed_ = &laid_out({0, 2, boot ? run(0, *boot) : 0, boot.value_or(0)});
    }

    SectorMap* sector_map() override { return this; }

    std::uint32_t tracks() const override { return tracks_; }
    std::vector<std::uint32_t> sizes_of(std::uint32_t track, std::uint32_t number) const override {
        std::vector<const Kept*> found;
        for (auto it = lower(std::tuple(track, number, 0U)); it != kept_.end() && it->sector.track == track &&
                                                             it->sector.number == number;
             ++it) {
            if (served(it->sector)) {
                found.push_back(&*it);
            }
        }
        std::sort(found.begin(), found.end(), [](const Kept* a, const Kept* b) { return a->order < b->order; });
        std::vector<std::uint32_t> sizes;
        for (const Kept* k : found) {
            if (std::find(sizes.begin(), sizes.end(), k->sector.size) == sizes.end()) {
                sizes.push_back(k->sector.size);
            }
        }
        return sizes;
    }
    bool read(const SectorId& id, std::uint32_t within, std::span<char> buffer) override {
        const DiskSector* sector = find(id);
        if (sector == nullptr || sector->status != Fault::none || within > sector->size ||
            buffer.size() > sector->size - within) {
            return false;
        }
        if (sector->fill) {
            std::fill(buffer.begin(), buffer.end(), static_cast<char>(*sector->fill));
            return true;
        }
        return file_.read_at(sector->file_offset + within, buffer);
    }
    Fault damage(const SectorId& id) const override {
        const DiskSector* sector = find(id);
        return sector == nullptr ? Fault::sector_missing : sector->status;
    }

    // Read as a whole, the disk is laid out as its first track suggests.
    bool read_at(std::uint64_t offset, std::span<char> buffer) override { return guessed_->read_at(offset, buffer); }
    Fault damage(std::uint64_t offset, std::uint64_t length) const override { return guessed_->damage(offset, length); }
    std::uint64_t size() const override { return guessed_->size(); }

private:
    struct Kept {
        DiskSector sector;
        std::uint32_t order;  // its place in its track's order
    };
    using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
    static Key key(const Kept& k) { return {k.sector.track, k.sector.number, k.sector.size}; }
    std::vector<Kept>::const_iterator lower(const Key& k) const {
        return std::lower_bound(kept_.begin(), kept_.end(), k, [](const Kept& s, const Key& at) { return key(s) < at; });
    }
    static bool names_its_track(const DiskSector& sector) {
        return sector.cylinder.value_or(sector.track / 2) == sector.track / 2 &&
               sector.head.value_or(sector.track % 2) == sector.track % 2;
    }
    // Whether the controller takes this sector's ID on its track.
    bool served(const DiskSector& sector) const {
        return names_its_track(sector) || !self_named_.contains(sector.track);
    }
    const DiskSector* find(const SectorId& id) const {
        const Key k{id.track, id.number, id.size};
        for (auto it = lower(k); it != kept_.end() && key(*it) == k; ++it) {
            if (served(it->sector)) {
                return &it->sector;
            }
        }
        return nullptr;
    }

    RandomAccess& file_;
    std::vector<Kept> kept_;
    std::set<std::uint32_t> self_named_;  // the tracks some ID of which names the track's C and H
    std::uint32_t tracks_;
    RandomAccess* guessed_ = nullptr;
};

struct ReadResult {
    unsigned char code;
    Fault fault;
};
constexpr auto kReadResults = std::to_array<ReadResult>({
    {0xA0, Fault::sector_id_crc_error},     // ID CRC error
    {0xB0, Fault::sector_data_crc_error},   // data CRC error
    {0xC0, Fault::sector_no_data},          // no data: no ID of that sector
    {0xE0, Fault::sector_no_address_mark},  // no ID address mark
    {0xF0, Fault::sector_no_data},          // no data address mark
});

}  // namespace

Fault bios_read_result(unsigned char code) {
    const auto* row = std::find_if(kReadResults.begin(), kReadResults.end(),
                                   [code](const ReadResult& r) { return r.code == code; });
    return row != kReadResults.end() ? row->fault : Fault::none;
}

std::unique_ptr<DiskImage> sector_disk(std::string_view container, RandomAccess& file, const std::vector<DiskSector>& sectors,
                                       std::uint32_t tracks) {
    return std::make_unique<SectorDisk>(container, file, sectors, tracks);
}

}  // namespace bindlist
