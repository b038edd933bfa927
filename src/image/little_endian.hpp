// Little-endian numbers in bytes read from a disk, as the PC's and the
// PC-98's formats store them.
#pragma once

#include <cstdint>

namespace bindlist {

constexpr std::uint32_t le16(const char* bytes) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1])) << 8U;
}

constexpr std::uint32_t le32(const char* bytes) {
    return le16(bytes) | le16(bytes + 2) << 16U;
}

}  // namespace bindlist
