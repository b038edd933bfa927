// The entries of an image read in memory, through image_entries: what a
// word names in a file of several disks, and why where none has a volume.
#include "sources/image_source.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/disks.hpp"
#include "sources/memory_host.hpp"
#include "sources/sources.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using namespace test::disks;
using test::nhd_header;
using test::put16;
using test::put32;

// The first entry the word names in the image of these bytes.
std::unique_ptr<InputSource> first_entry(const std::string& bytes, const std::string& inside) {
    auto image = std::make_unique<test::MemoryImage>(bytes.data(), bytes.size());
    return image_entries(std::move(image), {"set.d88", inside})->next();
}

// Where no disk of a set holds a volume, the reason is the first disk's,
// whichever it is.
TEST(ImageSource, ASetWithoutAVolumeGivesItsFirstDisksReason) {
    // Neither is a floppy DOS knew by its FAT ID, which the fields of a
    // broken BPB would otherwise stand in for.
    Floppy no_bpb = good_floppy();
    no_bpb.bytes[13] = 3;  // 3 sectors a cluster, no power of two
    no_bpb.set_fat(0, 0x000);
    Floppy too_large = good_floppy();
    put16(too_large.bytes, 17, 0xFFF0);  // a root folder that takes more than the disk
    too_large.set_fat(0, 0x000);
    struct Case {
        const char* what;
        std::string set;
        Fault first;
    } const cases[] = {
        {"no BPB first", d88_of(no_bpb.bytes) + d88_of(too_large.bytes), Fault::no_bpb},
        {"a volume past its space first", d88_of(too_large.bytes) + d88_of(no_bpb.bytes),
         Fault::volume_larger_than_space},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<InputSource> entry = first_entry(c.set, "ATOK\\KEYS.UCF");
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->is_open());
        EXPECT_TRUE(entry->failure().is(Fault::no_fat_volume_in_image)) << test::dump(reason_text(entry->failure(), test::kEnglish));
        EXPECT_EQ(entry->failure().within, c.first) << test::dump(reason_text(entry->failure(), test::kEnglish));
        EXPECT_EQ(entry->failure().subject, "D88");
    }
}

// The second floppy of a set is named by its place, and the entry holds its
// place as structure.
TEST(ImageSource, AnEntryOfASetHoldsItsVolumesNumber) {
    const std::string set = d88_of(good_floppy().bytes) + d88_of(good_floppy().bytes);
    const std::unique_ptr<InputSource> entry = first_entry(set, "2:ATOK\\KEYS.UCF");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->is_open()) << test::dump(reason_text(entry->failure(), test::kEnglish));
    const StoredPath* path = test::stored_path(*entry);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(*path, (StoredPath{"set.d88", 2, {"ATOK", "KEYS.UCF"}}));
}

// Everything IMAGE:: hands on: each entry's volume number, or 0 where the
// name shows none, and its fault.
std::vector<std::pair<std::size_t, Fault>> every_entry(const std::string& bytes) {
    auto image = std::make_unique<test::MemoryImage>(bytes.data(), bytes.size());
    const std::unique_ptr<Entries> entries = image_entries(std::move(image), {"set.d88", ""});
    std::vector<std::pair<std::size_t, Fault>> got;
    while (const std::unique_ptr<InputSource> entry = entries->next()) {
        const StoredPath* path = test::stored_path(*entry);
        got.emplace_back(path && path->volume ? *path->volume : 0, entry->failure().fault);
    }
    return got;
}

