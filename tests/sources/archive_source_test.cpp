// The entries of archives, at the seam: what each word names in archives
// made in memory, how each is named, what fails and why, and what a walk
// of folders counts.
#include "sources/archive_source.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_writer.hpp"
#include "image/disks.hpp"
#include "outputs/file_name_text.hpp"
#include "sources/host.hpp"
#include "sources/memory_host.hpp"
#include "sources/sources.hpp"
#include "sources/tree_source.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using test::Bytes;

// Each entry a word names: its name as JSON shows it and its first bytes,
// or "!" and its reason's code.
std::vector<std::string> entries(test::MemoryHost& host, const std::string& word) {
    std::vector<std::string> got;
    const std::unique_ptr<Entries> all = open_word(host, word);
    while (std::unique_ptr<InputSource> entry = all->next()) {
        const FileName* name = entry->name();
        std::string shown = name != nullptr ? name_text(*name, NameForm::json) : word;
        if (!entry->is_open()) {
            shown += " !";
            shown += reason_code(entry->failure());
        } else {
            std::array<char, 5> start{};
            shown += ' ';
            shown.append(start.data(), entry->read(start));
        }
        got.push_back(shown);
    }
    return got;
}

Bytes keys(const std::string& mark) {
    return mark + test::disks::sample().substr(mark.size());
}

test::MemoryHost archives() {
    test::MemoryHost host;
    const Bytes floppy = test::disks::good_floppy().bytes;
    host.file("set.zip", test::zip({{"KEYS.UCF", keys("zip-1")},
                                    {"README.TXT", "not one"},
                                    {"DISKS/", "", 0},
                                    {"DISKS/A.FDI", floppy},
                                    {"DISKS/B.UCF", keys("zip-2"), 0}}));
    host.file("set.lzh", test::lzh_stored({{"ATOK\\KEYS.UCF", keys("lzh-1")}, {"B.UCF", keys("lzh-2"), 2}}));
    host.file("fd.hdm.gz", test::gzip(floppy));
    host.file("keys.ucf.gz", test::gzip(keys("gz--1")));
    host.file("named.gz", test::gzip(keys("gz--2"), "OLD.UCF"));
    host.file("src.tar.gz", test::gzip(test::tar({{"src/a.c", "int a;"}, {"etc/K.UCF", keys("tar-1")}})));
    host.file("deep.zip", test::zip({{"in.zip", test::zip({{"IN.UCF", keys("deep1")}, {"FD.IMG", floppy}})}}));
    Bytes nest = keys("nest1");
    nest = test::zip({{"K.UCF", nest}});
    for (int i = 0; i < 4; ++i) {
        nest = test::zip({{"n.zip", nest}});
    }
    host.file("nest.zip", nest);
    host.file("bad.zip", test::zip({{"A.UCF", keys("bad-1"), 8, false, 0, 0, false, {}, 0x1234U},
                                    {"B.UCF", keys("bad-2")},
                                    {"C.UCF", keys("bad-3"), 12}}));
    host.file("none.zip", test::zip({{"README.TXT", "text"}, {"FD.IMG", test::disks::good_floppy().bytes.substr(0, 512)}}));
    return host;
}

