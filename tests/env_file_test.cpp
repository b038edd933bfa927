#include "env_file.hpp"

#include <gtest/gtest.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;

TEST(EnvFile, KeyPrefixIgnoresOnlyAsciiLetterCase) {
    struct Case {
        std::string_view record;
        bool matches;
    };
    const Case cases[] = {
        {"/KEY=", true},       {"/key=00", true},    {"/Key=\n", true},    {"/kEy=", true},
        {" /KEY=", false},     {"/KEY =", false},    {"/KEY:", false},     {"KEY=", false},
        {"/KEY", false},       {"/KEY\n", false},    {"", false},          {"/KEX=", false},
        {"\\KEY=", false},     {"/K\xC5Y=", false},  // no high byte stands in for a letter
        {"/KEY=\x1A", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(has_key_prefix(c.record), c.matches) << dump(c.record);
    }
}

struct ScanCase {
    const char* what;
    std::string file;
    ScanResult result;
    std::string line;  // the key-definition line as found
};

std::string repeat(char byte, std::size_t count) { return std::string(count, byte); }

TEST(EnvFile, FindsTheFirstKeyDefinitionRecord) {
    const ScanCase cases[] = {
        {"empty file", "", ScanResult::no_key_line, ""},
        {"no key line", "/DIC=A\r\n/MODE=1\r\n", ScanResult::no_key_line, ""},
        {"key line among others", "/DIC=A\r\n/KEY=0011\r\n/MODE=1\r\n", ScanResult::found, "/KEY=0011\n"},
        {"lower-case prefix", "/key=ab\n", ScanResult::found, "/key=ab\n"},
        {"the first of two wins", "/KEY=1\n/KEY=2\n", ScanResult::found, "/KEY=1\n"},
        {"CR inside the prefix is dropped", "/K\rEY=9\r\n", ScanResult::found, "/KEY=9\n"},
        {"last line without LF", "x\n/KEY=77", ScanResult::found, "/KEY=77"},
        {"0x1A before the key line hides it", "x\n\x1A/KEY=1\n", ScanResult::no_key_line, ""},
        {"0x1A inside the key line cuts it", "/KEY=12\x1A" "34\n", ScanResult::found, "/KEY=12"},
        {"blank before the prefix", " /KEY=1\n", ScanResult::no_key_line, ""},
        {"prefix at the 1300th byte of a long line", repeat('x', 1299) + "/KEY=5\n", ScanResult::found,
         "/KEY=5\n"},
        {"prefix at the 1301st byte is inside a record", repeat('x', 1300) + "/KEY=5\n",
         ScanResult::no_key_line, ""},
        {"CR-only line ends: one long line", "/DIC=A\r/KEY=1\r", ScanResult::no_key_line, ""},
        {"CR-only, prefix on a record boundary", repeat('x', 1290) + "\r" + repeat('y', 9) + "\r/KEY=1\r",
         ScanResult::found, "/KEY=1"},
        {"NUL bytes before the prefix", std::string("\0/KEY=1\n", 8), ScanResult::no_key_line, ""},
        {"a whole key line fits one record", "/KEY=" + repeat('F', 1280) + "\r\n", ScanResult::found,
         "/KEY=" + repeat('F', 1280) + "\n"},
        {"an overlong key line is cut at 1299 bytes", "/KEY=" + repeat('0', 1400) + "\n",
         ScanResult::found, "/KEY=" + repeat('0', 1294)},
        // Runs of CRs longer than two reads: the record they lie in spans the
        // whole buffer, and the reader must not take a full buffer for the end.
        {"CRs past two reads inside a line", "/DIC" + repeat('\r', 300000) + "\n/KEY=1\n", ScanResult::found,
         "/KEY=1\n"},
        {"CRs past two reads inside the prefix", "x\n/K" + repeat('\r', 300000) + "EY=2\n", ScanResult::found,
         "/KEY=2\n"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole file at once first: a fault in the refills shows there at once.
        for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{3}, std::size_t{1}}) {
            test::MemorySource source(c.file, piece);
            LineBuffer line;
            ASSERT_EQ(find_key_line(source, line), c.result);
            EXPECT_EQ(dump(line.record()), dump(c.line));
            EXPECT_EQ(line.bytes[line.size], '\0');
        }
    }
}

TEST(EnvFile, StopsReadingAtTheKeyLine) {
    const std::string file = "/KEY=1\n" + repeat('z', 1 << 20);
    test::MemorySource source(file, 4096);
    LineBuffer line;
    ASSERT_EQ(find_key_line(source, line), ScanResult::found);
    EXPECT_LT(source.consumed(), 100000U);
}

