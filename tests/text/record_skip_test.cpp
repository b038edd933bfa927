// The fast record skipping against the plain reader: every skipper this
// processor can run must find exactly the record that the plainest reading
// of the record rules finds, wherever the rules' bytes fall against the
// 64-byte blocks and the reads.
#include "text/record_skip.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "generated_inputs.hpp"
#include "test_support.hpp"
#include "text/text_stream.hpp"

namespace bindlist {
namespace {

using test::dump;

struct NamedSkipper {
    const char* name;
    RecordSkipper skipper;
};

std::vector<NamedSkipper> skippers() {
    std::vector<NamedSkipper> all{
        {"portable", &skip_records_portable}, {"none", &skip_records_none}, {"default", &skip_records}};
    if (avx2_skipper() != nullptr) {
        all.push_back({"avx2", avx2_skipper()});
    }
    if (avx512_skipper() != nullptr) {
        all.push_back({"avx512", avx512_skipper()});
    }
    return all;
}

std::optional<std::string> found_by(const std::string& file, RecordSkipper skipper, std::size_t piece) {
    test::MemorySource source(file, piece);
    TextReader reader(source, skipper);
    std::array<char, kMaxRecord> record{};
    const std::size_t size = reader.find_record(record, "/KEY=");
    return size == 0 ? std::nullopt : std::optional<std::string>(std::string(record.data(), size));
}

void expect_like_plain_reader(const std::string& file, const std::string& what) {
    const std::optional<std::string> expected = test::reference_key_line(file);
    for (const NamedSkipper& s : skippers()) {
        for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{64}, std::size_t{65}, std::size_t{7}}) {
            const std::optional<std::string> got = found_by(file, s.skipper, piece);
            ASSERT_EQ(got.has_value(), expected.has_value())
                << what << ", " << s.name << ", pieces of " << piece << ": " << dump(file.substr(0, 400));
            if (got) {
                ASSERT_EQ(dump(*got), dump(*expected)) << what << ", " << s.name << ", pieces of " << piece;
            }
        }
    }
}

// The pieces that matter to the skipper, each put after every length of
// filler from 0 to 140 bytes, so that it falls on every byte of a block, on
// the byte before a block's end and across the end.
TEST(RecordSkip, EveryPieceAtEveryOffsetInABlock) {
    const std::string x1299(1299, 'x');
    const std::vector<std::pair<const char*, std::string>> pieces = {
        {"key line", "/KEY=1\n"},
        {"lower-case key line", "/key=1\n"},
        {"CR before the prefix", "\r/KEY=1\n"},
        {"CR inside the prefix", "/K\rEY=1\n"},
        {"CRs inside the prefix", "/\r\rKEY=1\n"},
        {"CR LF then the key line", "\r\n/KEY=1\n"},
        {"near miss then the key line", "/KEX=\n/KE\n/\n/KEY=2\n"},
        {"key line without LF at the end", "/KEY=3"},
        {"end-of-file mark before the key line", "a\x1A\n/KEY=1\n"},
        {"1299 bytes then the prefix", x1299 + "/KEY=4\n"},
        {"1299 bytes with CRs, then the prefix", std::string(650, 'x') + "\r\r" + std::string(649, 'y') + "/KEY=5\n"},
        {"1298 bytes, LF, prefix", std::string(1298, 'x') + "\n/KEY=6\n"},
        {"1299 bytes, LF: the LF is a record", x1299 + "\n/KEY=7\n"},
        {"1300 bytes: prefix not at a record start", x1299 + "x/KEY=8\n"},
        {"CR-only line ends", "/DIC=A\r/KEY=9\r" + x1299},
        {"2598 bytes then the prefix", x1299 + x1299 + "/KEY=A\n"},
    };
    for (const auto& [what, piece] : pieces) {
        for (std::size_t filler = 0; filler <= 140; ++filler) {
            // Filler lines of one to three bytes plus LF, ending in a LF.
            std::string file;
            while (file.size() + 1 < filler) {
                file += std::string(std::min<std::size_t>(3, filler - file.size() - 1), 'a') + "\n";
            }
            file += std::string(filler - file.size(), '\n');
            // Without a tail the piece ends the file; with one, whole blocks
            // cover it.
            for (const std::string& tail : {std::string(), "\n" + std::string(130, 'z') + "\n"}) {
                expect_like_plain_reader(file + piece + tail, std::string(what) + " after " + std::to_string(filler) +
                                                                   (tail.empty() ? "" : ", with a tail"));
            }
        }
    }
}