TEST(ArchiveSource, EachWordNamesItsEntriesByTheirPlaces) {
    test::MemoryHost host = archives();
    struct Case {
        std::string word;
        std::vector<std::string> entries;
    } const cases[] = {
        // Every environment file: the *.UCF members, and those in a disk.
        {"set.zip::", {"set.zip::KEYS.UCF zip-1", "set.zip::DISKS/A.FDI::\\ATOK\\KEYS.UCF ; \x8C\xA9\x96",
                       "set.zip::DISKS/B.UCF zip-2"}},
        {"set.zip::*3", {"set.zip::DISKS/B.UCF zip-2"}},
        {"set.zip::*4", {"set.zip::*4 !no-such-entry"}},
        {"set.zip::keys.ucf", {"set.zip::KEYS.UCF zip-1"}},
        {"set.zip::disks\\b.ucf", {"set.zip::DISKS/B.UCF zip-2"}},
        {"set.zip::DISKS/", {"set.zip::DISKS/A.FDI::\\ATOK\\KEYS.UCF ; \x8C\xA9\x96", "set.zip::DISKS/B.UCF zip-2"}},
        // A member that is a disk image, as it or inside it.
        {"set.zip::DISKS/A.FDI", {"set.zip::DISKS/A.FDI::\\ATOK\\KEYS.UCF ; \x8C\xA9\x96"}},
        {"set.zip::DISKS/A.FDI::ATOK/KEYS.UCF", {"set.zip::DISKS/A.FDI::\\ATOK\\KEYS.UCF ; \x8C\xA9\x96"}},
        {"set.zip::DISKS/A.FDI::ATOK/NONE.UCF", {"set.zip::DISKS/A.FDI::ATOK/NONE.UCF !not-found"}},
        {"set.zip::NONE.UCF", {"set.zip::NONE.UCF !not-found"}},
        // A member named is read, whatever its name; no step past a file.
        {"set.zip::README.TXT", {"set.zip::README.TXT not o"}},
        {"set.zip::KEYS.UCF::X", {"set.zip::KEYS.UCF !not-a-directory"}},
        {"set.zip", {"set.zip !archive"}},
        {"set.lzh::", {"set.lzh::ATOK/KEYS.UCF lzh-1", "set.lzh::B.UCF lzh-2"}},
        // gzip is no step: its stream is the file, or the image.
        {"fd.hdm.gz::", {"fd.hdm.gz::\\ATOK\\KEYS.UCF ; \x8C\xA9\x96"}},
        {"fd.hdm.gz::ATOK\\KEYS.UCF", {"fd.hdm.gz::\\ATOK\\KEYS.UCF ; \x8C\xA9\x96"}},
        {"keys.ucf.gz::", {"keys.ucf.gz::keys.ucf gz--1"}},
        {"named.gz::", {"named.gz::OLD.UCF gz--2"}},
        {"named.gz::old.ucf", {"named.gz::OLD.UCF gz--2"}},
        {"src.tar.gz::", {"src.tar.gz::etc/K.UCF tar-1"}},
        {"src.tar.gz::ETC/K.UCF", {"src.tar.gz::etc/K.UCF tar-1"}},
        // Archives in archives, to a depth.
        {"deep.zip::", {"deep.zip::in.zip::IN.UCF deep1", "deep.zip::in.zip::FD.IMG::\\ATOK\\KEYS.UCF ; \x8C\xA9\x96"}},
        {"deep.zip::in.zip::FD.IMG::ATOK/KEYS.UCF", {"deep.zip::in.zip::FD.IMG::\\ATOK\\KEYS.UCF ; \x8C\xA9\x96"}},
        {"nest.zip::", {"nest.zip::n.zip::n.zip::n.zip::n.zip:: !too-deep"}},
        // Damage fails the member it lies on; a method not unpacked here
        // fails a *.UCF member.
        {"bad.zip::", {"bad.zip::A.UCF !damaged-archive", "bad.zip::B.UCF bad-2", "bad.zip::C.UCF !unread-method"}},
        {"none.zip::", {"none.zip:: !no-environment-file"}},
        {"gone.zip::", {"gone.zip:: !not-found"}},
        {"gone.zip::X.D88::K.UCF", {"gone.zip::X.D88::K.UCF !not-found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(entries(host, c.word), c.entries);
    }
}

// A member's stamp is its archive's: DOS's words where ZIP and LZH's
// lower levels keep them, and a time in seconds (tar, gzip, LZH's level 2)
// in local time, as the host gives a file of that time.
TEST(ArchiveSource, AMembersStampIsTheOneItsArchiveKeeps) {
    constexpr std::uint32_t kWritten = 762505530;  // the writer's tar and LZH level 2 time
    test::TempDir dir;
    const auto host_file = dir.write("host.ucf", "x");
    test::set_mtime(host_file, kWritten);
    const std::optional<DosDateTime> local = host::InputFile(host_file.string().c_str()).last_write();
    ASSERT_TRUE(local.has_value());
    test::MemoryHost host;
    host.file("t.tar", test::tar({{"K.UCF", keys("tar-1"), '0', kWritten}}));
    host.file("g.gz", test::gzip(keys("gz--1"), "K.UCF", kWritten));
    host.file("l2.lzh", test::lzh_stored({{"K.UCF", keys("lzh-2"), 2}}));
    host.file("l0.lzh", test::lzh_stored({{"K.UCF", keys("lzh-0"), 0, 0x1C67, 0x48AF}}));
    host.file("z.zip", test::zip({{"K.UCF", keys("zip-1"), 0, false, 0x1C67, 0x48AF}}));
    for (const char* word : {"t.tar::K.UCF", "g.gz::", "l2.lzh::K.UCF"}) {
        SCOPED_TRACE(word);
        const std::unique_ptr<InputSource> entry = open_word(host, word)->next();
        ASSERT_TRUE(entry && entry->is_open());
        const std::optional<DosDateTime> stamp = entry->last_write();
        ASSERT_TRUE(stamp.has_value());
        EXPECT_EQ(stamp->date, local->date);
        EXPECT_EQ(stamp->time, local->time);
    }
    for (const char* word : {"l0.lzh::K.UCF", "z.zip::K.UCF"}) {
        SCOPED_TRACE(word);
        const std::unique_ptr<InputSource> entry = open_word(host, word)->next();
        ASSERT_TRUE(entry && entry->last_write());
        EXPECT_EQ(entry->last_write()->date, 0x1C67);
        EXPECT_EQ(entry->last_write()->time, 0x48AF);
    }
}

// A walk of folders knows an archive by its content: it lists what the
// archive holds, passes over one that holds nothing of a disk, counts one
// whose disks hold no environment file, and counts the members packed in
// a way not unpacked here.
TEST(ArchiveSource, AWalkReadsArchivesByTheirContent) {
    test::MemoryHost host;
    host.file("r/a.bin", test::zip({{"K.UCF", keys("walk1")}, {"X.DAT", "x", 12}}));
    host.file("r/b.bin", test::gzip(test::tar({{"src/a.c", "int a;"}})));
    host.file("r/c.bin", test::zip({{"GAME.FDI", [] {
                                          test::disks::Floppy game = test::disks::good_floppy();
                                          game.entry(game.sector_of(2), 2, "KEYS    TXT", 0x20, 3, 1407);
                                          return game.bytes;
                                      }()}}));
    std::vector<LeftOut> left_out;
    const std::unique_ptr<Entries> all = open_tree(host, "r", false, left_out);
    std::vector<std::string> names;
    while (std::unique_ptr<InputSource> entry = all->next()) {
        names.push_back(name_text(*entry->name(), NameForm::json));
    }
    for (std::string& name : names) {
        std::replace(name.begin(), name.end(), '\\', '/');
    }
    EXPECT_EQ(names, std::vector<std::string>{"r/a.bin::K.UCF"});
    ASSERT_EQ(left_out.size(), 2U);
    EXPECT_EQ(left_out[0].kind, LeftOut::Kind::compressed);
    EXPECT_TRUE(left_out[0].why.is(Fault::member_method));
    EXPECT_EQ(left_out[1].kind, LeftOut::Kind::holds_none);
}

}  // namespace
}  // namespace bindlist
