// The environment file: finding its key-definition line, and its file stamp.
//
// The file is read as DOS text (see text_stream.hpp), one line record at a
// time, until a record begins with "/KEY=" in any letter case: that record is
// the key-definition line. The file stamp is the file's last write, as DOS
// date and time words unpacked into six numbers:
//
//   number  from the words        values   meaning
//   year    (date >> 9) + 80      80..207  years since 1900
//   month   (date >> 5) & 15      0..15
//   day     date & 31             0..31
//   hour    time >> 11            0..31
//   minute  (time >> 5) & 63      0..63
//   second  (time & 31) * 2       0..62    always even
//
// and shown as "%02d-%02d-%02d %02d:%02d:%02d" in that order: 94-03-07
// 09:05:30 for 7 March 1994, 101-... from 2001 on. No field is range-tested.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos_time.hpp"
#include "text_format.hpp"
#include "text_stream.hpp"

namespace bindlist {

// One line record and its NUL; after a successful scan, the key-definition
// line as read: CRs dropped, its LF kept where it fitted.
struct LineBuffer {
    std::array<char, kMaxRecord + 1> bytes{};
    std::size_t size = 0;

    std::string_view record() const { return {bytes.data(), size}; }
};

enum class ScanResult { cannot_open, no_key_line, found };

// True when the record's first five bytes are "/KEY=", its a..z taken as A..Z.
bool has_key_prefix(std::string_view record);

// Scans the file at path (opened as given) for its key-definition line.
ScanResult find_key_line(const char* path, LineBuffer& line);
// The same, and why the file could not be opened, in failure.
ScanResult find_key_line(const char* path, LineBuffer& line, std::string& failure);
// The same scan over bytes already open; never cannot_open.
ScanResult find_key_line(ByteSource& source, LineBuffer& line);

struct StampNumbers {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    std::int16_t second = 0;
};

StampNumbers unpack_dos_date_time(DosDateTime words);

// Sets stamp from the file's last write and returns 0; returns -1 and leaves
// stamp alone if the file cannot be opened.
std::int16_t get_file_stamp(const char* path, StampNumbers& stamp);

ShortText format_file_stamp(const StampNumbers& stamp);

}  // namespace bindlist
