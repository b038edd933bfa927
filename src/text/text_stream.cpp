// DOS text streams: records read as DOS read them, and line ends written.
#include "text/text_stream.hpp"


#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "text/ascii.hpp"
#include "text/encoding.hpp"
#include "text/record_skip_loop.hpp"

namespace bindlist {

// The skipper hands over a record start only where the records it skipped
// end as this reader ends them.
static_assert(kRecordLimit == kMaxRecord);

namespace {
constexpr char kCr = '\x0D';
constexpr char kLf = '\x0A';
constexpr char kEndOfFile = '\x1A';
}  // namespace

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return ascii_upper(a) == ascii_upper(b); });
}

bool TextReader::refill() {
    if (at_end_) {
        return false;
    }
    // Make room by moving what is not yet read to the front, but only when
    // the room is short: a source that hands over little at a time must not
    // have the same bytes moved again and again.
    if (kBufferSize - end_ < kReadChunk / 2) {
        const std::size_t kept = end_ - pos_;
        std::memmove(buffer_.get(), buffer_.get() + pos_, kept);
        pos_ = 0;
        end_ = kept;
    }
    char* fresh = buffer_.get() + end_;
    const std::size_t got = source_.read({fresh, std::min(kBufferSize - end_, kReadChunk)});
    if (got == 0) {
        at_end_ = true;
        return false;
    }
    // Nothing after the end-of-file mark is ever looked at.
    if (const void* mark = std::memchr(fresh, kEndOfFile, got)) {
        const auto before_mark = static_cast<std::size_t>(static_cast<const char*>(mark) - fresh);
        end_ += before_mark;
        at_end_ = true;
        return before_mark > 0;
    }
    end_ += got;
    return true;
}

std::size_t TextReader::read_record(std::span<char, kMaxRecord> record) {
    std::size_t size = 0;
    while (size < kMaxRecord) {
        if (pos_ == end_ && !refill()) {
            break;
        }
        const char byte = buffer_[pos_++];
        if (byte == kCr) {
            // A run of CRs, which a crafted file can make as long as it
            // likes, is passed eight bytes at a time.
            constexpr std::uint64_t kEightCrs = 0x0D0D0D0D0D0D0D0DULL;
            for (std::uint64_t eight = 0; end_ - pos_ >= sizeof eight; pos_ += sizeof eight) {
                std::memcpy(&eight, buffer_.get() + pos_, sizeof eight);
                if (eight != kEightCrs) {
                    break;
                }
            }
            continue;
        }
        record[size++] = byte;
        if (byte == kLf) {
            break;
        }
    }
    return size;
}

void TextReader::pass_record(std::size_t counted) {
    while (counted < kMaxRecord && (pos_ != end_ || refill())) {
        const char byte = buffer_[pos_++];
        if (byte == kCr) {
            continue;
        }
        ++counted;
        if (byte == kLf) {
            return;
        }
    }
}

std::size_t TextReader::find_record(std::span<char, kMaxRecord> record, std::string_view prefix) {
    // Set while the skipper is inside a long record it ruled out.
    std::optional<std::size_t> inside;
    for (;;) {
        if (prefix.size() >= 2) {
            const SkipStart start = inside ? SkipStart{pos_, *inside} : SkipStart{pos_};
            const SkipResult skip = skipper_({buffer_.get(), end_}, start, prefix);
            pos_ = skip.pos;
            inside = skip.inside ? std::optional<std::size_t>(skip.counted) : std::nullopt;
            if (!skip.candidate && end_ - pos_ <= kReadCarry && refill()) {
                continue;
            }
            if (inside) {
                // The file ends inside that record: what is left of it is
                // less than a block.
                pass_record(*inside);
                inside.reset();
                continue;
            }
        }
        // A record that may begin with the prefix, or one whose end the
        // skipper cannot see: read it byte by byte.
        const std::size_t size = read_record(record);
        if (size == 0 || starts_with_ignoring_case({record.data(), size}, prefix)) {
            return size;
        }
    }
}

void TextWriter::put(std::string_view text) {
    // Most texts are short and fit: copied at once.
    if (line_end_ == LineEnd::lf && text.size() <= kStreamBuffer - used_) {
        std::memcpy(buffer_.get() + used_, text.data(), text.size());
        used_ += text.size();
        return;
    }
    // Copied a run at a time: up to the next LF where LFs become CR LF,
    // else the whole text.
    while (!text.empty()) {
        const std::size_t lf = line_end_ == LineEnd::crlf ? text.find(kLf) : std::string_view::npos;
        const std::string_view run = text.substr(0, lf);
        put_bytes(run);
        if (lf == std::string_view::npos) {
            return;
        }
        put_byte(kCr);
        put_byte(kLf);
        text.remove_prefix(lf + 1);
    }
}

void TextWriter::put_bytes(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == kStreamBuffer) {
            drain();
        }
        const std::size_t count = std::min(bytes.size(), kStreamBuffer - used_);
        std::copy_n(bytes.data(), count, buffer_.get() + used_);
        used_ += count;
        bytes.remove_prefix(count);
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
    if (!failed_ && used_ > 0 && !sink_.write({buffer_.get(), used_})) {
        failed_ = true;
    }
    used_ = 0;
}

bool TextWriter::flush() {
    drain();
    return !failed_;
}

}  // namespace bindlist
