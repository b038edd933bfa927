// Bad input through the built program: every case ends in its own outcome,
// with exact bytes on both streams, never a crash, a hang or a stale byte.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "expected_messages.hpp"
#include "run_program.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;
using test::RunOptions;
using test::StdoutTo;

constexpr int kNobody = 65534;

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
bool running_as_root() { return false; }
#else
constexpr const char* kNullDevice = "/dev/null";
bool running_as_root() { return ::geteuid() == 0; }
#endif

struct BadInputCase {
    const char* what;
    // Makes the fixture in the folder and returns the arguments.
    std::function<std::vector<std::string>(const test::TempDir&)> setup;
    StdoutTo stdout_to;
    bool unprivileged;  // needs a user whom the file's permissions stop
    std::string out;
    std::string err;
    int status;
};

std::vector<std::string> file_with(const test::TempDir& dir, const std::string& name, std::string_view bytes) {
    dir.write(name, bytes);
    return {name};
}

TEST(BadInput, EndsInItsSpecifiedOutcome) {
    const BadInputCase cases[] = {
        {"missing file", [](auto&) { return std::vector<std::string>{"missing.ucf"}; }, StdoutTo::file,
         false, "", test::cannot_open("MISSING.UCF"), 255},
        {"empty argument", [](auto&) { return std::vector<std::string>{""}; }, StdoutTo::file, false, "",
         test::cannot_open(""), 255},
        {"directory",
         [](const test::TempDir& dir) {
             std::filesystem::create_directory(dir.path() / "sub.ucf");
             return std::vector<std::string>{"sub.ucf"};
         },
         StdoutTo::file, false, "", test::cannot_open("SUB.UCF"), 255},
        {"file without read permission",
         [](const test::TempDir& dir) {
             const auto file = dir.write("locked.ucf", test::key_line_file());
             std::filesystem::permissions(file, std::filesystem::perms::none);
             return std::vector<std::string>{"locked.ucf"};
         },
         StdoutTo::file, true, "", test::cannot_open("LOCKED.UCF"), 255},
        {"the null device", [](auto&) { return std::vector<std::string>{kNullDevice}; }, StdoutTo::file, false,
         "", test::no_key_line(test::upper_cased(kNullDevice)), 1},
        {"empty file", [](auto& dir) { return file_with(dir, "empty.ucf", ""); }, StdoutTo::file, false, "",
         test::no_key_line("EMPTY.UCF"), 1},
        {"only an end-of-file mark", [](auto& dir) { return file_with(dir, "eof.ucf", "\x1A"); },
         StdoutTo::file, false, "", test::no_key_line("EOF.UCF"), 1},
        {"only NUL bytes and CRs", [](auto& dir) { return file_with(dir, "nul.ucf", std::string(5000, '\0') + "\r\r"); },
         StdoutTo::file, false, "", test::no_key_line("NUL.UCF"), 1},
        {"standard output closed", [](auto& dir) { return file_with(dir, "keys.ucf", test::key_line_file()); },
         StdoutTo::closed, false, "", test::kWriteFailed, 2},
        {"standard output on /dev/full",
         [](auto& dir) { return file_with(dir, "keys.ucf", test::key_line_file()); }, StdoutTo::dev_full, false,
         "", test::kWriteFailed, 2},
    };
    for (const BadInputCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all |
                                                     std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_exec);
#ifdef _WIN32
        if (c.unprivileged || c.stdout_to == StdoutTo::dev_full) {
            std::cout << "skipped \"" << c.what << "\": no such thing on Windows\n";
            continue;
        }
#elif defined(__EMSCRIPTEN__)
        if (c.unprivileged || c.stdout_to != StdoutTo::file) {
            std::cout << "skipped \"" << c.what << "\": node starts a program with its streams open, as its own user\n";
            continue;
        }
#endif
        const std::vector<std::string> args = c.setup(dir);
        RunOptions options{c.stdout_to};
        if (c.unprivileged && running_as_root()) {
            // Root reads any file: run this case as an unprivileged user.
            options.user = kNobody;
        }
        const test::RunResult got = test::run_program(args, dir.path(), options);
        if (options.user >= 0 && (got.status == 125 || got.status == 126 || got.status == 127)) {
            std::cout << "skipped \"" << c.what << "\": running as root, and user " << kNobody
                      << " cannot run the program from here (status " << got.status << ")\n";
            continue;
        }
        EXPECT_EQ(dump(got.out), dump(c.out));
        EXPECT_EQ(dump(got.err), dump(c.err));
        EXPECT_EQ(got.status, c.status);
    }
}

// A 3 GiB file of zeros (sparse, so it costs no disk) is read to its end
// with no more memory than a small file takes.
TEST(BadInput, HugeFileReadsInConstantMemory) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node tells no child's peak memory";
#endif
    test::TempDir dir;
    const auto small = dir.write("small.ucf", "/DIC=A\r\n");
    const auto huge = dir.write("huge.ucf", "");
    std::filesystem::resize_file(huge, std::uintmax_t{3} << 30);

    const test::RunResult small_run = test::run_program({"small.ucf"}, dir.path());
    const test::RunResult huge_run = test::run_program({"huge.ucf"}, dir.path());
    EXPECT_EQ(small_run.status, 1);
    EXPECT_EQ(huge_run.status, 1);
    EXPECT_EQ(dump(huge_run.err), dump(test::no_key_line("HUGE.UCF")));
    EXPECT_EQ(huge_run.out, "");
    // wine mostly tells 0 KiB as the peak of a process that has ended, and
    // now and then a peak for one of the two runs only: no comparison then.
    if (small_run.peak_kib == 0 || huge_run.peak_kib == 0) {
        GTEST_SKIP() << "this host told no peak memory (" << small_run.peak_kib << " and " << huge_run.peak_kib
                     << " KiB)";
    }
    EXPECT_LE(huge_run.peak_kib, small_run.peak_kib + 512)
        << "peak memory " << huge_run.peak_kib << " KiB against " << small_run.peak_kib << " KiB";
}

}  // namespace
}  // namespace bindlist
