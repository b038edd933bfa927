// The listing as JSON, for jq and for moving the bindings elsewhere.
//
// One document per run, UTF-8: an array with one object per file, in order,
// indented by two blanks as nlohmann::json's dump(2) lays it out.
//
//   [{"path": "KEYS.UCF", "modified": "1994-03-07T09:02:10", "size": 1407, "keys": "3f1c...",
//     "functions": [{"number": 1, "name": "変換(次候補)１",
//                    "keys": [{"name": "[XFER]", "shift": 0, "key": 96},
//                             {"name": null, "shift": 255, "key": 255}]}, ...]},
//    {"path": "missing.ucf", "status": 255, "reason": "not-found", "error": "..."}]
//
// modified is the listing's stamp as ISO 8601 without a zone (the DOS range,
// even seconds), null where it could not be read; size is the file's bytes,
// null where its source does not say (a pipe); a key's name is null where
// the listing shows " -- "; keys is the digest of the bindings
// (facts/keys_digest.hpp), equal for files that bind alike. A file that failed carries its status, the
// code of its reason, the same in every language, and its message. Each file's object is written as soon as its facts are ready, so
// the document's memory is one file's, however many files it holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "facts/file_facts.hpp"
#include "outputs/renderer.hpp"
#include "text/text_stream.hpp"
#include "text/words.hpp"

namespace bindlist {

class JsonRenderer final : public Renderer {
public:
    JsonRenderer(TextWriter& out, const Words& words) : Renderer(out), out_(out), words_(words) {}
    // Closes the array, and a line end.
    void end() override;

protected:
    void write_file(const FileFacts& facts) override;

private:
    TextWriter& out_;
    const Words& words_;
    bool any_ = false;
    std::string text_;                              // the file's object, reused
    // Each function's object as last written, by the codes it was made of:
    // a collection's files mostly bind a function alike.
    struct Row {
        std::array<std::int16_t, 4> codes{};
        std::string text;
    };
    std::array<Row, kFunctionCount> rows_;
    std::unordered_map<std::uint32_t, std::string> keys_;  // each key's object, by its codes

    const std::string& key_text(const KeyName& name, std::int16_t shift, std::int16_t code);
};

// Appends text to out as a JSON string, quotes included; text must be
// valid UTF-8. What is escaped, and how, is nlohmann::json's: the
// two-character escapes, other control characters as \u00xx; everything
// else as it stands.
void append_json_string(std::string& out, std::string_view text);

}  // namespace bindlist
