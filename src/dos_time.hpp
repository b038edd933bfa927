// DOS file dates and times: the packed words a FAT directory entry keeps for a
// file's last write, in local time.
//
//   word  bits   field
//   date  15-9   year - 1980 (0..127)
//   date  8-5    month (1..12)
//   date  4-0    day of the month (1..31)
//   time  15-11  hour (0..23)
//   time  10-5   minute (0..59)
//   time  4-0    second / 2 (0..29)
//
// Hosts that keep their own file times use pack_dos_date_time to give the
// same words a DOS machine would, so that every host prints the same stamp.
#pragma once

#include <cstdint>
#include <ctime>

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

}  // namespace bindlist
