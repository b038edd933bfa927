#include "image/fat_volume.hpp"

#include <algorithm>
#include <array>

#include "text/cp932.hpp"
#include "text/encoding.hpp"
#include "image/little_endian.hpp"

namespace bindlist {

namespace {

bool power_of_two(std::uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

constexpr std::size_t kEntry = 32;
// DOS's paths are at most 64 bytes long: no folder is nested deeper.
constexpr int kMaxDepth = 32;

// "NAME    EXT" as "NAME.EXT"; a first byte of 0x05 stands for 0xE5, a
// Shift-JIS lead byte that would mark the entry deleted.
std::string name_of(const char* entry) {
    std::string base(entry, 8);
    if (static_cast<unsigned char>(base[0]) == 0x05) {
        base[0] = static_cast<char>(0xE5);
    }
    base.erase(base.find_last_not_of(' ') + 1);
    std::string ext(entry + 8, 3);
    ext.erase(ext.find_last_not_of(' ') + 1);
    return ext.empty() ? base : base + "." + ext;
}

bool same_name(std::string_view a, std::string_view b) {
    return upper_cased_sjis(a) == upper_cased_sjis(b);
}

// A name a path can name: no '\\' or '/' of its own, and no double-byte
// character cut short at its end, which would take the '\\' after it.
bool nameable(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) {
        return false;
    }
    for (std::size_t pos = 0; pos < name.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(name[pos]);
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
            if (++pos == name.size()) {
                return false;
            }
        } else if (name[pos] == '\\') {
            return false;
        }
    }
    return true;
}

bool is_environment_file(std::string_view name) {
    return name.size() > 4 && upper_cased_sjis(name.substr(name.size() - 4)) == ".UCF";
}

}  // namespace

std::unique_ptr<FatVolume> FatVolume::open(RandomAccess& disk, std::uint64_t start, std::uint64_t length,
                                           std::string& why) {
    std::array<char, 64> boot{};
    if (length < 512 || !disk.read_at(start, boot)) {
        why = "no FAT volume is there";
        return nullptr;
    }
    const std::uint32_t sector_size = le16(boot.data() + 11);
    const std::uint32_t per_cluster = static_cast<unsigned char>(boot[13]);
    const std::uint32_t reserved = le16(boot.data() + 14);
    const std::uint32_t fats = static_cast<unsigned char>(boot[16]);
    const std::uint32_t root_entries = le16(boot.data() + 17);
    const std::uint32_t total16 = le16(boot.data() + 19);
    const auto media = static_cast<unsigned char>(boot[21]);
    const std::uint32_t fat16_size = le16(boot.data() + 22);
    const std::uint32_t total32 = le32(boot.data() + 32);
    const std::uint32_t fat32_size = le32(boot.data() + 36);
    const std::uint64_t total = total16 != 0 ? total16 : total32;
    const std::uint64_t fat_size = fat16_size != 0 ? fat16_size : fat32_size;
    if (sector_size < 128 || sector_size > 4096 || !power_of_two(sector_size) || !power_of_two(per_cluster) ||
        per_cluster > 128 || reserved == 0 || fats == 0 || fats > 4 || media < 0xF0 || fat_size == 0 || total == 0) {
        why = "no FAT volume is there (its boot sector holds no valid BPB)";
        return nullptr;
    }
    const std::uint64_t root_sectors = (std::uint64_t{root_entries} * kEntry + sector_size - 1) / sector_size;
    const std::uint64_t first_data = reserved + fats * fat_size + root_sectors;
    if (first_data >= total || total * sector_size > length) {
        why = "its FAT volume is larger than the space it has";
        return nullptr;
    }
    auto volume = std::unique_ptr<FatVolume>(new FatVolume(disk, start));
    volume->sector_size_ = sector_size;
    volume->sectors_per_cluster_ = per_cluster;
    volume->fat_start_ = reserved;
    volume->root_start_ = reserved + fats * fat_size;
    volume->root_entries_ = root_entries;
    volume->first_data_ = first_data;
    const std::uint64_t clusters = (total - first_data) / per_cluster;
    volume->fat_bits_ = clusters < 4085 ? 12 : clusters < 65525 ? 16 : 32;
    if (volume->fat_bits_ == 32) {
        volume->root_cluster_ = le32(boot.data() + 44);
        if (fat16_size != 0 || clusters > 0x0FFFFFF5) {
            why = "its FAT volume has more clusters than its FAT can count";
            return nullptr;
        }
    } else if (root_entries == 0) {
        why = "its FAT volume has no root folder";
        return nullptr;
    }
    // The FAT must have an entry for every cluster.
    if (fat_size * sector_size * 8 < (clusters + 2) * static_cast<std::uint64_t>(volume->fat_bits_)) {
        why = "its FAT is too small for its clusters";
        return nullptr;
    }
    volume->clusters_ = static_cast<std::uint32_t>(clusters);
    volume->cache_.resize(std::size_t{sector_size} * 2);
    if (volume->fat_bits_ == 32 && !volume->in_volume(volume->root_cluster_)) {
        why = "its root folder lies outside the volume";
        return nullptr;
    }
    return volume;
}

