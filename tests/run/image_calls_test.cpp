// Calls that name disk images made byte by byte (image/disks.hpp), through
// the whole program: a small FAT12 floppy with a folder and an environment
// file; Shift-JIS names; and a few hostile images, refused with 255 and
// their reason in the message while the run goes on. Each hostile image's
// kind is checked at the host's seam (tests/sources/image_source_test.cpp),
// the readers' own tests are in tests/image/, and images that mkfs.fat and
// mtools make are image_test.sh's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "facts/file_facts.hpp"
#include "image/random_access.hpp"
#include "sources/image_source.hpp"
#include "image/disks.hpp"
#include "image_writer.hpp"
#include "test_support.hpp"
#include "text/ascii.hpp"

namespace bindlist {
namespace {

using namespace test::disks;
using test::nhd_header;
using test::put16;
using test::put32;
using test::vhd_footer;

using Ran = test::InProcessRun;

// A TSV's rows without their path, which is each file's own.
std::string rows_of(const std::string& tsv) {
    std::string text;
    for (std::size_t start = 0; start < tsv.size();) {
        const std::size_t end = tsv.find('\n', start);
        const std::size_t tab = tsv.find('\t', start);
        text += tsv.substr(tab, end - tab + 1);
        start = end + 1;
    }
    return text;
}
test::InProcessRun run_words(std::vector<std::string> words) {
    return test::run_in_process(std::move(words));
}

TEST(DiskImage, AFileInAFloppyListsAsTheFileWithItsEntrysStamp) {
    test::TempDir dir;
    const std::string image = dir.write("fd.img", good_floppy().bytes).string();
    const std::string file = dir.write("KEYS.UCF", sample()).string();
    const Ran in_image = run_words({"-f", "tsv", image + "::atok/keys.ucf"});
    ASSERT_EQ(in_image.status, 0) << in_image.err;
    const Ran plain = run_words({"-f", "tsv", file});
    EXPECT_EQ(rows_of(in_image.out), rows_of(plain.out));
    EXPECT_NE(in_image.out.find("fd.img::\\\\ATOK\\\\KEYS.UCF\t1\t"), std::string::npos);

    const Ran json = run_words({"-f", "json", image + "::\\ATOK\\KEYS.UCF"});
    EXPECT_NE(json.out.find("\"modified\": \"1994-03-07T09:02:10\""), std::string::npos) << json.out.substr(0, 200);
    // IMAGE:: finds it, and neither the label nor the deleted file.
    const Ran all = run_words({"-u", image + "::"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("fd.img::\\ATOK\\KEYS.UCF  94-03-07 09:02:10〕"), std::string::npos)
        << all.out.substr(0, 200);
    EXPECT_EQ(all.out.find("OST"), std::string::npos);
}

// A SASI disk's 256-byte sectors, behind a PC-98 partition table, in HDI:
// 33 sectors a track, 8 heads, the volume from cylinder 1.
TEST(DiskImage, ASasiDiskOf256ByteSectorsIsRead) {
    constexpr std::size_t kSasi = 256;
    const std::string volume = good_floppy(kSasi).bytes;
    const std::size_t cylinder = std::size_t{33} * 8 * kSasi;
    std::string disk(cylinder, '\0');
    disk[kSasi] = '\xA0';
    disk[kSasi + 1] = '\xA1';
    put16(disk, kSasi + 10, 1);
    put16(disk, kSasi + 14, 1);
    disk += volume;
    disk.resize(2 * cylinder, '\0');
    std::string header(4096, '\0');
    put16(header, 8, 4096);
    put16(header, 12, static_cast<unsigned>(disk.size() & 0xFFFF));
    put16(header, 14, static_cast<unsigned>(disk.size() >> 16));
    put16(header, 16, kSasi);
    put16(header, 20, 33);
    put16(header, 24, 8);
    put16(header, 28, 2);
    test::TempDir dir;
    const std::string image = dir.write("sasi.hdi", header + disk).string();
    const Ran got = run_words({"-f", "tsv", image + "::ATOK\\KEYS.UCF"});
    EXPECT_EQ(got.status, 0) << got.err;
    const Ran plain = run_words({"-f", "tsv", dir.write("KEYS.UCF", sample()).string()});
    EXPECT_EQ(rows_of(got.out), rows_of(plain.out));
}

TEST(DiskImage, ShiftJisNamesAreFoundAsTyped) {
    Floppy floppy = good_floppy();
    // キー.UCF, and a name whose first byte 0xE5 is stored as 0x05.
    floppy.entry(kRootSector, 3, "\x83\x4C\x81\x5B    UCF", 0x20, 3, sample().size());
    floppy.entry(kRootSector, 4, "\x05\x9F      UCF", 0x20, 3, sample().size());
    test::TempDir dir;
    const std::string image = dir.write("fd.img", floppy.bytes).string();
    const Ran kana = run_words({"-u", image + "::キー.ucf"});
    EXPECT_EQ(kana.status, 0) << kana.err;
    EXPECT_NE(kana.out.find("fd.img::\\キー.UCF"), std::string::npos) << kana.out.substr(0, 200);
    const Ran lead = run_words({"-u", image + "::"});
    EXPECT_NE(lead.out.find("fd.img::\\\xE8\x9D\x93.UCF"), std::string::npos) << lead.err;  // 0xE59F: 蝓
    // A second byte that is a small letter stays as it is (ヂ: 0x83 0x61),
    // and 0xFC is a first byte too (髜: 0xFC 0x40).
    floppy.entry(kRootSector, 5, "\x83\x61      UCF", 0x20, 3, sample().size());
    floppy.entry(kRootSector, 6, "\xFC\x40      UCF", 0x20, 3, sample().size());
    const std::string more = dir.write("more.img", floppy.bytes).string();
    for (const char* name : {"ヂ", "髜"}) {
        SCOPED_TRACE(name);
        const Ran got = run_words({"-u", more + "::" + name + ".ucf"});
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_NE(got.out.find(std::string("more.img::\\") + name + ".UCF  "), std::string::npos) << got.out.substr(0, 200);
    }
}

// A name is listed from its own folder entry and read from it, never looked
// up again by its shown form: every name the walk finds can be read, those
// CP932 cannot show with U+FFFD in UTF-8 and their own bytes in the DOS bytes.
TEST(DiskImage, EveryNameTheWalkFindsIsListedAndRead) {
    struct Case {
        const char* stored;  // the 11 bytes of the folder entry's name
        const char* shown;   // the listing's path after "fd.img::\"
        const char* dos;     // the DOS bytes' path after "FD.IMG::\"
    } const cases[] = {
        {"\x85\x40      UCF", "\xEF\xBF\xBD.UCF", "\x85\x40.UCF"},  // a pair CP932 leaves undefined
        {"\xA0       UCF", "\xEF\xBF\xBD.UCF", "\xA0.UCF"},          // single bytes CP932 has no character for
        {"\x80       UCF", "\xEF\xBF\xBD.UCF", "\x80.UCF"},
        {"\xFD       UCF", "\xEF\xBF\xBD.UCF", "\xFD.UCF"},
        {"AB\x81     UCF", "AB\xEF\xBF\xBD.UCF", "AB\x81.UCF"},    // a lead byte before the dot
        {"A::B    UCF", "A::B.UCF", "A::B.UCF"},                    // the image word's own "::"
    };
    Floppy floppy = good_floppy();
    std::size_t index = 3;
    for (const Case& c : cases) {
        floppy.entry(kRootSector, index++, c.stored, 0x20, 3, sample().size());
    }
    test::TempDir dir;
    const std::string image = dir.write("fd.img", floppy.bytes).string();
    const Ran tsv = run_words({"-f", "tsv", image + "::"});
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    const Ran utf8 = run_words({"-u", image + "::"});
    const Ran dos = run_words({"--sjis", image + "::"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_NE(utf8.out.find(std::string("fd.img::\\") + c.shown + "  94-03-07 09:02:10"), std::string::npos)
            << utf8.out.substr(0, 400);
        EXPECT_NE(dos.out.find(std::string("FD.IMG::\\") + c.dos + "  94-03-07 09:02:10"), std::string::npos);
    }
    // Every one of them, and the file in ATOK, read whole: 124 rows each.
    const std::size_t rows = static_cast<std::size_t>(std::count(tsv.out.begin(), tsv.out.end(), '\n'));
    EXPECT_EQ(rows, 1 + (std::size(cases) + 1) * 124);
}

// IMAGE::*N names the Nth entry IMAGE:: lists, whatever its name: how the
// page and scripts name an entry whose name cannot be typed.
TEST(DiskImage, AnEntryIsNamedByItsPlaceInTheList) {
    Floppy floppy = good_floppy();
    floppy.entry(kRootSector, 3, "\x85\x40      UCF", 0x20, 3, sample().size());
    test::TempDir dir;
    const std::string image = dir.write("fd.img", floppy.bytes).string();
    const Ran all = run_words({"-u", image + "::"});
    const Ran star = run_words({"-u", image + "::*"});
    EXPECT_EQ(star.out, all.out);
    const Ran first = run_words({"-u", image + "::*1"});
    const Ran second = run_words({"-u", image + "::*2"});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.out + "\n" + second.out, all.out);
    EXPECT_NE(first.out.find("fd.img::\\ATOK\\KEYS.UCF"), std::string::npos) << first.out.substr(0, 200);
    EXPECT_NE(second.out.find("fd.img::\\\xEF\xBF\xBD.UCF"), std::string::npos) << second.out.substr(0, 200);
    struct Case {
        const char* inside;
        const char* reason;
    } const cases[] = {
        {"*3", "the image has no entry 3; it has 2"},
        {"*0", "the image has no entry 0; it has 2"},
        {"*99999999999999999999", "the image has no entry 99999999999999999999; it has 2"},
        {"*x", "No such file or directory"},  // no DOS name holds '*'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inside);
        const Ran got = run_words({"-u", image + "::" + c.inside});
        EXPECT_EQ(got.status, 255);
        EXPECT_NE(got.err.find(std::string(": ") + c.reason + "\n"), std::string::npos) << got.err;
    }
}

// A word opens its image once, and no byte of it is read twice, however
// many files it lists: each folder is read once and each file from the
// entry that listed it. A file -r finds is looked at as an image and then
// listed from that same opening.
TEST(DiskImage, AWordReadsNoByteOfItsImageTwice) {
    struct Read {
        std::uint64_t offset;
        std::size_t size;
    };
    class Counted final : public RandomAccess {
    public:
        Counted(const std::string& bytes, std::vector<Read>& reads) : image_(bytes.data(), bytes.size()), reads_(reads) {}
        bool read_at(std::uint64_t offset, std::span<char> buffer) override {
            reads_.push_back({offset, buffer.size()});
            return image_.read_at(offset, buffer);
        }
        std::uint64_t size() const override { return image_.size(); }

    private:
        test::MemoryImage image_;
        std::vector<Read>& reads_;
    };
    Floppy floppy = good_floppy();
    floppy.entry(kRootSector, 3, "SECOND  UCF", 0x20, 3, sample().size());
    using Open = std::unique_ptr<Entries> (*)(std::unique_ptr<RandomAccess>);
    struct Way {
        const char* what;
        Open open;
    } const ways[] = {
        {"IMAGE::", [](std::unique_ptr<RandomAccess> file) { return image_entries(std::move(file), {"fd.img", ""}); }},
        {"a file -r finds",
         [](std::unique_ptr<RandomAccess> file) {
             ImageLook look = look_at_image(*file);
             EXPECT_EQ(look.check, ImageCheck::image);
             return looked_entries(look, std::move(file), {"fd.img", ""});
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        std::vector<Read> reads;
        const auto entries = way.open(std::make_unique<Counted>(floppy.bytes, reads));
        ASSERT_NE(entries, nullptr);
        std::size_t files = 0;
        while (const auto input = entries->next()) {
            ASSERT_TRUE(input->is_open()) << reason_text(input->failure(), test::kEnglish);
            const FileFacts facts = read_facts("fd.img::", *input);
            EXPECT_TRUE(facts.listed());
            ++files;
        }
        EXPECT_EQ(files, 2U);
        // Both files share their clusters here, so that a second read of
        // them would show; the start of the image is read once for every
        // reader.
        std::sort(reads.begin(), reads.end(), [](const Read& a, const Read& b) { return a.offset < b.offset; });
        for (std::size_t i = 1; i < reads.size(); ++i) {
            EXPECT_GE(reads[i].offset, reads[i - 1].offset + reads[i - 1].size)
                << "bytes from " << reads[i].offset << " are read twice";
        }
    }
}

// A path is read as DOS reads one: empty names are passed over, a volume
// number may have leading zeros, and a folder stands for every environment
// file under it, as IMAGE:: does for the whole image.
TEST(DiskImage, APathNamesAFileOrEveryEnvironmentFileUnderAFolder) {
    Floppy floppy = good_floppy();
    floppy.entry(kRootSector, 3, "ROOT    UCF", 0x20, 3, sample().size());
    test::TempDir dir;
    const std::string image = dir.write("fd.img", floppy.bytes).string();
    const std::string in_atok = "fd.img::\\ATOK\\KEYS.UCF  ";
    const std::string in_root = "fd.img::\\ROOT.UCF  ";
    struct Case {
        const char* inside;
        bool atok;  // lists \ATOK\KEYS.UCF
        bool root;  // lists \ROOT.UCF
    } const cases[] = {
        {"", true, true},
        {"\\", true, true},
        {"/", true, true},
        {"1:", true, true},
        {"0001:", true, true},
        {"ATOK", true, false},
        {"atok/", true, false},
        {"ATOK//KEYS.UCF", true, false},
        {"////////////////////////////////////ATOK\\KEYS.UCF", true, false},  // more slashes than DOS's depth
        {"0000001:ATOK\\KEYS.UCF", true, false},
        {"ROOT.UCF", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inside);
        const Ran got = run_words({"-u", image + "::" + c.inside});
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.out.find(in_atok) != std::string::npos, c.atok) << got.out.substr(0, 200);
        EXPECT_EQ(got.out.find(in_root) != std::string::npos, c.root) << got.out.substr(0, 200);
    }
}

// A one-file document over a word that names several files is the usage
// error that several words are, before anything is written; over a word
// that names one, the document.
// The entries are named as one can name each alone: in the whole image by
// its place (IMAGE::*N), under a folder by its path.
TEST(DiskImage, AOneFileDocumentOfAWordThatNamesSeveralIsAUsageError) {
    Floppy floppy = good_floppy();
    floppy.entry(kRootSector, 3, "ROOT    UCF", 0x20, 3, sample().size());
    floppy.entry(floppy.sector_of(2), 3, "SECOND  UCF", 0x20, 3, sample().size());
    test::TempDir dir;
    const std::string image = dir.write("fd.img", floppy.bytes).string();
    for (const char* format : {"mozc", "svg"}) {
        SCOPED_TRACE(format);
        const Ran several = run_words({"-f", format, image + "::"});
        EXPECT_EQ(several.status, 64);
        EXPECT_EQ(several.out, "");
        EXPECT_EQ(several.err, std::string("bindlist: format '") + format + "' is one file's document, and " +
                                   quoted_ascii(image + "::") + " names 3 files: " + image + "::*1 (\\ATOK\\KEYS.UCF), " +
                                   image + "::*2 (\\ATOK\\SECOND.UCF), " + image +
                                   "::*3 (\\ROOT.UCF); see 'bindlist --help'\n");
        const Ran folder = run_words({"-f", format, image + "::ATOK"});
        EXPECT_EQ(folder.status, 64);
        EXPECT_NE(folder.err.find(" names 2 files: " + image + "::\\ATOK\\KEYS.UCF, " + image + "::\\ATOK\\SECOND.UCF;"),
                  std::string::npos)
            << folder.err;
        const Ran one = run_words({"-f", format, image + "::ROOT.UCF"});
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_FALSE(one.out.empty());
    }
}

// A path without a volume number names the first volume that has it;
// where none has it, the reason is the one a volume gave of its own
// (a name that is a file, a broken folder) before "No such file".
TEST(DiskImage, APathNamesTheFirstVolumeThatHasIt) {
    Floppy without = good_floppy();
    without.bytes[kRootSector * kSector + 2 * 32] = '\xE5';  // ATOK deleted
    Floppy as_file = good_floppy();
    as_file.entry(kRootSector, 2, "ATOK       ", 0x20, 3, sample().size());
    test::TempDir dir;
    const std::string found = dir.write("found.img", disk_of({without.bytes, good_floppy().bytes})).string();
    const Ran second = run_words({"-u", found + "::atok\\keys.ucf"});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("found.img::2:\\ATOK\\KEYS.UCF  "), std::string::npos) << second.out.substr(0, 200);
    for (const auto& volumes : {std::vector{without.bytes, as_file.bytes}, std::vector{as_file.bytes, without.bytes}}) {
        const std::string image = dir.write("disk.img", disk_of(volumes)).string();
        const Ran got = run_words({"-u", image + "::ATOK\\KEYS.UCF"});
        EXPECT_EQ(got.status, 255);
        EXPECT_NE(got.err.find(": Not a directory\n"), std::string::npos) << got.err;
    }
}

// A partition table read as DOS reads it: a place that several entries
// name is one volume, and an extended partition's chain that comes back to
// a link ends there, each volume listed once.
TEST(DiskImage, APartitionTableGivesEachVolumeOnce) {
    const std::string volume = good_floppy().bytes;
    struct Case {
        const char* what;
        std::string disk;
        std::size_t volumes;
    };
    std::string four(512, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        mbr_entry(four, i, 0x01, 1, kSectors);
    }
    four += volume;
    // An extended partition from sector 1: a logical volume behind each of
    // two links, the second link's next link itself.
    std::string chain(512, '\0');
    mbr_entry(chain, 0, 0x05, 1, 2 * (kSectors + 1) + 1);
    std::string first_link(512, '\0');
    mbr_entry(first_link, 0, 0x01, 1, kSectors);
    mbr_entry(first_link, 1, 0x05, kSectors + 1, kSectors + 1);
    std::string second_link(512, '\0');
    mbr_entry(second_link, 0, 0x01, 1, kSectors);
    mbr_entry(second_link, 1, 0x05, kSectors + 1, kSectors + 1);
    chain += first_link + volume + second_link + volume;
    const Case cases[] = {
        {"four MBR entries of one place", four, 1},
        {"a chain whose last link is its own next", chain, 2},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string image = dir.write("disk.img", c.disk).string();
        const Ran got = run_words({"-f", "tsv", image + "::"});
        EXPECT_EQ(got.status, 0) << got.err;
        std::size_t listed = 0;
        for (std::size_t at = got.out.find("KEYS.UCF\t1\t"); at != std::string::npos;
             at = got.out.find("KEYS.UCF\t1\t", at + 1)) {
            ++listed;
        }
        EXPECT_EQ(listed, c.volumes) << got.out.substr(0, 300);
    }
}

// A raw dump of a PC-98 hard disk has no header to give its geometry: its
// table's first place is a cylinder, and the disk gives the cylinder's
// size away where a boot sector lies whose volume's FAT starts there. The
// table's one partition starts at cylinder 1: sector 136 under 8 heads of
// 17 sectors, 256 under 8 heads of 32, 204 under 12 heads of 17 (a disk of
// some 100 MB), 200 under 8 heads of 25 (an emulated SCSI disk's).
TEST(DiskImage, ARawPc98DiskIsReadByTheGeometryItsTableFits) {
    const auto disk_with = [](const std::vector<std::pair<std::size_t, std::string>>& volumes,
                              std::size_t sectors = 600) {
        std::string disk(sectors * kSector, '\0');
        const std::size_t entry = kSector;  // the second sector
        disk[entry] = '\xA0';
        disk[entry + 1] = '\xA1';
        put16(disk, entry + 10, 1);
        put16(disk, entry + 14, 1);
        for (const auto& [sector, volume] : volumes) {
            disk.replace(sector * kSector, volume.size(), volume);
        }
        return disk;
    };
    const auto hidden = [](unsigned sectors) {
        std::string volume = good_floppy().bytes;
        put32(volume, 28, sectors);
        return volume;
    };
    // The geometry FORMAT writes in the BPB: sectors a track and heads.
    const auto formatted = [](unsigned heads, unsigned sectors) {
        std::string volume = good_floppy().bytes;
        put16(volume, 24, sectors);
        put16(volume, 26, heads);
        return volume;
    };
    const std::string volume = good_floppy().bytes;
    const std::string none = "its PC-98 partition table's places hold no FAT volume under any geometry";
    struct Case {
        const char* what;
        std::string disk;
        std::string reason;  // none: it lists
    } const cases[] = {
        {"one geometry fits", disk_with({{256, volume}}), ""},
        {"two fit and disagree", disk_with({{136, volume}, {256, volume}}),
         "its PC-98 partition table fits geometries that disagree (8 heads of 17 sectors of 512 bytes, 8 heads of 32 "
         "sectors of 512 bytes)"},
        // Under 8 x 32 the table's cylinder 1 ends at sector 512, past a
        // disk of 320: only 8 x 17 reads it within the disk.
        {"two fit, one within the disk", disk_with({{136, volume}, {256, volume}}, 300), ""},
        {"the hidden sectors tell them apart", disk_with({{136, hidden(999)}, {256, hidden(256)}}), ""},
        {"hidden sectors of DOS before 3.31: 16 bits",
         disk_with({{136, hidden(0x55550000 | 999)}, {256, hidden(0x55550000 | 256)}}), ""},
        {"12 heads of 17 sectors, which no list holds", disk_with({{204, volume}}), ""},
        {"8 heads of 25 sectors, an emulated SCSI disk's", disk_with({{200, formatted(8, 25)}}), ""},
        {"the BPB's own geometry tells two apart", disk_with({{136, volume}, {200, formatted(8, 25)}}), ""},
        {"a copy of a boot sector with no FAT after it is no volume",
         disk_with({{136, volume.substr(0, kSector)}, {256, volume}}), ""},
        {"none fits", disk_with({}), none},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string image = dir.write("disk.hdd", c.disk).string();
        const Ran got = run_words({"-f", "tsv", image + "::ATOK\\KEYS.UCF"});
        if (!c.reason.empty()) {
            EXPECT_EQ(got.status, 255);
            EXPECT_NE(got.err.find(": no FAT volume is in the image (raw): " + c.reason + "\n"), std::string::npos) << got.err;
        } else {
            EXPECT_EQ(got.status, 0) << got.err;
        }
    }
    // A volume at every cylinder size (a hostile disk whose every sector is
    // a boot sector and a FAT's start) is no disk a table is read on: said
    // after a few, not weighed at each of the thousands a scan finds.
    std::string every = disk_with({});
    const std::string head = volume.substr(0, kSector);
    for (std::size_t sector = 2; sector < every.size() / kSector; ++sector) {
        every.replace(sector * kSector, kSector, head);
        every.replace(sector * kSector, 3, "\xF0\xFF\xFF");
    }
    const Ran hostile = run_words({"-f", "tsv", dir.write("every.hdd", every).string() + "::"});
    EXPECT_EQ(hostile.status, 255);
    EXPECT_NE(hostile.err.find("its PC-98 partition table fits geometries that disagree ("), std::string::npos)
        << hostile.err;
}

// A floppy formatted without a BPB is known by the FAT ID its FAT starts
// with and its size, as DOS knew it; a FAT ID of no format of that size is
// no volume.
TEST(DiskImage, AFloppyWithoutABpbIsKnownByItsFatIdAndSize) {
    // Each format DOS knew by its FAT ID and size: 1 reserved sector, two
    // FATs, the root folder, then the data, where the file's one cluster is.
    struct Format {
        const char* what;
        unsigned char fat_id;
        std::size_t sector;
        std::size_t sectors;  // in all
        std::size_t fat_sectors;
        std::size_t root_entries;
    } const formats[] = {
        {"2DD 640 KB", 0xFB, 512, 1280, 2, 112},
        {"2DD 720 KB", 0xF9, 512, 1440, 3, 112},
        {"2HC 1.2 MB", 0xF9, 512, 2400, 7, 224},
        {"1.44 MB", 0xF0, 512, 2880, 9, 224},
        {"2HD 1.25 MB", 0xFE, 1024, 1232, 2, 192},
    };
    test::TempDir dir;
    for (const Format& f : formats) {
        SCOPED_TRACE(f.what);
        std::string disk(f.sectors * f.sector, '\0');
        for (std::size_t fat = 0; fat < 2; ++fat) {
            const std::size_t at = (1 + fat * f.fat_sectors) * f.sector;
            disk[at] = static_cast<char>(f.fat_id);
            disk[at + 1] = '\xFF';
            disk[at + 2] = '\xFF';
            disk[at + 3] = '\xFF';  // cluster 2: the file's only one
            disk[at + 4] = '\x0F';
        }
        const std::size_t root = (1 + 2 * f.fat_sectors) * f.sector;
        std::memcpy(disk.data() + root, "KEYS    UCF", 11);
        disk[root + 11] = 0x20;
        put16(disk, root + 26, 2);
        const std::string keys = "/KEY=0060\r\n";
        put16(disk, root + 28, static_cast<unsigned>(keys.size()));
        disk.replace(root + f.root_entries * 32, keys.size(), keys);
        const Ran got = run_words({"-f", "tsv", dir.write("old.img", disk).string() + "::KEYS.UCF"});
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_NE(got.out.find("old.img::\\\\KEYS.UCF\t124\t"), std::string::npos) << got.out.substr(0, 300);
    }
    // A FAT ID of no format of that size is no volume.
    std::string disk(1280 * kSector, '\0');
    disk[kSector] = disk[3 * kSector] = '\xFE';  // 2HD's FAT ID, on a 2DD's size
    disk[kSector + 1] = disk[kSector + 2] = disk[3 * kSector + 1] = disk[3 * kSector + 2] = '\xFF';
    const Ran other = run_words({"-f", "tsv", dir.write("other.img", disk).string() + "::KEYS.UCF"});
    EXPECT_EQ(other.status, 255);
    EXPECT_NE(other.err.find(": no FAT volume is in the image (raw): its boot sector holds no valid BPB\n"), std::string::npos)
        << other.err;
}

// Two entries of one name in a folder (as a tool may leave them): IMAGE::
// lists each with its own bytes, and IMAGE::PATH names the first, as DOS
// finds it.
TEST(DiskImage, TwoEntriesOfOneNameAreEachListedFromTheirOwnEntry) {
    Floppy floppy = good_floppy();
    std::string other = sample();
    other.replace(other.find("/KEY=") + 5, 4, "0060");  // function 39's first key
    floppy.file(10, other);
    floppy.entry(floppy.sector_of(2), 3, "KEYS    UCF", 0x20, 10, other.size());
    test::TempDir dir;
    const std::string image = dir.write("fd.img", floppy.bytes).string();
    const std::string first = run_words({"-f", "tsv", dir.write("a.ucf", sample()).string()}).out;
    const std::string second = run_words({"-f", "tsv", dir.write("b.ucf", other).string()}).out;
    ASSERT_NE(rows_of(first), rows_of(second));
    const Ran all = run_words({"-f", "tsv", image + "::"});
    EXPECT_EQ(all.status, 0) << all.err;
    const std::string header = first.substr(0, first.find('\n') + 1);
    EXPECT_EQ(rows_of(all.out), rows_of(first) + rows_of(second).substr(rows_of(header).size()));
    const Ran named = run_words({"-f", "tsv", image + "::ATOK\\KEYS.UCF"});
    EXPECT_EQ(rows_of(named.out), rows_of(first));
    // Stored in two cases (as a tool may write them), a name typed in
    // either finds the first, as DOS finds it.
    floppy.entry(floppy.sector_of(2), 3, "Keys    UCF", 0x20, 10, other.size());
    const std::string cased = dir.write("cased.img", floppy.bytes).string();
    for (const char* typed : {"::ATOK\\keys.ucf", "::ATOK\\Keys.UCF"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(rows_of(run_words({"-f", "tsv", cased + typed}).out), rows_of(first));
    }
    const Ran both = run_words({"-u", cased + "::"});
    EXPECT_NE(both.out.find("cased.img::\\ATOK\\Keys.UCF  "), std::string::npos) << both.out.substr(0, 300);
    // The same in the root folder, which FAT12 keeps apart from the others.
    floppy.entry(kRootSector, 3, "AB      UCF", 0x20, 3, sample().size());
    floppy.entry(kRootSector, 4, "Ab      UCF", 0x20, 10, other.size());
    const std::string root = dir.write("root.img", floppy.bytes).string();
    EXPECT_EQ(rows_of(run_words({"-f", "tsv", root + "::ab.ucf"}).out), rows_of(first));
    EXPECT_EQ(rows_of(run_words({"-f", "tsv", root + "::*4"}).out), rows_of(second));  // after ATOK's two and AB
}

// A D88 disk is read through its track table, track by track, whatever
// order its tracks lie in the file; the hostile rows below spoil this one.
TEST(DiskImage, AD88DiskIsReadThroughItsTrackTable) {
    test::TempDir dir;
    const std::string plain = run_words({"-f", "tsv", dir.write("fd.img", floppy_with_keys_on_track_4()).string() + "::"}).out;
    std::string disk = d88_of(floppy_with_keys_on_track_4());
    const Ran d88 = run_words({"-f", "tsv", dir.write("fd.d88", disk).string() + "::"});
    EXPECT_EQ(d88.status, 0) << d88.err;
    EXPECT_EQ(rows_of(d88.out), rows_of(plain));
    // Tracks 3 and 4 swapped in the file, the table saying where each is.
    const std::size_t track = track_start(1) - track_start(0);
    std::string swapped = disk.substr(0, track_start(3)) + disk.substr(track_start(4), track) +
                          disk.substr(track_start(3), track) + disk.substr(track_start(5));
    put32(swapped, 0x20 + 4 * 3, static_cast<std::uint32_t>(track_start(4)));
    put32(swapped, 0x20 + 4 * 4, static_cast<std::uint32_t>(track_start(3)));
    const Ran moved = run_words({"-f", "tsv", dir.write("moved.d88", swapped).string() + "::"});
    EXPECT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(rows_of(moved.out), rows_of(plain));
}

// A fixed VHD is its disk and a footer; what a footer says that cannot
// be is refused with its reason.
TEST(DiskImage, AVhdIsReadByItsFooter) {
    test::TempDir dir;
    const std::string volume = good_floppy().bytes;
    const std::string one = rows_of(run_words({"-f", "tsv", dir.write("fd.img", volume).string() + "::"}).out);
    const Ran fixed = run_words({"-f", "tsv", dir.write("fixed.vhd", volume + vhd_footer(volume.size(), 2)).string() + "::"});
    EXPECT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_EQ(rows_of(fixed.out), one);
    std::string spoilt = volume + vhd_footer(volume.size(), 2);
    spoilt[spoilt.size() - 512 + 70] ^= 1;  // a byte the checksum covers
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    } const cases[] = {
        {"a disk larger than the file", volume + vhd_footer(volume.size() + 512, 2),
         "its VHD footer holds sizes that cannot be"},
        {"a checksum that does not sum", spoilt, "its VHD footer's checksum is wrong"},
        {"a differencing disk", volume + vhd_footer(volume.size(), 4),
         "a differencing VHD, whose disk is its parent's with changes: name the parent"},
        {"a kind of no VHD", volume + vhd_footer(volume.size(), 9),
         "its VHD footer names a kind of disk this program does not know"},
        {"a dynamic disk whose header is not there", vhd_footer(volume.size(), 3) + std::string(600, '\0'),
         "its VHD dynamic header cannot be read or its checksum is wrong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran got = run_words({"-f", "tsv", dir.write("bad.vhd", c.file).string() + "::ATOK\\KEYS.UCF"});
        EXPECT_EQ(got.status, 255);
        EXPECT_NE(got.err.find(std::string(": ") + c.reason + "\n"), std::string::npos) << got.err;
    }
}

// A floppy is read as the BIOS reads it: each sector by its track, number
// and size, so that sectors the volume does not ask for move nothing and
// a sector a track lacks is a hole for the file on it alone.
TEST(DiskImage, AFloppysSectorsAreFoundByTheirAddress) {
    test::TempDir dir;
    const std::string volume = floppy_with_keys_on_track_4();
    const std::string plain = run_words({"-f", "tsv", dir.write("fd.img", volume).string() + "::"}).out;
    struct Case {
        const char* what;
        std::function<void(D88Tracks&)> spoil;
    } const cases[] = {
        {"a protection sector of 256 bytes first on track 1",
         [](D88Tracks& t) { t[1].insert(t[1].begin(), {0xF5, 1, std::string(256, '\xF5')}); }},
        {"a 9th sector on track 2", [](D88Tracks& t) { t[2].push_back({9, 2, std::string(kSector, 'x')}); }},
        {"sector 3 also in 256 bytes, before it",
         [](D88Tracks& t) { t[1].insert(t[1].begin() + 5, {3, 1, std::string(256, 'x')}); }},
        {"sector 4 twice in the volume's size: the first serves",
         [](D88Tracks& t) { t[1].push_back({4, 2, std::string(kSector, 'x')}); }},
        {"a track's sectors in another order",
         [](D88Tracks& t) { std::reverse(t[3].begin(), t[3].end()); }},
        {"the last tracks not dumped", [](D88Tracks& t) { t.resize(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D88Tracks tracks = tracks_of(volume);
        c.spoil(tracks);
        const Ran got = run_words({"-f", "tsv", dir.write("fd.d88", d88_of(tracks)).string() + "::"});
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(rows_of(got.out), rows_of(plain));
    }
    // Track 4, where KEYS.UCF lies (sectors 1 to 3), lost all but its
    // first: KEYS.UCF is on sectors the image does not hold.
    D88Tracks tracks = tracks_of(volume);
    tracks[4].resize(1);
    const std::string lost = dir.write("lost.d88", d88_of(tracks)).string();
    const Ran keys = run_words({"-f", "tsv", lost + "::ATOK\\KEYS.UCF"});
    EXPECT_EQ(keys.status, 255);
    EXPECT_NE(keys.err.find(": the file lies on sectors the image does not hold\n"), std::string::npos) << keys.err;
}

// A D88 file's disks as other writers make them: an unformatted disk is a
// floppy without a volume, which takes its number; unused track entries
// may name the disk's end; the older header has 160 entries.
TEST(DiskImage, D88SetsOfOtherWritersAreRead) {
    test::TempDir dir;
    const std::string volume = floppy_with_keys_on_track_4();
    const std::string one = rows_of(run_words({"-f", "tsv", dir.write("fd.img", volume).string() + "::"}).out);
    const std::string floppy = d88_of(volume);
    std::string blank(kD88Header, '\0');
    blank[0x1B] = '\x20';
    put32(blank, 0x1C, kD88Header);
    std::string ends = floppy;  // every unused entry at the disk's end
    for (std::size_t track = tracks_of(volume).size(); track < 164; ++track) {
        put32(ends, 0x20 + 4 * track, static_cast<std::uint32_t>(ends.size()));
    }
    // The older header: 0x10 bytes fewer, every track start with them.
    std::string old = floppy.substr(0, 0x2A0) + floppy.substr(kD88Header);
    for (std::size_t track = 0; track < 160; ++track) {
        const std::uint32_t at = static_cast<std::uint32_t>(static_cast<unsigned char>(old[0x20 + 4 * track])) |
                                 static_cast<std::uint32_t>(static_cast<unsigned char>(old[0x21 + 4 * track])) << 8U;
        if (at != 0) {
            put32(old, 0x20 + 4 * track, at - 0x10);
        }
    }
    put32(old, 0x1C, static_cast<std::uint32_t>(old.size()));
    struct Case {
        const char* what;
        std::string file;
        const char* word;
        const char* shown;  // where the file is shown
    } const cases[] = {
        {"an unformatted disk first", blank + floppy, "::2:ATOK\\KEYS.UCF", "::2:\\\\ATOK"},
        {"an unformatted disk between two", floppy + blank + floppy, "::3:ATOK\\KEYS.UCF", "::3:\\\\ATOK"},
        {"unused entries that name the disk's end", ends, "::ATOK\\KEYS.UCF", "::\\\\ATOK"},
        {"the older header of 160 entries", old, "::ATOK\\KEYS.UCF", "::\\\\ATOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string image = dir.write("set.d88", c.file).string();
        const Ran got = run_words({"-f", "tsv", image + c.word});
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(rows_of(got.out), one);
        EXPECT_NE(got.out.find(c.shown), std::string::npos) << got.out.substr(0, 200);
    }
}

// The fuzzer's seeds hold one image of each container, made by the tests'
// image maker from volumes that mkfs.fat made and mcopy filled with the
// sample as \ATOK\KEYS.UCF: on every target each lists the sample's rows.
TEST(DiskImage, EveryContainerOfTheSeedsListsTheSample) {
    struct Case {
        const char* seed;
        std::size_t files;
    } const cases[] = {
        {"nfd-r0-floppy", 1}, {"nfd-r1-floppy-of-mixed-sectors", 1}, {"fdd-floppy", 1},
        {"dim-floppy-of-9-tracks", 1}, {"d88-two-floppies", 2}, {"thd-sasi-disk", 1},
        {"slh-sasi-disk", 1}, {"raw-pc98-sasi-dump", 1}, {"vhd-dynamic-disk", 1},
        {"d88-floppy-with-protection-sectors", 1}, {"d88-set-after-an-unformatted-floppy", 1},
        {"raw-pc98-dump-of-12-heads-of-17-sectors", 1}, {"dcp-2hd-floppy-of-its-first-tracks", 1},
    };
    test::TempDir dir;
    const std::string one = rows_of(run_words({"-f", "tsv", dir.write("KEYS.UCF", sample()).string()}).out);
    const std::string head = one.substr(0, one.find('\n') + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::string image = (std::filesystem::path(BINDLIST_SOURCE_DIR) / "fuzz/image_corpus" / c.seed).string();
        const Ran got = run_words({"-f", "tsv", image + "::"});
        EXPECT_EQ(got.status, 0) << got.err;
        std::string expected = one;
        for (std::size_t i = 1; i < c.files; ++i) {
            expected += one.substr(head.size());
        }
        EXPECT_EQ(rows_of(got.out), expected);
    }
}

// A hostile image fails its word with 255 and its reason in the message,
// and the run goes on to the next word; each kind is the seam's to show
// (tests/sources/image_source_test.cpp).
TEST(DiskImage, HostileImagesAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* word;  // after the image's path
        const char* reason;
    } const cases[] = {
        {"a FAT loop", [](std::string& b) { Floppy f; f.bytes = b; f.set_fat(4, 3); b = f.bytes; }, "::ATOK\\KEYS.UCF",
         "the file's cluster chain loops"},
        {"a BPB with 0 sectors per cluster", [](std::string& b) { b[13] = 0; }, "::ATOK\\KEYS.UCF",
         "no FAT volume is in the image (raw): its boot sector holds no valid BPB"},
        {"an LZH header over the boot sector", [](std::string& b) { b.replace(2, 5, "-lh5-"); }, "::ATOK\\KEYS.UCF",
         "the archive's directory cannot be read"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good_floppy().bytes;
        c.spoil(bytes);
        const std::string image = dir.write("bad.img", bytes).string();
        const Ran got = run_words({"-f", "tsv", image + c.word, image + "::ATOK\\NONE.UCF"});
        EXPECT_EQ(got.status, 255);
        EXPECT_NE(got.err.find(std::string(": ") + c.reason + "\n"), std::string::npos) << got.err;
        // The run goes on to the next word.
        EXPECT_NE(got.err.find("NONE.UCF"), std::string::npos) << got.err;
    }
}

// A folder the walk cannot read is an entry of its own, which fails with
// its reason, and the walk goes on: every file it can reach is listed,
// before the broken folder and after it, and IMAGE::*N counts the broken
// one as IMAGE:: lists it.
TEST(DiskImage, ABrokenFolderIsAnEntryOfItsOwnAndTheWalkGoesOn) {
    // Fills the rest of the folder at cluster with entries, so that the
    // walk goes on along its chain.
    const auto fill = [](Floppy& f, unsigned cluster, std::size_t from) {
        for (std::size_t i = from; i < kSector / 32; ++i) {
            f.entry(f.sector_of(cluster), i, "FILLER  TXT", 0x20, 0, 0);
        }
    };
    struct Case {
        const char* what;
        std::function<void(Floppy&)> spoil;
        const char* broken;  // its path, after the image's
        const char* reason;
        const char* place;   // its IMAGE::*N
    } const cases[] = {
        {"a folder that leaves the volume", [](Floppy& f) { f.entry(kRootSector, 3, "AWAY       ", 0x10, 900, 0); },
         "::\\AWAY", "a folder's cluster chain leaves the volume", "*2"},
        {"a folder that holds its own start",
         [](Floppy& f) { f.entry(f.sector_of(2), 3, "SELF       ", 0x10, 2, 0); }, "::\\ATOK\\SELF",
         "a folder contains itself", "*2"},
        {"a folder whose chain loops",
         [&fill](Floppy& f) {
             fill(f, 2, 3);
             f.set_fat(2, 2);
         },
         "::\\ATOK", "a folder's cluster chain loops", "*2"},
        {"a folder whose chain runs into another's",
         [&fill](Floppy& f) {
             fill(f, 11, 0);
             f.entry(kRootSector, 3, "OTHER      ", 0x10, 11, 0);
             f.set_fat(11, 2);  // into ATOK's, read already
         },
         "::\\OTHER", "folders share clusters", "*2"},
        {"folders nested deeper than DOS nests",
         [](Floppy& f) {
             // D at clusters 20 on, each holding the next: the 33rd is
             // too deep.
             f.entry(kRootSector, 3, "D          ", 0x10, 20, 0);
             for (unsigned cluster = 20; cluster < 20 + 33; ++cluster) {
                 f.entry(f.sector_of(cluster), 0, "D          ", 0x10, cluster + 1, 0);
                 f.set_fat(cluster, 0xFFF);
             }
         },
         "::\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D"
         "\\D\\D\\D\\D\\D\\D\\D\\D\\D\\D",
         "its folders are nested deeper than DOS allows", "*2"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Floppy f = good_floppy();
        f.entry(kRootSector, 3, "FILLER  TXT", 0x20, 0, 0);  // where a case puts none
        c.spoil(f);
        f.entry(kRootSector, 4, "AFTER   UCF", 0x20, 3, sample().size());  // the sample's clusters again
        const std::string image = dir.write("broken.img", f.bytes).string();
        const Ran tsv = run_words({"-f", "tsv", image + "::"});
        EXPECT_EQ(tsv.status, 255);
        EXPECT_EQ(std::count(tsv.out.begin(), tsv.out.end(), '\n'), 1 + 2 * 124) << tsv.err;
        EXPECT_NE(tsv.out.find("::\\\\ATOK\\\\KEYS.UCF\t"), std::string::npos);
        EXPECT_NE(tsv.out.find("::\\\\AFTER.UCF\t"), std::string::npos);
        const std::string path = c.broken;
        std::string in_json;  // each '\\' escaped
        for (const char byte : path) {
            in_json += byte == '\\' ? std::string("\\\\") : std::string(1, byte);
        }
        EXPECT_NE(tsv.err.find("broken.img" + path + ": "), std::string::npos) << tsv.err;
        EXPECT_NE(tsv.err.find(std::string(": ") + c.reason + "\n"), std::string::npos) << tsv.err;
        const Ran json = run_words({"-f", "json", image + "::"});
        // Its object: the path, where it lies, then why it fails.
        const std::size_t at = json.out.find("broken.img" + in_json + "\",\n    \"inside\": {");
        EXPECT_NE(at, std::string::npos) << json.out.substr(json.out.size() > 600 ? json.out.size() - 600 : 0);
        EXPECT_NE(json.out.find("},\n    \"status\": 255,\n    \"reason\": \"bad-folder\"", at), std::string::npos)
            << json.out.substr(json.out.size() > 600 ? json.out.size() - 600 : 0);
        const Ran placed = run_words({"-f", "tsv", image + "::" + c.place});
        EXPECT_EQ(placed.status, 255);
        EXPECT_NE(placed.err.find(std::string(": ") + c.reason + "\n"), std::string::npos) << placed.err;
    }
}

// What completes a word inside an image, for the shells: the volumes of an
// image of several, the folders and *.UCF files whose names begin with the
// word's last part in any case, under the folder it names as typed; one a
// line, each a whole word, a name of control characters left out.
TEST(DiskImage, AWordInsideAnImageIsCompletedFromItsFolders) {
    test::TempDir dir;
    Floppy floppy = good_floppy();
    floppy.entry(kRootSector, 3, "NOTES   TXT", 0x20, 0, 0);
    // A name of a line feed and a backspace: no word a shell can take.
    floppy.entry(kRootSector, 4, "NL\nZ\b   UCF", 0x20, 0, 0);
    const std::string two = dir.write("two.img", disk_of({floppy.bytes, floppy.bytes})).string();
    const std::string one = dir.write("one.img", floppy.bytes).string();
    struct Case {
        std::string word;
        std::vector<std::string> words;
    } const cases[] = {
        {two + "::", {two + "::1:", two + "::2:", two + "::ATOK/"}},
        {two + "::2", {two + "::2:"}},
        {two + "::2:", {two + "::2:ATOK/"}},
        {two + "::2:atok/k", {two + "::2:atok/KEYS.UCF"}},
        {one + "::", {one + "::ATOK/"}},
        {one + "::ATOK\\", {one + "::ATOK\\KEYS.UCF"}},
        {one + "::X", {}},
        {one + "::ATOK/KEYS.UCF/", {}},
        {one + "::3:", {}},
        {two + "::0:", {}},  // volume 0 is none, and volume 1's folders are not its
        {one + "::N", {}},
        {dir.write("plain.UCF", sample()).string() + "::", {}},
        {"no image word", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image_completions(c.word), c.words) << c.word;
    }
}

TEST(DiskImage, AWordThatNamesAFileIsThatFile) {
    test::TempDir dir;
#ifndef _WIN32  // a Windows name holds no ':'
    dir.write("odd::name.ucf", sample());
    const Ran got = run_words({"-f", "tsv", (dir.path() / "odd::name.ucf").string()});
    EXPECT_EQ(got.status, 0) << got.err;
    // Beside an image of the name before "::", the file still wins.
    dir.write("x.img", good_floppy().bytes);
    const std::string named = dir.write("x.img::", sample()).string();
    const Ran file = run_words({"-u", named});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_NE(file.out.find(named + "  "), std::string::npos) << file.out.substr(0, 200);
    EXPECT_EQ(file.out.find("ATOK"), std::string::npos);
#endif
    // The DOS call knows no images.
    const std::string image = dir.write("fd.img", good_floppy().bytes).string();
    EXPECT_EQ(run_words({image + "::ATOK\\KEYS.UCF"}).status, 255);
    // An image named as a file is no environment file: a modern call says
    // how to name what is in it, rather than scan its sectors as text.
    const Ran whole = run_words({"-f", "tsv", image});
    EXPECT_EQ(whole.status, 255);
    EXPECT_NE(whole.err.find(": a disk image: name a file in it as " + image + "::PATH, or every environment file as " +
                             image + "::\n"),
              std::string::npos)
        << whole.err;
    // A compressed disk so named says its way out, rather than be scanned.
    struct Compressed {
        const char* name;
        std::string head;
        const char* way_out;
    } const compressed[] = {
        {"disk.chd", "MComprHD", "a compressed MAME hard disk (CHD): convert it with 'chdman extracthd' first"},
        {"disk.7z", std::string("7z\xBC\xAF\x27\x1C", 6), "a 7z archive: unpack it first (7z x)"},
        {"disk.rar", std::string("Rar!\x1A\x07\x00", 7), "a RAR archive: unpack it first (unrar x)"},
    };
    for (const Compressed& c : compressed) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.head + std::string(2000, 'x')).string();
        for (const char* format : {"-ftsv", "-u"}) {
            const Ran listed = run_words({format, path});
            EXPECT_EQ(listed.status, 255);
            EXPECT_NE(listed.err.find(std::string(": ") + c.way_out + "\n"), std::string::npos) << listed.err;
        }
        const Ran inside = run_words({"-f", "tsv", path + "::"});
        EXPECT_EQ(inside.status, 255);
        EXPECT_NE(inside.err.find(c.way_out), std::string::npos) << inside.err;
    }
}

}  // namespace
}  // namespace bindlist
