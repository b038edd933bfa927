// The outputs a run can write, by the name that -f takes: the one place
// where an output is chosen. A new output is a renderer of its own and one
// row of the table in outputs.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "outputs/renderer.hpp"
#include "text/text_stream.hpp"

namespace bindlist {

struct Output {
    std::string_view name;
    // The listing is the DOS bytes unless its stream is a UTF-8 terminal or
    // an option asks for UTF-8; every other output is UTF-8 wherever it goes.
    bool follows_terminal;
    // A document that holds one file only, which a run must name alone.
    bool one_file;
    std::unique_ptr<Renderer> (*make)(const RenderTarget& target);
};

// The output of that name, or nullptr.
const Output* find_output(std::string_view name);

// The names, for a message: "list, tsv, json, mozc or svg".
std::string output_names();

}  // namespace bindlist