std::optional<std::uint32_t> FatVolume::next(std::uint32_t cluster) {
    // FAT12 packs two entries in three bytes.
    const std::uint64_t bytes_per_two = fat_bits_ == 12 ? 3 : static_cast<std::uint64_t>(fat_bits_ / 4);
    const std::uint64_t byte = std::uint64_t{cluster} * bytes_per_two / 2;
    const std::uint64_t sector = byte / sector_size_;
    // Two sectors at a time, for a FAT12 entry that spans two.
    if (sector != cached_sector_) {
        if (!disk_.read_at(start_ + (fat_start_ + sector) * sector_size_, cache_)) {
            return std::nullopt;
        }
        cached_sector_ = sector;
    }
    const char* at = cache_.data() + (byte - sector * sector_size_);
    switch (fat_bits_) {
    case 12: {
        const std::uint32_t pair = le16(at);
        return (cluster & 1U) != 0 ? pair >> 4U : pair & 0xFFFU;
    }
    case 16:
        return le16(at);
    default:
        return le32(at) & 0x0FFFFFFFU;
    }
}

bool FatVolume::is_end(std::uint32_t value) const {
    switch (fat_bits_) {
    case 12:
        return value >= 0xFF8;
    case 16:
        return value >= 0xFFF8;
    default:
        return value >= 0x0FFFFFF8;
    }
}

bool FatVolume::entries(std::uint32_t cluster, std::vector<FatEntry>& out, std::string& why) {
    out.clear();
    const auto take = [&out](const char* entry) {
        const auto first = static_cast<unsigned char>(entry[0]);
        const auto attributes = static_cast<unsigned char>(entry[11]);
        if (first == 0xE5 || attributes == 0x0F || (attributes & 0x08U) != 0 || first == '.') {
            return;  // deleted, a long name's part, the volume label, "." and ".."
        }
        FatEntry found;
        found.name = name_of(entry);
        found.folder = (attributes & 0x10U) != 0;
        found.cluster = le16(entry + 26) | le16(entry + 20) << 16U;
        found.size = le32(entry + 28);
        found.stamp = {static_cast<std::uint16_t>(le16(entry + 24)), static_cast<std::uint16_t>(le16(entry + 22))};
        out.push_back(std::move(found));
    };
    std::vector<char> block;
    if (cluster == 0 && fat_bits_ != 32) {
        block.resize(std::size_t{root_entries_} * kEntry);
        if (!disk_.read_at(start_ + root_start_ * sector_size_, block)) {
            why = "its root folder cannot be read";
            return false;
        }
        for (std::size_t at = 0; at < block.size() && block[at] != 0; at += kEntry) {
            take(block.data() + at);
        }
        return true;
    }
    if (cluster == 0) {
        cluster = root_cluster_;
    }
    block.resize(std::size_t{sector_size_} * sectors_per_cluster_);
    // A folder holds at most 65,536 entries: a longer chain loops.
    const std::uint64_t most = std::min<std::uint64_t>(clusters_, 65536 * kEntry / block.size() + 1);
    for (std::uint64_t steps = 0; steps <= most; ++steps) {
        if (!in_volume(cluster)) {
            why = "a folder's cluster chain leaves the volume";
            return false;
        }
        if (!disk_.read_at(cluster_offset(cluster), block)) {
            why = "a folder lies outside the image";
            return false;
        }
        for (std::size_t at = 0; at < block.size(); at += kEntry) {
            if (block[at] == 0) {
                return true;
            }
            take(block.data() + at);
        }
        const std::optional<std::uint32_t> following = next(cluster);
        if (!following) {
            why = "the FAT cannot be read";
            return false;
        }
        if (is_end(*following)) {
            return true;
        }
        cluster = *following;
    }
    why = "a folder's cluster chain loops";
    return false;
}

