// A FAT volume read in memory: its files found as DOS finds them, walked in
// folder order and read along their chains; and every fault of its boot
// sector, folders and chains refused by its kind.
#include "image/fat_volume.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "image/disks.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using namespace test::disks;

std::string read_all(ByteSource& source) {
    std::string text;
    std::array<char, 700> buffer{};  // less than a cluster, then more
    for (std::size_t got; (got = source.read(buffer)) != 0;) {
        text.append(buffer.data(), got);
    }
    return text;
}

// Everything a walk hands on, to its end.
std::vector<FatVolume::Found> walked(FatVolume::Walk walk) {
    std::vector<FatVolume::Found> found;
    while (std::optional<FatVolume::Found> next = walk.next()) {
        found.push_back(std::move(*next));
    }
    return found;
}

TEST(FatVolume, FindsWalksAndReadsAFloppysFiles) {
    const std::string bytes = good_floppy().bytes;
    test::MemoryImage disk(bytes.data(), bytes.size());
    Failure why;
    const auto volume = FatVolume::open(disk, 0, bytes.size(), why);
    ASSERT_NE(volume, nullptr) << test::dump(reason_text(why, test::kEnglish));
    EXPECT_EQ(volume->bytes_per_sector(), kSector);

    // In any case, '/' or '\' between names; the names as stored.
    std::vector<std::string> stored;
    const std::optional<FatEntry> entry = volume->find("atok/Keys.ucf", stored, why);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(stored, (std::vector<std::string>{"ATOK", "KEYS.UCF"}));
    EXPECT_EQ(entry->cluster, 3U);
    EXPECT_EQ(entry->stamp.date, 0x1C67);
    const auto file = volume->open_file(*entry, why);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(read_all(*file), sample());

    // "." and ".." as DOS reads them; the root has nothing above it.
    for (const char* path : {"ATOK\\.\\KEYS.UCF", "ATOK\\..\\ATOK\\KEYS.UCF", ".\\ATOK\\KEYS.UCF"}) {
        SCOPED_TRACE(path);
        const std::optional<FatEntry> same = volume->find(path, stored, why);
        ASSERT_TRUE(same.has_value()) << test::dump(reason_text(why, test::kEnglish));
        EXPECT_EQ(same->cluster, 3U);
        EXPECT_EQ(stored, (std::vector<std::string>{"ATOK", "KEYS.UCF"}));
    }
    EXPECT_FALSE(volume->find("..\\ATOK\\KEYS.UCF", stored, why).has_value());
    EXPECT_TRUE(why.is(Fault::not_found));

    // A chain whose last needed cluster links back to its first is read
    // for the clusters the file needs, as DOS and mtools read it.
    Floppy linked = good_floppy();
    linked.set_fat(5, 3);  // the sample's clusters are 3, 4 and 5
    test::MemoryImage linked_disk(linked.bytes.data(), linked.bytes.size());
    const auto linked_volume = FatVolume::open(linked_disk, 0, linked.bytes.size(), why);
    ASSERT_NE(linked_volume, nullptr);
    const auto read_back = linked_volume->open_file(*entry, why);
    ASSERT_NE(read_back, nullptr) << test::dump(reason_text(why, test::kEnglish));
    EXPECT_EQ(read_all(*read_back), sample());

    // The walk finds the file once, never the deleted one.
    std::vector<FatVolume::Found> found = walked(volume->walk_environment_files());
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].names, (std::vector<std::string>{"ATOK", "KEYS.UCF"}));
    EXPECT_FALSE(found[0].broken.failed());
    // A folder found is walked from there.
    const std::optional<FatEntry> folder = volume->find("ATOK", stored, why);
    ASSERT_TRUE(folder && folder->folder);
    found = walked(volume->walk_environment_files(*folder, stored));
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].names, (std::vector<std::string>{"ATOK", "KEYS.UCF"}));
}

// A folder ends at its first entry that begins with 0, as DOS reads it:
// what lies after that mark is no entry, in the root and in a folder.
TEST(FatVolume, NoEntryAfterAFoldersEndMarkIsRead) {
    Floppy f = good_floppy();
    f.entry(kRootSector, 4, "AFTER   UCF", 0x20, 3, sample().size());   // after the root's empty entry 3
    f.entry(f.sector_of(2), 4, "AFTER   UCF", 0x20, 3, sample().size());  // after ATOK's empty entry 3
    test::MemoryImage disk(f.bytes.data(), f.bytes.size());
    Failure why;
    const auto volume = FatVolume::open(disk, 0, f.bytes.size(), why);
    ASSERT_NE(volume, nullptr);
    std::vector<std::string> stored;
    for (const char* path : {"AFTER.UCF", "ATOK\\AFTER.UCF"}) {
        EXPECT_FALSE(volume->find(path, stored, why).has_value()) << path;
        EXPECT_TRUE(why.is(Fault::not_found));
    }
    EXPECT_EQ(walked(volume->walk_environment_files()).size(), 1U);
}

