// -r over a tree of host folders: every environment file by its name, every
// disk image by its content whatever its name, in the walk's order (each
// folder's names in byte order), each entry's rows those its own call
// gives; compressed images left out and told of, everything else passed
// over; links passed over, or with -R followed and a loop said.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "image/disks.hpp"
#include "image_writer.hpp"
#include "archive_writer.hpp"
#include "test_support.hpp"
#include "text/ascii.hpp"

namespace bindlist {
namespace {

using Ran = test::InProcessRun;

// path joined as the walk joins it.
std::string under(const std::string& folder, const std::string& name) {
#ifdef _WIN32
    return folder + "\\" + name;
#else
    return folder + "/" + name;
#endif
}

// A TSV without its header row.
std::string rows(const Ran& ran) {
    return ran.out.substr(ran.out.find('\n') + 1);
}

struct Tree {
    test::TempDir dir;
    std::string root = dir.path().string();
    std::vector<std::string> listed;  // the words whose calls give the walk's rows, in its order

    Tree() {
        const std::string hdi = test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.HDI");
        const std::string floppy = test::disks::floppy_with_keys_on_track_4();
        std::filesystem::create_directories(dir.path() / "a" / "deep");
        std::filesystem::create_directories(dir.path() / "z");
        dir.write("B.ucf", test::disks::sample());
        dir.write("a/X.UCF", test::disks::sample());
        dir.write("a/disk.bin", hdi);
        dir.write("a/deep/floppy.dat", floppy);
        dir.write("a/notes.txt", "not an environment file\r\n");
        dir.write("empty.img", "");
        dir.write("z/c.7z", std::string("7z\xBC\xAF\x27\x1C", 6) + std::string(100, '\0'));
        // Archives by their content: a ZIP of the sample and of a floppy,
        // a gzip of a floppy, and a tar.gz of text that holds nothing.
        dir.write("a/set.dat", test::zip({{"KEYS.UCF", test::disks::sample()}, {"README.TXT", "text"},
                                          {"DISK.FDI", floppy}}));
        dir.write("z/fd.gz", test::gzip(floppy, "FD.IMG"));
        dir.write("z/src.tgz", test::gzip(test::tar({{"src/main.c", "int main() { return 0; }\n"}})));
        dir.write("z/noext", floppy);
        test::disks::Floppy game = test::disks::good_floppy();
        game.entry(game.sector_of(2), 2, "KEYS    TXT", 0x20, 3, 1407);
        dir.write("z/game.fdd", game.bytes);
        // The floppy in each sector container, under names that say nothing.
        const test::Tracks tracks = test::disks::tracks_of(floppy);
        dir.write("z/d88.bin", test::d88(2, tracks));
        dir.write("z/nfd", test::nfd1(2, tracks));
        dir.write("z/x.dat", test::fdd(2, tracks));
        // In byte order: upper case before lower, a folder where its name falls.
        const std::string z = under(root, "z");
        listed = {under(root, "B.ucf"),
                  under(under(root, "a"), "X.UCF"),
                  under(under(under(root, "a"), "deep"), "floppy.dat") + "::",
                  under(under(root, "a"), "disk.bin") + "::",
                  under(under(root, "a"), "set.dat") + "::",
                  under(z, "d88.bin") + "::",
                  under(z, "fd.gz") + "::",
                  under(z, "nfd") + "::",
                  under(z, "noext") + "::",
                  under(z, "x.dat") + "::"};
    }
};

TEST(Recursive, ListsWhatEachFileItFindsWouldListInTheWalksOrder) {
    const Tree tree;
    const Ran walked = test::run_in_process({"-r", "-f", "tsv", tree.root});
    EXPECT_EQ(walked.status, 0) << walked.err;
    std::string expected;
    for (const std::string& word : tree.listed) {
        const Ran one = test::run_in_process({"-f", "tsv", word});
        ASSERT_EQ(one.status, 0) << word << ": " << one.err;
        expected += rows(one);
    }
    EXPECT_EQ(rows(walked), expected);
    // The compressed image is told of once, and -v names it; so is the
    // disk that holds no environment file, which fails nothing.
    EXPECT_NE(walked.err.find("1 compressed file(s) and archive(s) left out"), std::string::npos) << walked.err;
    EXPECT_NE(walked.err.find("bindlist: 1 disk image(s) hold no environment file. (-v names them)"), std::string::npos)
        << walked.err;
    EXPECT_EQ(walked.err.find("c.7z"), std::string::npos) << walked.err;
    const Ran verbose = test::run_in_process({"-r", "-v", "-f", "tsv", tree.root});
    EXPECT_NE(verbose.err.find(under(under(tree.root, "z"), "c.7z") + ": "), std::string::npos) << verbose.err;
    EXPECT_NE(verbose.err.find(under(under(tree.root, "z"), "game.fdd") + ": the image holds no *.UCF file"),
              std::string::npos)
        << verbose.err;
    // Each entry in JSON under its own path.
    const Ran json = test::run_in_process({"--recursive", "-f", "json", tree.root});
    EXPECT_NE(json.out.find("disk.bin::\\\\ATOK\\\\SAMPLE.UCF\""), std::string::npos) << json.out.substr(0, 300);
    // A file named beside the folder is still a file; without -r a folder
    // is what it was.
    const Ran mixed = test::run_in_process({"-r", "-f", "tsv", tree.listed[0], tree.root});
    EXPECT_EQ(rows(mixed), rows(test::run_in_process({"-f", "tsv", tree.listed[0]})) + expected);
    EXPECT_EQ(test::run_in_process({"-f", "tsv", tree.root}).status, 255);
}

// A document of one file over a tree of several names each file by the
// path the walk found it by, as one names it alone; without -r a folder is
// what it was.
TEST(Recursive, ADocumentOfOneFileNamesEachOfSeveralByItsPath) {
    const Tree tree;
    const Ran several = test::run_in_process({"-r", "-f", "svg", tree.root});
    EXPECT_EQ(several.status, 64);
    EXPECT_NE(several.err.find(" names 11 files: " + quoted_ascii(tree.listed[0]) + ", " + quoted_ascii(tree.listed[1]) +
                               ", " + tree.listed[2] + "\\ATOK\\KEYS.UCF, "),
              std::string::npos)
        << several.err;
    // Without -r the folder is no file, and is not walked to be counted.
    const Ran folder = test::run_in_process({"-f", "svg", tree.root});
    EXPECT_EQ(folder.status, 255) << folder.err;
    EXPECT_EQ(folder.err.find("names"), std::string::npos) << folder.err;
}

// However many threads read the tree, it lists in the walk's order: a tree
// of 30 folders, each with files and images, lists alike with 1, 2 and 16
// jobs, and as its files do one by one.
TEST(Recursive, AnyNumberOfJobsListsInTheWalksOrder) {
    test::TempDir dir;
    const std::string floppy = test::disks::floppy_with_keys_on_track_4();
    std::vector<std::string> words;
    for (int folder = 0; folder < 30; ++folder) {
        const std::string name = std::to_string(100 + folder);  // GCC 12 warns falsely of "f" + a number
        std::filesystem::create_directories(dir.path() / name);
        const std::string folder_path = under(dir.path().string(), name);
        dir.write(name + "/A.UCF", test::disks::sample());
        dir.write(name + "/b.img", floppy);
        dir.write(name + "/c.txt", "text\n");
        dir.write(name + "/d.dat", floppy);
        // Named as the walk names them.
        words.push_back(under(folder_path, "A.UCF"));
        words.push_back(under(folder_path, "b.img") + "::");
        words.push_back(under(folder_path, "d.dat") + "::");
    }
    std::string expected;
    for (const std::string& word : words) {
        expected += rows(test::run_in_process({"-f", "tsv", word}));
    }
    for (const char* jobs : {"1", "2", "16"}) {
        const Ran ran = test::run_in_process({"-r", "-j", jobs, "-f", "tsv", dir.path().string()});
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(rows(ran), expected) << jobs << " jobs";
    }
}

// -j takes a number of threads from 1 to 256.
TEST(Recursive, TheNumberOfJobsIsANumber) {
    for (const char* jobs : {"0", "257", "x", "", "-1", "1000"}) {
        const Ran ran = test::run_in_process({"-r", "-j", jobs, "."});
        EXPECT_EQ(ran.status, 64) << jobs;
        EXPECT_NE(ran.err.find("the number of jobs must be 1 to 256"), std::string::npos) << ran.err;
    }
}

TEST(Recursive, AFolderThatCannotBeReadIsAnEntryThatSaysWhy) {
    const Tree tree;
    const Ran missing = test::run_in_process({"-r", "-f", "json", under(tree.root, "nothing")});
    EXPECT_EQ(missing.status, 255);
    EXPECT_NE(missing.out.find("\"reason\": \"not-found\""), std::string::npos) << missing.out;
}

#ifndef _WIN32
// A chain of folders, made folder by folder from the one before, whose
// last path is longer than the system takes: no one, root included, can
// open that folder by its path. Removed the same way.
class TooDeep {
public:
    TooDeep(const std::filesystem::path& under, const char* name) : top_(::open(under.c_str(), O_RDONLY | O_DIRECTORY)) {
        int at = ::dup(top_);
        for (std::size_t length = under.string().size(); length <= PATH_MAX;) {
            const std::string part = names_.empty() ? std::string(name) : long_name_;
            length += part.size() + 1;
            ::mkdirat(at, part.c_str(), 0700);
            const int next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(at);
            at = next;
            if (at < 0) {
                return;
            }
            names_.push_back(part);
        }
        ::close(at);
        made_ = true;
    }
    // Whether the whole chain is there: a file system without calls by a
    // folder's handle (the WebAssembly build's) makes none.
    bool made() const { return made_; }
    ~TooDeep() { remove(top_, 0); }
    TooDeep(const TooDeep&) = delete;
    TooDeep& operator=(const TooDeep&) = delete;

private:
    const std::string long_name_ = std::string(200, 'd');  // well within the 255 bytes a name takes
    void remove(int at, std::size_t level) {
        if (level == names_.size()) {
            ::close(at);
            return;
        }
        const int next = ::openat(at, names_[level].c_str(), O_RDONLY | O_DIRECTORY);
        remove(next, level + 1);
        ::unlinkat(at, names_[level].c_str(), AT_REMOVEDIR);
        ::close(at);
    }
    int top_;
    std::vector<std::string> names_;
    bool made_ = false;
};

// A folder whose path is too long to open is an entry that says why, and
// the walk lists what comes before it and after it.
TEST(Recursive, AFolderTooDeepToOpenIsAnEntryAndTheWalkGoesOn) {
    const Tree tree;
    const TooDeep deep(tree.dir.path() / "a", "m");
    if (!deep.made()) {
        GTEST_SKIP() << "no folders can be made past the longest path here";
    }
    std::string expected;
    for (const std::string& word : tree.listed) {
        expected += rows(test::run_in_process({"-f", "tsv", word}));
    }
    const Ran walked = test::run_in_process({"-r", "-f", "tsv", tree.root});
    EXPECT_EQ(walked.status, 255);
    EXPECT_EQ(rows(walked), expected);
    EXPECT_NE(walked.err.find("File name too long"), std::string::npos) << walked.err;
    const Ran json = test::run_in_process({"-r", "-f", "json", tree.root});
    EXPECT_NE(json.out.find("\"reason\": \"name-too-long\""), std::string::npos) << json.out.substr(0, 300);
}
#endif

// A link is passed over by -r; -R walks it, a folder that leads back into
// itself is an entry that fails (symbolic-link-loop) while the walk goes
// on, and a folder reached again by another path is walked once.
TEST(Recursive, LinksArePassedOverOrFollowedWithTheirLoopsSaid) {
    const Tree tree;
    std::error_code failed;
    std::filesystem::create_directory_symlink(tree.dir.path() / "a", tree.dir.path() / "z" / "to-a", failed);
    std::filesystem::create_directory_symlink(tree.dir.path(), tree.dir.path() / "a" / "deep" / "up", failed);
    if (failed) {
        GTEST_SKIP() << "no symbolic links here: " << failed.message();
    }
    std::string expected;
    for (const std::string& word : tree.listed) {
        expected += rows(test::run_in_process({"-f", "tsv", word}));
    }
    const Ran plain = test::run_in_process({"-r", "-f", "tsv", tree.root});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(rows(plain), expected);
    const Ran followed = test::run_in_process({"-R", "-f", "json", tree.root});
    EXPECT_EQ(followed.status, 255);
    EXPECT_NE(followed.out.find("\"reason\": \"symbolic-link-loop\""), std::string::npos) << followed.out.substr(0, 300);
    // z/to-a is a itself, walked already: passed over, and told of in the
    // last line, which -v names it in.
    EXPECT_EQ(followed.out.find("to-a"), std::string::npos);
    EXPECT_NE(followed.err.find("1 path(s) lead to folders walked already: each folder is walked once. (-v names them)"),
              std::string::npos)
        << followed.err;
    const Ran named = test::run_in_process({"-R", "-v", "-f", "tsv", tree.root});
    EXPECT_NE(named.err.find(under(under(tree.root, "z"), "to-a") + ": a folder walked already under another path"),
              std::string::npos)
        << named.err;
}

}  // namespace
}  // namespace bindlist