// A floppy of a set, or a partition of a table, that cannot be read is an
// entry that fails with its number, where it stands; those after it keep
// their numbers, and every one that can be read is listed.
TEST(ImageSource, ADamagedFloppyOrPartitionIsAnEntryThatFailsInItsPlace) {
    const std::string floppy = good_floppy().bytes;
    std::string damaged = d88_of(floppy);
    put16(damaged, track_start(3) + 4, 300);  // a track of 300 sectors
    // An MBR's three partitions, the second's BPB claiming more sectors
    // than its place holds.
    Floppy larger = good_floppy();
    put16(larger.bytes, 19, 0xFFFF);
    using Entry = std::pair<std::size_t, Fault>;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Entry> entries;
    } const cases[] = {
        {"a D88 set, its second floppy damaged", d88_of(floppy) + damaged + d88_of(floppy),
         {{1, Fault::none}, {2, Fault::d88_tracks_cannot_be}, {3, Fault::none}}},
        {"a D88 set, its last floppy damaged", d88_of(floppy) + damaged,
         {{1, Fault::none}, {2, Fault::d88_tracks_cannot_be}}},
        {"an unformatted floppy of the older header takes its place", d88_of(floppy) + test::d88_blank_old() + d88_of(floppy),
         {{1, Fault::none}, {3, Fault::none}}},
        {"an MBR whose second partition is damaged", disk_of({floppy, larger.bytes, floppy}),
         {{1, Fault::none}, {2, Fault::volume_larger_than_space}, {3, Fault::none}}},
        {"an MBR whose second FAT partition holds no BPB", disk_of({floppy, std::string(floppy.size(), '\0'), floppy}),
         {{1, Fault::none}, {2, Fault::no_bpb}, {3, Fault::none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(every_entry(c.bytes), c.entries);
    }
    // The damaged one named says why; a number that names none, that it
    // has none.
    const std::string first_damaged = disk_of({larger.bytes, floppy});
    struct Named {
        std::string bytes;
        const char* inside;
        Fault fault;
    } const named[] = {
        {d88_of(floppy) + damaged, "2:ATOK\\KEYS.UCF", Fault::d88_tracks_cannot_be},
        {first_damaged, "1:ATOK\\KEYS.UCF", Fault::volume_larger_than_space},
        {first_damaged, "0:ATOK\\KEYS.UCF", Fault::no_such_volume},
        {first_damaged, "2:ATOK\\KEYS.UCF", Fault::none},
    };
    for (const Named& n : named) {
        SCOPED_TRACE(n.inside);
        const std::unique_ptr<InputSource> entry = first_entry(n.bytes, n.inside);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->failure().fault, n.fault) << test::dump(reason_text(entry->failure(), test::kEnglish));
    }
}

// A word's image as the host has it, at the host's seam: a name that is
// a file is that file; an image that is a FIFO or is missing fails, named
// by the image; a disk image named as a file is refused with how to name
// its files, or with why it cannot be read.
TEST(ImageSource, AWordsImageIsOpenedThroughTheHost) {
    test::MemoryHost host;
    host.file("disk.img", good_floppy().bytes);
    host.file("blank.d88", test::d88_blank(false));
    host.file("a::b", sample());
    host.other("fifo.img");
    // Archives, known by their bytes whatever their names.
    host.file("z.zip", std::string("PK\x03\x04", 4) + std::string(100, '\0'));
    host.file("z.dat", std::string("7z\xBC\xAF\x27\x1C", 6) + std::string(100, '\0'));
    host.file("z.ucf", std::string("Rar!\x1A\x07\x01\x00", 8) + std::string(100, '\0'));
    struct Case {
        const char* word;
        Fault fault;
        std::optional<StoredPath> named;  // where the entry is named by the image
    } const cases[] = {
        {"disk.img::ATOK\\KEYS.UCF", Fault::none, StoredPath{"disk.img", std::nullopt, {"ATOK", "KEYS.UCF"}}},
        {"a::b", Fault::none, std::nullopt},
        {"fifo.img::", Fault::image_not_by_place, StoredPath{"fifo.img", std::nullopt, {}}},
        {"gone.img::", Fault::not_found, StoredPath{"gone.img", std::nullopt, {}}},
        {"gone.img::*", Fault::not_found, StoredPath{"gone.img", std::nullopt, {}}},
        {"gone.img::ATOK", Fault::not_found, std::nullopt},
        {"disk.img", Fault::image_named_as_file, std::nullopt},
        {"blank.d88", Fault::no_fat_volume_in_image, std::nullopt},
        {"z.zip", Fault::archive_named_as_file, std::nullopt},
        {"z.dat", Fault::seven_zip, std::nullopt},
        {"z.ucf", Fault::rar, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::unique_ptr<InputSource> entry = open_word(host, c.word)->next();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->failure().fault, c.fault) << test::dump(reason_text(entry->failure(), test::kEnglish));
        const StoredPath* path = test::stored_path(*entry);
        EXPECT_EQ(path != nullptr ? std::optional(*path) : std::nullopt, c.named);
    }
}

// A DOS call's file is opened as DOS opened it, and where asked looked at
// as a disk image once, on the start its scan then reads: an image is
// said to be one, its bytes still handed on whole, as DOS read them.
TEST(ImageSource, ADosCallsFileIsLookedAtOnceWhereAsked) {
    test::MemoryHost host;
    host.file("DISK.IMG", good_floppy().bytes);
    host.file("KEYS.UCF", sample());
    struct Case {
        const char* word;
        bool look;
        bool image;
    } const cases[] = {
        {"DISK.IMG", true, true},
        {"DISK.IMG", false, false},
        {"KEYS.UCF", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        host.looks.clear();
        PartEntries part = open_dos_word(host, c.word, c.look);
        EXPECT_EQ(part.image, c.image);
        const std::unique_ptr<InputSource> entry = part.entries->next();
        ASSERT_NE(entry, nullptr);
        std::string bytes;
        std::array<char, 1000> chunk{};
        while (const std::size_t got = entry->read(chunk)) {
            bytes.append(chunk.data(), got);
        }
        EXPECT_TRUE(bytes == (std::string(c.word) == "KEYS.UCF" ? sample() : good_floppy().bytes)) << bytes.size();
        EXPECT_EQ(host.looks.size(), 1U);  // opened once, by the name DOS finds
    }
    // A DOS call knows no images: a word inside one says where they are read.
    const std::unique_ptr<InputSource> inside = open_dos_word(host, "DISK.IMG::ATOK\\KEYS.UCF", true).entries->next();
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(inside->failure().is(Fault::image_in_dos_call));
}

// Hostile images, one row each, at the host's seam: every one fails its
// word, or the entry that lies on what is broken, with its kind (behind
// "no FAT volume" where the image gives none), never a hang or a read
// outside the image. A broken volume's own kinds are the FAT volume's
// table (tests/image/fat_volume_test.cpp); one of them stands here for
// the way a volume's kind reaches the word.
TEST(ImageSource, HostileImagesFailTheirWordWithTheirKind) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* word;  // after the image's path
        Fault fault;
        Fault within;  // behind no_fat_volume_in_image
    } const cases[] = {
        {"a FAT loop", [](std::string& b) { Floppy f; f.bytes = b; f.set_fat(4, 3); b = f.bytes; }, "::ATOK\\KEYS.UCF",
         Fault::file_chain_loops, Fault::none},
        {"a partition past the image's end",
         [](std::string& b) {
             std::string disk(512, '\0');
             disk[446 + 4] = 0x01;
             put16(disk, 446 + 8, 0xFFFF);
             put16(disk, 446 + 12, kSectors);
             disk[510] = '\x55';
             disk[511] = '\xAA';
             b = disk + b;
         },
         "::ATOK\\KEYS.UCF", Fault::no_fat_volume_in_image, Fault::partition_past_disk},
        {"an NHD header whose sizes overflow", [](std::string& b) { b = nhd_header(512, 0xFFFFFFFF, 0xFFFF, 0xFFFF) + b; },
         "::ATOK\\KEYS.UCF", Fault::nhd_sizes, Fault::none},
        {"an HDI header whose sizes overflow 32 bits",
         [](std::string& b) {
             std::string header(4096, '\0');
             put16(header, 8, 4096);
             put16(header, 12, 0);  // 4096 * 255 * 255 * 65535, cut to 32 bits
             put16(header, 16, 4096);
             put16(header, 20, 255);
             put16(header, 24, 255);
             put16(header, 28, 0xFFFF);
             b = header + b;
         },
         "::ATOK\\KEYS.UCF", Fault::no_fat_volume_in_image, Fault::no_bpb},
        {"a folder without an environment file",
         [](std::string& b) { Floppy f; f.bytes = b; f.entry(kRootSector, 3, "EMPTY      ", 0x10, 20, 0); f.set_fat(20, 0xFFF); b = f.bytes; },
         "::EMPTY", Fault::folder_holds_no_ucf, Fault::none},
        {"a volume that is not there", [](std::string&) {}, "::2:ATOK\\KEYS.UCF", Fault::no_such_volume, Fault::none},
        {"an image without an environment file",
         [](std::string& b) { Floppy f; f.bytes = b; f.entry(f.sector_of(2), 2, "KEYS    TXT", 0x20, 3, 1407); b = f.bytes; },
         "::", Fault::image_holds_no_ucf, Fault::none},
        {"an NHD header of 0 cylinders", [](std::string& b) { b = nhd_header(512, 0, 8, 17) + b; }, "::ATOK\\KEYS.UCF",
         Fault::nhd_sizes, Fault::none},
        {"an NHD header whose disk starts past the file's end",
         [](std::string& b) { b = nhd_header(0x100000, 1, 8, 17) + b; }, "::ATOK\\KEYS.UCF",
         Fault::nhd_sizes, Fault::none},
        {"volume 0", [](std::string&) {}, "::0:ATOK\\KEYS.UCF", Fault::no_such_volume, Fault::none},
        {"a drive letter", [](std::string&) {}, "::b:\\ATOK\\KEYS.UCF",
         Fault::drive_letter, Fault::none},
        {"a volume number past any table, said as given", [](std::string&) {}, "::99999999999999999999:ATOK",
         Fault::no_such_volume, Fault::none},
        {"a D88 header of an unknown media whose disk is larger than the file",
         [](std::string& b) {
             b = d88_of(b);
             b[0x1B] = '\x55';
             put32(b, 0x1C, static_cast<std::uint32_t>(b.size() + 1));
         },
         "::ATOK\\KEYS.UCF", Fault::no_fat_volume_in_image, Fault::no_bpb},
        {"a D88 track of 300 sectors", [](std::string& b) { b = d88_of(b); put16(b, track_start(3) + 4, 300); },
         "::ATOK\\KEYS.UCF", Fault::d88_tracks_cannot_be, Fault::none},
        {"a D88 table that names one track for every track",
         [](std::string& b) {
             b = d88_of(b);
             for (std::size_t track = 0; track < 164; ++track) {
                 put32(b, 0x20 + 4 * track, static_cast<std::uint32_t>(track_start(0)));
             }
         },
         "::ATOK\\KEYS.UCF", Fault::d88_tracks_overlap, Fault::none},
        {"a D88 track start inside its header", [](std::string& b) { b = d88_of(b); put32(b, 0x20 + 4 * 5, 0x100); },
         "::ATOK\\KEYS.UCF", Fault::no_fat_volume_in_image, Fault::no_bpb},
        {"an LZH header over a floppy's", [](std::string& b) { b.replace(2, 5, "-lh5-"); }, "::ATOK\\KEYS.UCF",
         Fault::archive_unreadable, Fault::none},
        {"a file on a D88 track left unformatted",
         [](std::string& b) { b = d88_of(floppy_with_keys_on_track_4()); put32(b, 0x20 + 4 * 4, 0); },
         "::ATOK\\KEYS.UCF", Fault::file_on_missing_sectors, Fault::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good_floppy().bytes;
        c.spoil(bytes);
        test::MemoryHost host;
        host.file("bad.img", bytes);
        // The word's first entry that fails: where a folder is broken, the
        // files before it are listed.
        const std::unique_ptr<Entries> entries = open_word(host, std::string("bad.img") + c.word);
        Failure failed;
        while (const std::unique_ptr<InputSource> entry = entries->next()) {
            if (!entry->is_open()) {
                failed = entry->failure();
                break;
            }
        }
        EXPECT_EQ(failed.fault, c.fault) << test::dump(reason_text(failed, test::kEnglish));
        EXPECT_EQ(failed.within, c.within) << test::dump(reason_text(failed, test::kEnglish));
    }
}

}  // namespace
}  // namespace bindlist