std::optional<FatEntry> FatVolume::find(std::string_view path, std::string& stored_path, std::string& why) {
    std::uint32_t folder = 0;
    std::vector<FatEntry> list;
    stored_path.clear();
    std::size_t start = 0;
    for (int depth = 0; start <= path.size(); ++depth) {
        // A '\' that is the second byte of a double-byte character is not a
        // separator: the path is read as Shift-JIS.
        std::size_t end = std::string_view::npos;
        for (std::size_t pos = start; pos < path.size(); ++pos) {
            const auto byte = static_cast<unsigned char>(path[pos]);
            if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
                ++pos;
            } else if (path[pos] == '\\' || path[pos] == '/') {
                end = pos;
                break;
            }
        }
        const std::string_view name = path.substr(start, end == std::string_view::npos ? path.size() - start : end - start);
        start = end == std::string_view::npos ? path.size() + 1 : end + 1;
        if (name.empty()) {
            continue;
        }
        if (depth > kMaxDepth || !entries(folder, list, why)) {
            if (why.empty()) {
                why = "its folders are nested deeper than DOS allows";
            }
            return std::nullopt;
        }
        const auto it = std::find_if(list.begin(), list.end(), [name](const FatEntry& e) { return same_name(e.name, name); });
        if (it == list.end()) {
            why = "No such file or directory";
            return std::nullopt;
        }
        stored_path += (stored_path.empty() ? "" : "\\") + it->name;
        if (start > path.size()) {
            if (it->folder) {
                why = "Is a directory";
                return std::nullopt;
            }
            return *it;
        }
        if (!it->folder) {
            why = "Not a directory";
            return std::nullopt;
        }
        folder = it->cluster;
    }
    why = "No such file or directory";
    return std::nullopt;
}

bool FatVolume::walk(std::uint32_t cluster, const std::string& prefix, int depth, std::vector<std::uint32_t>& seen,
                     std::vector<Found>& found, std::string& why) {
    if (depth > kMaxDepth) {
        why = "its folders are nested deeper than DOS allows";
        return false;
    }
    std::vector<FatEntry> list;
    if (!entries(cluster, list, why)) {
        return false;
    }
    for (const FatEntry& entry : list) {
        if (!nameable(entry.name)) {
            continue;  // a broken entry, which no path could open
        }
        const std::string path = prefix.empty() ? entry.name : prefix + "\\" + entry.name;
        if (entry.folder) {
            if (entry.cluster == 0 || std::find(seen.begin(), seen.end(), entry.cluster) != seen.end()) {
                why = "a folder contains itself";
                return false;
            }
            seen.push_back(entry.cluster);
            if (!walk(entry.cluster, path, depth + 1, seen, found, why)) {
                return false;
            }
        } else if (is_environment_file(entry.name)) {
            found.push_back({path, entry});
        }
    }
    return true;
}

bool FatVolume::find_environment_files(std::vector<Found>& found, std::string& why) {
    std::vector<std::uint32_t> seen;
    return walk(0, {}, 0, seen, found, why);
}

// A file's bytes along its chain, one cluster at a time.
class FatFileSource final : public ByteSource {
public:
    FatFileSource(FatVolume& volume, std::uint32_t cluster, std::uint32_t size)
        : volume_(volume), cluster_(cluster), left_(size) {}
    std::size_t read(std::span<char> buffer) override {
        const std::uint64_t cluster_bytes = std::uint64_t{volume_.sector_size_} * volume_.sectors_per_cluster_;
        if (left_ == 0 || buffer.empty()) {
            return 0;
        }
        if (within_ == cluster_bytes) {
            const std::optional<std::uint32_t> following = volume_.next(cluster_);
            if (!following || !volume_.in_volume(*following)) {
                left_ = 0;  // checked before; a read error ends the file
                return 0;
            }
            cluster_ = *following;
            within_ = 0;
        }
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>({buffer.size(), cluster_bytes - within_, left_}));
        if (!volume_.disk_.read_at(volume_.cluster_offset(cluster_) + within_, buffer.first(count))) {
            left_ = 0;
            return 0;
        }
        within_ += count;
        left_ -= count;
        return count;
    }

private:
    FatVolume& volume_;
    std::uint32_t cluster_;
    std::uint64_t within_ = 0;
    std::uint64_t left_;
};

