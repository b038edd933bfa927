// A collection at a glance: -f files over copies and variants, and -f diff
// over pairs, as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/disks.hpp"
#include "test_support.hpp"
#include "text/ascii.hpp"
#include "text/utf8_text.hpp"

namespace bindlist {
namespace {

using Ran = test::InProcessRun;

// The sample with slot 0 (function 39's keys, "00081008": [BS] and
// [CTRL]+H) as codes: eight hexadecimal digits.
std::string with_slot0(const std::string& codes) {
    std::string bytes = test::disks::sample();
    bytes.replace(bytes.find("/KEY=") + 5, 8, codes);
    return bytes;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// A path as a TSV field holds it: each backslash doubled.
std::string field(const std::string& path) {
    std::string escaped;
    for (const char c : path) {
        escaped += c;
        if (c == '\\') {
            escaped += c;
        }
    }
    return escaped;
}

// JSON's "keys" of one file.
std::string json_keys(const std::string& word) {
    const Ran json = test::run_in_process({"-f", "json", word});
    const std::size_t at = json.out.find("\"keys\": \"");
    return at == std::string::npos ? std::string() : json.out.substr(at + 9, 64);
}

// A file written in a folder of its own under dir.
std::string put(const test::TempDir& dir, const std::string& folder, const std::string& name,
                const std::string& bytes) {
    std::filesystem::create_directories(dir.path() / folder);
    dir.write(folder + "/" + name, bytes);
    // The name as UTF-8, as a command line holds it (not in the system's
    // code page, as a Windows path's string() would give it).
    return dir.path().string() + "/" + folder + "/" + name;
}

struct Collection {
    test::TempDir dir;
    std::string a = put(dir, "a", "KEYS.UCF", test::disks::sample());
    std::string copy = put(dir, "b", "COPY.UCF", test::disks::sample());
    std::string variant = put(dir, "b", "キー設定.UCF", with_slot0("00091008"));
    std::string floppy = put(dir, "c", "disk.img", test::disks::good_floppy().bytes);
    std::string nokey = put(dir, "c", "NOKEY.UCF", "/DIC=A\r\n");
    std::string variant_copy = put(dir, "d", "AGAIN.UCF", with_slot0("00091008"));
};

TEST(FilesFormat, EachFileWithTheFirstThatBindsAlike) {
    const Collection c;
    const Ran got = test::run_in_process(
        {"-f", "files", c.a, c.copy, c.variant, c.floppy + "::", c.nokey, c.variant_copy});
    EXPECT_EQ(got.status, 1) << "a file without a key line";
    EXPECT_NE(got.err.find("NOKEY.UCF"), std::string::npos) << got.err;
    const std::vector<std::string> lines = lines_of(got.out);
    ASSERT_EQ(lines.size(), 6U) << got.out;
    EXPECT_EQ(lines[0], "path\tmodified\tsize\tkeys\tsame_as");
    const std::string in_floppy = c.floppy + "::\\ATOK\\KEYS.UCF";
    struct Row {
        std::string path;
        std::string word;  // that names it alone, for JSON
        std::string size;
        std::string same_as;
    } const rows[] = {
        {c.a, c.a, "1407", ""},
        {c.copy, c.copy, "1407", c.a},
        {c.variant, c.variant, "1407", ""},
        {in_floppy, c.floppy + "::ATOK/KEYS.UCF", "1407", c.a},  // a file in an image: its entry's size
        {c.variant_copy, c.variant_copy, "1407", c.variant},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].path);
        const std::string keys = json_keys(rows[i].word);
        ASSERT_EQ(keys.size(), 64U);
        const std::string path = field(rows[i].path);
        const std::string same_as = field(rows[i].same_as);
        EXPECT_EQ(lines[i + 1].substr(0, path.size() + 1), path + "\t");
        EXPECT_EQ(lines[i + 1].substr(lines[i + 1].size() - keys.size() - same_as.size() - 1), keys + "\t" + same_as);
        EXPECT_NE(lines[i + 1].find("\t" + rows[i].size + "\t"), std::string::npos) << lines[i + 1];
    }
    EXPECT_NE(json_keys(c.a), json_keys(c.variant));
    EXPECT_NE(lines[4].find("\t1994-03-07T09:02:10\t"), std::string::npos) << "the entry's stamp: " << lines[4];
    // JSON says the size too.
    const Ran json = test::run_in_process({"-f", "json", c.a});
    EXPECT_NE(json.out.find("\"size\": 1407,"), std::string::npos) << json.out.substr(0, 200);
}

// On a terminal: the columns lined up by display width, Japanese paths
// and header included, the digest short, no line ending in blanks.
TEST(FilesFormat, OnATerminalTheColumnsLineUpByDisplayWidth) {
    const Collection c;
    const test::ScopedVariable language("LANGUAGE", nullptr);
    const test::ScopedVariable all("LC_ALL", nullptr);
    const test::ScopedVariable messages("LC_MESSAGES", nullptr);
    const test::ScopedVariable lang("LANG", "ja_JP.UTF-8");
    const Ran got = test::run_in_process({"-f", "files", c.a, c.variant, c.copy}, {.out_terminal = true});
    EXPECT_EQ(got.status, 0) << got.err;
    const std::vector<std::string> lines = lines_of(got.out);
    ASSERT_EQ(lines.size(), 4U) << got.out;
    EXPECT_EQ(lines[0].substr(0, lines[0].find(' ')), "ファイル");
    const std::string short_keys = json_keys(c.a).substr(0, 12);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_NE(line.back(), ' ');
    }
    // Each column starts where the header's does.
    for (const std::string& column : {std::string("更新日時"), std::string("割り当て")}) {
        SCOPED_TRACE(column);
        const std::size_t at = display_width(lines[0].substr(0, lines[0].find(column)), AmbiguousWidth::narrow);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // The row's field at that column: what follows the blanks before it.
            std::size_t bytes = 0;
            while (display_width(line.substr(0, bytes), AmbiguousWidth::narrow) < at) {
                ++bytes;
            }
            EXPECT_EQ(display_width(line.substr(0, bytes), AmbiguousWidth::narrow), at) << line;
            EXPECT_EQ(line[bytes - 1], ' ') << line;
            EXPECT_NE(line[bytes], ' ') << line;
        }
    }
    // The sizes end where their header does, as ls aligns them.
    const auto end_of = [](const std::string& line, const std::string& text) {
        return display_width(line.substr(0, line.find(text) + text.size()), AmbiguousWidth::narrow);
    };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(end_of(lines[i], " 1407 "), end_of(lines[0], "サイズ") + 1) << lines[i];
    }
    EXPECT_NE(lines[1].find("  " + short_keys), std::string::npos);
    EXPECT_EQ(lines[1].find(json_keys(c.a)), std::string::npos) << "the whole digest";
    EXPECT_EQ(lines[3].substr(lines[3].size() - c.a.size() - 2), "  " + c.a) << "the copy";
}