TEST(EnvFile, UnpacksAndFormatsTheStamp) {
    struct Case {
        DosDateTime words;
        std::string_view text;
    };
    const Case cases[] = {
        {{0, 0}, "80-00-00 00:00:00"},
        {{(14 << 9) | (3 << 5) | 7, (9 << 11) | (5 << 5) | 15}, "94-03-07 09:05:30"},
        {{(19 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29}, "99-12-31 23:59:58"},
        {{(20 << 9) | (1 << 5) | 1, 0}, "100-01-01 00:00:00"},
        {{(21 << 9) | (6 << 5) | 9, 1}, "101-06-09 00:00:02"},
        {{(127U << 9) | (13 << 5) | 0, 0xFFFF}, "207-13-00 31:63:62"},  // nothing is range-tested
    };
    for (const Case& c : cases) {
        const ShortText text = format_file_stamp(unpack_dos_date_time(c.words));
        EXPECT_EQ(text.view(), c.text);
    }
}

// Runs with TZ set for the test, restored afterwards. Windows takes its time
// zone from the system, not from TZ: there only UTC can be tested, and only
// where the system's zone is UTC. The node build takes it from node's
// process, which ctest runs with TZ=UTC0, and has a 32-bit time_t.
class EnvFileStamp : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    }
    void TearDown() override {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
#endif
    }
    // False when this host cannot run in that zone.
    static bool use_time_zone(const std::string& tz) {
#ifdef __EMSCRIPTEN__
        return tz == "UTC0" && EM_ASM_INT({ return new Date(0).getTimezoneOffset(); }) == 0;
#elif defined(_WIN32)
        TIME_ZONE_INFORMATION zone{};
        return tz == "UTC0" && ::GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID && zone.Bias == 0 &&
               zone.DaylightBias == 0;
#else
        return ::setenv("TZ", tz.c_str(), 1) == 0;
#endif
    }
    static std::string stamp_of(const std::filesystem::path& file) {
        StampNumbers stamp;
        EXPECT_EQ(get_file_stamp(file.string().c_str(), stamp), 0);
        return std::string(format_file_stamp(stamp).view());
    }
    test::TempDir dir_;

private:
    std::optional<std::string> saved_;
};

TEST_F(EnvFileStamp, ShowsTheLastWriteInLocalTime) {
    struct Case {
        long long seconds;  // since 1970 UTC
        const char* tz;
        std::string_view text;
    };
    const Case cases[] = {
        {763030931, "UTC0", "94-03-07 09:02:10"},      // 1994-03-07 09:02:11 UTC, second rounded down
        {763030931, "JST-9", "94-03-07 18:02:10"},     // the same moment nine hours east
        {946684799, "UTC0", "99-12-31 23:59:58"},      // last second of 1999
        {946684800, "UTC0", "100-01-01 00:00:00"},     // 2000: three-digit year
        {978307200, "UTC0", "101-01-01 00:00:00"},     // 2001
        {0, "UTC0", "80-01-01 00:00:00"},              // 1970 is before the DOS range
        {-86400, "UTC0", "80-01-01 00:00:00"},         // so is 1969
        {4354819200, "UTC0", "207-12-31 23:59:58"},    // 2108 is after it
        {5680281600, "UTC0", "207-12-31 23:59:58"},    // 2150
        {315532800, "UTC0", "80-01-01 00:00:00"},      // 1980-01-01 00:00:00 exactly
        {315532799, "JST-9", "80-01-01 08:59:58"},     // 1979 in UTC, 1980 in local time
    };
    const auto file = dir_.write("a.ucf", "x");
    for (const Case& c : cases) {
        if (sizeof(std::time_t) < 8 && (c.seconds < 0 || c.seconds > 0x7FFFFFFF)) {
            std::cout << "skipped " << c.seconds << ": a 32-bit time_t cannot hold it\n";
            continue;
        }
        if (!use_time_zone(c.tz)) {
            std::cout << "skipped " << c.seconds << " in " << c.tz << ": this host cannot use that zone\n";
            continue;
        }
        test::set_mtime(file, c.seconds);
        EXPECT_EQ(stamp_of(file), c.text) << c.seconds << " in " << c.tz;
    }
}

