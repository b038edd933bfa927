// The containers read in memory: each known by its content and handing
// over its disk, and each header that cannot be refused by its kind, or,
// where it is no header of its kind, left to the raw disk.
#include "image/disk_image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/disks.hpp"
#include "image/fat_volume.hpp"
#include "image/little_endian.hpp"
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
        for (const VolumeSlot& slot : open_volumes(*disk, why)) {
            got.volumes += slot.volume ? 1U : 0U;
        }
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
        for (VolumeSlot& slot : open_volumes(*disk, why)) {
            if (slot.volume) {
                volumes.push_back(std::move(slot.volume));
            }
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

// A DCP of format's tracks: the header's map marks those given, the data
// the tracks held (all of them where every), each track_bytes long
// (track 0's first_track long), of volume's bytes or zeros past them.
std::string dcp_of(unsigned char format, std::size_t tracks, std::size_t first_track, std::size_t track_bytes,
                   const std::string& volume, const std::vector<std::size_t>& marked, bool every, char all = 0) {
    std::string out(0xA2, '\0');
    out[0] = static_cast<char>(format);
    out[0xA1] = all;
    for (const std::size_t track : marked) {
        out[1 + track] = 1;
    }
    std::string disk = volume;
    disk.resize(first_track + (tracks - 1) * track_bytes, '\0');
    for (std::size_t track = 0; track < tracks; ++track) {
        const std::size_t at = track == 0 ? 0 : first_track + (track - 1) * track_bytes;
        if (every || std::find(marked.begin(), marked.end(), track) != marked.end()) {
            out += disk.substr(at, track == 0 ? first_track : track_bytes);
        }
    }
    return out;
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
        {"a D88 set whose second disk is cut short by the file's end",
         [&] {
             std::string set = two_disks;
             test::put32(set, floppy.size() + kD88Header + 0x1C - floppy.size() + d88_of(floppy).size() - kD88Header,
                         static_cast<std::uint32_t>(d88_of(floppy).size() + 1));
             return set;
         }(),
         "D88 D88", 2},
        {"a DIM that marks only its last track", dim_2hq(floppy.substr(0, 18 * 512), {159}), "DIM", 0},
        {"an unformatted 1DD D88 disk (media 0x40)", [] {
             std::string blank = test::d88_blank(false);
             blank[0x1B] = '\x40';
             return blank;
         }(),
         "D88", 0},
        // BASIC's 2HD: 77 cylinders of 26 sectors of 256 bytes, track 0's
        // of 128 (FM): the file's size is those, to the byte.
        {"a DCP of BASIC's 2HD", dcp_of(0x11, 154, 26 * 128, 26 * 256, "", {}, true, 1), "DCP or DCU", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read got = read(c.bytes);
        EXPECT_EQ(got.containers, c.containers) << test::dump(reason_text(got.why, test::kEnglish));
        EXPECT_EQ(got.volumes, c.volumes);
    }
    // A flat disk cut short is as long as its header's geometry says (two
    // cylinders here, the file one): what lies past the file is a hole.
    const std::string cut = nhd_header(512, 2, 8, 8) + floppy;
    test::MemoryImage file(cut.data(), cut.size());
    Failure why;
    const auto disks = open_disk_images(file, why);
    ASSERT_EQ(disks.size(), 1U);
    EXPECT_EQ(disks[0]->size(), 2 * floppy.size());
    EXPECT_EQ(disks[0]->damage(0, floppy.size()), Fault::none);
    EXPECT_EQ(disks[0]->damage(floppy.size() - 1, 2), Fault::sector_missing);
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
        EXPECT_EQ(keys_on(c.bytes, c.volume, why), c.expected) << test::dump(reason_text(why, test::kEnglish));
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
        {"an FDD header cut short", test::fdd(2, tracks_of(floppy)).substr(0, 0xC3FC - 1), Fault::fdd_sectors},
        {"NFD r1 sector entries that run past the header", [&] {
             std::string b = test::nfd1(2, tracks_of(floppy));
             const std::uint32_t last = le32(b.data() + 0x120 + 4 * 7);  // track 7's record, the header's last
             test::put16(b, last, 200);
             return b;
         }(), Fault::nfd_sectors},
        {"an NFD r1 special read whose data run past the file", [&] {
             std::string b = test::nfd1(2, tracks_of(floppy));
             const std::uint32_t record = le32(b.data() + 0x120 + 4 * 3);  // track 3's, after its 8 sectors
             test::put32(b, record + 16 + 8 * 16 + 10, 0x7FFFFFFF);
             return b;
         }(), Fault::nfd_sectors},
        {"a dynamic VHD of blocks whose size is no power of two", test::vhd(floppy, 2, 8, true, 3072), Fault::vhd_sizes},
        {"a dynamic VHD whose last block the file's end cuts", [&] {
             const std::string whole = test::vhd(floppy, 2, 8, true);
             return whole.substr(0, whole.size() - 513);
         }(), Fault::vhd_table_outside_file},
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
        EXPECT_EQ(got.why.fault, c.fault) << test::dump(reason_text(got.why, test::kEnglish));
    }
}

