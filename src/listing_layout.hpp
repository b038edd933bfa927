// The listing's layout: four header lines, then one row per function.
//
//   ■ＡＴＯＫ８キー定義一覧                 〔PATH  YY-MM-DD hh:mm:ss〕
//   -------------------------------------------------------------------------------
//   No.         機    能               キー定義(1)             キー定義(2)
//   ---- -------------------------- ----------------------- -----------------------
//   LABEL (32 bytes)                KEY NAME 1 (24 bytes)   KEY NAME 2
//
// The bracketed path and stamp end at column 78 when they fit the title's
// 56-byte field; a longer path pushes them right and nothing is cut. A row is
// the label left-aligned in 32 bytes, key name 1 left-aligned in 24, then key
// name 2 with nothing after it. All widths count bytes.
#pragma once

#include <string_view>

#include "text_stream.hpp"

namespace bindlist {

// path: the upper-cased path as shown; stamp: the file stamp text.
void print_list_header(TextWriter& out, std::string_view path, std::string_view stamp);

void print_list_row(TextWriter& out, std::string_view label, std::string_view key_name1,
                    std::string_view key_name2);

}  // namespace bindlist
