// Runs the built program on small files and compares both streams and the
// exit status byte for byte.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "generated_inputs.hpp"
#include "expected_messages.hpp"
#include "run_program.hpp"
#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;
using test::run_program;
using test::StdoutTo;

using test::cannot_open;
using test::kUsage;
using test::kWriteFailed;
using test::no_key_line;

std::string sample_key_line() { return test::key_line_file(); }

struct Expect {
    std::string out;  // "*" for a listing: 128 lines, checked apart
    std::string err;
    int status;
};

class EndToEnd : public ::testing::Test {
protected:
    void expect_run(const std::vector<std::string>& args, const Expect& expected,
                    StdoutTo stdout_to = StdoutTo::file) {
        const test::RunResult got = run_program(args, dir_.path(), {stdout_to});
        if (expected.out == "*") {
            expect_listing(got.out);
        } else {
            EXPECT_EQ(dump(got.out), dump(expected.out));
        }
        EXPECT_EQ(dump(got.err), dump(expected.err));
        EXPECT_EQ(got.status, expected.status);
    }

    static void expect_listing(const std::string& out) {
        std::size_t lines = 0;
        for (std::size_t start = 0; start < out.size(); ++lines) {
            const std::size_t end = out.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << "unterminated line " << lines;
            ASSERT_EQ(out.substr(start, end - start).find('\n'), std::string::npos) << "lone LF";
            start = end + 2;
        }
        EXPECT_EQ(lines, 4U + 124U);
    }

    test::TempDir dir_;
};

TEST_F(EndToEnd, CommandLineAndNaming) {
    dir_.write("plain.ucf", "/DIC=A:\\X.DIC\r\n/MODE=1\r\n");
    dir_.write("keys.ucf", sample_key_line());
    std::filesystem::create_directory(dir_.path() / "sub");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        Expect expected;
    };
    const Case cases[] = {
        {"no argument", {}, {"", kUsage, 0}},
        {"two arguments", {"keys.ucf", "keys.ucf"}, {"", kUsage, 0}},
        {"three arguments", {"a", "b", "c"}, {"", kUsage, 0}},
        {"no key-definition line", {"plain.ucf"}, {"", no_key_line("PLAIN.UCF"), 1}},
        {"opened as typed, shown upper-cased", {"keys.ucf"}, {"*", "", 0}},
        {"another case finds the file, as on DOS", {"KEYS.UCF"}, {"*", "", 0}},
        {"so does a folder in another case", {"./SUB/../KEYS.UCF"}, {"*", "", 0}},
        {"% in a missing path is not interpreted", {"%s%d.ucf"}, {"", cannot_open("%S%D.UCF"), 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_run(c.args, c.expected);
    }
}

TEST_F(EndToEnd, SampleListingMatchesItsGoldenCopy) {
    const auto sample = dir_.write(
        "sample.ucf", test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.UCF"));
    test::set_mtime(sample, 763030931);  // 1994-03-07 09:02:11 UTC
    const std::string golden =
        test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "tests/golden/sample.lst");
    ASSERT_FALSE(golden.empty());
    const test::RunResult got = run_program({"sample.ucf"}, dir_.path());
    EXPECT_EQ(dump(got.out), dump(golden));
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, 0);
}

// The program itself writes the sample's Mozc keymap, on every target: the
// bytes a page or a node user downloads are the native program's.
TEST_F(EndToEnd, SampleMozcKeymapMatchesItsGoldenCopy) {
    dir_.write("sample.ucf",
               test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "examples/SAMPLE.UCF"));
    const std::string golden =
        test::read_file(std::filesystem::path(BINDLIST_SOURCE_DIR) / "tests/golden/sample.mozc.tsv");
    ASSERT_FALSE(golden.empty());
    const test::RunResult got = run_program({"-f", "mozc", "sample.ucf"}, dir_.path());
    EXPECT_EQ(dump(got.out), dump(golden));
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.err, "bindlist: sample.ucf: 38 bindings left out of the keymap; '--verbose' names each\n");
    const test::RunResult verbose = run_program({"--verbose", "-f", "mozc", "sample.ucf"}, dir_.path());
    EXPECT_EQ(dump(verbose.out), dump(golden));
    EXPECT_NE(verbose.err.find("bindlist: sample.ucf: function 37 (全文字削除) [CTRL]+U: left out of Composition"),
              std::string::npos)
        << verbose.err;
}

