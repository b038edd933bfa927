/*
 * Writes the listing's header and its rows straight to the writer from fixed templates, keeping
 * nothing between calls. The caller prints the header first, then one row for each function. The
 * asserted sizes are byte counts in Shift_JIS, so a changed template fails to compile until its
 * columns are counted again.
 */
#include "listing_layout.hpp"

#include <array>

#include "sjis_text.hpp"
#include "text_format.hpp"

namespace bindlist {

namespace {

// "〔" 81 6B, "〕" 81 6C
constexpr auto kPathStamp = sjis(u8"〔%s  %s〕\n");
// "■" 81 A1, "ＡＴＯＫ８" 82 60 82 73 82 6E 82 6A 82 57,
// "キー定義一覧" 83 4C 81 5B 92 E8 8B 60 88 EA 97 97
constexpr auto kTitle = sjis(u8"■ＡＴＯＫ８キー定義一覧%56s");
constexpr std::string_view kRule1a = "----------------------------------------";
constexpr std::string_view kRule1b = "---------------------------------------\n";
// "機" 8B 40, "能" 94 5C (its second byte is that of the backslash)
constexpr auto kHeading1 = sjis(u8"No.         機    能               ");
constexpr auto kHeading2 = sjis(u8"キー定義(1)             キー定義(2)\n");
// Its 32 columns, and the 24 of the first key's rule and gap, are the widths kRow pads to.
constexpr std::string_view kRule2a = "---- -------------------------- ";
constexpr std::string_view kRule2b = "----------------------- -----------------------\n";
constexpr std::string_view kRow = "%-32s%-24s%s\n";

static_assert(kPathStamp.size == 11);
static_assert(kTitle.size == 28);
static_assert(kRule1a.size() == 40 && kRule1b.size() == 40);
static_assert(kHeading1.size == 35 && kHeading2.size == 36);
static_assert(kRule2a.size() == 32 && kRule2b.size() == 48);
static_assert(kRow.size() == 13);

}  // namespace

void print_list_header(TextWriter& out, std::string_view path, std::string_view stamp) {
    const std::array<FormatArg, 2> path_stamp{path, stamp};
    // The bracketed text, its line feed included, is right-aligned in 56 bytes after a 24-byte
    // title. That makes 80 with the line feed, so the closing bracket ends at column 79.
    print(out, kTitle, {FormatArg::formatted(kPathStamp, path_stamp)});
    out.put(kRule1a);
    out.put(kRule1b);
    out.put(kHeading1);
    out.put(kHeading2);
    out.put(kRule2a);
    out.put(kRule2b);
}

void print_list_row(TextWriter& out, std::string_view label, std::string_view key_name1,
                    std::string_view key_name2) {
    print(out, kRow, {label, key_name1, key_name2});
}

}  // namespace bindlist
