/*
 * Finds the key-definition line of an environment file and turns the file's last write into the
 * text of its stamp. The scans by path open the file and pass it to the scan over a ByteSource,
 * which does the reading. The stamp goes from packed words to six numbers to text.
 */
#include "env_file.hpp"

#include <algorithm>
#include <optional>

#include "host.hpp"
#include "sjis_text.hpp"

namespace bindlist {

namespace {
constexpr std::string_view kKeyPrefix = "/KEY=";
constexpr std::string_view kStampFormat = "%02d-%02d-%02d %02d:%02d:%02d";

}  // namespace

bool has_key_prefix(std::string_view record) {
    return starts_with_ignoring_case(record, kKeyPrefix);
}

ScanResult find_key_line(ByteSource& source, LineBuffer& line) {
    TextReader reader(source);
    // The span leaves out the buffer's last byte, so even a record of kMaxRecord bytes has room
    // for its NUL.
    const std::span<char, kMaxRecord> record(line.bytes.data(), kMaxRecord);
    line.size = reader.find_record(record, kKeyPrefix);
    line.bytes[line.size] = '\0';
    return line.size == 0 ? ScanResult::no_key_line : ScanResult::found;
}

// failure is set only when the result is cannot_open.
ScanResult find_key_line(const char* path, LineBuffer& line, std::string& failure) {
    host::InputFile file(path);
    if (!file.is_open()) {
        failure = file.failure();
        return ScanResult::cannot_open;
    }
    return find_key_line(file, line);
}

ScanResult find_key_line(const char* path, LineBuffer& line) {
    std::string failure;
    return find_key_line(path, line, failure);
}

StampNumbers unpack_dos_date_time(DosDateTime words) {
    const unsigned date = words.date;
    const unsigned time = words.time;
    // The shifts and masks keep every value at 207 or below, so the narrowing loses nothing.
    auto number = [](unsigned value) { return static_cast<std::int16_t>(value); };
    return {number((date >> 9) + 80), number((date >> 5) & 15U), number(date & 31U),
            number(time >> 11),       number((time >> 5) & 63U), number((time & 31U) * 2)};
}

std::int16_t get_file_stamp(const char* path, StampNumbers& stamp) {
    const std::optional<DosDateTime> words = host::file_date_time(path);
    if (!words) {
        return -1;
    }
    stamp = unpack_dos_date_time(*words);
    return 0;
}

ShortText format_file_stamp(const StampNumbers& stamp) {
    return format_short(kStampFormat, {stamp.year, stamp.month, stamp.day, stamp.hour,
                                       stamp.minute, stamp.second});
}

}  // namespace bindlist
