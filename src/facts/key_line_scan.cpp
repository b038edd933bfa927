#include "facts/key_line_scan.hpp"

namespace bindlist {

namespace {
constexpr std::string_view kKeyPrefix = "/KEY=";
}  // namespace

bool has_key_prefix(std::string_view record) {
    return starts_with_ignoring_case(record, kKeyPrefix);
}

ScanResult find_key_line(ByteSource& source, LineBuffer& line) {
    TextReader reader(source);
    const std::span<char, kMaxRecord> record(line.bytes.data(), kMaxRecord);
    line.size = reader.find_record(record, kKeyPrefix);
    line.bytes[line.size] = '\0';
    return line.size == 0 ? ScanResult::no_key_line : ScanResult::found;
}

}  // namespace bindlist
