// The listing's layout: four header lines, then one row per function.
//
//   ■ＡＴＯＫ８キー定義一覧                 〔PATH  YY-MM-DD hh:mm:ss〕
//   -------------------------------------------------------------------------------
//   No.         機    能               キー定義(1)             キー定義(2)
//   ---- -------------------------- ----------------------- -----------------------
//   LABEL (32 wide)                 KEY NAME 1 (24 wide)    KEY NAME 2
//
// The bracketed path and stamp end at column 79 when they fit; a longer path
// pushes them right and nothing is cut. A row is the label left-aligned in 32,
// key name 1 left-aligned in 24, then key name 2 with nothing after it.
//
// In the DOS bytes every width counts bytes, a full-width character two. In
// UTF-8 the same rules count a terminal's columns, where ■ and the arrows may
// be one column or two: the columns then line up as the bytes do in DOS.
#pragma once

#include <string_view>

#include "sjis_text.hpp"
#include "text_format.hpp"
#include "text_stream.hpp"

namespace bindlist {

// How a listing is written: its encoding and how its widths are counted.
// The line ends are the writer's: CR LF for the DOS bytes, LF for UTF-8.
struct ListingForm {
    Encoding encoding = Encoding::sjis;
    Measure measure = Measure::bytes;
};

inline constexpr ListingForm kDosForm{};

// path: the path as shown (upper-cased in the DOS bytes); stamp: the file
// stamp text.
void print_list_header(TextWriter& out, std::string_view path, std::string_view stamp,
                       ListingForm form = kDosForm);

void print_list_row(TextWriter& out, std::string_view label, std::string_view key_name1,
                    std::string_view key_name2, ListingForm form = kDosForm);

}  // namespace bindlist