TEST(DiffFormat, ComparesTwoFilesFunctionByFunction) {
    const std::string head = " 39 : １文字削除(カーソルの左側)\n";
    struct Case {
        const char* what;
        std::string b;  // A is the sample
        std::string body;
    } const cases[] = {
        {"equal", test::disks::sample(), "\nno function binds otherwise\n"},
        {"one key", with_slot0("00091008"),
         "\n" + head + "      A: [BS]                    [CTRL]+H\n      B: [TAB]                   [CTRL]+H\n"},
        {"both keys", with_slot0("0009100A"),
         "\n" + head + "      A: [BS]                    [CTRL]+H\n      B: [TAB]                   [CTRL]+J\n"},
        {"none assigned", with_slot0("FFFFFFFF"),
         "\n" + head + "      A: [BS]                    [CTRL]+H\n      B:  --                      -- \n"},
        // Two codes no key names show alike: their codes tell them apart.
        {"no names", with_slot0("007F1008"),
         "\n" + head + "      A: [BS]                    [CTRL]+H\n      B: ????                    [CTRL]+H\n"},
    };
    test::TempDir dir;
    const std::string a = dir.write("A.UCF", test::disks::sample()).string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string b = dir.write("B.UCF", c.b).string();
        const Ran got = test::run_in_process({"-f", "diff", a, b});
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.err, "");
        const std::size_t body = got.out.find("\n\n");
        ASSERT_NE(body, std::string::npos) << got.out;
        EXPECT_EQ(got.out.substr(body + 1), c.body);
        EXPECT_EQ(got.out.substr(0, 3 + a.size() + 2), "A: " + a + "  ");
        EXPECT_NE(got.out.find("\nB: " + b + "  "), std::string::npos) << got.out;
    }
    // Keys of one name and other codes show their codes.
    // (Shift code 01 names no modifier: both show "????".)
    const std::string x = dir.write("X.UCF", with_slot0("017E1008")).string();
    const std::string y = dir.write("ANOTHER.UCF", with_slot0("017F1008")).string();
    const Ran unnamed = test::run_in_process({"-f", "diff", x, y});
    // The stamps line up after names of two widths.
    const std::vector<std::string> header = lines_of(unnamed.out);
    ASSERT_GE(header.size(), 2U);
    EXPECT_EQ(header[0].size(), header[1].size()) << unnamed.out;
    EXPECT_EQ(header[0].substr(0, 3 + x.size() + 2 + (y.size() - x.size())), "A: " + x + std::string(y.size() - x.size() + 2, ' '));
    EXPECT_NE(unnamed.out.find("      A: ???? (01 7E)            [CTRL]+H\n      B: ???? (01 7F)            [CTRL]+H\n"),
              std::string::npos)
        << unnamed.out;
}

