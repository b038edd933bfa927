// The command line, turned into one settings value.
//
// A DOS call is a command line with no option word, a word that begins with
// "-" and has more characters after it. It behaves as the DOS program did:
// one word is the file, any other count gives the usage text. One option
// word anywhere ("--" among them) makes it a modern call, parsed by the C
// library's getopt_long:
//
//   -u, --utf-8           the listing and messages in UTF-8, wherever they go
//       --sjis            the DOS bytes, even to a terminal
//   -f, --format=FORMAT   an output's name: list, tsv, json, files, diff, mozc, svg or ucf
//       --mozc-base=FILE  with -f mozc: the Mozc keymap to put the keys into
//                         (an output's own option, from the outputs' table)
//       --wide-ambiguous  ■ and the arrows two columns wide in UTF-8
//   -h, --help            the usage, and nothing else
//   -V, --version         the version, and nothing else
//   --                    the end of the options
//
// A modern call takes any number of files, with options before, between or
// after them; an output that is one file's document (mozc, svg) takes one. In both kinds of call a lone "-" is standard input.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/outputs.hpp"

namespace bindlist {

enum class CallKind { dos, modern };

enum class Action {
    list,         // list the files
    usage,        // a DOS call without exactly one file: the DOS usage text
    help,         // --help
    version,      // --version
    usage_error,  // a modern call that cannot run: one line, status 64
    complete,     // --complete WORD: what completes WORD inside a disk image, for the shells
};

// Where neither --utf-8 nor --sjis is given, each stream's own kind decides:
// UTF-8 for a UTF-8 terminal, the DOS bytes for anything else.
enum class EncodingChoice { automatic, utf8, sjis };

struct Settings {
    CallKind kind = CallKind::dos;
    Action action = Action::list;
    std::vector<std::string> files;
    const Output* output = &all_outputs().front();  // looked up once, from -f
    EncodingChoice encoding = EncodingChoice::automatic;
    bool wide_ambiguous = false;
    bool verbose = false;  // every note an output has, not its summary
    bool recursive = false;     // a folder stands for every environment file under it
    bool follow_links = false;  // and the walk follows symbolic links
    unsigned jobs = 0;          // the threads that read the walk's files; 0: one a core
    // The file that the format's own option names (--mozc-base=FILE), and
    // that option's name.
    std::optional<std::string> option_file;
    std::string option;
    std::string error;  // for a usage error: what is wrong, in the run's language

    bool operator==(const Settings&) const = default;
};

// args: the program's word and its arguments.
Settings parse_command_line(std::span<const char* const> args);

// The usage error of a document of one file or of two given another number
// of them: count words, or, where word or named is not empty, the entries
// the words name (an image's *.UCF files), the first of which named as
// one can name them alone (word: the one word they came from); empty where
// the count is right for the output.
std::string count_error(const Settings& settings, std::size_t count, std::string_view word = {},
                        std::span<const std::string> named = {});

}  // namespace bindlist