// A Japanese name is shown in the DOS bytes in Shift-JIS, the bracket at
// column 79 as for any name; on every target, the node build's included.
TEST_F(EndToEnd, AJapaneseNameIsShownInShiftJis) {
    dir_.write("キー.ucf", sample_key_line(), 763030931);
    const test::RunResult got = run_program({"キー.ucf"}, dir_.path());
    ASSERT_EQ(got.status, 0) << dump(got.err);
    const std::string title_end = "\x81\x6B\x83\x4C\x81\x5B.UCF  94-03-07 09:02:10\x81\x6C\r\n";
    ASSERT_GE(got.out.size(), 81U);
    EXPECT_EQ(dump(got.out.substr(81 - title_end.size(), title_end.size())), dump(title_end));
    const test::RunResult missing = run_program({"ない.ucf"}, dir_.path());
    EXPECT_EQ(dump(missing.err), dump(test::cannot_open("\x82\xC8\x82\xA2.UCF")));
    // In UTF-8, as typed, on Windows too.
    const test::RunResult utf8 = run_program({"-u", "キー.ucf"}, dir_.path());
    ASSERT_EQ(utf8.status, 0) << dump(utf8.err);
    EXPECT_NE(utf8.out.find("〔キー.ucf  94-03-07 09:02:10〕\n"), std::string::npos) << utf8.out.substr(0, 120);
}

TEST_F(EndToEnd, PathIsShownWholeAndUpperCasedWhereLettersStand) {
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
    // A name that is not UTF-8 keeps its bytes; a second byte in a..z is
    // part of its character and stays: 0x83 0x61 does not become 0x83 0x41.
    // (Node hands a program UTF-8 text and Windows UTF-16: no raw Shift-JIS
    // name reaches it there.)
    const std::string name = "\x83\x61%d.ucf";
    dir_.write(name, sample_key_line(), 763030931);
    const test::RunResult got = run_program({name}, dir_.path());
    ASSERT_EQ(got.status, 0) << dump(got.err);
    EXPECT_NE(got.out.find("\x81\x6B\x83\x61%D.UCF  94-"), std::string::npos) << dump(got.out.substr(0, 90));
#endif

    // A path far past 79 bytes opens and is shown whole; nothing is cut.
    std::filesystem::path deep = dir_.path();
    std::string relative;
    for (int i = 0; i < 6; ++i) {
        const std::string part = "folder-with-a-long-name-" + std::to_string(i);
        deep /= part;
        relative += part + "/";
    }
    std::filesystem::create_directories(deep);
    const auto file = deep / "keys.ucf";
    dir_.write(std::filesystem::relative(file, dir_.path()).string(), sample_key_line(), 763030931);
    relative += "keys.ucf";
    const test::RunResult deep_run = run_program({relative}, dir_.path());
    ASSERT_EQ(deep_run.status, 0) << dump(deep_run.err);
    const std::string upper = test::upper_cased(relative);
    const std::string title_end = "\x81\x6B" + upper + "  94-03-07 09:02:10\x81\x6C\r\n";
    EXPECT_EQ(dump(deep_run.out.substr(24, title_end.size())), dump(title_end));
}

TEST_F(EndToEnd, UsageTextNeedsNoStandardOutput) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node starts a program with its standard output open";
#endif
    expect_run({}, {"", kUsage, 0}, StdoutTo::closed);
}

// A FIFO opens once for the scan; its stamp is read without opening it
// again, which would wait for a writer that has gone.
TEST_F(EndToEnd, AFifoNeverHangsTheRun) {
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "no FIFO here";
#else
    const auto fifo = dir_.path() / "pipe.ucf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::alarm(60);
        const int handle = ::open(fifo.c_str(), O_WRONLY);
        const std::string_view bytes = "/KEY=\n";
        const bool written = handle >= 0 && ::write(handle, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::_exit(written ? 0 : 1);
    }
    const test::RunResult got = run_program({"pipe.ucf"}, dir_.path());
    int writer_status = 0;
    ::waitpid(writer, &writer_status, 0);
    EXPECT_EQ(got.status, 0) << dump(got.err);
    expect_listing(got.out);
    EXPECT_NE(got.out.find("PIPE.UCF"), std::string::npos);
#endif
}

