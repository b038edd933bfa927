// A floppy's sectors, kept by ID, each found by a binary search.
#include "image/containers/sector_disk.hpp"

#include <algorithm>
#include <iterator>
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
        kept_.erase(std::unique(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) { return key(a) == key(b); }),
                    kept_.end());
        const std::optional<std::uint32_t> boot = size_of(0, 1);
        guessed_ = &laid_out({0, 2, boot ? run(0, *boot) : 0, boot.value_or(0)});
    }

    SectorMap* sector_map() override { return this; }

    std::uint32_t tracks() const override { return tracks_; }
    std::optional<std::uint32_t> size_of(std::uint32_t track, std::uint32_t number) const override {
        // The first of that number in the track's order, whatever its size.
        const Kept* first = nullptr;
        for (auto it = lower(std::tuple(track, number, 0U)); it != kept_.end() && it->sector.track == track &&
                                                             it->sector.number == number;
             ++it) {
            if (first == nullptr || it->order < first->order) {
                first = &*it;
            }
        }
        return first != nullptr ? std::optional(first->sector.size) : std::nullopt;
    }
    bool read(const SectorId& id, std::uint32_t within, std::span<char> buffer) override {
        const DiskSector* sector = find(id);
        if (sector == nullptr || within > sector->size || buffer.size() > sector->size - within) {
            return false;
        }
        if (sector->fill) {
            std::fill(buffer.begin(), buffer.end(), static_cast<char>(*sector->fill));
            return true;
        }
        return file_.read_at(sector->file_offset + within, buffer);
    }
    bool holds(const SectorId& id) const override { return find(id) != nullptr; }

    // Read as a whole, the disk is laid out as its first track suggests.
    bool read_at(std::uint64_t offset, std::span<char> buffer) override { return guessed_->read_at(offset, buffer); }
    bool holds(std::uint64_t offset, std::uint64_t length) const override { return guessed_->holds(offset, length); }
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
    const DiskSector* find(const SectorId& id) const {
        const Key k{id.track, id.number, id.size};
        const auto it = lower(k);
        return it != kept_.end() && key(*it) == k ? &it->sector : nullptr;
    }

    RandomAccess& file_;
    std::vector<Kept> kept_;
    std::uint32_t tracks_;
    RandomAccess* guessed_ = nullptr;
};

}  // namespace

std::unique_ptr<DiskImage> sector_disk(std::string_view container, RandomAccess& file, const std::vector<DiskSector>& sectors,
                                       std::uint32_t tracks) {
    return std::make_unique<SectorDisk>(container, file, sectors, tracks);
}

}  // namespace bindlist