// Long runs of CRs force the reader past what it carries across a read.
TEST(RecordSkip, RecordsLongerThanTheCarry) {
    expect_like_plain_reader("/DIC" + std::string(10000, '\r') + "=A\n/KEY=1\n", "10,000 CRs in a line");
    expect_like_plain_reader(std::string(5000, 'x') + std::string(9000, '\r') + "/KEY=1\n", "CRs at a split");
    expect_like_plain_reader("/K" + std::string(kReadCarry + 10, '\r') + "EY=1\n", "CRs inside the prefix");
    // Lines of CRs longer than a read, which the skipper passes from inside
    // the record across reads: the LF, the 1,299th counted byte and the end
    // of the file each end such a record wherever they fall.
    const std::string flood(3 * kReadChunk + 17, '\r');
    const std::string x1299(1299, 'x');
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"a flood, LF, the key line", "a" + flood + "\n/KEY=1\n"},
        {"two floods", "a" + flood + "\nb" + flood + "\n/KEY=2\n"},
        {"the 1,299th counted byte after a flood ends the record", "a" + flood + x1299.substr(1) + "/KEY=3\n"},
        {"one byte short of it: no record starts there", "a" + flood + x1299.substr(2) + "/KEY=4\n"},
        {"counted bytes spread through a flood", [&] {
             std::string file;
             for (int i = 0; i < 1298; ++i) {
                 file += "y" + std::string(300, '\r');
             }
             return file + "y/KEY=5\n";
         }()},
        {"the file ends in a flood", "a" + flood},
        {"the file ends in a flood with a short record after its LF", "a" + flood + "\n/KEY=6"},
        {"a flood after a key-like start", "/KEY" + flood + "=7\n"},
    };
    for (const Case& c : cases) {
        expect_like_plain_reader(c.file, c.what);
    }
}

// A skipper that gives up early, where much is left of what was read, as
// one that only looks at whole blocks may: the reader reads on from there
// byte by byte, and refills only once what is left is within its carry, so
// that a full buffer is never taken for the file's end.
TEST(RecordSkip, ASkipperThatGivesUpEarlyLosesNoRecord) {
    const RecordSkipper gives_up = [](std::string_view, const SkipStart& start, std::string_view) {
        return SkipResult{start.pos, false, start.inside, start.counted};
    };
    std::string file;
    while (file.size() < 3 * kReadChunk) {
        file += "/DIC=" + std::string(73, 'x') + "\r\n";
    }
    file += "/KEY=1\r\n";
    for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{4096}}) {
        const std::optional<std::string> got = found_by(file, gives_up, piece);
        ASSERT_TRUE(got.has_value()) << "pieces of " << piece;
        EXPECT_EQ(*got, "/KEY=1\n");
    }
}

// The key line, and a split of a long line, on either side of the edge of
// the reader's first read.
TEST(RecordSkip, AcrossTheEdgeOfARead) {
    for (std::size_t before = kReadChunk - 70; before <= kReadChunk + 70; ++before) {
        std::string file;
        while (file.size() + 80 <= before) {
            file += "/DIC=" + std::string(73, 'x') + "\r\n";
        }
        file += std::string(before - file.size(), '\n');
        expect_like_plain_reader(file + "/KEY=1\r\n", "key line at " + std::to_string(before));
        expect_like_plain_reader(file + std::string(1299, 'y') + "/KEY=2\r\n", "split at " + std::to_string(before));
    }
}

TEST(RecordSkip, GeneratedFilesAgreeForEverySkipper) {
    test::FileGenerator generator(31337);
    for (int i = 0; i < 2000; ++i) {
        expect_like_plain_reader(generator.file(), "generated file " + std::to_string(i));
    }
}

}  // namespace
}  // namespace bindlist
