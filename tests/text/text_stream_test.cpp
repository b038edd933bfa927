/*
 * Checks reading text under DOS rules into records of limited length, and writing it back with LF
 * turned into CR LF. On the reading side a byte string goes through a memory source into a
 * TextReader, which is called until it returns 0. On the writing side text is put into a
 * TextWriter and compared with what reached a sink, after flush has pushed out what was still
 * buffered and reported success or failure. Sinks that refuse a chosen write show that an error
 * sticks and that output stops there.
 */
#include "text/text_stream.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;
using test::MemorySource;
using test::StringSink;

// A size of 0 means the end, so the loop needs no separate end test. The array is reused for each
// record, and therefore exactly size bytes are copied out before the next read; the length also
// keeps NUL bytes inside a record.
std::vector<std::string> records_of(std::string_view bytes, std::size_t piece) {
    MemorySource source(bytes, piece);
    TextReader reader(source);
    std::array<char, kMaxRecord> record{};
    std::vector<std::string> records;
    while (const std::size_t size = reader.read_record(record)) {
        records.emplace_back(record.data(), size);
    }
    return records;
}

std::string repeat(char byte, std::size_t count) { return std::string(count, byte); }

struct ReadCase {
    const char* what;
    std::string input;
    std::vector<std::string> records;
};

const std::vector<ReadCase>& read_cases() {
    // A record holds at most 1299 bytes, counted after CRs are dropped, and a LF takes one of
    // those places. With 700 a, 700 b and 100 c separated only by CRs, the first record takes 700
    // + 599 = 1299 bytes and the second the remaining 101 + 100. Literals are split after \x1A
    // where a following hex digit would otherwise join the escape, and the input with a NUL needs
    // its explicit length of 6.
    static const std::vector<ReadCase> cases = {
        {"empty file", "", {}},
        {"only CRs: no record at all", "\r\r\r", {}},
        {"LF ends a record and stays in it", "ab\ncd\n", {"ab\n", "cd\n"}},
        {"CR LF reads like LF", "ab\r\ncd\r\n", {"ab\n", "cd\n"}},
        {"a CR inside a line is dropped", "/K\rEY=1\r\n", {"/KEY=1\n"}},
        {"last line without LF", "ab\ncd", {"ab\n", "cd"}},
        {"empty lines", "\n\r\n\n", {"\n", "\n", "\n"}},
        {"0x1A ends the file", "ab\ncd\x1A" "ef\n", {"ab\n", "cd"}},
        {"0x1A at the very start", "\x1A" "ab\n", {}},
        {"0x1A right after a LF", "ab\n\x1A" "cd", {"ab\n"}},
        {"NUL and high bytes pass", std::string("a\0\xFF\x81\x5C\n", 6),
         {std::string("a\0\xFF\x81\x5C\n", 6)}},
        {"1298 bytes and LF: one record", repeat('x', 1298) + "\n", {repeat('x', 1298) + "\n"}},
        {"1299 bytes and LF: the LF is a record of its own", repeat('x', 1299) + "\n",
         {repeat('x', 1299), "\n"}},
        {"1300 bytes and LF", repeat('x', 1300) + "\n", {repeat('x', 1299), "x\n"}},
        {"CRs do not count toward the 1299", repeat('x', 1000) + repeat('\r', 500) + repeat('y', 299) + "\n",
         {repeat('x', 1000) + repeat('y', 299), "\n"}},
        {"CR-only line ends: one long line in 1299-byte records",
         repeat('a', 700) + "\r" + repeat('b', 700) + "\r" + repeat('c', 100),
         {repeat('a', 700) + repeat('b', 599), repeat('b', 101) + repeat('c', 100)}},
        {"0x1A exactly at a record boundary", repeat('x', 1299) + "\x1A" "y", {repeat('x', 1299)}},
    };
    return cases;
}

