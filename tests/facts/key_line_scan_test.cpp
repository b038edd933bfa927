/*
 * Drives find_key_line over in-memory files and checks which record it returns, if any.
 * Hand-written cases fix the rules for prefixes, line ends, 0x1A and overlong lines, and the same
 * files are read in several piece sizes because the result must not depend on where a read stops.
 * A further test limits how far the scanner reads on after a match. The last one compares it with
 * a separate reference reader on generated files.
 */
#include "facts/key_line_scan.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "generated_inputs.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;

// The prefix rule is tested through the whole scanner, so a match shows up as ScanResult::found.
// The prefix has to be the first five bytes of a record, which is why a leading blank or a missing
// slash fails.
TEST(KeyLineScan, KeyPrefixIgnoresOnlyAsciiLetterCase) {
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
        // The added LF ends the record, so the empty case becomes a blank line instead of an empty
        // file.
        const std::string file = std::string(c.record) + "\n";
        test::MemorySource source(file);
        LineBuffer line;
        EXPECT_EQ(find_key_line(source, line) == ScanResult::found, c.matches) << dump(c.record);
    }
}

// One input file with the outcome expected for every piece size. In the expected line CRs are gone
// but the LF stays if the record reached it; the line is empty when there is no key line.
struct ScanCase {
    const char* what;
    std::string file;
    ScanResult result;
    std::string line;  // the key-definition line as found
};

std::string repeat(char byte, std::size_t count) { return std::string(count, byte); }

TEST(KeyLineScan, FindsTheFirstKeyDefinitionRecord) {
    // The long-line cases rest on a record holding at most 1299 bytes, with the rest of the line
    // starting a new record. After 1299 x's the prefix opens the second record and is found; after
    // 1300, that record starts with an x and it is not. Dropped CRs do not count: 1290 + 9 bytes
    // with a CR between them also fill exactly one record. A full key line needs 5 + 1280 + 1 =
    // 1286 bytes and fits.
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
            // Pieces of three bytes and of one split the five-byte prefix across reads, so a match
            // must survive a refill.
            test::MemorySource source(c.file, piece);
            LineBuffer line;
            ASSERT_EQ(find_key_line(source, line), c.result);
            // Also checked when no key line was found: the buffer must then be empty, not hold the
            // last record scanned.
            EXPECT_EQ(dump(line.record()), dump(c.line));
            // The NUL comes after the counted bytes, so a full record of 1299 needs room for 1300.
            EXPECT_EQ(line.bytes[line.size], '\0');
        }
    }
}

TEST(KeyLineScan, StopsReadingAtTheKeyLine) {
    // Over a million bytes follow the key line. The limit below leaves room for reading ahead by a
    // buffer, but not for reading the file to its end.
    const std::string file = "/KEY=1\n" + repeat('z', 1 << 20);
    test::MemorySource source(file, 4096);
    LineBuffer line;
    ASSERT_EQ(find_key_line(source, line), ScanResult::found);
    EXPECT_LT(source.consumed(), 100000U);
}

// Thousands of generated files, each read in pieces of a random size, must
// give exactly the record the plain reader gives.
TEST(KeyLineScan, GeneratedFilesAgreeWithAPlainReader) {
    test::FileGenerator generator(20261220);
    int found = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string file = generator.file();
        const std::optional<std::string> expected = test::reference_key_line(file);
        test::MemorySource source(file, static_cast<std::size_t>(generator.pick(1, 3000)));
        LineBuffer line;
        const ScanResult result = find_key_line(source, line);
        // Only found or not found is compared here, as the reference gives an optional record. An
        // ASSERT ends the test at the first disagreement, so just that one file is dumped.
        ASSERT_EQ(result == ScanResult::found, expected.has_value()) << "file " << i << ": " << dump(file);
        if (expected) {
            ASSERT_EQ(dump(line.record()), dump(*expected)) << "file " << i;
            ++found;
        }
    }
    // Both outcomes must be well represented for the comparison to mean much.
    EXPECT_GT(found, 1000);
    // With 5000 files, staying below 4000 leaves more than 1000 without a key line.
    EXPECT_LT(found, 4000);
}

}  // namespace
}  // namespace bindlist
