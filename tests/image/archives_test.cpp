// The archive readers on archives made here (archive_writer.hpp): each
// lists its members and unpacks them to their bytes, and every damage is a
// failure of its own kind, never wrong bytes. The archivers' own archives
// are archives_test.sh's; LZH's compressed methods are the fixtures in
// lzh/, which an LZH archiver made.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "archive_writer.hpp"
#include "image/disks.hpp"
#include "image/archives/archive.hpp"
#include "image/archives/checksums.hpp"
#include "image/archives/inflate.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using test::Bytes;

struct Unpacked {
    std::vector<std::string> names;
    std::vector<std::string> bytes;  // each member's, or "!" and its fault's number
    Failure why;                     // the directory's, where it cannot be read
};

std::string fault(Fault f) {
    std::string text(1, '!');
    text += std::to_string(static_cast<int>(f));
    return text;
}

Unpacked read_all(const Bytes& archive, std::uint64_t limit = kUnpackBound) {
    test::MemoryImage file(archive.data(), archive.size());
    Unpacked got;
    const std::optional<ArchiveKind> kind = archive_kind(std::span<const char>(archive.data(), std::min<std::size_t>(archive.size(), 512)));
    if (!kind) {
        got.why = Fault::not_found;
        return got;
    }
    const std::optional<Archive> listed = list_archive(file, *kind, got.why);
    if (!listed) {
        return got;
    }
    for (const ArchiveMember& member : listed->members) {
        got.names.push_back(member.name + (member.folder ? "/" : ""));
        if (member.folder) {
            continue;
        }
        Failure why;
        const std::optional<std::string> bytes = unpack_member(file, *listed, member, limit, why);
        got.bytes.push_back(bytes ? *bytes : fault(why.fault));
    }
    return got;
}


TEST(Archives, ChecksumsAreThePublishedOnes) {
    EXPECT_EQ(crc32_of(std::string_view("123456789")), 0xCBF43926U);
    EXPECT_EQ(crc16_of(std::string_view("123456789")), 0xBB3DU);
    // Carried on piece by piece, as a member is checked while unpacked.
    EXPECT_EQ(crc32_of(std::string_view("6789"), crc32_of(std::string_view("12345"))), 0xCBF43926U);
    const std::string long_one(1000, 'x');
    EXPECT_EQ(crc32_of(long_one), test::crc32(long_one));
}

