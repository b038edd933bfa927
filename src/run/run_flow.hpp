// The run flow: the command line, the files, the outputs and the status.
//
// A DOS call (no option word) runs as the DOS program did: one argument, the
// environment file's path, opened as typed and shown upper-cased; any other
// number of arguments gives the usage text. A modern call lists any number
// of files in the format and encoding its options ask for. Either way each
// stream that is a UTF-8 terminal gets UTF-8 unless an option says otherwise;
// everything else gets exactly the DOS bytes. The outcome is the exit status.
#pragma once

#include <span>

#include "facts/exit_status.hpp"
#include "text/text_stream.hpp"

namespace bindlist {

// args: the program's word and its arguments. The listing goes to out, the
// usage text and the messages to err.
ExitStatus run(std::span<const char* const> args, ByteSink& out, ByteSink& err);

}  // namespace bindlist
