// The outputs a run can write, by the name that -f takes: the one place
// where an output is chosen. A new output is a renderer of its own and one
// row of the table in outputs.cpp, with any option of its own.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "outputs/renderer.hpp"
#include "text/words.hpp"

namespace bindlist {

struct Output {
    std::string_view name;
    // The listing is the DOS bytes unless its stream is a UTF-8 terminal or
    // an option asks for UTF-8; every other output is UTF-8 wherever it goes.
    bool follows_terminal;
    // A document whose standard makes it UTF-8 (RFC 8259 for JSON), which
    // --sjis cannot go with; with any other, --sjis makes the messages and
    // notes the DOS bytes.
    bool utf8_by_standard;
    // The files a document holds, which a run must name exactly: 1 for one
    // file's document, 2 for two compared; 0 for any number.
    std::size_t files;
    // A document of the file's own bytes, which its facts keep, and which
    // is never written to a terminal.
    bool own_bytes;
    // The long option, its own, that takes a value: a file this output
    // reads before any file is listed ("mozc-base"), and what that file is,
    // for messages ("the Mozc keymap"); or a setting, where what it is is
    // empty ("svg-width"); empty for an output without one.
    std::string_view file_option;
    std::string_view file_option_is;
    // What a terminal's error stream is told where that option is not
    // given and the document goes to a file or a pipe; empty for none.
    std::string_view without_option;
    // The renderer; nullptr, and a usage error's text, where the option's
    // file cannot be used.
    std::unique_ptr<Renderer> (*make)(const RenderTarget& target, std::string& error);
};

// Every output, the default first.
std::span<const Output> all_outputs();

// The output of that name in any letter case ("TSV"), or nullptr.
const Output* find_output(std::string_view name);

// The names, for a message: "list, tsv, json, mozc or svg".
std::string output_names(const Words& words);

}  // namespace bindlist
