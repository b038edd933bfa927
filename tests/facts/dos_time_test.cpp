/*
 * Checks the conversion between broken-down local time and the two 16-bit DOS words, one table of
 * cases per direction. The first test packs a std::tm and compares the raw words; the second
 * unpacks words into StampNumbers and formats those numbers twice. Packing clamps to 1980 through
 * 2107, while unpacking passes through whatever the bits hold.
 */
#include "facts/dos_time.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace bindlist {
namespace {

// Takes calendar values and applies the std::tm offsets, so 1994-03-07 becomes tm_year 94 and
// tm_mon 2. Nothing normalises the result, which is how the leap-second case can hand over second
// 60.
std::tm local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return tm;
}

TEST(DosTime, PacksLocalTimeIntoWordsWithinTheDosRange) {
    struct Case {
        const char* what;
        std::tm local;
        // Years since 1980 sit from bit 9 up, the month from bit 5, the day below.
        std::uint16_t date;
        // The hour starts at bit 11 and the minute at bit 5. Seconds are stored halved, so 31 is
        // kept as 15 and reads back as 30.
        std::uint16_t time;
    };
    const Case cases[] = {
        {"first moment of the range", local_time(1980, 1, 1, 0, 0, 0), 0x0021, 0x0000},
        {"odd second rounds down", local_time(1994, 3, 7, 9, 5, 31), (14 << 9) | (3 << 5) | 7,
         (9 << 11) | (5 << 5) | 15},
        {"even second kept", local_time(2001, 12, 31, 23, 59, 58), (21 << 9) | (12 << 5) | 31,
         (23 << 11) | (59 << 5) | 29},
        {"last moment of the range", local_time(2107, 12, 31, 23, 59, 59), 0xFF9F, 0xBF7D},
        {"2107 itself is within the range", local_time(2107, 6, 15, 12, 0, 0), (127 << 9) | (6 << 5) | 15,
         12 << 11},
        {"before 1980 gives the first moment", local_time(1979, 12, 31, 23, 59, 59), 0x0021, 0},
        {"1970 gives the first moment", local_time(1970, 1, 1, 0, 0, 0), 0x0021, 0},
        {"after 2107 gives the last moment", local_time(2108, 1, 1, 0, 0, 0), 0xFF9F, 0xBF7D},
        {"2150 gives the last moment", local_time(2150, 6, 1, 12, 0, 0), 0xFF9F, 0xBF7D},
        {"a leap second shows as :58", local_time(2016, 12, 31, 23, 59, 60),
         (36 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DosDateTime words = pack_dos_date_time(c.local);
        EXPECT_EQ(words.date, c.date);
        EXPECT_EQ(words.time, c.time);
    }
}

// Each field as the words hold it, in the listing's text and in JSON's.
TEST(DosTime, UnpacksTheWordsIntoBothTexts) {
    struct Case {
        DosDateTime words;
        std::string_view text;
        std::string_view iso;
    };
    const Case cases[] = {
        {{0, 0}, "80-00-00 00:00:00", "1980-00-00T00:00:00"},
        {{(14 << 9) | (3 << 5) | 7, (9 << 11) | (5 << 5) | 15}, "94-03-07 09:05:30", "1994-03-07T09:05:30"},
        {{(19 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29}, "99-12-31 23:59:58", "1999-12-31T23:59:58"},
        {{(20 << 9) | (1 << 5) | 1, 0}, "100-01-01 00:00:00", "2000-01-01T00:00:00"},
        {{(21 << 9) | (6 << 5) | 9, 1}, "101-06-09 00:00:02", "2001-06-09T00:00:02"},
        // Nothing is range-tested.
        {{(127U << 9) | (13 << 5) | 0, 0xFFFF}, "207-13-00 31:63:62", "2107-13-00T31:63:62"},
    };
    for (const Case& c : cases) {
        const StampNumbers stamp = unpack_dos_date_time(c.words);
        // This text counts years from 1900 without wrapping at 100: a stored 20 means 2000 and
        // prints as 100.
        EXPECT_EQ(format_file_stamp(stamp).view(), c.text);
        EXPECT_EQ(format_iso_stamp(stamp).view(), c.iso);
    }
}

}  // namespace
}  // namespace bindlist
