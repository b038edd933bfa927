// The walk of a folder tree (-r) at the host's seam, over a tree in
// memory: what it lists and in what order, what it passes over, how it
// follows links, and what a tree that changes under it gives.
#include "sources/tree_source.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "image/disks.hpp"
#include "sources/memory_host.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using namespace test::disks;

// An entry as the walk hands it on: its name ('/' between a path's
// folders, "::" and the path in an image) and its fault.
using Entry = std::pair<std::string, Fault>;

std::vector<Entry> walked(test::MemoryHost& host, bool follow_links, const std::string& root = "r") {
    std::vector<LeftOut> left_out;
    const std::unique_ptr<Entries> entries = open_tree(host, root, follow_links, left_out);
    std::vector<Entry> got;
    while (const std::unique_ptr<InputSource> entry = entries->next()) {
        std::string name;
        if (const FileName* named = entry->name(); named != nullptr && named->stored) {
            name = named->stored->image + "::";
            for (const std::string& part : named->stored->names) {
                name += "\\" + part;
            }
        } else if (named != nullptr) {
            name = named->typed;
        }
        std::replace(name.begin(), name.end(), '\\', '/');
        got.emplace_back(name, entry->failure().fault);
    }
    return got;
}

// A tree of environment files, a disk image under a name that says
// nothing and one under a .UCF name, a text file and a FIFO.
test::MemoryHost tree() {
    test::MemoryHost host;
    host.file("r/b.ucf", sample());
    host.file("r/A.UCF", sample());
    host.file("r/notes.txt", "not an environment file\r\n");
    host.file("r/disk.bin", good_floppy().bytes);
    host.file("r/sub/DISK.UCF", good_floppy().bytes);
    host.other("r/sub/fifo.ucf");
    return host;
}

// A node put in another's place just before the walk's look of that kind
// at its path: a link to target, or where target is empty, a FIFO.
struct Swap {
    std::string_view look;
    std::string path;
    std::string target;
};
void swap_before(test::MemoryHost& host, std::vector<Swap> swaps) {
    host.before = [&host, swaps = std::move(swaps)](std::string_view look, const std::string& path) {
        for (const Swap& swap : swaps) {
            if (look == swap.look && path == swap.path) {
                host.remove(path);
                if (swap.target.empty()) {
                    host.other(path);
                } else {
                    host.link(path, swap.target);
                }
            }
        }
    };
}

TEST(TreeSource, TheWalkListsEachFileByItsPathInByteOrder) {
    test::MemoryHost host = tree();
    // An image whose header cannot be: an entry that fails, never left
    // out as a compressed one is.
    host.file("r/bad.nhd", test::nhd_header(512, 0, 8, 17) + good_floppy().bytes);
    // ".UCF" alone has no name before it: no environment file.
    host.file("r/.UCF", sample());
    const std::vector<Entry> expected{
        {"r/A.UCF", Fault::none},
        {"r/b.ucf", Fault::none},
        {"r/bad.nhd::", Fault::nhd_sizes},
        {"r/disk.bin::/ATOK/KEYS.UCF", Fault::none},
        {"r/sub/DISK.UCF::/ATOK/KEYS.UCF", Fault::none},
    };
    EXPECT_EQ(walked(host, false), expected);
    // A root given with its separator is joined without a second one.
    EXPECT_EQ(walked(host, false, "r/"), expected);
    // A root gone by the time the walk opens it is one entry that says so.
    EXPECT_EQ(walked(host, false, "gone"), (std::vector<Entry>{{"gone", Fault::not_found}}));
}

TEST(TreeSource, LinksArePassedOverOrFollowedTheirLoopsSaid) {
    test::MemoryHost host = tree();
    host.file("outside/x.ucf", sample());
    host.link("r/c.ucf", "outside/x.ucf");
    host.link("r/sub/up", "r");
    const std::vector<Entry> passed = walked(host, false);
    EXPECT_TRUE(std::none_of(passed.begin(), passed.end(), [](const Entry& e) { return e.first == "r/c.ucf"; }));
    const std::vector<Entry> followed = walked(host, true);
    EXPECT_NE(std::find(followed.begin(), followed.end(), Entry{"r/c.ucf", Fault::none}), followed.end());
    const auto loop = std::find_if(followed.begin(), followed.end(), [](const Entry& e) { return e.first == "r/sub/up"; });
    ASSERT_NE(loop, followed.end());
    EXPECT_EQ(loop->second, Fault::system_error);
}