// A FAT16 or FAT32 volume of one-sector clusters of 512 bytes, one FAT,
// clusters of them (FAT16: 16 reserved sectors and 16 root entries; FAT32:
// 32 and its root at cluster 2), for the walks a floppy is too small for.
class LargeFat {
public:
    LargeFat(int bits, std::uint32_t clusters) : bits_(bits) {
        reserved_ = bits == 32 ? 32 : 16;
        fat_sectors_ = static_cast<std::uint32_t>(((clusters + 2) * static_cast<std::size_t>(bits / 8) + kSector - 1) / kSector);
        root_sectors_ = bits == 32 ? 0 : 1;
        const std::uint32_t total = reserved_ + fat_sectors_ + root_sectors_ + clusters;
        bytes.assign(std::size_t{total} * kSector, '\0');
        bytes[0] = '\xEB';
        put16(bytes, 11, kSector);
        bytes[13] = 1;
        put16(bytes, 14, reserved_);
        bytes[16] = 1;
        put16(bytes, 17, bits == 32 ? 0 : 16);
        bytes[21] = '\xF8';
        put32(bytes, 32, total);
        if (bits == 32) {
            put32(bytes, 36, fat_sectors_);
            put32(bytes, 44, 2);
        } else {
            put16(bytes, 22, fat_sectors_);
        }
        link(0, bits == 32 ? 0x0FFFFFF8 : 0xFFF8);
        link(1, bits == 32 ? 0x0FFFFFFF : 0xFFFF);
    }
    void link(std::uint32_t cluster, std::uint32_t next) {
        const std::size_t at = std::size_t{reserved_} * kSector + cluster * static_cast<std::size_t>(bits_ / 8);
        if (bits_ == 32) {
            put32(bytes, at, next);
        } else {
            put16(bytes, at, next);
        }
    }
    std::size_t offset(std::uint32_t cluster) const {
        return (std::size_t{reserved_} + fat_sectors_ + root_sectors_ + cluster - 2) * kSector;
    }
    // The root's entries, FAT16's own place or FAT32's cluster 2.
    std::size_t root() const { return bits_ == 32 ? offset(2) : std::size_t{reserved_ + fat_sectors_} * kSector; }
    void entry(std::size_t at, std::string_view name11, unsigned char attributes, std::uint32_t cluster,
               std::size_t size) {
        std::memcpy(bytes.data() + at, name11.data(), 11);
        bytes[at + 11] = static_cast<char>(attributes);
        put16(bytes, at + 20, cluster >> 16U);
        put16(bytes, at + 26, cluster & 0xFFFFU);
        put32(bytes, at + 28, static_cast<std::uint32_t>(size));
    }
    // data on these clusters, one after another, their chain linked.
    void file(const std::vector<std::uint32_t>& clusters, std::string_view data) {
        for (std::size_t i = 0; i < clusters.size(); ++i) {
            const std::string_view part = data.substr(std::min(data.size(), i * kSector), kSector);
            std::memcpy(bytes.data() + offset(clusters[i]), part.data(), part.size());
            link(clusters[i], i + 1 == clusters.size() ? (bits_ == 32 ? 0x0FFFFFFF : 0xFFFF) : clusters[i + 1]);
        }
    }

    std::string bytes;

private:
    int bits_;
    std::uint32_t reserved_;
    std::uint32_t fat_sectors_;
    std::uint32_t root_sectors_;
};

std::string read_file_of(const std::string& bytes, const char* path, Failure& why) {
    test::MemoryImage disk(bytes.data(), bytes.size());
    const auto volume = FatVolume::open(disk, 0, bytes.size(), why);
    if (volume == nullptr) {
        return "";
    }
    std::vector<std::string> stored;
    const std::optional<FatEntry> entry = volume->find(path, stored, why);
    const auto source = entry ? volume->open_file(*entry, why) : nullptr;
    return source ? read_all(*source) : "";
}

