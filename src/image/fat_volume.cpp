// Reads a FAT volume's folders and files, checking every number against the volume.
#include "image/fat_volume.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <span>

#include "facts/file_name.hpp"
#include "text/cp932.hpp"
#include "text/encoding.hpp"
#include "image/little_endian.hpp"

namespace bindlist {

namespace {

bool power_of_two(std::uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// The BPB, in a volume's boot sector (little-endian):
//
//   offset  size  field
//     11      2   bytes per sector
//     13      1   sectors per cluster
//     14      2   reserved sectors, before the first FAT
//     16      1   FATs
//     17      2   root folder entries (0 on FAT32)
//     19      2   sectors in the volume, where fewer than 65,536
//     21      1   media descriptor (F0 to FF)
//     22      2   sectors per FAT (0 on FAT32)
//     24      2   sectors a track
//     26      2   heads
//     28      4   hidden sectors, before the volume (2 before DOS 3.31)
//     32      4   sectors in the volume, where the 16-bit count is 0
//     36      4   FAT32: sectors per FAT
//     44      4   FAT32: the root folder's first cluster
namespace bpb {
constexpr std::size_t kBytesPerSector = 11;
constexpr std::size_t kSectorsPerCluster = 13;
constexpr std::size_t kReservedSectors = 14;
constexpr std::size_t kFats = 16;
constexpr std::size_t kRootEntries = 17;
constexpr std::size_t kTotalSectors16 = 19;
constexpr std::size_t kMedia = 21;
constexpr std::size_t kFatSectors16 = 22;
constexpr std::size_t kSectorsPerTrack = 24;
constexpr std::size_t kHeads = 26;
constexpr std::size_t kHiddenSectors = 28;
constexpr std::size_t kTotalSectors32 = 32;
constexpr std::size_t kFatSectors32 = 36;
constexpr std::size_t kRootCluster32 = 44;
constexpr std::size_t kSize = 48;  // what is read of it
}  // namespace bpb

// A folder entry, 32 bytes:
//
//   offset  size  field
//      0      8   name, blank-padded; 00 ends the folder, E5 marks a deleted
//                 entry, 05 stands for a first byte of E5
//      8      3   extension, blank-padded
//     11      1   attributes: 08 volume label, 10 folder; 0F a long name's part
//     20      2   FAT32: the high 16 bits of the first cluster
//     22      2   time of the last write (DOS time word)
//     24      2   date of the last write (DOS date word)
//     26      2   first cluster (its low 16 bits)
//     28      4   size in bytes
namespace dirent {
constexpr std::size_t kName = 0;
constexpr std::size_t kExtension = 8;
constexpr std::size_t kAttributes = 11;
constexpr std::size_t kClusterHigh = 20;
constexpr std::size_t kTime = 22;
constexpr std::size_t kDate = 24;
constexpr std::size_t kClusterLow = 26;
constexpr std::size_t kFileSize = 28;
constexpr std::size_t kSize = 32;
constexpr unsigned kLabel = 0x08;
constexpr unsigned kFolder = 0x10;
constexpr unsigned kLongName = 0x0F;
}  // namespace dirent
constexpr std::size_t kEntry = dirent::kSize;
// DOS's paths are at most 64 bytes long: no folder is nested deeper.
constexpr int kMaxDepth = 32;

// "NAME    EXT" as "NAME.EXT"; a first byte of 0x05 stands for 0xE5, a
// Shift-JIS lead byte that would mark the entry deleted.
std::string name_of(const char* entry) {
    std::string base(entry + dirent::kName, 8);
    if (static_cast<unsigned char>(base[0]) == 0x05) {
        base[0] = static_cast<char>(0xE5);
    }
    base.erase(base.find_last_not_of(' ') + 1);
    std::string ext(entry + dirent::kExtension, 3);
    ext.erase(ext.find_last_not_of(' ') + 1);
    return ext.empty() ? base : base + "." + ext;
}

bool same_name(std::string_view a, std::string_view b) {
    return upper_cased_sjis(a) == upper_cased_sjis(b);
}

}  // namespace

bool FatVolume::plausible_bpb(std::span<const char> boot) {
    if (boot.size() < 32) {
        return false;
    }
    const std::uint32_t sector_size = le16(boot.data() + bpb::kBytesPerSector);
    const auto per_cluster = static_cast<unsigned char>(boot[bpb::kSectorsPerCluster]);
    const auto fats = static_cast<unsigned char>(boot[bpb::kFats]);
    return sector_size >= 128 && sector_size <= 4096 && power_of_two(sector_size) && power_of_two(per_cluster) &&
           fats >= 1 && fats <= 4 && static_cast<unsigned char>(boot[bpb::kMedia]) >= 0xF0;
}

Geometry FatVolume::bpb_geometry(std::span<const char> boot) {
    if (boot.size() < bpb::kHeads + 2) {
        return {};
    }
    return {0, le16(boot.data() + bpb::kHeads), le16(boot.data() + bpb::kSectorsPerTrack),
            le16(boot.data() + bpb::kBytesPerSector)};
}

std::unique_ptr<FatVolume> FatVolume::open(RandomAccess& disk, std::uint64_t start, std::uint64_t length,
                                           Failure& why) {
    std::array<char, bpb::kSize> boot{};
    if (length < 512 || !disk.read_at(start, boot)) {
        why = Fault::no_volume_there;
        return nullptr;
    }
    return open(disk, start, length, boot, why);
}

std::unique_ptr<FatVolume> FatVolume::open(RandomAccess& disk, std::uint64_t start, std::uint64_t length,
                                           std::span<const char> boot_sector, Failure& why) {
    if (length < 512 || boot_sector.size() < bpb::kSize) {
        why = Fault::no_volume_there;
        return nullptr;
    }
    const char* boot = boot_sector.data();
    const std::uint32_t sector_size = le16(boot + bpb::kBytesPerSector);
    const std::uint32_t per_cluster = static_cast<unsigned char>(boot[bpb::kSectorsPerCluster]);
    const std::uint32_t reserved = le16(boot + bpb::kReservedSectors);
    const std::uint32_t fats = static_cast<unsigned char>(boot[bpb::kFats]);
    const std::uint32_t root_entries = le16(boot + bpb::kRootEntries);
    const std::uint32_t total16 = le16(boot + bpb::kTotalSectors16);
    const auto media = static_cast<unsigned char>(boot[bpb::kMedia]);
    const std::uint32_t fat16_size = le16(boot + bpb::kFatSectors16);
    const std::uint32_t total32 = le32(boot + bpb::kTotalSectors32);
    const std::uint32_t fat32_size = le32(boot + bpb::kFatSectors32);
    const std::uint64_t total = total16 != 0 ? total16 : total32;
    const std::uint64_t fat_size = fat16_size != 0 ? fat16_size : fat32_size;
    if (sector_size < 128 || sector_size > 4096 || !power_of_two(sector_size) || !power_of_two(per_cluster) ||
        per_cluster > 128 || reserved == 0 || fats == 0 || fats > 4 || media < 0xF0 || fat_size == 0 || total == 0) {
        why = Fault::no_bpb;
        return nullptr;
    }
    const std::uint64_t root_sectors = (std::uint64_t{root_entries} * kEntry + sector_size - 1) / sector_size;
    const std::uint64_t first_data = reserved + fats * fat_size + root_sectors;
    if (first_data >= total || total * sector_size > length) {
        why = Fault::volume_larger_than_space;
        return nullptr;
    }
    auto volume = std::unique_ptr<FatVolume>(new FatVolume(disk, start));
    volume->sector_size_ = sector_size;
    volume->sectors_per_cluster_ = per_cluster;
    volume->total_sectors_ = total;
    volume->fat_start_ = reserved;
    volume->fats_ = fats;
    volume->fat_sectors_ = fat_size;
    volume->root_start_ = reserved + fats * fat_size;
    volume->root_entries_ = root_entries;
    volume->hidden_sectors_ = le32(boot + bpb::kHiddenSectors);
    volume->sectors_per_track_ = le16(boot + bpb::kSectorsPerTrack);
    volume->heads_ = le16(boot + bpb::kHeads);
    volume->media_ = media;
    volume->first_data_ = first_data;
    const std::uint64_t clusters = (total - first_data) / per_cluster;
    volume->fat_bits_ = clusters < 4085 ? 12 : clusters < 65525 ? 16 : 32;
    if (volume->fat_bits_ == 32) {
        volume->root_cluster_ = le32(boot + bpb::kRootCluster32);
        if (fat16_size != 0 || clusters > 0x0FFFFFF5) {
            why = Fault::more_clusters_than_fat_counts;
            return nullptr;
        }
    } else if (root_entries == 0) {
        why = Fault::no_root_folder;
        return nullptr;
    }
    // The FAT must have an entry for every cluster.
    if (fat_size * sector_size * 8 < (clusters + 2) * static_cast<std::uint64_t>(volume->fat_bits_)) {
        why = Fault::fat_too_small;
        return nullptr;
    }
    volume->clusters_ = static_cast<std::uint32_t>(clusters);
    volume->cache_.resize(std::size_t{sector_size} * 2);
    if (volume->fat_bits_ == 32 && !volume->in_volume(volume->root_cluster_)) {
        why = Fault::root_outside_volume;
        return nullptr;
    }
    return volume;
}

std::unique_ptr<FatVolume> FatVolume::open_with(RandomAccess& disk, std::uint64_t start, std::uint64_t length,
                                                const Bpb& fields, Failure& why) {
    std::array<char, bpb::kSize> boot{};
    const auto put16 = [&boot](std::size_t at, std::uint32_t value) {
        boot[at] = static_cast<char>(value & 0xFFU);
        boot[at + 1] = static_cast<char>((value >> 8U) & 0xFFU);
    };
    put16(bpb::kBytesPerSector, fields.sector_size);
    boot[bpb::kSectorsPerCluster] = static_cast<char>(fields.per_cluster);
    put16(bpb::kReservedSectors, fields.reserved);
    boot[bpb::kFats] = static_cast<char>(fields.fats);
    put16(bpb::kRootEntries, fields.root_entries);
    put16(bpb::kTotalSectors16, fields.total_sectors);
    boot[bpb::kMedia] = static_cast<char>(fields.media);
    put16(bpb::kFatSectors16, fields.fat_sectors);
    return open(disk, start, length, boot, why);
}

std::optional<std::uint32_t> FatVolume::next(std::uint32_t cluster) {
    // FAT12 packs two entries in three bytes.
    const std::uint64_t bytes_per_two = fat_bits_ == 12 ? 3 : static_cast<std::uint64_t>(fat_bits_ / 4);
    const std::uint64_t byte = std::uint64_t{cluster} * bytes_per_two / 2;
    const std::uint64_t sector = byte / sector_size_;
    // The sectors the entry lies on, two for a FAT12 entry that spans two;
    // an entry within those read last is not read again. A sector the
    // first FAT's copy cannot give is read from the next copy, which is
    // what a volume keeps them for.
    const std::uint64_t width = fat_bits_ == 32 ? 4 : 2;
    if (cached_sector_ == ~std::uint64_t{0} || sector < cached_sector_ ||
        byte + width > cached_sector_ * sector_size_ + cached_bytes_) {
        const std::uint64_t count = (byte + width - 1) / sector_size_ - sector + 1;
        const std::span<char> into(cache_.data(), static_cast<std::size_t>(count * sector_size_));
        bool read = false;
        for (std::uint64_t copy = 0; copy < fats_ && !read; ++copy) {
            read = disk_.read_at(start_ + (fat_start_ + copy * fat_sectors_ + sector) * sector_size_, into);
        }
        if (!read) {
            cached_sector_ = ~std::uint64_t{0};
            return std::nullopt;
        }
        cached_sector_ = sector;
        cached_bytes_ = into.size();
    }
    const char* at = cache_.data() + (byte - cached_sector_ * sector_size_);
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

bool FatVolume::fat_marked() {
    const std::optional<std::uint32_t> first = next(0);
    const std::uint32_t ones = fat_bits_ == 12 ? 0xF00 : fat_bits_ == 16 ? 0xFF00 : 0x0FFFFF00;
    return first && *first == (ones | media_);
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

bool FatVolume::read_root(std::vector<char>& block, Failure& why) const {
    // FAT12 and FAT16 keep the root folder in a place of its own, read a
    // sector at a time up to its end mark, as DOS reads it: a sector past
    // the mark holds nothing, and need not be readable.
    const std::uint64_t root_bytes = std::uint64_t{root_entries_} * kEntry;
    block.clear();
    for (std::uint64_t at = 0; at < root_bytes; at += sector_size_) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(sector_size_, root_bytes - at));
        block.resize(static_cast<std::size_t>(at) + size);
        const std::span<char> sector(block.data() + at, size);
        const std::uint64_t offset = start_ + root_start_ * sector_size_ + at;
        if (!disk_.read_at(offset, sector)) {
            why = read_failure(offset, size,
                               {Fault::root_unreadable, Fault::root_unreadable, Fault::folder_on_unreadable_sector});
            return false;
        }
        for (std::size_t entry = 0; entry < size; entry += kEntry) {
            if (sector[entry] == 0) {
                return true;
            }
        }
    }
    return true;
}

Failure FatVolume::damage_at(std::uint64_t offset, std::uint64_t length, const Faults& said) const {
    if (offset + length > disk_.size()) {
        return said.outside;
    }
    const Fault damage = disk_.damage(offset, length);
    if (damage == Fault::none) {
        return {};
    }
    if (damage == Fault::sector_missing) {
        return said.missing;
    }
    Failure why(said.unreadable);
    why.within = damage;
    return why;
}

Failure FatVolume::read_failure(std::uint64_t offset, std::uint64_t length, const Faults& said) const {
    Failure why = damage_at(offset, length, said);
    return why.failed() ? why : Failure(said.outside);
}

namespace {

// The entry a folder's 32 bytes hold, or nothing for one that names no
// file or folder: deleted, a long name's part, the volume label, "." or "..".
// The word at 20 is the cluster's high half on FAT32 only: FAT12 and FAT16
// leave it to others (OS/2 keeps an extended-attribute handle there).
std::optional<FatEntry> entry_of(const char* entry, bool fat32) {
    const auto first = static_cast<unsigned char>(entry[dirent::kName]);
    const auto attributes = static_cast<unsigned char>(entry[dirent::kAttributes]);
    if (first == 0xE5 || attributes == dirent::kLongName || (attributes & dirent::kLabel) != 0 || first == '.') {
        return std::nullopt;
    }
    FatEntry found;
    found.name = name_of(entry);
    found.folder = (attributes & dirent::kFolder) != 0;
    found.cluster = le16(entry + dirent::kClusterLow) | (fat32 ? le16(entry + dirent::kClusterHigh) << 16U : 0U);
    found.size = le32(entry + dirent::kFileSize);
    found.stamp = {static_cast<std::uint16_t>(le16(entry + dirent::kDate)),
                   static_cast<std::uint16_t>(le16(entry + dirent::kTime))};
    return found;
}

}  // namespace

bool FatVolume::each_entry(std::uint32_t cluster, const std::function<bool(const FatEntry&)>& take, Failure& why) {
    // Hands over the entries of block up to the first that ends the folder;
    // whether one did, and whether take went on.
    bool ended = false;
    bool went_on = true;
    const bool fat32 = fat_bits_ == 32;
    const auto take_block = [&take, &ended, &went_on, fat32](std::span<const char> block) {
        for (std::size_t at = 0; at < block.size(); at += kEntry) {
            if (block[at] == 0) {
                ended = true;
                return;
            }
            if (const std::optional<FatEntry> entry = entry_of(block.data() + at, fat32)) {
                if (!take(*entry)) {
                    went_on = false;
                    return;
                }
            }
        }
    };
    std::vector<char> block;
    if (cluster == 0 && fat_bits_ != 32) {
        if (!read_root(block, why)) {
            return false;
        }
        take_block(block);
        return went_on;
    }
    if (cluster == 0) {
        cluster = root_cluster_;
    }
    block.resize(std::size_t{sector_size_} * sectors_per_cluster_);
    // A folder holds at most 65,536 entries: a longer chain loops.
    const std::uint64_t most = std::min<std::uint64_t>(clusters_, 65536 * kEntry / block.size() + 1);
    for (std::uint64_t steps = 0; steps <= most; ++steps) {
        if (!in_volume(cluster)) {
            why = Fault::folder_chain_leaves_volume;
            return false;
        }
        if (!disk_.read_at(cluster_offset(cluster), block)) {
            why = read_failure(cluster_offset(cluster), block.size(), kFolderFaults);
            return false;
        }
        take_block(block);
        if (!went_on) {
            return false;
        }
        if (ended) {
            return true;
        }
        const std::optional<std::uint32_t> following = next(cluster);
        if (!following) {
            why = Fault::fat_unreadable;
            return false;
        }
        if (is_end(*following)) {
            return true;
        }
        cluster = *following;
    }
    why = Fault::folder_chain_loops;
    return false;
}

bool FatVolume::entries(std::uint32_t cluster, std::vector<FatEntry>& out, Failure& why) {
    out.clear();
    return each_entry(cluster, [&out](const FatEntry& entry) {
        out.push_back(entry);
        return true;
    }, why);
}

std::optional<FatEntry> FatVolume::find(std::string_view path, std::vector<std::string>& stored, Failure& why) {
    FatEntry found;  // the root, until a name is found
    found.folder = true;
    std::vector<FatEntry> above;  // the folders the path has gone down through
    stored.clear();
    for (std::size_t start = 0; start < path.size();) {
        // A '\' that is the second byte of a double-byte character is not a
        // separator: the path is read as Shift-JIS.
        std::size_t end = start;
        for (; end < path.size() && path[end] != '\\' && path[end] != '/'; ++end) {
            if (is_lead_byte(static_cast<unsigned char>(path[end])) && end + 1 < path.size()) {
                ++end;
            }
        }
        const std::string_view name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty()) {
            continue;  // "ATOK//KEYS.UCF" is "ATOK\KEYS.UCF", as DOS reads it
        }
        if (!found.folder) {
            why = Fault::not_a_directory;
            return std::nullopt;
        }
        // "." is the folder itself and ".." the one above, as DOS reads
        // them; the root has none above it.
        if (name == ".") {
            continue;
        }
        if (name == "..") {
            if (above.empty()) {
                why = Fault::not_found;
                return std::nullopt;
            }
            found = above.back();
            above.pop_back();
            stored.pop_back();
            continue;
        }
        if (static_cast<int>(stored.size()) > kMaxDepth) {
            why = Fault::nested_too_deep;
            return std::nullopt;
        }
        // The folder is read until the name is found, as DOS reads it: a
        // break in its chain after that cluster does not hide the entry.
        std::optional<FatEntry> match;
        Failure broken;
        each_entry(found.cluster, [&match, name](const FatEntry& e) {
            if (same_name(e.name, name)) {
                match = e;
                return false;
            }
            return true;
        }, broken);
        if (!match) {
            why = broken.failed() ? broken : Failure(Fault::not_found);
            return std::nullopt;
        }
        stored.push_back(match->name);
        above.push_back(found);
        found = *match;
    }
    return found;
}

FatVolume::Walk FatVolume::walk_environment_files() {
    FatEntry root;
    root.folder = true;
    return walk_environment_files(root, {});
}

FatVolume::Walk FatVolume::walk_environment_files(const FatEntry& folder, std::vector<std::string> names) {
    return {*this, folder, std::move(names)};
}

FatVolume::Walk::Walk(FatVolume& volume, const FatEntry& folder, std::vector<std::string> names)
    : volume_(&volume), names_(std::move(names)) {
    const std::uint32_t start =
        folder.cluster == 0 && volume.fat_bits_ == 32 ? volume.root_cluster_ : folder.cluster;
    if (volume.in_volume(start)) {
        begun_.mark(start);
    }
    if (Failure why; !enter(folder.cluster, why)) {
        first_ = std::move(why);
    }
}

bool FatVolume::Walk::read_cluster(Level& level, std::uint32_t cluster, Failure& why) {
    // A folder holds at most 65,536 entries: a longer chain loops.
    const std::uint64_t most = std::min<std::uint64_t>(volume_->clusters_, 65536 * kEntry / level.block.size() + 1);
    if (!volume_->in_volume(cluster)) {
        why = Fault::folder_chain_leaves_volume;
        return false;
    }
    // A cluster read already is this folder's loop where its chain holds
    // it, else a chain that runs into another folder's.
    if (!read_.mark(cluster)) {
        why = std::find(level.chain.begin(), level.chain.end(), cluster) != level.chain.end()
                  ? Fault::folder_chain_loops
                  : Fault::folders_share_clusters;
        return false;
    }
    level.chain.push_back(cluster);
    if (level.chain.size() > most) {
        why = Fault::folder_chain_loops;
        return false;
    }
    if (!volume_->disk_.read_at(volume_->cluster_offset(cluster), level.block)) {
        why = volume_->read_failure(volume_->cluster_offset(cluster), level.block.size(), kFolderFaults);
        return false;
    }
    level.cluster = cluster;
    level.at = 0;
    return true;
}

bool FatVolume::Walk::enter(std::uint32_t cluster, Failure& why) {
    Level level;
    if (cluster == 0 && volume_->fat_bits_ != 32) {
        if (!volume_->read_root(level.block, why)) {
            return false;
        }
        level.last = true;
    } else {
        level.block.resize(std::size_t{volume_->sector_size_} * volume_->sectors_per_cluster_);
        if (!read_cluster(level, cluster == 0 ? volume_->root_cluster_ : cluster, why)) {
            return false;
        }
    }
    levels_.push_back(std::move(level));
    return true;
}

bool FatVolume::Walk::advance(Failure& why) {
    Level& top = levels_.back();
    const std::optional<std::uint32_t> following = volume_->next(top.cluster);
    if (!following) {
        why = Fault::fat_unreadable;
        return false;
    }
    if (volume_->is_end(*following)) {
        top.last = true;
        return true;
    }
    return read_cluster(top, *following, why);
}

FatVolume::Found FatVolume::Walk::broken(Failure why) const {
    Found found;
    found.names = names_;
    found.entry.folder = true;
    found.broken = std::move(why);
    return found;
}

void FatVolume::Walk::leave() {
    // The start folder's path is the walk's own; each level below it
    // added one name.
    if (levels_.size() > 1) {
        names_.pop_back();
    }
    levels_.pop_back();
}

std::optional<FatVolume::Found> FatVolume::Walk::next() {
    if (first_) {
        Found found = broken(std::move(*first_));
        first_.reset();
        return found;
    }
    while (!levels_.empty()) {
        Level& top = levels_.back();
        if (top.at == top.block.size()) {
            Failure why;
            if (top.last || !advance(why)) {
                std::optional<Found> found;
                if (why.failed()) {
                    found = broken(std::move(why));  // what it held before is handed on already
                }
                leave();
                if (found) {
                    return found;
                }
            }
            continue;
        }
        const char* raw = top.block.data() + top.at;
        top.at += kEntry;
        if (raw[0] == 0) {
            top.at = top.block.size();  // the folder's end mark: nothing after it is read
            top.last = true;
            continue;
        }
        const std::optional<FatEntry> entry = entry_of(raw, volume_->fat_bits_ == 32);
        if (!entry) {
            continue;
        }
        if (entry->folder) {
            names_.push_back(entry->name);
            Failure why;
            if (entry->cluster == 0 || (volume_->in_volume(entry->cluster) && !begun_.mark(entry->cluster))) {
                why = Fault::folder_contains_itself;
            } else if (static_cast<int>(names_.size()) > kMaxDepth) {
                why = Fault::nested_too_deep;
            } else if (enter(entry->cluster, why)) {
                continue;  // its entries next, where its entry stands
            }
            Found found = broken(std::move(why));
            names_.pop_back();
            return found;
        }
        if (names_environment_file(entry->name)) {
            // Each entry from its own folder entry: nothing looks it up by
            // its name again, so that any name is listed, shown or not.
            Found file{names_, *entry, {}};
            file.names.push_back(entry->name);
            return file;
        }
    }
    return std::nullopt;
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

std::unique_ptr<ByteSource> FatVolume::open_file(const FatEntry& entry, Failure& why) {
    const std::uint64_t cluster_bytes = std::uint64_t{sector_size_} * sectors_per_cluster_;
    const std::uint64_t needed = (entry.size + cluster_bytes - 1) / cluster_bytes;
    if (needed > clusters_) {
        why = Fault::file_larger_than_volume;
        return nullptr;
    }
    // The whole chain first: a listing never stops half-way for a broken one.
    std::uint32_t cluster = entry.cluster;
    for (std::uint64_t i = 0; i < needed; ++i) {
        if (!in_volume(cluster)) {
            why = Fault::file_chain_leaves_volume;
            return nullptr;
        }
        const std::uint64_t offset = cluster_offset(cluster);
        const std::uint64_t length = std::min<std::uint64_t>(cluster_bytes, entry.size - i * cluster_bytes);
        why = damage_at(offset, length,
                        {Fault::file_outside_image, Fault::file_on_missing_sectors, Fault::file_on_unreadable_sector});
        if (why.failed()) {
            return nullptr;
        }
        if (i + 1 == needed) {
            break;
        }
        const std::optional<std::uint32_t> following = next(cluster);
        if (!following) {
            why = Fault::fat_unreadable;
            return nullptr;
        }
        if (is_end(*following)) {
            why = Fault::file_chain_shorter;
            return nullptr;
        }
        cluster = *following;
    }
    // A chain that comes back, within the clusters the file needs, to one
    // it has passed never ends; one that does so only after them is read
    // for what the file needs, as DOS reads it. The hare, two steps at a
    // time, meets the tortoise within the file's clusters where a cluster
    // repeats there; the loop's start (mu) and length (lambda) then say
    // whether the first repeat is among them.
    const auto step = [this](std::uint32_t& at) {
        const std::optional<std::uint32_t> following = next(at);
        if (!following || is_end(*following) || !in_volume(*following)) {
            return false;
        }
        at = *following;
        return true;
    };
    std::uint32_t tortoise = entry.cluster;
    std::uint32_t hare = entry.cluster;
    bool met = false;
    for (std::uint64_t k = 1; k <= needed && !met; ++k) {
        if (!step(hare) || !step(hare)) {
            break;
        }
        step(tortoise);
        met = hare == tortoise;
    }
    if (met) {
        std::uint64_t mu = 0;
        for (tortoise = entry.cluster; tortoise != hare; ++mu) {
            step(tortoise);
            step(hare);
        }
        std::uint64_t lambda = 1;
        for (step(hare); hare != tortoise; step(hare)) {
            ++lambda;
        }
        if (mu + lambda < needed) {
            why = Fault::file_chain_loops;
            return nullptr;
        }
    }
    return std::make_unique<FatFileSource>(*this, entry.cluster, entry.size);
}

}  // namespace bindlist
