// The run flow: the command line, the two ways a file can fail, the listing.
//
// One argument, the environment file's path. The file is opened as typed; the
// header and the messages show the path upper-cased (a..z only). Any other
// number of arguments gives the usage text. The outcome is the exit status.
#pragma once

#include <span>

#include "text_stream.hpp"

namespace bindlist {

enum class ExitStatus : int {
    ok = 0,             // the listing was printed, or the usage text shown
    no_key_line = 1,    // the file has no key-definition line
    write_failed = 2,   // standard output could not be written
    cannot_open = 255,  // the file cannot be opened
};

// args: the program's word and its arguments. The listing goes to out, the
// usage text and the messages to err, both as DOS text.
ExitStatus run(std::span<const char* const> args, ByteSink& out, ByteSink& err);

// Writes the usage text to err.
void show_usage(TextWriter& err);

}  // namespace bindlist