// Exactly two files, counted after an image's: else the usage error, and
// nothing written; a file that fails fails the document.
TEST(DiffFormat, NamesExactlyTwoFiles) {
    const Collection c;
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string error;  // in the message
    } const cases[] = {
        {{c.a}, 64, "format 'diff' compares two files, and only one is found: " + quoted_ascii(c.a)},
        {{c.a, c.copy, c.variant}, 64, "format 'diff' compares two files, and 3 files are given"},
        {{c.floppy + "::", c.a, c.copy}, 64, "and 3 files are given"},
        {{"-r", c.dir.path().string() + "/b", c.a}, 64, "format 'diff' compares two files, and 3 are found: "},
        {{c.floppy + "::", c.a}, 0, ""},
        {{"-r", c.dir.path().string() + "/b"}, 0, ""},
        {{c.a, c.dir.path().string() + "/missing.ucf"}, 255, "missing.ucf"},
        {{c.nokey, c.a}, 1, "NOKEY.UCF"},
    };
    for (const Case& one : cases) {
        std::vector<std::string> words{"-f", "diff"};
        words.insert(words.end(), one.words.begin(), one.words.end());
        SCOPED_TRACE(words.back());
        const Ran got = test::run_in_process(words);
        EXPECT_EQ(got.status, one.status) << got.err;
        EXPECT_NE(got.err.find(one.error), std::string::npos) << one.error << " in " << got.err;
        EXPECT_EQ(got.out.empty(), one.status != 0) << got.out;
    }
}

// -f ucf: the file's own bytes, from the host or from an image, up to
// 16 MiB; a terminal refused.
TEST(UcfFormat, WritesTheFilesOwnBytes) {
    const Collection c;
    std::string whole = test::disks::sample();
    whole.resize(std::size_t{16} << 20, ';');  // the most that is copied
    const std::string largest = put(c.dir, "e", "LARGEST.UCF", whole);
    const std::string past = put(c.dir, "e", "PAST.UCF", whole + ";");
    struct Case {
        std::string word;
        std::string bytes;  // written; empty: none
        int status;
    } const cases[] = {
        {c.a, test::disks::sample(), 0},
        {c.floppy + "::ATOK/KEYS.UCF", test::disks::sample(), 0},
        {c.variant, with_slot0("00091008"), 0},
        {c.nokey, "/DIC=A\r\n", 1},  // written all the same, as its status says
        {largest, whole, 0},
        {past, "", 255},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.word);
        const Ran got = test::run_in_process({"-f", "ucf", one.word});
        EXPECT_EQ(got.status, one.status) << got.err;
        EXPECT_TRUE(got.out == one.bytes) << got.out.size() << " bytes";
        if (one.status == 255) {
            EXPECT_NE(got.err.find("larger than 16 MiB"), std::string::npos) << got.err;
        }
    }
    const Ran shown = test::run_in_process({"-f", "ucf", c.a}, {.out_terminal = true});
    EXPECT_EQ(shown.status, 64);
    EXPECT_EQ(shown.out, "");
    EXPECT_NE(shown.err.find("redirect them (bindlist -f ucf FILE > KEYS.UCF)"), std::string::npos) << shown.err;
}

}  // namespace
}  // namespace bindlist
