/*
 * Checks the printed listing byte by byte: its four header lines, the columns of a row, and the
 * body made from a whole environment. Each test prints through a TextWriter into a string sink,
 * flushes it, and then takes the text apart at its CR LF pairs; the flush has to come before the
 * text is read. Widths are counted in bytes, so a double-byte character takes two columns. The
 * expected text is written as CP932 bytes.
 */
#include "outputs/list_output.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;

// "■ＡＴＯＫ８キー定義一覧", 24 bytes
constexpr std::string_view kTitle =
    "\x81\xA1\x82\x60\x82\x73\x82\x6E\x82\x6A\x82\x57\x83\x4C\x81\x5B\x92\xE8\x8B\x60\x88\xEA\x97\x97";
constexpr std::string_view kOpen = "\x81\x6B";   // 〔
constexpr std::string_view kClose = "\x81\x6C";  // 〕

// Prints the header alone and returns its lines without their CR LF, so that the tests can index
// them.
std::vector<std::string> header_lines(std::string_view path, std::string_view stamp) {
    test::StringSink sink;
    TextWriter out(sink);
    print_list_header(out, path, stamp);
    EXPECT_TRUE(out.flush());
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < sink.text.size();) {
        const std::size_t end = sink.text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos);
        // The split is at CR LF, so an LF left inside a line is one that came without its CR.
        EXPECT_EQ(sink.text.substr(start, end - start).find('\n'), std::string::npos) << "a lone LF";
        lines.push_back(sink.text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The line is filled with blanks between title and bracket to 79 bytes. With a 5-byte path and a
// 17-byte stamp, 24 for the title, 4 for the brackets, 2 between path and stamp and the 22 given
// make 52, which leaves 27 blanks. Past 79 the line grows and no blank is put in.
TEST(Listing, TitleLineRightAlignsPathAndStamp) {
    struct Case {
        const char* what;
        std::string path;
        std::string_view stamp;
        std::size_t blanks;  // between the title and 〔
    };
    const Case cases[] = {
        {"5-byte path, 17-byte stamp", "A.UCF", "94-01-05 09:07:30", 27},
        {"18-byte stamp: one blank fewer", "A.UCF", "101-01-05 09:07:30", 26},
        {"32-byte path fills the field", std::string(32, 'P'), "94-01-05 09:07:30", 0},
        {"31-byte path and 18-byte stamp fill it too", std::string(31, 'P'), "101-01-05 09:07:30", 0},
        {"40-byte path pushes it right, nothing cut", std::string(40, 'P'), "94-01-05 09:07:30", 0},
        {"200-byte path is shown whole", std::string(200, 'Q'), "94-01-05 09:07:30", 0},
        {"path with % and a double-byte character", "C:\\%S%D\\\x8A\xBF.UCF", "94-01-05 09:07:30", 18},
        {"empty path", "", "94-01-05 09:07:30", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = header_lines(c.path, c.stamp);
        ASSERT_EQ(lines.size(), 4U);
        const std::string expected = std::string(kTitle) + std::string(c.blanks, ' ') + std::string(kOpen) +
                                     c.path + "  " + std::string(c.stamp) + std::string(kClose);
        EXPECT_EQ(dump(lines[0]), dump(expected));
        // 23 and 7 together are the 30 fixed bytes: the title, both brackets and the two blanks. A
        // 40-byte path with a 17-byte stamp gives 87.
        EXPECT_EQ(lines[0].size(), std::max<std::size_t>(79, 23 + c.path.size() + c.stamp.size() + 7));
    }
}

TEST(Listing, RuleAndHeadingLinesAreFixed) {
    const std::vector<std::string> lines = header_lines("A.UCF", "94-01-05 09:07:30");
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[1], std::string(79, '-'));
    // "No.", "機" at 12, "能" at 18 (its second byte a backslash), "キー定義(1)" at 35, "キー定義(2)" at 59
    const std::string keydef = "\x83\x4C\x81\x5B\x92\xE8\x8B\x60";
    EXPECT_EQ(dump(lines[2]), dump("No.         \x8B\x40    \x94\x5C               " + keydef + "(1)" +
                                   std::string(13, ' ') + keydef + "(2)"));
    // The heading stops after its last word, at 59 + 11 bytes, and is not padded to the rule's 79.
    EXPECT_EQ(lines[2].size(), 70U);
    // The groups of dashes begin at 0, 5, 32 and 56; the last two are where a row's two names
    // begin.
    EXPECT_EQ(lines[3], std::string(4, '-') + " " + std::string(26, '-') + " " + std::string(23, '-') + " " +
                            std::string(23, '-'));
}

// The label is padded to 32 bytes and name 1 to 24, which puts name 2 at column 56. A longer name
// 1 is not cut and gets no blank after it: 33 bytes end at column 65, and name 2 starts there.
TEST(Listing, RowColumnsCountBytes) {
    struct Case {
        const char* what;
        std::string label;
        std::string name1;
        std::string name2;
        std::string row;
    };
    const std::string label32(32, 'L');
    const Case cases[] = {
        {"short label and names", "  1 : X", "[XFER]", "[SPACE]",
         "  1 : X" + std::string(25, ' ') + "[XFER]" + std::string(18, ' ') + "[SPACE]"},
        {"32-byte label: name 1 follows at once", label32, "[BS]", " -- ",
         label32 + "[BS]" + std::string(20, ' ') + " -- "},
        {"23-byte name 1 keeps one blank", label32, "[GRPH]+[CTRL]+[ROLL UP]", "[BS]",
         label32 + "[GRPH]+[CTRL]+[ROLL UP] [BS]"},
        {"24-byte name 1 touches name 2", label32, "[GRPH]+[CTRL]+[HOME CLR]", "[BS]",
         label32 + "[GRPH]+[CTRL]+[HOME CLR][BS]"},
        {"33-byte name 1 pushes name 2 to column 65", label32, "[SHIFT]+[GRPH]+[CTRL]+[ROLL DOWN]", "[BS]",
         label32 + "[SHIFT]+[GRPH]+[CTRL]+[ROLL DOWN][BS]"},
        {"double-byte label padded by bytes", "  1 : \x95\xCF\x8A\xB7", "[CR]", "[CR]",
         "  1 : \x95\xCF\x8A\xB7" + std::string(22, ' ') + "[CR]" + std::string(20, ' ') + "[CR]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::StringSink sink;
        TextWriter out(sink);
        print_list_row(out, c.label, c.name1, c.name2);
        ASSERT_TRUE(out.flush());
        EXPECT_EQ(dump(sink.text), dump(c.row + "\r\n"));
    }
}

TEST(Listing, BodyHas124RowsInFunctionOrder) {
    // Every slot starts with nothing assigned, so the rows other than function 1's show the mark
    // for an empty key.
    std::vector<std::string> slots = std::vector<std::string>(kSlotCount, "FFFFFFFF");
    slots[8] = "10010020";  // function 1: [CTRL]+A, [SPACE]
    const FileFacts facts = test::facts_of("A.UCF", test::key_line(slots));
    test::StringSink sink;
    TextWriter out(sink);
    print_listing(out, facts);
    ASSERT_TRUE(out.flush());

    std::vector<std::string> rows;
    std::size_t after_header = 0;
    // Steps over the four header lines, leaving after_header at the first byte of the body.
    for (int line = 0; line < 4; ++line) {
        after_header = sink.text.find("\r\n", after_header) + 2;
    }
    for (std::size_t start = after_header; start < sink.text.size();) {
        const std::size_t end = sink.text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every row ends in CR LF";
        rows.push_back(sink.text.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(rows.size(), 124U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows go by function number, not by slot: function 1 is read from slot 8 but printed
        // first.
        const int number = label_function_number(rows[i]);
        EXPECT_EQ(number, static_cast<int>(i) + 1);
    }
    // "  1 : 変換(次候補)１", padded to 32 bytes, then the two names.
    EXPECT_EQ(dump(rows[0]), dump("  1 : \x95\xCF\x8A\xB7(\x8E\x9F\x8C\xF3\x95\xE2)\x82\x50"
                                  "            [CTRL]+A                [SPACE]"));
    // function_label takes a slot, so row 1, which is function 2, has the label of slot 9. That
    // label is 20 bytes, padded by 12.
    EXPECT_EQ(dump(rows[1]), dump(std::string(function_label(9)) + std::string(12, ' ') + " -- " +
                                  std::string(20, ' ') + " -- "));
    // Slot 0 belongs to function 39, and its label fills all 32 bytes of the column.
    EXPECT_EQ(rows[38].substr(0, 32), function_label(0));
    EXPECT_EQ(rows[123].substr(0, 24), function_label(122));
}

}  // namespace
}  // namespace bindlist
