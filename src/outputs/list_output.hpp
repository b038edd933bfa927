// The listing: four header lines, then one row per function.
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
// In the DOS bytes every width counts bytes, a full-width character two, and
// the path is shown upper-cased. In UTF-8 the same rules count a terminal's
// columns, where ■ and the arrows may be one column or two, so the columns
// line up as the bytes do in DOS; the path is shown as typed, since on a
// case-sensitive host the upper-cased name is another file.
#pragma once

#include <string_view>

#include "facts/file_facts.hpp"
#include "outputs/renderer.hpp"
#include "text/text_stream.hpp"

namespace bindlist {

// The whole listing of a listed file.
void print_listing(TextWriter& out, const FileFacts& facts, TextForm form = kDosForm);

// path: the path as shown; stamp: the file stamp text.
void print_list_header(TextWriter& out, std::string_view path, std::string_view stamp, TextForm form = kDosForm);

void print_list_row(TextWriter& out, std::string_view label, std::string_view key_name1, std::string_view key_name2,
                    TextForm form = kDosForm);

// The listings of the listed files, an empty line between two.
class ListingRenderer final : public Renderer {
public:
    ListingRenderer(TextWriter& out, TextForm form) : Renderer(out), out_(out), form_(form) {}

protected:
    void write_file(const FileFacts& facts) override;

private:
    TextWriter& out_;
    TextForm form_;
    bool listed_ = false;
};

}  // namespace bindlist
