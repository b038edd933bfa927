// Writes the listing: the DOS bytes, or UTF-8 in terminal columns.
#include "outputs/list_output.hpp"

#include <array>

#include "text/sjis_text.hpp"
#include "text/text_format.hpp"
#include "outputs/file_name_text.hpp"

namespace bindlist {

namespace {

// "〔" 81 6B, "〕" 81 6C
constexpr auto kPathStamp = both(u8"〔%s  %s〕\n");
// "■" 81 A1, "ＡＴＯＫ８" 82 60 82 73 82 6E 82 6A 82 57,
// "キー定義一覧" 83 4C 81 5B 92 E8 8B 60 88 EA 97 97
constexpr auto kTitle = both(u8"■ＡＴＯＫ８キー定義一覧");
// The bracketed path and stamp, with their line end, are right-aligned in
// what the title leaves of this: 56 bytes after the title's 24 in DOS.
constexpr int kTitleLine = 80;
constexpr std::string_view kTitleFormat = "%s%*s";
constexpr std::string_view kRule1a = "----------------------------------------";
constexpr std::string_view kRule1b = "---------------------------------------\n";
// "機" 8B 40, "能" 94 5C (its second byte is that of the backslash)
constexpr auto kHeading1 = both(u8"No.         機    能               ");
constexpr auto kHeading2 = both(u8"キー定義(1)             キー定義(2)\n");
constexpr std::string_view kRule2a = "---- -------------------------- ";
constexpr std::string_view kRule2b = "----------------------- -----------------------\n";
constexpr std::string_view kRow = "%-32s%-24s%s\n";

static_assert(kPathStamp.sjis.size == 11);
static_assert(kTitle.sjis.size == 24 && kTitleLine - 24 == 56);
static_assert(kRule1a.size() == 40 && kRule1b.size() == 40);
static_assert(kHeading1.sjis.size == 35 && kHeading2.sjis.size == 36);
static_assert(kRule2a.size() == 32 && kRule2b.size() == 48);
static_assert(kRow.size() == 13);

}  // namespace

void print_list_header(TextWriter& out, std::string_view path, std::string_view stamp, TextForm form) {
    const std::string_view title = kTitle.in(form.encoding);
    const int field = kTitleLine - static_cast<int>(text_width(title, form.measure));
    const std::array<FormatArg, 2> path_stamp{path, stamp};
    print(out, kTitleFormat, {title, field, FormatArg::formatted(kPathStamp.in(form.encoding), path_stamp)},
          form.measure);
    out.put(kRule1a);
    out.put(kRule1b);
    out.put(kHeading1.in(form.encoding));
    out.put(kHeading2.in(form.encoding));
    out.put(kRule2a);
    out.put(kRule2b);
}

void print_list_row(TextWriter& out, std::string_view label, std::string_view key_name1, std::string_view key_name2,
                    TextForm form) {
    print(out, kRow, {label, key_name1, key_name2}, form.measure);
}

void print_listing(TextWriter& out, const FileFacts& facts, TextForm form) {
    print_list_header(out, name_text(facts.name, form.encoding), stamp_text(facts.stamp, StampForm::listing).view(),
                      form);
    for (const FunctionRow& row : facts.rows) {
        print_list_row(out, row.label(form.encoding), row.key1.in(form.encoding), row.key2.in(form.encoding), form);
    }
}

void ListingRenderer::write_file(const FileFacts& facts) {
    if (!facts.listed()) {
        return;
    }
    if (listed_) {
        out_.put("\n");
    }
    print_listing(out_, facts, form_);
    listed_ = true;
}

}  // namespace bindlist
