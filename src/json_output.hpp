// The listing as JSON, for jq and for moving the bindings elsewhere.
//
// One document per run, UTF-8: an array with one object per file, in order.
//
//   [{"path": "KEYS.UCF", "modified": "1994-03-07T09:02:10",
//     "functions": [{"number": 1, "name": "変換(次候補)１",
//                    "keys": [{"name": "[XFER]", "shift": 0, "key": 96},
//                             {"name": null, "shift": 255, "key": 255}]}, ...]},
//    {"path": "missing.ucf", "status": 255, "error": "..."}]
//
// modified is the listing's stamp as local ISO 8601 (the DOS range, even
// seconds), null where it could not be read; a key's name is null where the
// listing shows " -- ". A file that failed carries its status and message.
#pragma once

#include <memory>

#include "file_facts.hpp"
#include "text_stream.hpp"

namespace bindlist {

class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Adds the file's object; status is the file's exit status.
    void add(const FileFacts& facts, int status);
    // Writes the whole document and a line end.
    void print(TextWriter& out) const;

private:
    struct Files;
    std::unique_ptr<Files> files_;
};

}  // namespace bindlist
