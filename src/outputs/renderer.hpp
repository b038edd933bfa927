// The seam between the facts of the files and the outputs that show them.
//
// A run hands each file's facts, in order, to one renderer: begin() once,
// file() for every file named (listed or not, so that a document can say
// which failed), end() once. A renderer only formats: it writes to its
// writer as it goes, a file at a time, never opens anything and never asks
// the host, so its memory stays flat however many files a run lists. The
// messages about the files that failed are the run's, on the error stream.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "facts/file_facts.hpp"
#include "facts/input_source.hpp"
#include "text/encoding.hpp"
#include "text/text_format.hpp"
#include "text/text_stream.hpp"
#include "text/words.hpp"

namespace bindlist {

// How text is written for one stream: its encoding and how its widths are
// counted. The line ends are the writer's: CR LF for the DOS bytes, LF for
// UTF-8.
struct TextForm {
    Encoding encoding = Encoding::sjis;
    Measure measure = Measure::bytes;
};

inline constexpr TextForm kDosForm{};

// Where a renderer says what its document leaves out, a line about a file
// at a time. The run owns it: it puts "bindlist: PATH: " before each line,
// writes it in the error stream's encoding, and after what standard output
// has had so far, so that a terminal shows the note after the document.
class Notes {
public:
    virtual ~Notes() = default;
    // text: one line, in UTF-8, without its line end.
    virtual void note(const FileFacts& facts, std::string_view text) = 0;
    // Lines a user asks for (--verbose), each a note; else the one line
    // summary says of them ("38 bindings left out; ...").
    virtual void details(const FileFacts& facts, std::span<const std::string> lines, std::string_view summary) = 0;
};

// What a renderer is made with: its stream and how text is written there,
// where its notes go, the words of the language it speaks, and the file
// its output's own option names (its word as given, and the file opened),
// where the output has one and it was given, and whether a terminal reads it.
struct RenderTarget {
    TextWriter& out;
    TextForm form;
    Notes& notes;
    const Words& words;
    std::string_view option_word;
    InputSource* option_file = nullptr;
    // Whether the stream is a terminal, which a table lines up for.
    bool terminal = false;
    // Whether the output's option was given (option_word may be empty).
    bool option_given = false;
};

// begin() once, file() for each file in turn, end() once.
class Renderer {
public:
    explicit Renderer(TextWriter& out) : stream_(out) {}
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual void begin() {}
    // Writes the file's part of the document and hands it on; whether the
    // run goes on: not once the stream has failed, so that a full disk
    // stops the work.
    bool file(const FileFacts& facts) {
        write_file(facts);
        return stream_.flush();
    }
    virtual void end() {}

protected:
    virtual void write_file(const FileFacts& facts) = 0;

private:
    TextWriter& stream_;
};

}  // namespace bindlist
