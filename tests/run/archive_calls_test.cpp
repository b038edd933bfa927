// Archives as the whole program reads them: what a call lists from one, by
// which names, with which status, and where JSON says each file lies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "archive_writer.hpp"
#include "image/disks.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using Ran = test::InProcessRun;

TEST(ArchiveCalls, JsonSaysWhereEachFileLies) {
    test::TempDir dir;
    const std::string floppy = test::disks::good_floppy().bytes;
    const std::string zip = dir.write("set.zip", test::zip({{"DISKS/A.FDI", floppy},
                                                             {"KEYS.UCF", test::disks::sample()},
                                                             {"SET.D88", test::disks::d88_of(floppy) + test::disks::d88_of(floppy)}}))
                                .string();
    const Ran ran = test::run_in_process({"-f", "json", zip + "::"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const nlohmann::json files = nlohmann::json::parse(ran.out);
    ASSERT_EQ(files.size(), 4U);
    // The second floppy of a set in the archive, by its number.
    EXPECT_EQ(files[3]["path"], zip + "::SET.D88::2:\\ATOK\\KEYS.UCF");
    EXPECT_EQ(files[3]["inside"]["volume"], 2);
    EXPECT_EQ(files[3]["inside"]["members"], nlohmann::json::parse(R"(["SET.D88"])"));
    EXPECT_EQ(files[0]["path"], zip + "::DISKS/A.FDI::\\ATOK\\KEYS.UCF");
    const nlohmann::json inside = {{"file", zip},
                                   {"members", {"DISKS/A.FDI"}},
                                   {"volume", nullptr},
                                   {"names", {"ATOK", "KEYS.UCF"}}};
    EXPECT_EQ(files[0]["inside"], inside);
    EXPECT_EQ(files[1]["inside"]["members"], nlohmann::json::parse(R"(["KEYS.UCF"])"));
    EXPECT_EQ(files[1]["inside"]["names"], nlohmann::json::array());
    EXPECT_EQ(files[0]["keys"], files[1]["keys"]);
}

// The statuses keep their meanings: a member that fails its CRC is a file
// that cannot be opened (255), never a listing; the DOS call reads no
// archive, and scans its bytes as it would any file's.
TEST(ArchiveCalls, AMemberThatFailsIsAFileThatCannotBeOpened) {
    test::TempDir dir;
    const std::string bad = dir.write("bad.zip", test::zip({{"K.UCF", test::disks::sample(), 8, false, 0, 0, false, {},
                                                             0x1234U}}))
                                .string();
    const Ran ran = test::run_in_process({"-f", "tsv", bad + "::K.UCF"});
    EXPECT_EQ(ran.status, 255);
    EXPECT_NE(ran.err.find(": its CRC is not the one the archive gives\n"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out.find("K.UCF\t1\t"), std::string::npos);
    const Ran alone = test::run_in_process({"-u", bad});
    EXPECT_EQ(alone.status, 255);
    EXPECT_NE(alone.err.find("an archive: name a file in it as " + bad + "::PATH"), std::string::npos) << alone.err;
}

}  // namespace
}  // namespace bindlist