// Chains where a floppy has none: a FAT32 file whose first cluster needs
// its entry's high word; a FAT16 chain that goes back to an earlier FAT
// sector; a full FAT16 folder whose chain ends in FFF8, which is an end.
TEST(FatVolume, ChainsOfLargeVolumesAreFollowed) {
    const std::string keys = sample();
    Failure why;
    LargeFat fat32(32, 70100);
    fat32.link(2, 0x0FFFFFFF);
    fat32.entry(fat32.root(), "KEYS    UCF", 0x20, 70000, keys.size());
    fat32.file({70000, 70001, 70002}, keys);
    EXPECT_EQ(read_file_of(fat32.bytes, "KEYS.UCF", why), keys) << test::dump(reason_text(why, test::kEnglish));

    LargeFat back(16, 4200);
    back.entry(back.root(), "KEYS    UCF", 0x20, 300, keys.size());
    back.file({300, 10, 11}, keys);  // FAT sector 1, then sector 0
    EXPECT_EQ(read_file_of(back.bytes, "KEYS.UCF", why), keys) << test::dump(reason_text(why, test::kEnglish));

    LargeFat full(16, 4200);
    full.entry(full.root(), "ATOK       ", 0x10, 2, 0);
    for (std::size_t i = 0; i < kSector / 32; ++i) {
        full.entry(full.offset(2) + 32 * i, i == 15 ? "KEYS    UCF" : "FILLER  TXT", 0x20, i == 15 ? 3 : 0,
                   i == 15 ? keys.size() : 0);
    }
    full.link(2, 0xFFF8);
    full.file({3, 4, 5}, keys);
    test::MemoryImage disk(full.bytes.data(), full.bytes.size());
    const auto volume = FatVolume::open(disk, 0, full.bytes.size(), why);
    ASSERT_NE(volume, nullptr) << test::dump(reason_text(why, test::kEnglish));
    const std::vector<FatVolume::Found> found = walked(volume->walk_environment_files());
    ASSERT_EQ(found.size(), 1U);
    EXPECT_FALSE(found[0].broken.failed()) << test::dump(reason_text(found[0].broken, test::kEnglish));
    EXPECT_EQ(found[0].names, (std::vector<std::string>{"ATOK", "KEYS.UCF"}));
}

// What the walk hands on: a name of no base ("    .UCF") is no
// environment file, and a FAT32 folder that holds its own cluster is said
// to contain itself.
TEST(FatVolume, TheWalkHandsOnEnvironmentFilesAndBrokenFoldersAlone) {
    Floppy f = good_floppy();
    f.entry(kRootSector, 3, "        UCF", 0x20, 3, sample().size());
    test::MemoryImage disk(f.bytes.data(), f.bytes.size());
    Failure why;
    const auto volume = FatVolume::open(disk, 0, f.bytes.size(), why);
    ASSERT_NE(volume, nullptr);
    const std::vector<FatVolume::Found> found = walked(volume->walk_environment_files());
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].names, (std::vector<std::string>{"ATOK", "KEYS.UCF"}));

    LargeFat fat32(32, 70100);
    fat32.link(2, 0x0FFFFFFF);
    fat32.entry(fat32.root(), "A          ", 0x10, 70000, 0);
    fat32.link(70000, 0x0FFFFFFF);
    fat32.entry(fat32.offset(70000), "SELF       ", 0x10, 70000, 0);
    test::MemoryImage large(fat32.bytes.data(), fat32.bytes.size());
    const auto volume32 = FatVolume::open(large, 0, fat32.bytes.size(), why);
    ASSERT_NE(volume32, nullptr) << test::dump(reason_text(why, test::kEnglish));
    const std::vector<FatVolume::Found> broken = walked(volume32->walk_environment_files());
    ASSERT_EQ(broken.size(), 1U);
    EXPECT_TRUE(broken[0].broken.is(Fault::folder_contains_itself)) << test::dump(reason_text(broken[0].broken, test::kEnglish));
    EXPECT_EQ(broken[0].names, (std::vector<std::string>{"A", "SELF"}));

    // A folder past the end of a disk cut short lies outside the image.
    const std::string floppy = floppy_with_keys_on_track_4();
    test::MemoryImage cut(floppy.data(), 4 * kSector);
    const auto short_volume = FatVolume::open(cut, 0, floppy.size(), why);
    ASSERT_NE(short_volume, nullptr) << test::dump(reason_text(why, test::kEnglish));
    const std::vector<FatVolume::Found> outside = walked(short_volume->walk_environment_files());
    ASSERT_EQ(outside.size(), 1U);
    EXPECT_TRUE(outside[0].broken.is(Fault::folder_outside_image)) << test::dump(reason_text(outside[0].broken, test::kEnglish));
}

