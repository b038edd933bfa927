// The seam between the facts of the files and the outputs that show them.
//
// A run hands each file's facts, in order, to one renderer: begin() once,
// file() for every file named (listed or not, so that a document can say
// which failed), end() once. A renderer only formats: it writes to its
// writer as it goes, never opens anything and never asks the host, so its
// memory stays flat however many files a run lists. The messages about the
// files that failed are the run's, on the error stream.
#pragma once

#include "text/encoding.hpp"
#include "facts/file_facts.hpp"
#include "text/text_format.hpp"
#include "text/text_stream.hpp"

namespace bindlist {

// How text is written for one stream: its encoding and how its widths are
// counted. The line ends are the writer's: CR LF for the DOS bytes, LF for
// UTF-8.
struct TextForm {
    Encoding encoding = Encoding::sjis;
    Measure measure = Measure::bytes;
};

inline constexpr TextForm kDosForm{};

struct BaseKeymap;

// What a renderer is made with: its stream and how text is written there,
// the error stream for what it must say beside its document (what it left
// out), and what the options hand the outputs that take more than a file.
struct RenderTarget {
    TextWriter& out;
    TextForm form;
    TextWriter& notes;
    Encoding notes_encoding = Encoding::utf8;
    const BaseKeymap* mozc_base = nullptr;  // the keymap the Mozc keymap goes into
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void begin() {}
    virtual void file(const FileFacts& facts) = 0;
    virtual void end() {}
};

}  // namespace bindlist
