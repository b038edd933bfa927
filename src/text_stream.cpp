#include "text_stream.hpp"

namespace bindlist {

namespace {
constexpr char kCr = '\x0D';
constexpr char kLf = '\x0A';
constexpr char kEndOfFile = '\x1A';
}  // namespace

bool TextReader::fill() {
    if (at_end_) {
        return false;
    }
    pos_ = 0;
    end_ = source_.read(buffer_);
    if (end_ == 0) {
        at_end_ = true;
        return false;
    }
    return true;
}

std::size_t TextReader::read_record(std::span<char, kMaxRecord> record) {
    std::size_t size = 0;
    while (size < kMaxRecord) {
        if (pos_ == end_ && !fill()) {
            break;
        }
        const char byte = buffer_[pos_++];
        if (byte == kCr) {
            continue;
        }
        if (byte == kEndOfFile) {
            // Nothing after the mark is read, not even by a later call.
            at_end_ = true;
            pos_ = end_;
            break;
        }
        record[size++] = byte;
        if (byte == kLf) {
            break;
        }
    }
    return size;
}

void TextWriter::put(std::string_view text) {
    for (const char byte : text) {
        if (byte == kLf) {
            put_byte(kCr);
        }
        put_byte(byte);
    }
}

void TextWriter::put_blanks(std::size_t count) {
    for (; count > 0; --count) {
        put_byte(' ');
    }
}

void TextWriter::drain() {
    // After a failure nothing more is written: the output is lost anyway, and
    // a later write must not land after a gap.
    if (!failed_ && used_ > 0 && !sink_.write({buffer_.data(), used_})) {
        failed_ = true;
    }
    used_ = 0;
}

bool TextWriter::flush() {
    drain();
    return !failed_;
}

}  // namespace bindlist
