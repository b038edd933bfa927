// The containers read in memory: each known by its content and handing
// over its disk, and each header that cannot be refused by its kind, or,
// where it is no header of its kind, left to the raw disk.
#include "image/disk_image.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "image/disks.hpp"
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read got = read(c.bytes);
        EXPECT_EQ(got.containers, c.containers) << test::dump(reason_text(got.why));
        EXPECT_EQ(got.volumes, c.volumes);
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
