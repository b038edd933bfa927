// The sources: a path opened as DOS finds a name, and its stamp taken from
// what was opened, in local time.
#include "sources/sources.hpp"

#include <gtest/gtest.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <thread>
#include <chrono>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "facts/key_line_scan.hpp"
#include "sources/file_head.hpp"
#include "sources/host.hpp"
#include "sources/image_source.hpp"
#include "sources/path_folder.hpp"
#include "run/run_flow.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;

struct Read {
    ScanResult scan = ScanResult::cannot_open;
    std::string line;
    Failure failure;
    std::optional<DosDateTime> stamp;
};

// Opens path as the program does, and scans it.
Read read_path(const std::string& path) {
    const std::unique_ptr<InputSource> input = open_input(path);
    Read got;
    got.failure = input->failure();
    if (!input->is_open()) {
        return got;
    }
    LineBuffer line;
    got.scan = find_key_line(*input, line);
    got.line = std::string(line.record());
    got.stamp = input->last_write();
    return got;
}

// Runs with TZ set for the test, restored afterwards. Windows takes its time
// zone from the system, not from TZ: there only UTC can be tested, and only
// where the system's zone is UTC. The node build takes it from node's
// process, which ctest runs with TZ=UTC0, and has a 32-bit time_t.
class SourceStamp : public ::testing::Test {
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
        // Read as the run reads it, once, at its first stamp: here anew.
        if (::setenv("TZ", tz.c_str(), 1) != 0) {
            return false;
        }
        ::tzset();
        return true;
#endif
    }
    static std::string stamp_of(const std::filesystem::path& file) {
        const Read got = read_path(file.string());
        EXPECT_TRUE(got.stamp.has_value());
        return got.stamp ? std::string(format_file_stamp(unpack_dos_date_time(*got.stamp)).view()) : "";
    }
    test::TempDir dir_;

private:
    std::optional<std::string> saved_;
};

