// The containers read in memory: each known by its content and handing
// over its disk, and each header that cannot be refused by its kind, or,
// where it is no header of its kind, left to the raw disk.
#include "image/disk_image.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/disks.hpp"
#include "image/fat_volume.hpp"
#include "image/partition_table.hpp"
#include "image_writer.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using namespace test::disks;
using test::nhd_header;
using test::vhd_footer;

struct Read {
    std::string containers;  // each disk's, joined by ' '
    std::size_t volumes = 0;
    Failure why;
};

Read read(const std::string& bytes) {
    test::MemoryImage file(bytes.data(), bytes.size());
    Read got;
    const auto disks = open_disk_images(file, got.why);
    for (const auto& disk : disks) {
        if (!got.containers.empty()) {
            got.containers += ' ';
        }
        got.containers += disk->container();
        Failure why;
        got.volumes += open_volumes(*disk, why).size();
    }
    return got;
}

// \ATOK\KEYS.UCF's bytes on the volume numbered (from 1, over every
// disk), or why they cannot be read.
std::string keys_on(const std::string& bytes, std::size_t number, Failure& why) {
    test::MemoryImage file(bytes.data(), bytes.size());
    const auto disks = open_disk_images(file, why);
    std::vector<std::unique_ptr<FatVolume>> volumes;
    for (const auto& disk : disks) {
        for (auto& volume : open_volumes(*disk, why)) {
            volumes.push_back(std::move(volume));
        }
    }
    if (number > volumes.size()) {
        return "";
    }
    std::vector<std::string> stored;
    const std::optional<FatEntry> entry = volumes[number - 1]->find("ATOK\\KEYS.UCF", stored, why);
    const auto source = entry ? volumes[number - 1]->open_file(*entry, why) : nullptr;
    std::string text;
    std::array<char, 512> buffer{};
    for (std::size_t got = 0; source && (got = source->read(buffer)) != 0;) {
        text.append(buffer.data(), got);
    }
    return text;
}

// A DIM of a 2HQ floppy (80 cylinders, 18 sectors of 512 bytes): the
// volume's tracks from the first, and the header's marks as given (none:
// every track held, the file holding all 160).
std::string dim_2hq(const std::string& volume, const std::vector<std::size_t>& marked) {
    constexpr std::size_t kTrack = 18 * 512;
    std::string out(256, '\0');
    out[0] = '\x09';
    for (const std::size_t track : marked) {
        out[1 + track] = 1;
    }
    out.replace(0xAB, 13, "DIFC HEADER  ");
    std::string disk = volume;
    disk.resize((marked.empty() ? 160 : marked.size()) * kTrack, '\0');
    return out + disk;
}