// What goes away between the walk's read of a folder and its look at an
// entry is an entry that fails with its reason, and the walk goes on.
TEST(TreeSource, WhatGoesAwayUnderTheWalkFailsAloneWithItsReason) {
    test::MemoryHost host = tree();
    host.folder("r/gone");
    host.before = [&host](std::string_view look, const std::string& path) {
        if (path == "r/A.UCF" || path == "r/gone") {
            host.remove(path);
        }
        static_cast<void>(look);
    };
    EXPECT_EQ(walked(host, false), (std::vector<Entry>{
                                       {"r/A.UCF", Fault::not_found},
                                       {"r/b.ucf", Fault::none},
                                       {"r/disk.bin::/ATOK/KEYS.UCF", Fault::none},
                                       {"r/gone", Fault::not_found},
                                       {"r/sub/DISK.UCF::/ATOK/KEYS.UCF", Fault::none},
                                   }));
}

// A file put in another's place between the walk's read of its folder and
// its open: a link is refused where links are not followed, and followed
// with -R; a FIFO is never read (nor waited on), whatever follows. Each is
// an entry that fails alone, and the walk goes on.
TEST(TreeSource, AFileSwappedForALinkOrAFifoFailsAlone) {
    for (const bool follow_links : {false, true}) {
        SCOPED_TRACE(follow_links ? "-R" : "-r");
        test::MemoryHost host = tree();
        host.file("outside/x.ucf", sample());
        swap_before(host, {{"open", "r/A.UCF", "outside/x.ucf"}, {"open", "r/b.ucf", ""}});
        EXPECT_EQ(walked(host, follow_links),
                  (std::vector<Entry>{
                      {"r/A.UCF", follow_links ? Fault::none : Fault::walked_link},
                      {"r/b.ucf", Fault::walked_not_a_file},
                      {"r/disk.bin::/ATOK/KEYS.UCF", Fault::none},
                      {"r/sub/DISK.UCF::/ATOK/KEYS.UCF", Fault::none},
                  }));
    }
}

// A folder put in another's place between the walk's read of the folder
// it lies in and its open: a link is refused where links are not followed,
// and followed with -R; a FIFO is no folder. A folder swapped for a link
// once the walk is in it leads nowhere else: what the walk then opens is
// opened through the folder it entered, never by the path.
TEST(TreeSource, AFolderSwappedUnderTheWalkLeadsItNowhereElse) {
    for (const bool follow_links : {false, true}) {
        SCOPED_TRACE(follow_links ? "-R" : "-r");
        test::MemoryHost host = tree();
        host.file("outside/DISK.UCF", sample());
        host.folder("r/pipe");
        host.file("r/pipe/KEYS.UCF", sample());
        swap_before(host, {{"folder", "r/sub", "outside"}, {"folder", "r/pipe", ""}});
        EXPECT_EQ(walked(host, follow_links),
                  (std::vector<Entry>{
                      {"r/A.UCF", Fault::none},
                      {"r/b.ucf", Fault::none},
                      {"r/disk.bin::/ATOK/KEYS.UCF", Fault::none},
                      {"r/pipe", Fault::not_a_directory},
                      follow_links ? Entry{"r/sub/DISK.UCF", Fault::none} : Entry{"r/sub", Fault::walked_link},
                  }));
        test::MemoryHost later = tree();
        later.file("outside/DISK.UCF", sample());
        later.before = [&later](std::string_view look, const std::string& path) {
            if (look == "open" && path == "r/sub/DISK.UCF") {
                later.remove("r/sub");
                later.link("r/sub", "outside");
            }
        };
        const std::vector<Entry> entered = walked(later, follow_links);
        ASSERT_FALSE(entered.empty());
        EXPECT_EQ(entered.back(), (Entry{"r/sub/DISK.UCF", Fault::not_found}));
    }
}

