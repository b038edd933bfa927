// What the program tells its user on the error stream, and its help.
//
// The DOS texts (the usage text and the two messages about a file) are the
// DOS program's, in Shift-JIS with the path upper-cased. Their UTF-8 form is
// the same text naming the path as typed, each message ending in a line end
// and the open failure giving the system's reason. The help, the version and
// the usage errors of a modern call are in the run's language (English,
// or Japanese from the catalog), always in UTF-8.
#pragma once

#include <string>
#include <span>
#include <string_view>

#include "text/encoding.hpp"
#include "facts/file_facts.hpp"
#include "sources/tree_source.hpp"
#include "text/text_stream.hpp"

namespace bindlist {

// The DOS usage text: an empty line, the banner, an empty line, the usage line.
void show_usage(TextWriter& err, Encoding encoding = Encoding::sjis);

// The message of a file that could not be listed: "Error : " and its
// failure's text (failure_text.hpp), as DOS wrote it in the DOS bytes.
void print_file_error(TextWriter& err, const FileFacts& facts, Encoding encoding);

// What the DOS call adds on a UTF-8 terminal, after the DOS program's own
// words: where the modern calls are, after the usage; how to read a disk
// image's files, after a disk image's listing (listed: of a key line in
// its raw bytes) or its missing key-definition line.
void print_modern_hint(TextWriter& err);
void print_image_hint(TextWriter& err, std::string_view word, bool listed);
// How a folder named without -r is read.
void print_folder_hint(TextWriter& err, std::string_view word);

void print_write_failed(TextWriter& err, Encoding encoding);

// An output's note to the user (a catalog's msgid), as one message line.
void print_output_note(TextWriter& err, std::string_view note, Encoding encoding);

// After a walk of folders (-r): how many compressed images it left out and
// how to read them, and with verbose each by its path and why.
void print_left_out(TextWriter& err, std::span<const LeftOut> left_out, bool verbose, Encoding encoding);

// How far a walk of folders has come, in short words: "5664 looked at, 5664
// disk images, 11329 environment files".
std::string progress_text(std::size_t files, std::size_t images, std::size_t found);

// A modern call's warning that the slots of these functions hold characters
// that are not hexadecimal digits, which the listing shows as 0: one line,
// for the run's notes to put the path before.
std::string not_hexadecimal_text(std::span<const int> functions);

// The same for the functions whose slot the key-definition line ends
// before: "the key-definition line ends early: the keys of functions ...
// past its end read as 0".
std::string past_line_end_text(std::span<const int> functions);

// A modern call's usage error: "bindlist: WHAT; see 'bindlist --help'".
void print_usage_error(TextWriter& err, std::string_view what, Encoding encoding);

void print_help(TextWriter& out, Encoding encoding);
void print_version(TextWriter& out);

}  // namespace bindlist
