// File dates and times, from the host's clock to the texts the outputs show.
//
// DOS keeps a file's last write as two packed words, in local time:
//
//   word  bits   field
//   date  15-9   year - 1980 (0..127)
//   date  8-5    month (1..12)
//   date  4-0    day of the month (1..31)
//   time  15-11  hour (0..23)
//   time  10-5   minute (0..59)
//   time  4-0    second / 2 (0..29)
//
// Hosts that keep their own file times pack them into the same words, so
// that every host shows the stamp a DOS machine would. The listing shows the
// words unpacked into six numbers, each as it stands (no field is
// range-tested, since a DOS directory entry can hold anything):
//
//   number  from the words        values   meaning
//   year    (date >> 9) + 80      80..207  years since 1900
//   month   (date >> 5) & 15      0..15
//   day     date & 31             0..31
//   hour    time >> 11            0..31
//   minute  (time >> 5) & 63      0..63
//   second  (time & 31) * 2       0..62    always even
//
// as "%02d-%02d-%02d %02d:%02d:%02d": 94-03-07 09:05:30 for 7 March 1994,
// 101-... from 2001 on. JSON shows the same numbers as ISO 8601 without a
// zone, 1994-03-07T09:05:30, where they are a date and time at all.
#pragma once

#include <cstdint>
#include <ctime>

#include "text/text_format.hpp"

namespace bindlist {

struct DosDateTime {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

// Packs a broken-down local time (std::tm's fields: years since 1900, months
// from 0). Seconds round down to an even number; a time before 1980 gives
// 1980-01-01 00:00:00 and one after 2107 gives 2107-12-31 23:59:58, the ends
// of the range the words can hold.
DosDateTime pack_dos_date_time(const std::tm& local);

struct StampNumbers {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    std::int16_t second = 0;
};

StampNumbers unpack_dos_date_time(DosDateTime words);

// "94-03-07 09:05:30"
ShortText format_file_stamp(const StampNumbers& stamp);
// "1994-03-07T09:05:30"
ShortText format_iso_stamp(const StampNumbers& stamp);

// Whether the numbers are a date and time that can be (a month of 1 to 12,
// a day within it, a time within the day): the listing shows the words as
// they stand, a document only a date that can be, since tools leave folder
// entries of all zeros or all ones.
bool is_valid_date_time(const StampNumbers& stamp);

}  // namespace bindlist