// Each kind lists its members in its order, by their names in one form, and
// unpacks each to its own bytes.
TEST(Archives, EachKindListsAndUnpacksItsMembers) {
    const Bytes ucf = test::disks::sample();
    const Bytes floppy = test::disks::good_floppy().bytes;
    struct Case {
        const char* what;
        Bytes archive;
        std::vector<std::string> names;
        std::vector<std::string> bytes;
    } const cases[] = {
        {"ZIP, stored and deflated", test::zip({{"KEYS.UCF", ucf, 0}, {"DISKS/", "", 0}, {"DISKS/A.FDI", floppy, 8}}),
         {"KEYS.UCF", "DISKS/", "DISKS/A.FDI"}, {ucf, floppy}},
        {"ZIP64", test::zip({{"KEYS.UCF", ucf, 8}, {"B.UCF", "b", 0}}, true), {"KEYS.UCF", "B.UCF"}, {ucf, "b"}},
        {"ZIP: a UTF-8 name made CP932", test::zip({{"\xE6\x97\xA5.UCF", "x", 0, true}}), {"\x93\xFA.UCF"}, {"x"}},
        {"ZIP: Info-ZIP's UTF-8 name beside the one stored",
         test::zip({{"_.UCF", "x", 0, false, 0, 0, false, {}, {}, {}, test::unicode_path_extra("_.UCF", "\xE6\x97\xA5.UCF")},
                    {"B.UCF", "y", 0, false, 0, 0, false, {}, {}, {}, test::unicode_path_extra("not its name", "C.UCF")}}),
         {"\x93\xFA.UCF", "B.UCF"}, {"x", "y"}},
        {"ZIP: a DOS archiver's '\\', not the second byte of \x95\x5C", test::zip({{"A\\\x95\x5C\\K.UCF", "x", 0}}),
         {"A/\x95\x5C/K.UCF"}, {"x"}},
        {"an empty ZIP", test::zip({}), {}, {}},
        {"gzip, named", test::gzip(floppy, "A.FDI"), {"A.FDI"}, {floppy}},
        {"gzip of several members", test::gzip_members({"abc", "", "def"}), {""}, {"abcdef"}},
        {"tar", test::tar({{"ATOK/", "", '5'}, {"ATOK/KEYS.UCF", ucf}, {"link", "", '2'}}), {"ATOK/", "ATOK/KEYS.UCF"},
         {ucf}},
        {"tar: GNU's long name", test::tar({{std::string(120, 'd') + "/K.UCF", "x"}}), {std::string(120, 'd') + "/K.UCF"},
         {"x"}},
        {"LZH of levels 0, 1 and 2", test::lzh_stored({{"ATOK\\A.UCF", "a", 0}, {"B.UCF", ucf, 1}, {"C/D.UCF", "d", 2}}),
         {"ATOK/A.UCF", "B.UCF", "C/D.UCF"}, {"a", ucf, "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Unpacked got = read_all(c.archive);
        EXPECT_FALSE(got.why.failed()) << static_cast<int>(got.why.fault);
        EXPECT_EQ(got.names, c.names);
        EXPECT_EQ(got.bytes, c.bytes);
    }
}

// Damage fails the member it lies on, with its kind; an archive's own
// directory that cannot be read fails the archive. Nothing is ever read
// past the archive, and no member is more than it says.
TEST(Archives, DamageFailsWhatLiesOnItWithItsReason) {
    const Bytes data = "the member's own bytes, long enough to be cut";
    const Bytes good = test::zip({{"A.UCF", data}});
    struct Case {
        const char* what;
        Bytes archive;
        std::vector<std::string> bytes;  // each member's, or its fault
        Fault directory = Fault::none;
    };
    Bytes cut_zip = good;
    cut_zip.erase(40, 20);  // into the member: the directory now lies
    Bytes far_directory = good;
    test::put32(far_directory, far_directory.size() - 6, 0x7FFFFFF0U);
    Bytes bad_local = test::zip({{"A.UCF", data, 0}, {"B.UCF", "b", 0}});
    bad_local[30 + 5 + data.size()] = 'X';  // the second member's local header
    Bytes gzip_crc = test::gzip(data);
    gzip_crc[gzip_crc.size() - 8] ^= 1;
    Bytes gzip_size = test::gzip(data);
    gzip_size[gzip_size.size() - 4] ^= 1;
    Bytes gzip_cut = test::gzip(data);
    gzip_cut.resize(gzip_cut.size() - 20);
    Bytes bad_tar = test::tar({{"A.UCF", data}});
    bad_tar[10] ^= 1;  // its checksum no longer holds
    Bytes cut_tar = test::tar({{"A.UCF", data}});
    cut_tar.resize(512 + 10);
    Bytes lzh_level3 = test::lzh_stored({{"A.UCF", data}});
    lzh_level3[20] = 3;
    const Case cases[] = {
        {"a CRC that does not match", test::zip({{"A.UCF", data, 8, false, 0, 0, false, {}, 0x12345678U}}),
         {fault(Fault::member_crc)}},
        {"a stored size that lies", test::zip({{"A.UCF", data, 0, false, 0, 0, false, {}, {}, 5}}),
         {fault(Fault::member_size)}},
        {"a deflated size that lies short", test::zip({{"A.UCF", data, 8, false, 0, 0, false, {}, {}, 5}}),
         {fault(Fault::member_size)}},
        {"a deflated size that lies long", test::zip({{"A.UCF", data, 8, false, 0, 0, false, {}, {}, 500}}),
         {fault(Fault::member_size)}},
        {"packed bytes that are no deflate", test::zip({{"A.UCF", data, 8, false, 0, 0, false, Bytes("\xFF\xFF\xFF", 3)}}),
         {fault(Fault::member_damaged)}},
        {"a method not unpacked here", test::zip({{"A.UCF", data, 12}, {"B.UCF", "b", 0}}),
         {fault(Fault::member_method), "b"}},
        {"an encrypted member", test::zip({{"A.UCF", data, 0, false, 0, 0, true}}), {fault(Fault::member_encrypted)}},
        {"a ZIP cut short", cut_zip, {}, Fault::archive_unreadable},
        {"a directory outside the file", far_directory, {}, Fault::archive_outside_file},
        {"a local header that is none", bad_local, {data, fault(Fault::archive_unreadable)}},
        {"a ZIP64 member past the bound, refused before it is read",
         test::zip({{"A.UCF", data, 8, false, 0, 0, false, {}, {}, std::uint64_t{100} << 30}}, true),
         {fault(Fault::member_past_bound)}},
        {"a gzip CRC that does not match", gzip_crc, {fault(Fault::member_crc)}},
        {"a gzip size that does not match", gzip_size, {fault(Fault::member_size)}},
        {"a gzip cut short", gzip_cut, {fault(Fault::member_cut_short)}},
        {"a tar header whose checksum fails", bad_tar, {}, Fault::archive_unreadable},
        {"a tar member cut short", cut_tar, {fault(Fault::member_cut_short)}},
        {"an LZH CRC that does not match", test::lzh_stored({{"A.UCF", data, 0, 0x1C67, 0x48AF, 0x1234}}),
         {fault(Fault::member_crc)}},
        {"an LZH header of a level not written by DOS archivers", lzh_level3, {}, Fault::archive_unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Unpacked got = read_all(c.archive);
        EXPECT_EQ(got.why.fault, c.directory);
        EXPECT_EQ(got.bytes, c.bytes);
    }
}

// Inflating stops at the limit, whatever the stream holds: a bomb's output
// is never made past it.
TEST(Archives, InflateStopsAtItsLimit) {
    const Bytes zeros = test::deflate_zeros(1 << 20);
    test::MemoryImage file(zeros.data(), zeros.size());
    std::string out;
    Inflated got = inflate_raw(file, 0, zeros.size(), out, 1 << 20);
    EXPECT_EQ(got.end, InflateEnd::done);
    EXPECT_EQ(got.consumed, zeros.size());
    EXPECT_EQ(out, std::string(1 << 20, '\0'));
    out.clear();
    got = inflate_raw(file, 0, zeros.size(), out, 1000);
    EXPECT_EQ(got.end, InflateEnd::past_limit);
    EXPECT_LE(out.size(), 1000U);
    out.clear();
    EXPECT_EQ(inflate_raw(file, 0, zeros.size() / 2, out, 1 << 20).end, InflateEnd::cut_short);
    // A gzip whose stream is far more than its member says: refused as a
    // size that lies, never more than it said made.
    Bytes bomb("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    bomb += test::deflate_zeros(1 << 20);
    Bytes trailer(8, '\0');
    test::put32(trailer, 0, test::crc32(std::string(1 << 20, '\0')));
    test::put32(trailer, 4, 1 << 20);
    EXPECT_EQ(read_all(bomb + trailer, 4096).bytes, std::vector<std::string>{fault(Fault::member_past_bound)});
    EXPECT_EQ(read_all(bomb + trailer).bytes, std::vector<std::string>{std::string(1 << 20, '\0')});
    // One that says it is past the bound, in as many packed bytes as could
    // be, is refused before a byte is inflated; said by bytes too few to
    // hold so much (a file cut short ends in other bytes), it is read.
    Bytes big = test::gzip(std::string(3 << 20, 'x'));
    test::put32(big, big.size() - 4, 0xC0000000U);
    EXPECT_EQ(read_all(big).bytes, std::vector<std::string>{fault(Fault::member_past_bound)});
    Bytes small = test::gzip("xyz");
    test::put32(small, small.size() - 4, 0xC0000000U);
    EXPECT_EQ(read_all(small).bytes, std::vector<std::string>{fault(Fault::member_size)});
}

// LZH's compressed methods, as an LZH archiver wrote them: every method at
// every header level unpacks to the files it packed.
TEST(Archives, LzhMethodsUnpackAsTheArchiverPackedThem) {
    const std::filesystem::path fixtures = std::filesystem::path(BINDLIST_SOURCE_DIR) / "tests/image/lzh";
    const Bytes ucf = test::disks::sample();
    const Bytes text = test::read_file(fixtures / "TEXT.TXT");
    for (const char* method : {"lh0", "lh5", "lh6", "lh7"}) {
        for (const char* level : {"0", "1", "2"}) {
            const std::string name = std::string(method) + "_" + level + ".lzh";
            SCOPED_TRACE(name);
            const Unpacked got = read_all(test::read_file(fixtures / name));
            EXPECT_FALSE(got.why.failed());
            EXPECT_EQ(got.names, (std::vector<std::string>{"KEYS.UCF", "TEXT.TXT"}));
            EXPECT_EQ(got.bytes, (std::vector<std::string>{ucf, text}));
        }
    }
}

}  // namespace
}  // namespace bindlist
