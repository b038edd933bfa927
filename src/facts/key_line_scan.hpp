// The key-definition line of an environment file, and the scan that finds it.
//
// The file is read as DOS text (see text_stream.hpp), one line record at a
// time, until a record begins with "/KEY=" in any letter case: that record is
// the key-definition line, and nothing after it is read.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "text/text_stream.hpp"

namespace bindlist {

// One line record and its NUL; after a successful scan, the key-definition
// line as read: CRs dropped, its LF kept where it fitted.
struct LineBuffer {
    std::array<char, kMaxRecord + 1> bytes{};
    std::size_t size = 0;

    std::string_view record() const { return {bytes.data(), size}; }
};

// How reading a file ended. A scan over bytes already open never gives
// cannot_open; that is the source's to say.
enum class ScanResult { cannot_open, no_key_line, found };

// Scans the bytes for the key-definition line and leaves it in line.
ScanResult find_key_line(ByteSource& source, LineBuffer& line);

}  // namespace bindlist
