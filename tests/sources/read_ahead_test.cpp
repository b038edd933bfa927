// The read-ahead over a source's parts, at the host's seam: every entry's
// facts in the source's order whatever the threads, and the counts of what
// it looked at, opened and found.
#include "sources/read_ahead.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "image/disks.hpp"
#include "sources/memory_host.hpp"
#include "sources/tree_source.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using namespace test::disks;

TEST(ReadAhead, HandsOnEachEntrysFactsInOrderAndCountsWhatItRead) {
    test::MemoryHost host;
    host.file("r/A.UCF", sample());
    host.file("r/b.txt", "not an environment file\r\n");
    host.file("r/c.ucf", "/DIC=x\r\n");
    Floppy two = good_floppy();
    two.entry(kRootSector, 3, "SECOND  UCF", 0x20, 3, sample().size());
    host.file("r/d/two.img", two.bytes);
    host.file("r/e.bin", good_floppy().bytes);
    host.file("r/old.chd", std::string("MComprHD") + std::string(1024, '\0'));
    Floppy game = good_floppy();
    game.entry(game.sector_of(2), 2, "KEYS    TXT", 0x20, 3, 1407);
    host.file("r/game.fdi", game.bytes);  // a disk opened, holding nothing to list
    const std::vector<std::pair<std::string, ScanResult>> expected{
        {"r/A.UCF", ScanResult::found},
        {"r/c.ucf", ScanResult::no_key_line},
        {"r/d/two.img::\\ATOK\\KEYS.UCF", ScanResult::found},
        {"r/d/two.img::\\SECOND.UCF", ScanResult::found},
        {"r/e.bin::\\ATOK\\KEYS.UCF", ScanResult::found},
    };
    for (const unsigned jobs : {1U, 3U}) {
        SCOPED_TRACE(jobs);
        std::vector<LeftOut> left_out;
        ReadAhead ahead(tree_parts(host, "r", false), "r", jobs);
        std::vector<std::pair<std::string, ScanResult>> got;
        while (const FileFacts* facts = ahead.next(left_out)) {
            std::string name = facts->name.typed;
            if (facts->name.stored) {
                name = facts->name.stored->image + "::";
                for (const std::string& part : facts->name.stored->names) {
                    name += "\\" + part;
                }
            }
            std::replace(name.begin(), name.end(), '\\', '/');
            got.emplace_back(name, facts->scan);
        }
        std::vector<std::pair<std::string, ScanResult>> want = expected;
        for (auto& [name, scan] : want) {
            std::replace(name.begin(), name.end(), '\\', '/');
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(ahead.progress().files, 7U);   // every file, the text and the CHD among them
        EXPECT_EQ(ahead.progress().images, 3U);  // the three floppies, the game's among them
        EXPECT_EQ(ahead.progress().found, 5U);
        ASSERT_EQ(left_out.size(), 2U);
        EXPECT_EQ(left_out[0].kind, LeftOut::Kind::holds_none);
        EXPECT_TRUE(left_out[1].why.is(Fault::chd));
    }
}

}  // namespace
}  // namespace bindlist