TEST_F(EnvFileStamp, LeavesTheNumbersAloneWhenTheFileCannotBeOpened) {
    StampNumbers stamp{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(get_file_stamp((dir_.path() / "missing").string().c_str(), stamp), -1);
    EXPECT_EQ(stamp.year, 1);
    EXPECT_EQ(stamp.second, 6);
    EXPECT_EQ(get_file_stamp(dir_.path().string().c_str(), stamp), -1) << "a directory does not open";
}

TEST_F(EnvFileStamp, DirectoryAndMissingFileCannotBeOpened) {
    LineBuffer line;
    EXPECT_EQ(find_key_line(dir_.path().string().c_str(), line), ScanResult::cannot_open);
    EXPECT_EQ(find_key_line((dir_.path() / "missing").string().c_str(), line), ScanResult::cannot_open);
    EXPECT_EQ(find_key_line("", line), ScanResult::cannot_open);
    const auto file = dir_.write("keys.ucf", "/key=1\r\n");
    EXPECT_EQ(find_key_line(file.string().c_str(), line), ScanResult::found);
    EXPECT_EQ(line.record(), "/key=1\n");
}

}  // namespace
}  // namespace bindlist

#include "generated_inputs.hpp"

namespace bindlist {
namespace {

// Thousands of generated files, each read in pieces of a random size, must
// give exactly the record the plain reader gives.
// A name as DOS finds it: the one exact match of each component, else its
// one match ignoring the case of a..z. The stamp is that same file's.
TEST_F(EnvFileStamp, FindsANameAsDosWould) {
    dir_.write("KEYS.UCF", "/KEY=1\n");
    std::filesystem::create_directory(dir_.path() / "SUB");
    dir_.write("SUB/INNER.UCF", "/KEY=2\n");
    const bool case_blind_disk = std::filesystem::exists(dir_.path() / "keys.ucf");
    if (!case_blind_disk) {
        dir_.write("Two.ucf", "/KEY=3\n");
        dir_.write("TWO.UCF", "/KEY=4\n");
    }
    test::set_mtime(dir_.path() / "KEYS.UCF", 763030931);
    struct Case {
        const char* what;
        std::string typed;
        std::string line;  // "" for a name that cannot be opened
        bool needs_case_sensitive_disk;
    };
    const Case cases[] = {
        {"the exact name", "KEYS.UCF", "/KEY=1\n", false},
        {"the name in lower case", "keys.ucf", "/KEY=1\n", false},
        {"mixed case", "Keys.Ucf", "/KEY=1\n", false},
        {"a folder in the other case", "sub/inner.ucf", "/KEY=2\n", false},
        {"the folder alone in the other case", "sub/INNER.UCF", "/KEY=2\n", false},
        {"two candidates: neither", "two.ucf", "", true},
        {"two candidates, one exact: that one", "TWO.UCF", "/KEY=4\n", true},
        {"a missing file", "missing.ucf", "", false},
        {"a missing folder", "none/keys.ucf", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_case_sensitive_disk && case_blind_disk) {
            std::cout << "skipped \"" << c.what << "\": this disk holds no two names that differ in case\n";
            continue;
        }
        const std::string path = (dir_.path() / c.typed).string();
        LineBuffer line;
        const ScanResult result = find_key_line(path.c_str(), line);
        EXPECT_EQ(result, c.line.empty() ? ScanResult::cannot_open : ScanResult::found);
        EXPECT_EQ(dump(line.record()), dump(c.line));
        StampNumbers stamp;
        EXPECT_EQ(get_file_stamp(path.c_str(), stamp), c.line.empty() ? -1 : 0);
    }
    if (use_time_zone("UTC0")) {
        EXPECT_EQ(stamp_of(dir_.path() / "keys.ucf"), "94-03-07 09:02:10");
    }
}

TEST(EnvFile, GeneratedFilesAgreeWithAPlainReader) {
    test::FileGenerator generator(20261220);
    int found = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string file = generator.file();
        const std::optional<std::string> expected = test::reference_key_line(file);
        test::MemorySource source(file, static_cast<std::size_t>(generator.pick(1, 3000)));
        LineBuffer line;
        const ScanResult result = find_key_line(source, line);
        ASSERT_EQ(result == ScanResult::found, expected.has_value()) << "file " << i << ": " << dump(file);
        if (expected) {
            ASSERT_EQ(dump(line.record()), dump(*expected)) << "file " << i;
            ++found;
        }
    }
    // Both outcomes must be well represented for the comparison to mean much.
    EXPECT_GT(found, 1000);
    EXPECT_LT(found, 4000);
}

}  // namespace
}  // namespace bindlist