// Every case read whole and in pieces of 1, 2, 7 and 1298 bytes, so that the
// reader's refills fall on every rule.
TEST(TextReader, RecordsFollowDosTextRules) {
    for (const ReadCase& c : read_cases()) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7},
                                        std::size_t{1298}, std::size_t{1} << 20}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            const std::vector<std::string> got = records_of(c.input, piece);
            // The sizes must match before the loop below indexes both vectors; a mismatch leaves
            // the whole test, so later cases do not run.
            ASSERT_EQ(got.size(), c.records.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(dump(got[i]), dump(c.records[i])) << "record " << i;
            }
        }
    }
}

TEST(TextReader, ReadsNothingPastTheEndOfFileMark) {
    const std::string input = "ab\x1A" + repeat('z', 100000);
    // With pieces of 4 the first one is a, b, the mark and a single z. A consumed count of 4
    // therefore proves that no second piece was requested, even by the repeated reads after the
    // end.
    MemorySource source(input, 4);
    TextReader reader(source);
    std::array<char, kMaxRecord> record{};
    ASSERT_EQ(reader.read_record(record), 2U);
    EXPECT_EQ(reader.read_record(record), 0U);
    EXPECT_EQ(reader.read_record(record), 0U);
    EXPECT_EQ(source.consumed(), 4U);
}

TEST(TextWriter, WritesLfAsCrLfAndNothingElseChanges) {
    StringSink sink;
    TextWriter writer(sink);
    writer.put(std::string("a\nb\r\x81\x5C\0", 7));
    writer.put_blanks(3);
    writer.put("\n");
    ASSERT_TRUE(writer.flush());
    // The 7 bytes put grow to 8 because only the LF gains a CR; three blanks and a final CR LF
    // make 13. The CR already in the text stays single.
    EXPECT_EQ(dump(sink.text), dump(std::string("a\r\nb\r\x81\x5C\0   \r\n", 13)));
}

TEST(TextWriter, KeepsOrderAcrossManyBufferfuls) {
    StringSink sink;
    TextWriter writer(sink);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        // Numbers of one to five digits shift the line ends to varying offsets, about 129,000
        // bytes of output in all.
        const std::string line = std::to_string(i);
        writer.put(line + "\n");
        expected += line + "\r\n";
    }
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(sink.text, expected);
}

TEST(TextWriter, ReportsAFailedWriteAndWritesNothingAfterIt) {
    StringSink sink(1);  // the first write succeeds, every later one fails
    TextWriter writer(sink);
    writer.put(repeat('a', 40000));
    writer.put("tail");
    EXPECT_FALSE(writer.flush());
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(sink.text.find("tail"), std::string::npos);
    // The length is left open, since it depends on how much the writer hands over in its first
    // write; whatever arrived must be an unbroken run of a.
    EXPECT_EQ(sink.text, repeat('a', sink.text.size()));
}

// A sink whose one failing write is followed by ones that would succeed: a
// writer that went on after the failure would leave a gap in the output.
class OneFailingWrite final : public ByteSink {
public:
    explicit OneFailingWrite(std::size_t failing) : failing_(failing) {}
    bool write(std::string_view bytes) override {
        // The count starts at 0 and also advances on the refused call, so a failing index of 1
        // refuses the second write alone and accepts the third.
        if (writes_++ == failing_) {
            return false;
        }
        text += bytes;
        return true;
    }
    std::string text;

private:
    std::size_t failing_;
    std::size_t writes_ = 0;
};

TEST(TextWriter, WritesNothingAfterTheSecondOfSeveralWritesFails) {
    OneFailingWrite sink(1);
    TextWriter writer(sink);
    writer.put(repeat('a', kStreamBuffer));  // the first write
    writer.put(repeat('b', kStreamBuffer));  // the second, which fails
    writer.put(repeat('c', kStreamBuffer));
    writer.put("tail");
    EXPECT_FALSE(writer.flush());
    // Exact equality rules out the refused block as well as the c block and the tail, which this
    // sink would have accepted.
    EXPECT_EQ(sink.text, repeat('a', kStreamBuffer));
}

}  // namespace
}  // namespace bindlist