// On Windows the C runtime's start-up expands a file-name pattern, as the
// DOS start-up did; a POSIX shell does that before the program starts.
TEST_F(EndToEnd, FileNamePatternsExpandAsOnDos) {
#ifdef _WIN32
    dir_.write("one.ucf", sample_key_line(), 763030931);
    dir_.write("two.key", sample_key_line());
    dir_.write("three.key", sample_key_line());
    {
        SCOPED_TRACE("one match: that file's listing, its name upper-cased");
        const test::RunResult got = run_program({"*.ucf"}, dir_.path());
        EXPECT_EQ(got.status, 0) << dump(got.err);
        EXPECT_NE(got.out.find("\x81\x6BONE.UCF  94-03-07 09:02:10\x81\x6C\r\n"), std::string::npos);
    }
    {
        SCOPED_TRACE("two matches: the usage text");
        expect_run({"*.key"}, {"", kUsage, 0});
    }
    {
        SCOPED_TRACE("no match: the pattern as typed");
        expect_run({"none*.ucf"}, {"", cannot_open("NONE*.UCF"), 255});
    }
#else
    GTEST_SKIP() << "on POSIX hosts the shell expands file-name patterns";
#endif
}

// Generated files through the program: the status follows from the plain
// reader, and a file whose key-definition line is wrapped in noise (lines
// before it, CRs inside it, a lower-case prefix, anything after it) lists
// exactly like a file holding that line alone.
TEST_F(EndToEnd, GeneratedFilesListLikeTheirKeyLineAlone) {
    test::FileGenerator generator(4242);
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE("file " + std::to_string(i));
        const std::string data = generator.slot_data();

        std::string noisy;
        for (int lines = generator.pick(0, 3); lines > 0; --lines) {
            noisy += "/DIC" + std::string(static_cast<std::size_t>(generator.pick(0, 1200)), 'x') +
                     (generator.pick(0, 1) ? "\r\n" : "\n");
        }
        std::string line = (generator.pick(0, 1) ? "/key=" : "/KEY=") + data;
        for (int crs = generator.pick(0, 5); crs > 0; --crs) {
            line.insert(static_cast<std::size_t>(generator.pick(0, static_cast<int>(line.size()))), 1, '\r');
        }
        const std::string tail = generator.pick(0, 1) ? "\r\n/KEY=" + generator.slot_data() : "\x1A/KEY=";
        noisy += line + tail;

        dir_.write("clean.ucf", "/KEY=" + data + "\r\n", 763030931);
        dir_.write("noisy.ucf", noisy, 763030931);
        const test::RunResult clean = run_program({"clean.ucf"}, dir_.path());
        const test::RunResult got = run_program({"noisy.ucf"}, dir_.path());
        ASSERT_EQ(got.status, 0) << dump(got.err);
        expect_listing(got.out);
        // Only the title lines differ, in the file's name.
        const auto after_title = [](const std::string& out) { return out.substr(out.find("\r\n") + 2); };
        EXPECT_EQ(dump(after_title(got.out)), dump(after_title(clean.out)));
        EXPECT_EQ(got.err, "");

        const std::string random_file = generator.file();
        dir_.write("random.ucf", random_file);
        const test::RunResult random_run = run_program({"random.ucf"}, dir_.path());
        const bool has_key_line = test::reference_key_line(random_file).has_value();
        EXPECT_EQ(random_run.status, has_key_line ? 0 : 1) << dump(random_file);
        if (has_key_line) {
            expect_listing(random_run.out);
        } else {
            EXPECT_EQ(random_run.out, "");
            EXPECT_EQ(dump(random_run.err), dump(no_key_line("RANDOM.UCF")));
        }
    }
}

}  // namespace
}  // namespace bindlist