TEST_F(SourceStamp, ShowsTheLastWriteInLocalTime) {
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

TEST_F(SourceStamp, WhatCannotBeOpenedSaysWhyAndHasNoStamp) {
    struct Case {
        const char* what;
        std::string path;
        Failure failure;
    };
    const Case cases[] = {
        {"a missing file", (dir_.path() / "missing").string(), Fault::not_found},
        {"a directory does not open", dir_.path().string(), system_failure(EISDIR)},
        {"an empty path", "", Fault::not_found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read got = read_path(c.path);
        EXPECT_EQ(got.scan, ScanResult::cannot_open);
        EXPECT_EQ(got.failure, c.failure);
        EXPECT_FALSE(got.stamp.has_value());
    }
    const auto file = dir_.write("keys.ucf", "/key=1\r\n");
    const Read got = read_path(file.string());
    EXPECT_EQ(got.scan, ScanResult::found);
    EXPECT_EQ(got.line, "/key=1\n");
    EXPECT_FALSE(got.failure.failed());
}
// A name as DOS finds it: the one exact match of each component, else its
// one match ignoring the case of a..z. The stamp is that same file's.
TEST_F(SourceStamp, FindsANameAsDosWould) {
    dir_.write("KEYS.UCF", "/KEY=1\n");
    std::filesystem::create_directory(dir_.path() / "SUB");
    dir_.write("SUB/INNER.UCF", "/KEY=2\n");
    const bool case_blind_disk = std::filesystem::exists(dir_.path() / "keys.ucf");
    if (!case_blind_disk) {
        dir_.write("Two.ucf", "/KEY=3\n");
        dir_.write("TWO.UCF", "/KEY=4\n");
        std::filesystem::create_directory(dir_.path() / "Pair");
        std::filesystem::create_directory(dir_.path() / "PAIR");
        dir_.write("Pair/INNER.UCF", "/KEY=5\n");
        dir_.write("PAIR/INNER.UCF", "/KEY=6\n");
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
        {"an exact folder wins over one in another case", "Pair/INNER.UCF", "/KEY=5\n", true},
        {"so does the other exact one", "PAIR/inner.ucf", "/KEY=6\n", true},
        {"a name that only begins like an entry", "keys.ucf.bak", "", false},
        {"a name that an entry only begins like", "keys", "", false},
        {"a file used as a folder", "KEYS.UCF/inner.ucf", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_case_sensitive_disk && case_blind_disk) {
            std::cout << "skipped \"" << c.what << "\": this disk holds no two names that differ in case\n";
            continue;
        }
        const Read got = read_path((dir_.path() / c.typed).string());
        EXPECT_EQ(got.scan, c.line.empty() ? ScanResult::cannot_open : ScanResult::found);
        EXPECT_EQ(dump(got.line), dump(c.line));
        EXPECT_EQ(got.stamp.has_value(), !c.line.empty());
    }
#ifndef _WIN32
    // The open of a file used as a folder says so (Windows says only that
    // the path is not found); the lookup in other letter cases runs only
    // where the path as typed names nothing.
    EXPECT_EQ(read_path((dir_.path() / "KEYS.UCF" / "inner.ucf").string()).failure, Failure(Fault::not_a_directory));
#endif
    if (use_time_zone("UTC0")) {
        EXPECT_EQ(stamp_of(dir_.path() / "keys.ucf"), "94-03-07 09:02:10");
    }
}


// Where names differ only in letter case, a DOS call reads the file that
// its upper-cased title names, as DOS opened the upper-cased path, and a
// modern call the one it was given; several names that match only in
// another case are said to be the reason nothing was found.
TEST_F(SourceStamp, ADosCallOpensTheUpperCasedNameFirst) {
    dir_.write("KEYS.UCF", "/KEY=upper\n");
    if (std::filesystem::exists(dir_.path() / "keys.ucf")) {
        std::cout << "skipped: this disk holds no two names that differ in case\n";
        return;
    }
    dir_.write("keys.ucf", "/KEY=lower\n");
    std::filesystem::create_directory(dir_.path() / "amb");
    dir_.write("amb/Keys.ucf", "/KEY=1\n");
    dir_.write("amb/KEYS.UCF", "/KEY=2\n");
    std::filesystem::create_directory(dir_.path() / "sub");
    dir_.write("sub/KEYS.UCF", "/KEY=sub upper\n");
    dir_.write("sub/keys.ucf", "/KEY=sub lower\n");
    struct Case {
        const char* what;
        std::string typed;
        bool dos_call;
        std::string line;  // "" for a name that cannot be opened
        Failure failure;   // then why
    };
    const std::string amb = (dir_.path() / "amb").string() + "/";
    Failure two(Fault::names_differ_in_case);
    two.names = {amb + "KEYS.UCF", amb + "Keys.ucf"};
    two.count = 2;
    const Case cases[] = {
        {"a DOS call: the upper-cased name", "keys.ucf", true, "/KEY=upper\n", {}},
        {"a modern call: the name as typed", "keys.ucf", false, "/KEY=lower\n", {}},
        {"a DOS call: each component upper-cased where it exists", "sub/keys.ucf", true, "/KEY=sub upper\n", {}},
        {"an upper-cased name as typed", "KEYS.UCF", false, "/KEY=upper\n", {}},
        {"two names in other cases", "amb/keys.ucf", false, "", two},
        {"a DOS call finds the upper-cased one among them", "amb/keys.ucf", true, "/KEY=2\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<InputSource> input = open_input((dir_.path() / c.typed).string(), c.dos_call);
        ASSERT_EQ(input->is_open(), !c.line.empty()) << reason_text(input->failure(), test::kEnglish);
        EXPECT_EQ(input->failure(), c.failure);
        if (input->is_open()) {
            LineBuffer line;
            ASSERT_EQ(find_key_line(*input, line), ScanResult::found);
            EXPECT_EQ(line.record(), c.line);
        }
    }
}

// Node hands a program its file names as UTF-8 text only.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A Shift-JIS name is upper-cased and compared as the title shows it, as
// characters: the second byte of a double-byte character is no letter, so
// that 0x83 0x61 and 0x83 0x41 are two names (two characters) in any case.
TEST_F(SourceStamp, AShiftJisNameKeepsTheSecondByteOfItsCharacters) {
    dir_.write("GFGY\x83" "A.UCF", "/KEY=A\n");
    dir_.write("Gfgy\x83" "a.ucf", "/KEY=a\n");
    dir_.write("S\x83" "A.UCF", "/KEY=S\n");
    struct Case {
        const char* what;
        std::string typed;
        bool dos_call;
        std::string line;  // "" for a name that cannot be opened
    } const cases[] = {
        {"a DOS call: the name its title shows", "gfgy\x83" "a.ucf", true, "/KEY=a\n"},
        {"a modern call: the one that differs in a..z alone", "gfgy\x83" "a.ucf", false, "/KEY=a\n"},
        {"another character is another name", "s\x83" "a.ucf", false, ""},
        {"the same character in another case", "s\x83" "A.ucf", false, "/KEY=S\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<InputSource> input = open_input((dir_.path() / c.typed).string(), c.dos_call);
        ASSERT_EQ(input->is_open(), !c.line.empty()) << reason_text(input->failure(), test::kEnglish);
        if (input->is_open()) {
            LineBuffer line;
            ASSERT_EQ(find_key_line(*input, line), ScanResult::found);
            EXPECT_EQ(line.record(), c.line);
        }
    }
}
#endif

// A modern call reads a file's start once, for the image check and then
// for its facts, and the rest from the same handle: a key line before, at
// and past the end of the start held reads whole.
TEST_F(SourceStamp, AFileReadsWholeAcrossItsHeldStart) {
    constexpr std::size_t kHeld = FileHead::kHeld;
    for (const std::size_t size : {kHeld - 100, kHeld - 1, kHeld, kHeld + 1, kHeld + 5, 3 * kHeld + 7}) {
        SCOPED_TRACE(size);
        const std::string key_line = "/KEY=12345\n";
        std::string filler(size - key_line.size(), ';');
        for (std::size_t at = 63; at < filler.size(); at += 64) {
            filler[at] = '\n';
        }
        filler.back() = '\n';
        const auto file = dir_.write("big.ucf", filler + key_line);
        const Read got = read_path(file.string());
        ASSERT_EQ(got.scan, ScanResult::found);
        EXPECT_EQ(got.line, key_line);
    }
}

#ifndef _WIN32
// IMAGE::PATH names a file only where one has that very name (no Windows
// name holds a colon): a name that
// differs in letter case is no reason to read the folder, and the image
// opens.
TEST_F(SourceStamp, AnImageWordOpensTheImageUnlessAFileHasThatVeryName) {
    const std::string image = test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples" / "SAMPLE.HDI");
    dir_.write("d.hdi", image);
    dir_.write("D.HDI::", "/KEY=other case\n");
    dir_.write("x.hdi", image);
    dir_.write("x.hdi::", "/KEY=very name\n");
    if (std::filesystem::exists(dir_.path() / "d.hdi::")) {
        GTEST_SKIP() << "this disk holds no two names that differ in case";
    }
    const std::unique_ptr<InputSource> in_image = open_input((dir_.path() / "d.hdi::").string());
    ASSERT_TRUE(in_image->is_open()) << reason_text(in_image->failure(), test::kEnglish);
    ASSERT_NE(test::stored_path(*in_image), nullptr);
    EXPECT_EQ(test::stored_path(*in_image)->image, (dir_.path() / "d.hdi").string());
    const Read file = read_path((dir_.path() / "x.hdi::").string());
    EXPECT_EQ(file.line, "/KEY=very name\n");
    // A path through that file says it is no folder.
    EXPECT_EQ(read_path((dir_.path() / "x.hdi::" / "KEYS.UCF").string()).failure, Failure(Fault::not_a_directory));
}
#endif

#ifndef _WIN32
// The stamp is that of the file read, not of whatever the name stands for
// by the time the stamp is asked for.
TEST_F(SourceStamp, AFileReplacedAfterItsOpenIsStampedFromWhatWasRead) {
    const auto file = dir_.write("keys.ucf", "/KEY=1\n", 763030931);   // 1994
    const auto other = dir_.write("other.ucf", "/KEY=2\n", 978307200);  // 2001
    const std::unique_ptr<InputSource> input = open_input(file.string());
    ASSERT_TRUE(input->is_open());
    std::filesystem::rename(other, file);
    LineBuffer line;
    ASSERT_EQ(find_key_line(*input, line), ScanResult::found);
    EXPECT_EQ(line.record(), "/KEY=1\n");
    ASSERT_TRUE(input->last_write().has_value());
    if (use_time_zone("UTC0")) {
        EXPECT_EQ(format_file_stamp(unpack_dos_date_time(*input->last_write())).view(), "94-03-07 09:02:10");
    }
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A file a walk found is read only where it is a regular file when opened:
// a FIFO is refused at once, never waited on, and a link is refused unless
// links are followed.
TEST_F(SourceStamp, AWalkedFileIsReadOnlyWhereItIsARegularFile) {
    const auto keys = dir_.write("keys.ucf", "/KEY=1\n");
    const std::filesystem::path fifo = dir_.path() / "fifo.ucf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path link = dir_.path() / "link.ucf";
    std::filesystem::create_symlink(keys, link);
    struct Case {
        std::filesystem::path path;
        bool follow_links;
        Fault fault;
    } const cases[] = {
        {keys, false, Fault::none},
        {fifo, false, Fault::walked_not_a_file},
        {fifo, true, Fault::walked_not_a_file},
        {link, false, Fault::walked_link},
        {link, true, Fault::none},
        {dir_.path(), true, Fault::system_error},  // a folder is no file (EISDIR)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + (c.follow_links ? " -R" : " -r"));
        const host::InputFile file(c.path.c_str(), host::Walked{c.follow_links});
        EXPECT_EQ(file.failure().fault, c.fault);
        EXPECT_EQ(file.is_open(), c.fault == Fault::none);
    }
}

// A FIFO named as a disk image is refused at once, never waited on for a
// writer: as a word's image, and by the completion of its places.
TEST_F(SourceStamp, AFifoNamedAsAnImageIsRefusedAtOnce) {
    const std::filesystem::path fifo = dir_.path() / "disk.img";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::unique_ptr<InputSource> entry = open_input(fifo.string() + "::");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->failure().is(Fault::image_not_by_place));
    EXPECT_TRUE(image_completions(fifo.string() + "::").empty());
}

// A folder held by its path, as the systems without calls by a folder's
// handle hold one: a name swapped for a link is refused unless links are
// followed, and a name that is no folder is none.
TEST_F(SourceStamp, AFolderHeldByItsPathLooksAtEachNameAgain) {
    std::filesystem::create_directories(dir_.path() / "in" / "real");
    std::filesystem::create_directories(dir_.path() / "outside");
    std::filesystem::create_directory_symlink(dir_.path() / "outside", dir_.path() / "in" / "link");
    dir_.write("in/file.ucf", "/KEY=1\n");
    Failure why;
    const std::unique_ptr<host::Folder> in = host::path_folder((dir_.path() / "in").string(), why);
    ASSERT_NE(in, nullptr);
    std::vector<host::FolderEntry> entries;
    ASSERT_TRUE(in->read(entries, why));
    EXPECT_EQ(entries.size(), 3U);
    EXPECT_NE(in->open_folder("real", "in/real", false, why), nullptr);
    EXPECT_EQ(in->open_folder("link", "in/link", false, why), nullptr);
    EXPECT_TRUE(why.is(Fault::walked_link));
    EXPECT_NE(in->open_folder("link", "in/link", true, why), nullptr);
    EXPECT_EQ(in->open_folder("file.ucf", "in/file.ucf", true, why), nullptr);
    EXPECT_TRUE(why.is(Fault::not_a_directory));
    EXPECT_TRUE(in->open_file("file.ucf", host::Walked{false})->is_open());
    EXPECT_EQ(host::path_folder((dir_.path() / "in" / "file.ucf").string(), why), nullptr);
}

// A folder the walk holds is read and opened through its handle: a folder
// swapped for a link before its open is refused without -R, and one swapped
// once open still gives its own files, never the link's.
TEST_F(SourceStamp, AWalkedFolderIsHeldByItsHandle) {
    std::filesystem::create_directories(dir_.path() / "outside");
    std::filesystem::create_directories(dir_.path() / "in" / "swapped");
    std::filesystem::create_directories(dir_.path() / "in" / "held");
    dir_.write("outside/K.UCF", "/KEY=outside\n");
    dir_.write("in/held/K.UCF", "/KEY=held\n");
    Failure why;
    const std::unique_ptr<host::Folder> in = host::open_folder((dir_.path() / "in").string(), why);
    ASSERT_NE(in, nullptr);
    std::filesystem::remove(dir_.path() / "in" / "swapped");
    std::filesystem::create_directory_symlink(dir_.path() / "outside", dir_.path() / "in" / "swapped");
    EXPECT_EQ(in->open_folder("swapped", "in/swapped", false, why), nullptr);
    EXPECT_TRUE(why.is(Fault::walked_link));
    EXPECT_NE(in->open_folder("swapped", "in/swapped", true, why), nullptr);
    const std::unique_ptr<host::Folder> held = in->open_folder("held", "in/held", false, why);
    ASSERT_NE(held, nullptr);
    std::filesystem::rename(dir_.path() / "in" / "held", dir_.path() / "moved");
    std::filesystem::create_directory_symlink(dir_.path() / "outside", dir_.path() / "in" / "held");
    const std::unique_ptr<host::File> file = held->open_file("K.UCF", host::Walked{false});
    ASSERT_TRUE(file->is_open());
    LineBuffer line;
    ASSERT_EQ(find_key_line(*file, line), ScanResult::found);
    EXPECT_EQ(line.record(), "/KEY=held\n");
}
#endif

// Where the name as typed names nothing and the name DOS would find cannot
// be looked at either, the component that failed says why.
TEST_F(SourceStamp, TheCaseBlindFallbackReportsTheReasonOfTheComponentThatFailed) {
    dir_.write("file.ucf", "/KEY=1\n");
    std::filesystem::create_directory_symlink("loop", dir_.path() / "loop");
    struct Case {
        const char* what;
        std::string typed;
        Failure reason;
    };
    const Case cases[] = {
        {"a file where a folder should be", "FILE.UCF/keys.ucf", Fault::not_a_directory},
        {"a symbolic link that loops", "LOOP/keys.ucf", system_failure(ELOOP)},
        {"no such folder in any case", "NONE/keys.ucf", Fault::not_found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read got = read_path((dir_.path() / c.typed).string());
        EXPECT_EQ(got.scan, ScanResult::cannot_open);
        EXPECT_EQ(got.failure, c.reason);
    }
}

#ifndef __EMSCRIPTEN__
// Standard input stands in for fd 0 of this process for the length of a test.
class StandardInputAs {
public:
    explicit StandardInputAs(int fd) : saved_(::dup(STDIN_FILENO)) {
        if (fd < 0) {
            ::close(STDIN_FILENO);
        } else {
            ::dup2(fd, STDIN_FILENO);
            ::close(fd);
        }
    }
    ~StandardInputAs() {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }
    StandardInputAs(const StandardInputAs&) = delete;
    StandardInputAs& operator=(const StandardInputAs&) = delete;

private:
    int saved_;
};

// Standard input that cannot be read is said so, as a file that does not
// open, and not taken for an empty file without a key-definition line.
TEST_F(SourceStamp, StandardInputThatCannotBeReadSaysWhy) {
    const auto file = dir_.write("keys.ucf", "/KEY=1\n");
    struct Case {
        const char* what;
        int fd;
        Failure reason;
    };
    const Case cases[] = {
        {"closed", -1, system_failure(EBADF)},
        {"a directory", ::open(dir_.path().c_str(), O_RDONLY), system_failure(EISDIR)},
        {"open for writing only", ::open(file.c_str(), O_WRONLY), system_failure(EBADF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StandardInputAs input(c.fd);
        const Read got = read_path("-");
        EXPECT_EQ(got.scan, ScanResult::cannot_open);
        EXPECT_EQ(got.failure, c.reason);
    }
}

// Standard input redirected from a file has that file's date, in the
// listing and in JSON; a pipe has none.
TEST_F(SourceStamp, StandardInputFromAFileCarriesItsDate) {
    if (!use_time_zone("UTC0")) {
        GTEST_SKIP() << "this host cannot use UTC";
    }
    const auto file = dir_.write("keys.ucf", "/KEY=1\n", 763030931);
    const StandardInputAs input(::open(file.c_str(), O_RDONLY));
    const std::vector<const char*> args = {"bindlist", "-f", "json", "-"};
    test::StringSink out;
    test::StringSink err;
    ASSERT_EQ(run(args, out, err), ExitStatus::ok) << err.text;
    EXPECT_NE(out.text.find("\"modified\": \"1994-03-07T09:02:10\""), std::string::npos) << out.text.substr(0, 200);
}

// A non-blocking pipe whose data comes late is waited for, not taken as
// ending there.
TEST_F(SourceStamp, ANonBlockingPipeIsWaitedFor) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK), 0);
    const StandardInputAs input(ends[0]);
    std::thread writer([write_end = ends[1]] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string_view line = "/DIC=A\n/KEY=1\n";
        EXPECT_EQ(::write(write_end, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ::close(write_end);
    });
    const Read got = read_path("-");
    writer.join();
    EXPECT_EQ(got.scan, ScanResult::found);
    EXPECT_EQ(got.line, "/KEY=1\n");
}

// A disk image is read where its sectors lie: a pipe named as one says so,
// rather than be taken for a raw disk without a volume.
TEST_F(SourceStamp, APipeNamedAsAnImageSaysAnImageIsReadByPlace) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    const std::string pipe = "/dev/fd/" + std::to_string(ends[0]);
    for (const std::string& word : {pipe + "::", pipe + "::ATOK\\KEYS.UCF"}) {
        SCOPED_TRACE(word);
        const std::unique_ptr<InputSource> input = open_input(word);
        EXPECT_FALSE(input->is_open());
        EXPECT_EQ(input->failure(), Failure(Fault::image_not_by_place));
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

// A folder that cannot be searched. Root may search any folder, so the case
// runs in a child that has given up root; CI runs the tests as root.
TEST_F(SourceStamp, AFolderThatCannotBeSearchedIsPermissionDenied) {
    std::filesystem::create_directory(dir_.path() / "locked");
    dir_.write("locked/keys.ucf", "/KEY=1\n");
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    std::filesystem::permissions(dir_.path() / "locked", std::filesystem::perms::none);
    const std::string path = (dir_.path() / "LOCKED" / "keys.ucf").string();
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_ends[0]);
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(2);
        }
        const std::string failure(reason_code(read_path(path).failure));
        const bool written = ::write(pipe_ends[1], failure.data(), failure.size()) == static_cast<ssize_t>(failure.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(pipe_ends[1]);
    std::string failure;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        failure.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::permissions(dir_.path() / "locked", std::filesystem::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(failure, "permission-denied");
}
#endif
#endif

#ifdef _WIN32
// A path longer than Windows opens as it stands (260 characters, 248 for a
// folder) goes to the system in the \\?\ form, made absolute first, so
// that it opens where the long-path setting is off; a short one goes as
// typed. Wine has no such limit, so the form itself is looked at too.
TEST(WindowsPaths, ALongPathOpensInTheFormWithoutALimit) {
    const std::string name(100, 'a');
    const std::string relative = name + "/" + name + "/../" + name + "\\KEYS.UCF";
    const std::wstring made = host::system_path(relative);
    EXPECT_TRUE(made.starts_with(L"\\\\?\\")) << relative;
    EXPECT_EQ(made.find(L'/'), std::wstring::npos);
    EXPECT_EQ(made.find(L"\\..\\"), std::wstring::npos);
    EXPECT_TRUE(made.ends_with(std::wstring(name.begin(), name.end()) + L"\\KEYS.UCF"));
    EXPECT_EQ(host::system_path("KEYS.UCF"), L"KEYS.UCF");
    EXPECT_TRUE(host::system_path("\\\\server\\share\\" + name + "\\" + name + "\\" + name)
                    .starts_with(L"\\\\?\\UNC\\server\\share\\"));

    // A file 320 characters deep is listed.
    const test::TempDir dir;
    std::filesystem::path deep = dir.path();
    for (int i = 0; i < 3; ++i) {
        deep /= name;
    }
    std::filesystem::create_directories(deep);
    const std::string file = (deep / "KEYS.UCF").string();  // ASCII: the code page spells it alike
    ASSERT_GT(file.size(), 300U);
    {
        std::ofstream out(deep / "KEYS.UCF", std::ios::binary);
        out << "/KEY=0060FFFF\r\n";
    }
    const Read got = read_path(file);
    EXPECT_EQ(got.scan, ScanResult::found) << file;
}
#endif

}  // namespace
}  // namespace bindlist
