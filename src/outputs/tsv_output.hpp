// The listing as tab-separated values, for scripts and spreadsheets.
//
// UTF-8 with LF line ends: one header row, then one row per function of each
// listed file, in function-number order:
//
//   path  number  function  key1  key2  shift1  code1  shift2  code2
//
// function is the name without its number; key1 and key2 are the key names
// as the listing spells them, empty where it shows " -- "; the four codes are
// two upper-case hexadecimal digits each. A tab, LF, CR or backslash in a
// field is written \t, \n, \r or \\; any other control character of a path
// (C0, DEL, C1) shows as U+FFFD, so that a file name cannot send a terminal
// an escape sequence.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "facts/file_facts.hpp"
#include "outputs/renderer.hpp"
#include "text/text_stream.hpp"

namespace bindlist {

class TsvRenderer final : public Renderer {
public:
    explicit TsvRenderer(TextWriter& out) : Renderer(out), out_(out) {}
    void begin() override;
    // The 124 rows of a listed file; nothing for one that failed.

protected:
    void write_file(const FileFacts& facts) override;

private:
    TextWriter& out_;
    std::string text_;  // a file's rows, kept for the next file's
    std::array<std::string, kFunctionCount> heads_;  // "\t1\t変換(次候補)１\t" and the like
};

// Appends field to text as a TSV field: a tab, LF, CR or backslash as
// \t, \n, \r or \\.
void escape_field(std::string& text, std::string_view field);

}  // namespace bindlist
