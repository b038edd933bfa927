// The checksums archives keep of their members' bytes: CRC-32 (ZIP, gzip:
// the reflected polynomial 0xEDB88320, from all ones, inverted at the end)
// and CRC-16 (LZH: the reflected polynomial 0xA001, from zero). Each is
// carried on piece by piece, so that a member is checked as it is unpacked.
#pragma once

#include <cstdint>
#include <span>

namespace bindlist {

// The CRC-32 of the bytes after those whose CRC-32 is crc (0 before any).
std::uint32_t crc32_of(std::span<const char> bytes, std::uint32_t crc = 0);
// The CRC-16 of the bytes after those whose CRC-16 is crc (0 before any).
std::uint16_t crc16_of(std::span<const char> bytes, std::uint16_t crc = 0);

}  // namespace bindlist