// Where each fault is met: the open of the volume, the lookup of the path,
// the open of the file, or the walk of every folder (path "").
TEST(FatVolume, EachFaultIsRefusedByItsKind) {
    const auto in = [](const std::function<void(Floppy&)>& spoil) {
        Floppy f = good_floppy();
        spoil(f);
        return f.bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* path;
        Fault fault;
    } const cases[] = {
        {"a BPB of 0 sectors a cluster", in([](Floppy& f) { f.bytes[13] = 0; }), "ATOK\\KEYS.UCF", Fault::no_bpb},
        {"a BPB of 0 bytes a sector", in([](Floppy& f) { put16(f.bytes, 11, 0); }), "ATOK\\KEYS.UCF", Fault::no_bpb},
        {"a volume larger than its space", in([](Floppy& f) { f.bytes.resize(f.bytes.size() / 2); }), "ATOK\\KEYS.UCF",
         Fault::volume_larger_than_space},
        {"a FAT too small for its clusters",
         in([](Floppy& f) {
             f.bytes.resize(std::size_t{1024} * kSector, '\0');
             put16(f.bytes, 19, 1024);
         }),
         "ATOK\\KEYS.UCF", Fault::fat_too_small},
        {"a name that is not there", in([](Floppy&) {}), "ATOK\\NONE.UCF", Fault::not_found},
        {"a file named as a folder", in([](Floppy&) {}), "ATOK\\KEYS.UCF\\X.UCF", Fault::not_a_directory},
        {"a file chain that loops", in([](Floppy& f) { f.set_fat(4, 3); }), "ATOK\\KEYS.UCF", Fault::file_chain_loops},
        {"a file chain that comes back to a cluster it needs", in([](Floppy& f) { f.set_fat(4, 4); }),
         "ATOK\\KEYS.UCF", Fault::file_chain_loops},
        {"a file chain that leaves the volume", in([](Floppy& f) { f.set_fat(4, 0xF00); }), "ATOK\\KEYS.UCF",
         Fault::file_chain_leaves_volume},
        {"a file chain shorter than the file", in([](Floppy& f) { f.set_fat(4, 0xFFF); }), "ATOK\\KEYS.UCF",
         Fault::file_chain_shorter},
        {"the end mark 0xFF8 inside a chain", in([](Floppy& f) { f.set_fat(4, 0xFF8); }), "ATOK\\KEYS.UCF",
         Fault::file_chain_shorter},
        {"a file larger than its volume",
         in([](Floppy& f) { f.entry(f.sector_of(2), 2, "KEYS    UCF", 0x20, 3, 0x7FFFFFFF); }), "ATOK\\KEYS.UCF",
         Fault::file_larger_than_volume},
        {"a folder that contains itself",
         in([](Floppy& f) { f.entry(f.sector_of(2), 3, "SELF       ", 0x10, 2, 0); }), "", Fault::folder_contains_itself},
        {"a folder entry of cluster 0, the root, below it",
         in([](Floppy& f) { f.entry(f.sector_of(2), 3, "ROOT       ", 0x10, 0, 0); }), "", Fault::folder_contains_itself},
        {"a folder whose chain loops",
         in([](Floppy& f) {
             for (std::size_t i = 3; i < kSector / 32; ++i) {
                 f.entry(f.sector_of(2), i, "FILLER  TXT", 0x20, 0, 0);
             }
             f.set_fat(2, 2);
         }),
         "", Fault::folder_chain_loops},
        {"folders whose chains run into one another",
         in([](Floppy& f) {
             for (std::size_t i = 3; i < kSector / 32; ++i) {
                 f.entry(f.sector_of(2), i, "FILLER  TXT", 0x20, 0, 0);
                 f.entry(f.sector_of(11), i, "FILLER  TXT", 0x20, 0, 0);
             }
             f.entry(f.sector_of(11), 0, ".          ", 0x10, 11, 0);
             f.entry(f.sector_of(11), 1, "..         ", 0x10, 0, 0);
             f.entry(f.sector_of(11), 2, "FILLER  TXT", 0x20, 0, 0);
             f.entry(kRootSector, 3, "OTHER      ", 0x10, 11, 0);
             f.set_fat(2, 10);
             f.set_fat(11, 10);
             f.set_fat(10, 0xFFF);
         }),
         "", Fault::folders_share_clusters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MemoryImage disk(c.bytes.data(), c.bytes.size());
        Failure why;
        const auto volume = FatVolume::open(disk, 0, c.bytes.size(), why);
        if (volume == nullptr) {
            EXPECT_EQ(why.fault, c.fault) << test::dump(reason_text(why, test::kEnglish));
            continue;
        }
        if (std::string_view(c.path).empty()) {
            // The walk hands the broken folder on, after the file it holds.
            const std::vector<FatVolume::Found> found = walked(volume->walk_environment_files());
            ASSERT_FALSE(found.empty());
            why = found.back().broken;
        } else if (std::vector<std::string> stored; const auto entry = volume->find(c.path, stored, why)) {
            EXPECT_EQ(volume->open_file(*entry, why), nullptr);
        }
        EXPECT_EQ(why.fault, c.fault) << test::dump(reason_text(why, test::kEnglish));
    }
}

}  // namespace
}  // namespace bindlist