std::unique_ptr<ByteSource> FatVolume::open_file(const FatEntry& entry, std::string& why) {
    const std::uint64_t cluster_bytes = std::uint64_t{sector_size_} * sectors_per_cluster_;
    const std::uint64_t needed = (entry.size + cluster_bytes - 1) / cluster_bytes;
    if (needed > clusters_) {
        why = "the file is larger than its volume";
        return nullptr;
    }
    // The whole chain first: a listing never stops half-way for a broken one.
    std::uint32_t cluster = entry.cluster;
    for (std::uint64_t i = 0; i < needed; ++i) {
        if (!in_volume(cluster)) {
            why = "the file's cluster chain leaves the volume";
            return nullptr;
        }
        if (cluster_offset(cluster) + std::min<std::uint64_t>(cluster_bytes, entry.size - i * cluster_bytes) >
            disk_.size()) {
            why = "the file lies outside the image";
            return nullptr;
        }
        if (i + 1 == needed) {
            break;
        }
        const std::optional<std::uint32_t> following = next(cluster);
        if (!following) {
            why = "the FAT cannot be read";
            return nullptr;
        }
        if (is_end(*following)) {
            why = "the file's cluster chain is shorter than the file";
            return nullptr;
        }
        cluster = *following;
    }
    // A chain that comes back to a cluster never ends: the hare, two steps
    // at a time, meets the tortoise within the file's clusters.
    std::uint32_t tortoise = entry.cluster;
    std::uint32_t hare = entry.cluster;
    const auto step = [this](std::uint32_t& at) {
        const std::optional<std::uint32_t> following = next(at);
        if (!following || is_end(*following) || !in_volume(*following)) {
            return false;
        }
        at = *following;
        return true;
    };
    for (std::uint64_t i = 0; i <= needed; ++i) {
        if (!step(hare) || !step(hare)) {
            break;
        }
        step(tortoise);
        if (hare == tortoise) {
            why = "the file's cluster chain loops";
            return nullptr;
        }
    }
    return std::make_unique<FatFileSource>(*this, entry.cluster, entry.size);
}

std::vector<VolumeAt> find_volumes(RandomAccess& disk, std::optional<std::uint32_t> heads,
                                   std::optional<std::uint32_t> sectors, std::uint32_t sector_size) {
    std::vector<VolumeAt> volumes;
    const std::uint64_t size = disk.size();
    std::string why;
    const auto is_volume = [&disk, &why](std::uint64_t start, std::uint64_t length) {
        return FatVolume::open(disk, start, length, why) != nullptr;
    };
    if (is_volume(0, size)) {
        volumes.push_back({0, size});
        return volumes;
    }
    // The PC/AT MBR: four entries at 446, and the logical partitions of an
    // extended one, each link of its chain at most once.
    std::array<char, 512> sector{};
    if (disk.read_at(0, sector) && static_cast<unsigned char>(sector[510]) == 0x55 &&
        static_cast<unsigned char>(sector[511]) == 0xAA) {
        const auto fat_type = [](unsigned char type) {
            return type == 0x01 || type == 0x04 || type == 0x06 || type == 0x0B || type == 0x0C || type == 0x0E;
        };
        std::vector<std::uint64_t> extended;
        for (int i = 0; i < 4; ++i) {
            const char* entry = sector.data() + 446 + std::ptrdiff_t{16} * i;
            const auto type = static_cast<unsigned char>(entry[4]);
            const std::uint64_t start = std::uint64_t{le32(entry + 8)} * 512;
            const std::uint64_t length = std::uint64_t{le32(entry + 12)} * 512;
            if (fat_type(type) && start < size && is_volume(start, std::min(length, size - start))) {
                volumes.push_back({start, std::min(length, size - start)});
            } else if ((type == 0x05 || type == 0x0F) && start < size) {
                extended.push_back(start);
            }
        }
        for (const std::uint64_t base : extended) {
            std::uint64_t link = base;
            for (int count = 0; count < 64 && link < size && disk.read_at(link, sector); ++count) {
                const char* entry = sector.data() + 446;
                const std::uint64_t start = link + std::uint64_t{le32(entry + 8)} * 512;
                const std::uint64_t length = std::uint64_t{le32(entry + 12)} * 512;
                if (fat_type(static_cast<unsigned char>(entry[4])) && start < size &&
                    is_volume(start, std::min(length, size - start))) {
                    volumes.push_back({start, std::min(length, size - start)});
                }
                const std::uint64_t following = std::uint64_t{le32(entry + 16 + 8)} * 512;
                if (following == 0) {
                    break;
                }
                link = base + following;
            }
        }
        if (!volumes.empty()) {
            return volumes;
        }
    }
    // PC-98: the second sector, with the container's geometry.
    if (heads && sectors && *heads > 0 && *sectors > 0) {
        std::array<char, 512> table{};
        if (disk.read_at(sector_size, table)) {
            for (std::size_t i = 0; i < 16; ++i) {
                const char* entry = table.data() + 32 * i;
                if (entry[0] == 0 && entry[1] == 0) {
                    continue;
                }
                const std::uint64_t track = std::uint64_t{*heads} * *sectors;
                const std::uint64_t start =
                    ((std::uint64_t{le16(entry + 10)} * *heads + static_cast<unsigned char>(entry[9])) * *sectors +
                     static_cast<unsigned char>(entry[8])) * sector_size;
                const std::uint64_t end = (std::uint64_t{le16(entry + 14)} + 1) * track * sector_size;
                if (start < size && end > start && is_volume(start, std::min(end, size) - start)) {
                    volumes.push_back({start, std::min(end, size) - start});
                }
            }
        }
    }
    return volumes;
}

}  // namespace bindlist