// With -R each folder is walked once, under the first path that reaches
// it; every later path to it is passed over and told of. 17 folders
// linked to one another 32 ways are 17 folders, not 65,536 paths.
TEST(TreeSource, FollowedLinksWalkEachFolderOnce) {
    test::MemoryHost host;
    host.file("r/m/K.UCF", sample());
    host.link("r/a", "r/m");  // before m in byte order: m is walked as a
    host.link("r/z", "r/m");
    host.folder("r/f/0");
    for (int level = 0; level < 16; ++level) {
        const std::string here = "r/f/" + std::to_string(level);
        const std::string next = "r/f/" + std::to_string(level + 1);
        host.folder(next);
        host.link(here + "/x", next);
        host.link(here + "/y", next);
    }
    host.file("r/f/16/DEEP.UCF", sample());
    std::vector<LeftOut> left_out;
    const std::unique_ptr<Entries> entries = open_tree(host, "r", true, left_out);
    std::vector<std::string> names;
    while (const std::unique_ptr<InputSource> entry = entries->next()) {
        std::string name = entry->name()->typed;
        std::replace(name.begin(), name.end(), '\\', '/');
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"r/a/K.UCF",
                                               "r/f/0/x/x/x/x/x/x/x/x/x/x/x/x/x/x/x/x/DEEP.UCF"}));
    std::vector<std::string> passed;
    for (const LeftOut& one : left_out) {
        EXPECT_EQ(one.kind, LeftOut::Kind::walked_already);
        std::string path = one.path;
        std::replace(path.begin(), path.end(), '\\', '/');
        passed.push_back(path);
    }
    // Each of the 17 folders of the chain once more by y, or by the folder
    // itself after its link, and m twice more.
    EXPECT_EQ(passed.size(), 2U + 16U + 16U);
    EXPECT_NE(std::find(passed.begin(), passed.end(), "r/m"), passed.end());
    EXPECT_NE(std::find(passed.begin(), passed.end(), "r/z"), passed.end());
}

// A compressed image is left out of the entries, and told of with its
// path and the way out; a disk image that holds no environment file is
// passed over as any other file without one is, and counted.
TEST(TreeSource, ACompressedImageOrOneWithoutAnEnvironmentFileIsLeftOut) {
    test::MemoryHost host;
    host.file("r/old.chd", std::string("MComprHD") + std::string(1024, '\0'));
    Floppy game = good_floppy();
    game.entry(game.sector_of(2), 2, "KEYS    TXT", 0x20, 3, 1407);
    host.file("r/game.fdi", game.bytes);
    host.file("r/src.7z", std::string("7z\xBC\xAF\x27\x1C", 6) + std::string(100, '\0'));
    host.file("r/tools.rar", std::string("Rar!\x1A\x07\x00", 7) + std::string(100, '\0'));
    std::vector<LeftOut> left_out;
    const std::unique_ptr<Entries> entries = open_tree(host, "r", false, left_out);
    EXPECT_EQ(entries->next(), nullptr);
    ASSERT_EQ(left_out.size(), 4U);
    std::vector<std::pair<std::string, LeftOut::Kind>> got;
    for (const LeftOut& one : left_out) {
        std::string path = one.path;
        std::replace(path.begin(), path.end(), '\\', '/');
        got.emplace_back(path, one.kind);
    }
    EXPECT_EQ(got, (std::vector<std::pair<std::string, LeftOut::Kind>>{{"r/game.fdi", LeftOut::Kind::holds_none},
                                                                       {"r/old.chd", LeftOut::Kind::compressed},
                                                                       {"r/src.7z", LeftOut::Kind::compressed},
                                                                       {"r/tools.rar", LeftOut::Kind::compressed}}));
    // Each with its own way out, which -v gives.
    EXPECT_TRUE(left_out[1].why.is(Fault::chd));
    EXPECT_TRUE(left_out[2].why.is(Fault::seven_zip));
    EXPECT_TRUE(left_out[3].why.is(Fault::rar));
}

// The walk reads each folder once and opens each file once.
TEST(TreeSource, EachFolderIsReadAndEachFileOpenedOnce) {
    test::MemoryHost host = tree();
    walked(host, false);
    std::vector<std::string> looks = host.looks;
    std::sort(looks.begin(), looks.end());
    EXPECT_EQ(std::adjacent_find(looks.begin(), looks.end()), looks.end());
    EXPECT_EQ(std::count(looks.begin(), looks.end(), "folder r"), 1);
    EXPECT_EQ(std::count(looks.begin(), looks.end(), "open r/disk.bin"), 1);
    // A FIFO is never opened: the folder says what it is.
    EXPECT_EQ(std::count(looks.begin(), looks.end(), "open r/sub/fifo.ucf"), 0);
}

}  // namespace
}  // namespace bindlist