TEST(Containers, EachIsKnownByItsContentAndHandsOverItsDisk) {
    const std::string floppy = good_floppy().bytes;
    const std::string two_disks = d88_of(floppy) + d88_of(floppy);
    struct Case {
        const char* what;
        std::string bytes;
        const char* containers;
        std::size_t volumes;
    } const cases[] = {
        {"a raw floppy", floppy, "raw", 1},
        {"an NHD", nhd_header(512, 1, 8, 8) + floppy, "NHD", 1},
        {"a D88 disk", d88_of(floppy), "D88", 1},
        {"a D88 file of two disks", two_disks, "D88 D88", 2},
        {"a fixed VHD", floppy + vhd_footer(floppy.size(), 2), "VHD", 1},
        {"a D88 set whose second disk is longer than the rest of the file",
         [&] {
             std::string set = two_disks;
             test::put32(set, floppy.size() + kD88Header + 0x1C - floppy.size() + d88_of(floppy).size() - kD88Header,
                         static_cast<std::uint32_t>(d88_of(floppy).size() + 1));
             return set;
         }(),
         "D88", 1},
        {"a DIM that marks only its last track", dim_2hq(floppy.substr(0, 18 * 512), {159}), "DIM", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read got = read(c.bytes);
        EXPECT_EQ(got.containers, c.containers) << test::dump(reason_text(got.why));
        EXPECT_EQ(got.volumes, c.volumes);
    }
    // A flat disk cut short is as long as the file holds, whatever its
    // header's geometry claims (two cylinders here, the file one).
    const std::string cut = nhd_header(512, 2, 8, 8) + floppy;
    test::MemoryImage file(cut.data(), cut.size());
    Failure why;
    const auto disks = open_disk_images(file, why);
    ASSERT_EQ(disks.size(), 1U);
    EXPECT_EQ(disks[0]->size(), floppy.size());
}

// A sector-mapped container's sectors are read where its map says: each
// of them, the file's among them, comes back as the volume holds it.
TEST(Containers, EachSectorIsReadWhereItsMapSays) {
    const std::string keys = sample();
    const std::string on_track_4 = floppy_with_keys_on_track_4();
    // The FDD of a floppy whose file is 512 bytes of 'Z' on track 4: that
    // sector is then not stored, and filled with its entry's fill byte.
    Floppy zs = good_floppy();
    zs.file(30, std::string(512, 'Z'));
    zs.entry(zs.sector_of(2), 2, "KEYS    UCF", 0x20, 30, 512);
    std::string fdd = test::fdd(2, tracks_of(zs.bytes));
    const std::size_t entry = 0xDC + 12 * (4 * 26 + 0);  // track 4's first sector
    fdd[entry + 4] = 'Z';
    test::put32(fdd, entry + 8, 0xFFFFFFFF);
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t volume;
        std::string expected;
    } const cases[] = {
        {"NFD r1: a special read's data on track 3 passed over", test::nfd1(2, tracks_of(on_track_4)), 1, keys},
        {"FDD: a sector not stored, filled with its fill byte", fdd, 1, std::string(512, 'Z')},
        {"DIM: a 2HQ floppy, no track marked, every track held", dim_2hq(on_track_4, {}), 1, keys},
        {"D88: the second of two disks, its table read from its own start",
         d88_of(good_floppy().bytes) + d88_of(on_track_4), 2, keys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Failure why;
        EXPECT_EQ(keys_on(c.bytes, c.volume, why), c.expected) << test::dump(reason_text(why));
    }
}

TEST(Containers, AHeaderThatCannotBeIsRefusedByItsKind) {
    const std::string floppy = good_floppy().bytes;
    const auto d88 = [&floppy](const std::function<void(std::string&)>& spoil) {
        std::string disk = d88_of(floppy);
        spoil(disk);
        return disk;
    };
    std::string checksum = floppy + vhd_footer(floppy.size(), 2);
    checksum[checksum.size() - 512 + 70] ^= 1;
    struct Case {
        const char* what;
        std::string bytes;
        Fault fault;
    } const cases[] = {
        {"an NHD whose sizes overflow", nhd_header(512, 0xFFFFFFFF, 0xFFFF, 0xFFFF) + floppy, Fault::nhd_sizes},
        {"an NHD of 0 cylinders", nhd_header(512, 0, 8, 17) + floppy, Fault::nhd_sizes},
        {"an NHD whose disk starts past the file", nhd_header(0x100000, 1, 8, 17) + floppy, Fault::nhd_sizes},
        {"an NHD whose disk starts inside its header", nhd_header(0x100, 1, 8, 8) + floppy, Fault::nhd_sizes},
        {"a D88 track of 300 sectors", d88([](std::string& b) { test::put16(b, track_start(3) + 4, 300); }),
         Fault::d88_tracks_cannot_be},
        {"D88 tracks that share a start",
         d88([](std::string& b) { test::put32(b, 0x20 + 4 * 2, static_cast<std::uint32_t>(track_start(1))); }),
         Fault::d88_tracks_overlap},
        {"a VHD disk larger than the file", floppy + vhd_footer(floppy.size() + 512, 2), Fault::vhd_sizes},
        {"a VHD footer whose checksum is wrong", checksum, Fault::vhd_footer_checksum},
        {"a differencing VHD", floppy + vhd_footer(floppy.size(), 4), Fault::vhd_differencing},
        {"an LZH archive", std::string("\x1F\x00-lh5-", 7) + floppy, Fault::lzh},
        {"a gzip file", std::string("\x1F\x8B\x08\x00", 4) + floppy, Fault::gzip},
        {"a CHD", std::string("MComprHD") + floppy, Fault::chd},
        {"an NFD sector of N = 8 (32 KiB)", [&] {
             std::string b = test::nfd0(2, tracks_of(floppy));
             b[0x120 + 3] = 8;
             b.append(32768, '\0');  // room for it: refused for its size alone
             return b;
         }(), Fault::nfd_sectors},
        {"NFD data one byte short of the file", [&] {
             std::string b = test::nfd0(2, tracks_of(floppy));
             b.pop_back();
             return b;
         }(), Fault::nfd_sectors},
        {"an NFD r1 track record inside the fixed header", [&] {
             std::string b = test::nfd1(2, tracks_of(floppy));
             test::put32(b, 0x120, 0x100);
             return b;
         }(), Fault::nfd_sectors},
        {"FDD data inside the header", [&] {
             std::string b = test::fdd(2, tracks_of(floppy));
             test::put32(b, 0xDC + 8, 0x100);
             return b;
         }(), Fault::fdd_sectors},
        {"FDD data past the file's end", [&] {
             std::string b = test::fdd(2, tracks_of(floppy));
             test::put32(b, 0xDC + 8, static_cast<std::uint32_t>(b.size() - 100));
             return b;
         }(), Fault::fdd_sectors},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read got = read(c.bytes);
        EXPECT_EQ(got.containers, "");
        EXPECT_EQ(got.why.fault, c.fault) << test::dump(reason_text(got.why));
    }
}

// What is no header of a container's kind is a raw disk, whose own start
// decides: a D88 header that claims more than the file is no D88, and 256
// bytes of zeros no THD of 0 cylinders.
TEST(Containers, WhatIsNoHeaderOfItsKindIsARawDisk) {
    std::string claims = d88_of(good_floppy().bytes);
    test::put32(claims, 0x1C, static_cast<std::uint32_t>(claims.size() + 1));
    for (const std::string& bytes : {claims, std::string(256, '\0')}) {
        const Read got = read(bytes);
        EXPECT_EQ(got.containers, "raw");
        EXPECT_EQ(got.volumes, 0U);
    }
}

}  // namespace
}  // namespace bindlist