// A file lies on the sectors the controller finds by their ID, and is read
// from them or fails with what went wrong with the sector: never with
// another sector's bytes (\ATOK\KEYS.UCF lies on track 4, sectors 1 to 3).
TEST(Containers, AFileIsReadFromTheSectorItsIdNamesOrFailsWithTheSectorsFault) {
    const std::string keys = sample();
    const std::string floppy = floppy_with_keys_on_track_4();
    // The floppy's tracks with track 4's sector 1 changed (or a sector put
    // before it, where first).
    const auto tracks = [&floppy](const std::function<void(test::Held&)>& change, bool first = false) {
        test::Tracks t = tracks_of(floppy);
        if (first) {
            t[4].insert(t[4].begin(), test::Held{1, 2, std::string(512, 'Q')});
            change(t[4].front());
        } else {
            change(t[4][0]);
        }
        return t;
    };
    const auto status = [](unsigned char code) { return [code](test::Held& h) { h.status = code; }; };
    // An NFD r0 whose record of track 4's first read holds these bytes.
    const auto nfd_read = [&tracks](unsigned char code, unsigned char st1, unsigned char st2) {
        std::string b = test::nfd0(2, tracks([](test::Held&) {}));
        const std::size_t entry = 0x120 + 16 * (4 * 26);
        b[entry + 6] = static_cast<char>(code);
        b[entry + 8] = static_cast<char>(st1);
        b[entry + 9] = static_cast<char>(st2);
        return b;
    };
    test::Tracks zeros = tracks_of(floppy);  // a writer that puts 0 in every C and H
    for (auto& track : zeros) {
        for (test::Held& sector : track) {
            sector.c = 0;
            sector.h = 0;
        }
    }
    std::string dynamic_vhd = test::vhd(floppy, 2, 8, true);
    dynamic_vhd[70] ^= 1;  // the footer's copy at the start: the one at the end serves
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;  // empty: fails
        Fault fault;
        Fault within = Fault::none;
    } const cases[] = {
        {"D88: a data CRC error", test::d88(2, tracks(status(0xB0))), "", Fault::file_on_unreadable_sector,
         Fault::sector_data_crc_error},
        {"D88: an ID CRC error", test::d88(2, tracks(status(0xA0))), "", Fault::file_on_unreadable_sector,
         Fault::sector_id_crc_error},
        {"D88: no address mark", test::d88(2, tracks(status(0xE0))), "", Fault::file_on_unreadable_sector,
         Fault::sector_no_address_mark},
        {"D88: no data mark", test::d88(2, tracks(status(0xF0))), "", Fault::file_on_unreadable_sector,
         Fault::sector_no_data},
        {"D88: a deleted-data mark reads as the BIOS reads it", test::d88(2, tracks(status(0x10))), keys, Fault::none},
        {"NFD r0: ST1 and ST2 of a data CRC error", test::nfd0(2, tracks(status(0xB0))), "",
         Fault::file_on_unreadable_sector, Fault::sector_data_crc_error},
        {"NFD r1: ST1 of no address mark", test::nfd1(2, tracks(status(0xE0))), "", Fault::file_on_unreadable_sector,
         Fault::sector_no_address_mark},
        // The record of a read as NFD r0 keeps it, its code and the
        // controller's ST1 and ST2 set alone: ND (no data) or MA (no
        // address mark) in ST1, MD (no data address mark) in ST2.
        {"NFD r0: the BIOS's code alone, ST1 and ST2 clear", nfd_read(0xB0, 0, 0), "", Fault::file_on_unreadable_sector,
         Fault::sector_data_crc_error},
        {"NFD r0: ST1's ND alone", nfd_read(0, 0x04, 0), "", Fault::file_on_unreadable_sector, Fault::sector_no_data},
        {"NFD r0: ST1's MA alone", nfd_read(0, 0x01, 0), "", Fault::file_on_unreadable_sector,
         Fault::sector_no_address_mark},
        {"NFD r0: ST2's MD alone", nfd_read(0, 0, 0x01), "", Fault::file_on_unreadable_sector, Fault::sector_no_data},
        {"D88: a decoy ID of another cylinder first on the track",
         test::d88(2, tracks([](test::Held& h) { h.c = 9; }, true)), keys, Fault::none},
        {"NFD r1: a decoy ID of another head first on the track",
         test::nfd1(2, tracks([](test::Held& h) { h.h = 1; }, true)), keys, Fault::none},
        {"D88: the sector's own ID of another cylinder: not found", test::d88(2, tracks([](test::Held& h) { h.c = 9; })),
         "", Fault::file_on_missing_sectors},
        {"D88: every C and H 0, read by R and N", test::d88(2, zeros), keys, Fault::none},
        // One head, as its BPB says: cylinder c is track 2c, its head 0.
        {"D88: a single-sided floppy", [&floppy] {
             std::string named = floppy;
             put16(named, 24, 8);
             put16(named, 26, 1);
             test::Tracks t;
             for (auto& track : tracks_of(named)) {
                 t.push_back(std::move(track));
                 t.emplace_back();
             }
             return test::d88(2, t);
         }(), keys, Fault::none},
        {"DCP: the file's track not held is a hole", dcp_of(0x04, 160, 8 * 512, 8 * 512, floppy, {0, 1, 2, 3, 5, 6, 7}, false), "",
         Fault::file_on_missing_sectors},
        {"DCP: a track not held before the file's shifts nothing", dcp_of(0x04, 160, 8 * 512, 8 * 512, floppy, {0, 1, 4, 5, 6, 7}, false), keys,
         Fault::none},
        {"D88: the folder's sector missing", [&floppy] {
             std::string named = floppy;  // its BPB's 8 sectors a track on 2 heads
             put16(named, 24, 8);
             put16(named, 26, 2);
             test::Tracks t = tracks_of(named);
             t[0].erase(t[0].begin() + 4);  // sector 4, ATOK's cluster
             return test::d88(2, t);
         }(), "", Fault::folder_on_missing_sectors},
        {"D88: both FATs' sectors missing", [&floppy] {
             std::string named = floppy;
             put16(named, 24, 8);
             put16(named, 26, 2);
             test::Tracks t = tracks_of(named);
             t[0].erase(t[0].begin() + 1, t[0].begin() + 3);
             return test::d88(2, t);
         }(), "", Fault::fat_unreadable},
        {"D88: the folder's sector a data CRC error", [&floppy] {
             std::string named = floppy;  // its BPB's 8 sectors a track on 2 heads
             put16(named, 24, 8);
             put16(named, 26, 2);
             test::Tracks t = tracks_of(named);
             t[0][4].status = 0xB0;
             return test::d88(2, t);
         }(), "", Fault::folder_on_unreadable_sector, Fault::sector_data_crc_error},
        {"FDI: a data size 1 KiB off, the file the geometry's to the byte", [&floppy] {
             std::string b(4096, '\0');
             test::put32(b, 8, 4096);
             test::put32(b, 12, static_cast<std::uint32_t>(floppy.size() - 1024));
             test::put32(b, 16, 512);
             test::put32(b, 20, 8);
             test::put32(b, 24, 2);
             test::put32(b, 28, static_cast<std::uint32_t>(floppy.size() / (2 * 8 * 512)));
             return b + floppy;
         }(), keys, Fault::none},
        {"DCP: a map of two tracks, the file every track: read as every track",
         dcp_of(0x04, 160, 8 * 512, 8 * 512, floppy, {0, 1}, true), keys, Fault::none},
        {"DIM: 2HS, 9 sectors of 1,024 bytes a track", [] {
             std::string out(256, '\0');
             out[0] = '\x01';
             out.replace(0xAB, 13, "DIFC HEADER  ");
             std::string volume = good_floppy(1024).bytes;
             volume.resize(160 * 9 * 1024, '\0');
             return out + volume;
         }(), keys, Fault::none},
        {"VHD: a footer copy spoilt at the start", dynamic_vhd, keys, Fault::none},
        // Each block's bitmap is at least a sector, however small the block.
        {"VHD: blocks of 2 KiB", test::vhd(floppy, 2, 8, true, 2048), keys, Fault::none},
        {"VHD: blocks of 512 bytes", test::vhd(floppy, 2, 8, true, 512), keys, Fault::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Failure why;
        EXPECT_EQ(keys_on(c.bytes, 1, why), c.expected) << test::dump(reason_text(why, test::kEnglish));
        EXPECT_EQ(why.fault, c.fault) << test::dump(reason_text(why, test::kEnglish));
        EXPECT_EQ(why.within, c.within);
    }
}