namespace bindlist {
namespace {

// The modern command line through the built program: standard input from a
// pipe, several files, and the statuses and lines of its usage errors.
TEST(ModernCall, RunsAsBuilt) {
    test::TempDir dir;
    dir.write("keys.ucf", test::key_line_file(), 763030931);
    dir.write("plain.ucf", "/DIC=A\r\n");
    const std::string listing = run_program({"keys.ucf"}, dir.path()).out;
    const std::string rows = listing.substr(listing.find("\r\n") + 2);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::optional<std::string> input;
        std::string out_begins;
        std::string err;
        int status;
    };
    const Case cases[] = {
        {"a DOS call on standard input", {"-"}, test::key_line_file(), "\x81\xA1", "", 0},
        {"standard input among files", {"-u", "plain.ucf", "-"}, test::key_line_file(), "■ＡＴＯＫ８",
         "bindlist: plain.ucf: no key-definition line (/KEY=..)\n", 1},
        {"an empty pipe", {"-"}, std::string(), "", no_key_line("-"), 1},
        {"-- before a name that begins with -", {"--", "-x.ucf"}, std::nullopt, "",
         "bindlist: -X.UCF: cannot be opened\r\n", 255},
        {"help on standard output", {"--help"}, std::nullopt, "Usage: bindlist [OPTION]... FILE...\n", "", 0},
        {"version, from project()", {"-V"}, std::nullopt, "bindlist " BINDLIST_VERSION "\n", "", 0},
        {"an unknown option", {"--list", "keys.ucf"}, std::nullopt, "",
         "bindlist: unknown option '--list'; see 'bindlist --help'\n", 64},
        {"a modern call without a file", {"-u"}, std::nullopt, "", "bindlist: no file given; see 'bindlist --help'\n",
         64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RunOptions options;
        options.input = c.input;
        const test::RunResult got = run_program(c.args, dir.path(), options);
        EXPECT_EQ(dump(got.out.substr(0, c.out_begins.size())), dump(c.out_begins));
        EXPECT_EQ(got.out.empty(), c.out_begins.empty());
        EXPECT_EQ(dump(got.err), dump(c.err));
        EXPECT_EQ(got.status, c.status);
    }

    // Standard input lists like the file itself; a pipe has no date.
    test::RunOptions piped;
    piped.input = test::key_line_file();
    const test::RunResult from_pipe = run_program({"-"}, dir.path(), piped);
    EXPECT_EQ(dump(from_pipe.out.substr(from_pipe.out.find("\r\n") + 2)), dump(rows));
    EXPECT_NE(from_pipe.out.find("\x81\x6B-  80-00-00 00:00:00\x81\x6C\r\n"), std::string::npos);

    // Several files through the program: the same listing twice, an empty
    // line between, and the DOS bytes kept by --sjis.
    const test::RunResult twice = run_program({"--sjis", "keys.ucf", "keys.ucf"}, dir.path());
    EXPECT_EQ(twice.status, 0);
    EXPECT_EQ(dump(twice.out), dump(listing + "\r\n" + listing));
}

// A document over many files, as the program runs: every file's object in
// order, the failed ones among them. The node build, whose memory is fixed,
// once ran out of it after about 55 files when the whole document was held.
TEST(ModernCall, JsonListsManyFilesInOneDocument) {
    test::TempDir dir;
    dir.write("keys.ucf", test::key_line_file(), 763030931);
    std::vector<std::string> args = {"-f", "json"};
    constexpr int kFiles = 400;
    for (int i = 0; i < kFiles; ++i) {
        args.emplace_back(i == kFiles / 2 ? "missing.ucf" : "keys.ucf");
    }
    const test::RunResult got = run_program(args, dir.path());
    EXPECT_EQ(got.status, 255);
    const nlohmann::json doc = nlohmann::json::parse(got.out);
    ASSERT_EQ(doc.size(), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(doc[kFiles / 2]["status"], 255);
    EXPECT_EQ(doc[kFiles - 1]["functions"].size(), 124U);
    EXPECT_EQ(doc[kFiles - 1]["modified"], "1994-03-07T09:02:10");
}

}  // namespace
}  // namespace bindlist
