// DOS date and time words, from the host's time and into the texts the outputs show.
#include "facts/dos_time.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace bindlist {

namespace {

constexpr int kFirstYear = 1980;
// 1980 + 127, the most that the date word's seven year bits hold.
constexpr int kLastYear = 2107;

// Tests no ranges: a year before 1980 or a field too wide would spill into its neighbours, so
// callers clamp first. 1994-03-07 09:05:30 gives 14, 3, 7 as 0x1C67 and 9, 5, 15 as 0x48AF.
constexpr DosDateTime pack(int year, int month, int day, int hour, int minute, int second) {
    return {static_cast<std::uint16_t>(((year - kFirstYear) << 9) | (month << 5) | day),
            static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2))};
}

constexpr DosDateTime kEarliest = pack(kFirstYear, 1, 1, 0, 0, 0);
constexpr DosDateTime kLatest = pack(kLastYear, 12, 31, 23, 59, 58);
// Checks the shifts in pack at compile time, at both ends of the range.
static_assert(kEarliest.date == 0x0021 && kEarliest.time == 0x0000);
static_assert(kLatest.date == 0xFF9F && kLatest.time == 0xBF7D);

constexpr std::string_view kStampFormat = "%02d-%02d-%02d %02d:%02d:%02d";
constexpr std::string_view kIsoFormat = "%04d-%02d-%02dT%02d:%02d:%02d";

}  // namespace

DosDateTime pack_dos_date_time(const std::tm& local) {
    const long year = local.tm_year + 1900L;
    // Both year tests come before pack, which relies on a year from 1980 to 2107.
    if (year < kFirstYear) {
        return kEarliest;
    }
    if (year > kLastYear) {
        return kLatest;
    }
    // A leap second (tm_sec 60) would need a sixth bit; it shows as :58.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return pack(static_cast<int>(year), local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second);
}

StampNumbers unpack_dos_date_time(DosDateTime words) {
    const unsigned date = words.date;
    const unsigned time = words.time;
    auto number = [](unsigned value) { return static_cast<std::int16_t>(value); };
    return {number((date >> 9) + 80), number((date >> 5) & 15U), number(date & 31U),
            number(time >> 11),       number((time >> 5) & 63U), number((time & 31U) * 2)};
}

ShortText format_file_stamp(const StampNumbers& stamp) {
    return format_short(kStampFormat, {stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second});
}

ShortText format_iso_stamp(const StampNumbers& stamp) {
    // The year counts from 1900, so 94 shows as 1994 and 101 as 2001.
    return format_short(kIsoFormat,
                        {stamp.year + 1900, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second});
}

bool is_valid_date_time(const StampNumbers& stamp) {
    const int year = stamp.year + 1900;
    // The century rule matters within this range: 2000 is a leap year, 2100 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Has to come before the table lookup, since a month of 0 or 13 to 15 would index outside
    // kDays.
    if (stamp.month < 1 || stamp.month > 12) {
        return false;
    }
    const int days = kDays[static_cast<std::size_t>(stamp.month - 1)] + (stamp.month == 2 && leap ? 1 : 0);
    // Unpacked numbers are never negative, so the time needs only upper limits; second bits of 30
    // and 31 unpack to 60 and 62 and fail.
    return stamp.day >= 1 && stamp.day <= days && stamp.hour <= 23 && stamp.minute <= 59 && stamp.second <= 59;
}

}  // namespace bindlist
