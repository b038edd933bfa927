// Finds the key-definition line among a file's records.
#include "facts/key_line_scan.hpp"

namespace bindlist {

namespace {
constexpr std::string_view kKeyPrefix = "/KEY=";
}  // namespace

ScanResult find_key_line(ByteSource& source, LineBuffer& line) {
    TextReader reader(source);
    const std::span<char, kMaxRecord> record(line.bytes.data(), kMaxRecord);
    line.size = reader.find_record(record, kKeyPrefix);
    line.bytes[line.size] = '\0';
    return line.size == 0 ? ScanResult::no_key_line : ScanResult::found;
}

}  // namespace bindlist
