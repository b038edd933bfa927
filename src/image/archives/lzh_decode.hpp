// LZH's sliding-dictionary methods with static Huffman blocks, -lh5-,
// -lh6- and -lh7-, as the LZH format's documents describe them: blocks of
// codes, each led by its three code tables (the table of the literal and
// length table's lengths, the literal and length table, the position
// table), then literals and copies of earlier bytes. The dictionary is 8,
// 32 or 64 KiB; a copy from before the first byte reads spaces, as the
// archivers start their dictionaries.
#pragma once

#include <cstdint>
#include <string>

#include "image/random_access.hpp"

namespace bindlist {

enum class LzhMethod : std::uint8_t { lh5, lh6, lh7 };

enum class LzhEnd : std::uint8_t { done, damaged, cut_short };

// Decodes the packed bytes at offset in `in` (packed of them) into out,
// which holds the member's size already and is filled to its end.
LzhEnd lzh_decode(RandomAccess& in, std::uint64_t offset, std::uint64_t packed, LzhMethod method, std::string& out);

}  // namespace bindlist
