// CRC-32 by eight tables (eight bytes a step), CRC-16 by one.
#include "image/archives/checksums.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <numeric>

namespace bindlist {

namespace {

// Entry b of table t is what byte b adds to the CRC once t zero bytes have followed it. Table 0 is
// worked out bit by bit, lowest bit first.
constexpr std::array<std::array<std::uint32_t, 256>, 8> crc32_tables() {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        tables[0][i] = c;
    }
    for (std::size_t t = 1; t < 8; ++t) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t before = tables[t - 1][i];
            // Running one more zero byte through table 0 turns the entry for t - 1 following bytes
            // into the one for t.
            tables[t][i] = (before >> 8) ^ tables[0][before & 0xFFU];
        }
    }
    return tables;
}
constexpr auto kCrc32 = crc32_tables();
// The published check value: the CRC-32 of "123456789".
static_assert(kCrc32[0][1] == 0x77073096U && kCrc32[0][255] == 0x2D02EF8DU);

constexpr std::array<std::uint16_t, 256> crc16_table() {
    std::array<std::uint16_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1U) != 0 ? 0xA001U ^ (c >> 1) : c >> 1;
        }
        table[i] = static_cast<std::uint16_t>(c);
    }
    return table;
}
constexpr auto kCrc16 = crc16_table();

}  // namespace

// Inverting crc undoes the inversion the previous call ended with, so pieces chain to the same
// result as one run.
std::uint32_t crc32_of(std::span<const char> bytes, std::uint32_t crc) {
    std::uint32_t c = ~crc;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; left -= 8, p += 8) {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + 4, 4);
        // The tables take the first byte from the lowest bits.
        if constexpr (std::endian::native == std::endian::big) {
            low = __builtin_bswap32(low);
            high = __builtin_bswap32(high);
        }
        low ^= c;
        // The first byte has seven after it in this step and uses table 7; the eighth has none and
        // uses table 0.
        c = kCrc32[7][low & 0xFFU] ^ kCrc32[6][(low >> 8) & 0xFFU] ^ kCrc32[5][(low >> 16) & 0xFFU] ^
            kCrc32[4][low >> 24] ^ kCrc32[3][high & 0xFFU] ^ kCrc32[2][(high >> 8) & 0xFFU] ^
            kCrc32[1][(high >> 16) & 0xFFU] ^ kCrc32[0][high >> 24];
    }
    // Of 20 bytes, two steps above take 16 and this loop the last four.
    for (; left > 0; --left, ++p) {
        c = kCrc32[0][(c ^ static_cast<unsigned char>(*p)) & 0xFFU] ^ (c >> 8);
    }
    return ~c;
}

// Nothing is inverted here, so a returned value goes back in as it is.
std::uint16_t crc16_of(std::span<const char> bytes, std::uint16_t crc) {
    return std::accumulate(bytes.begin(), bytes.end(), crc, [](std::uint16_t c, char byte) {
        return static_cast<std::uint16_t>(kCrc16[(c ^ static_cast<unsigned char>(byte)) & 0xFFU] ^ (c >> 8U));
    });
}

}  // namespace bindlist
