// Byte sources and sinks, and the DOS text mode over them.
//
// Environment files are DOS text and the listing must be DOS text too, the
// same bytes on every host. So the program never relies on a host's own text
// mode: it reads and writes raw bytes and does the translation here.
//
// Reading (TextReader): every CR (0x0D) is dropped wherever it stands and is
// not counted; a 0x1A byte ends the file and nothing after it is read; a line
// record ends after its first LF, which stays in the record, or when it holds
// kMaxRecord bytes, or at the end of the file. Every other byte, NUL and
// 0x80..0xFF included, is delivered unchanged. A read error ends the file.
// find_record gives the first record with a prefix exactly as a loop over
// read_record would, but skips the records before it many bytes at a time.
//
// Writing (TextWriter): every LF goes out as CR LF; no other byte changes and
// nothing is added at the end. Text for today's systems (UTF-8) keeps its LFs.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "text/record_skip.hpp"

namespace bindlist {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to buffer.size() bytes; 0 at the end of the data or on an error.
    virtual std::size_t read(std::span<char> buffer) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all of bytes; false if that failed.
    virtual bool write(std::string_view bytes) = 0;
    // True for a terminal that shows UTF-8: the listing there is written in
    // UTF-8 rather than as the DOS bytes, as ls adapts its output to one.
    virtual bool is_utf8_terminal() const { return false; }
    // True for a terminal of any character set: where a progress line may
    // be drawn and redrawn in place.
    virtual bool is_terminal() const { return is_utf8_terminal(); }
    // A terminal's width in columns, as it says or COLUMNS does; 0 where
    // neither says.
    virtual std::size_t columns() const { return 0; }
};

// The longest line record: the line buffer's 1,300 bytes less the NUL.
inline constexpr std::size_t kMaxRecord = 1299;
// How much of a sink is held at a time.
inline constexpr std::size_t kStreamBuffer = std::size_t{16} * 1024;
// How much of a source is read at a time, and how much of a record not yet
// skipped over is carried across to the next read.
inline constexpr std::size_t kReadChunk = std::size_t{128} * 1024;
inline constexpr std::size_t kReadCarry = std::size_t{4} * 1024;

// True when text begins with prefix, a..z taken as A..Z on both sides.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

class TextReader {
public:
    explicit TextReader(ByteSource& source, RecordSkipper skipper = &skip_records)
        : source_(source), skipper_(skipper) {}

    // Reads the next line record into record and returns its length; 0 when
    // the file ends before the first byte of a new record (a record is never
    // empty: it holds at least its LF).
    std::size_t read_record(std::span<char, kMaxRecord> record);

    // Reads records until one begins with prefix (ignoring case; at least two
    // bytes, neither a CR nor a LF) and returns its length, as read_record
    // does; 0 when no record up to the end of the file does.
    std::size_t find_record(std::span<char, kMaxRecord> record, std::string_view prefix);

private:
    // Reads more after the bytes not yet read (moved to the front when the
    // room after them runs short), cut at a 0x1A; false when no new byte
    // came. With at most kReadCarry bytes not yet read there is room.
    bool refill();
    // Reads past the rest of a record, of which counted bytes are read
    // already, as read_record would, without keeping it.
    void pass_record(std::size_t counted);

    ByteSource& source_;
    RecordSkipper skipper_;
    // On the heap, not the stack, which some WebAssembly builds hold to
    // 64 KiB; left uninitialised: only bytes read into it are ever looked
    // at, and clearing it would cost every run, however small its file.
    static constexpr std::size_t kBufferSize = kReadCarry + kReadChunk;
    std::unique_ptr<char[]> buffer_{new char[kBufferSize]};  // NOLINT(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool at_end_ = false;
};

enum class LineEnd { crlf, lf };

class TextWriter {
public:
    explicit TextWriter(ByteSink& sink, LineEnd line_end = LineEnd::crlf) : sink_(sink), line_end_(line_end) {}

    void put(std::string_view text);
    void put_blanks(std::size_t count);
    // Hands everything buffered to the sink; false if any write has failed.
    bool flush();
    bool failed() const { return failed_; }

private:
    void put_byte(char byte) {
        if (used_ == kStreamBuffer) {
            drain();
        }
        buffer_[used_++] = byte;
    }
    void put_bytes(std::string_view bytes);
    void drain();

    ByteSink& sink_;
    LineEnd line_end_;
    // On the heap, as the reader's is.
    std::unique_ptr<char[]> buffer_{new char[kStreamBuffer]};  // NOLINT(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace bindlist