// The volume's tracks of per_track sectors of size bytes (N = n), in order.
test::Tracks tracks_in(const std::string& volume, std::size_t per_track, std::size_t size, char n) {
    test::Tracks tracks;
    for (std::size_t at = 0; at < volume.size(); at += size) {
        if (at / size % per_track == 0) {
            tracks.emplace_back();
        }
        tracks.back().push_back({static_cast<std::uint32_t>(at / size % per_track + 1), n, volume.substr(at, size)});
    }
    return tracks;
}

// Damage that no file needs fails nothing: the file is read, as DOS reads
// it, whatever else of the floppy its dump lacks.
TEST(Containers, DamageNoFileNeedsFailsNothing) {
    const std::string keys = sample();
    // 256-byte sectors, 16 a track on 2 heads, as its BPB says: the root
    // folder takes sectors 3 and 4 (its end mark in 3), the first FAT
    // sector 1, the second sector 2.
    Floppy small_floppy = good_floppy(256);
    put16(small_floppy.bytes, 24, 16);
    put16(small_floppy.bytes, 26, 2);
    const test::Tracks small = tracks_in(small_floppy.bytes, 16, 256, 1);
    const auto without = [](test::Tracks t, std::size_t track, std::uint32_t r) {
        std::erase_if(t[track], [r](const test::Held& h) { return h.r == r; });
        return t;
    };
    // A BPB that names 8 sectors a track on 2 heads, the first track
    // without its 8th (the file on track 4).
    std::string named = floppy_with_keys_on_track_4();
    put16(named, 24, 8);
    put16(named, 26, 2);
    test::Tracks first_short = without(tracks_of(named), 0, 8);
    // A sector 1 of 256 bytes before the boot sector on track 0.
    test::Tracks before_boot = tracks_of(good_floppy().bytes);
    before_boot[0].insert(before_boot[0].begin(), test::Held{1, 1, std::string(256, '\xF6')});
    // FAT12 entries whose word at 20 is not 0 (OS/2's handle).
    Floppy handles = good_floppy();
    put16(handles.bytes, handles.sector_of(2) * kSector + 2 * 32 + 20, 0x1234);
    put16(handles.bytes, kRootSector * kSector + 2 * 32 + 20, 0x0001);
    // ATOK's chain leaves the volume after the cluster that holds KEYS.UCF.
    Floppy broken = good_floppy();
    broken.set_fat(2, 0x700);
    struct Case {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"the root's sector past its end mark missing", test::d88(2, without(small, 0, 5))},
        {"the first FAT's sector missing, the second whole", test::d88(2, without(small, 0, 2))},
        {"the first FAT's sector a CRC error", [&] {
             test::Tracks t = small;
             t[0][1].status = 0xB0;
             return test::d88(2, t);
         }()},
        {"the first track without the BPB's last sector", test::d88(2, first_short)},
        {"a 256-byte sector 1 before the boot sector", test::d88(2, before_boot)},
        {"FAT12 entries with a word at 20", handles.bytes},
        {"a file that ends before a missing sector of its last cluster", [] {
             // Clusters of two sectors from sector 4: ATOK at 2 (4 and 5),
             // KEYS.UCF at 3 and 4 (6 to 9), its 1,407 bytes ending in 8;
             // sector 9, the track's 2nd of 1, not dumped.
             Floppy f = good_floppy();
             f.bytes[13] = 2;
             put16(f.bytes, 24, 8);
             put16(f.bytes, 26, 2);
             std::fill_n(f.bytes.begin() + 5 * kSector, 5 * kSector, '\0');
             f.bytes.replace(6 * kSector, sample().size(), sample());
             f.set_fat(4, 0xFFF);
             test::Tracks t = tracks_of(f.bytes);
             t[1].erase(t[1].begin() + 1);
             return test::d88(2, t);
         }()},
        {"a folder's chain broken after the file's cluster", broken.bytes},
        // A track holds the sectors its room holds whole, whatever its
        // count claims: the sector that would run on is no sector of it.
        {"a D88 track far from the file that claims 9 sectors and holds 8", [] {
             std::string b = d88_of(floppy_with_keys_on_track_4());
             put16(b, track_start(7) + 4, 9);
             return b;
         }()},
        {"a D88 sector far from the file whose data run into the next track", [] {
             std::string b = d88_of(floppy_with_keys_on_track_4());
             put16(b, track_start(2) + 7 * (16 + kSector) + 14, kSector + 1);
             return b;
         }()},
        {"a D88 track far from the file whose room is less than a sector's header", [] {
             std::string b = d88_of(floppy_with_keys_on_track_4());
             put32(b, 0x20 + 4 * 100, static_cast<std::uint32_t>(b.size() - 8));
             return b;
         }()},
        {"a D88 sector far from the file whose data run past the disk", [] {
             std::string b = d88_of(floppy_with_keys_on_track_4());
             put16(b, track_start(7) + 7 * (16 + kSector) + 14, 0xFFFF);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Failure why;
        EXPECT_EQ(keys_on(c.bytes, 1, why), keys) << test::dump(reason_text(why, test::kEnglish));
    }
    // A floppy of no BPB, known by its FAT ID (FB: 2DD, 8 sectors a
    // track), whose first track holds a 9th sector with a CRC error.
    std::string no_bpb(8 * 512, '\0');
    no_bpb.replace(512, 3, "\xFB\xFF\xFF");
    no_bpb.replace(3 * 512, 3, "\xFB\xFF\xFF");
    test::Tracks ninth = tracks_of(no_bpb);
    ninth[0].push_back({9, 2, std::string(512, '\0'), 0, 0xB0});
    EXPECT_EQ(read(test::d88(2, ninth)).volumes, 1U);
}

// What is no header of a container's kind is a raw disk, whose own start
// decides: a D88 header of a media no D88 has that claims more than the
// file is no D88, and 256 bytes of zeros no THD of 0 cylinders.
TEST(Containers, WhatIsNoHeaderOfItsKindIsARawDisk) {
    std::string claims = d88_of(good_floppy().bytes);
    claims[0x1B] = '\x55';
    test::put32(claims, 0x1C, static_cast<std::uint32_t>(claims.size() + 1));
    // A DCP whose all-tracks byte is neither 0 nor 1.
    std::string all_two = dcp_of(0x04, 160, 8 * 512, 8 * 512, good_floppy().bytes, {}, true, 2);
    for (const std::string& bytes : {claims, std::string(256, '\0'), all_two}) {
        const Read got = read(bytes);
        EXPECT_EQ(got.containers, "raw");
        EXPECT_EQ(got.volumes, 0U);
    }
}

}  // namespace
}  // namespace bindlist
