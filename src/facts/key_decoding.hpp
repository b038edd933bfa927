// Decoding the key-definition line into one binding record per function.
//
// The line, by byte position:
//
//   position         length  content
//   0                5       "/KEY=" (any letter case; found by the scan)
//   5 + 8*i          8       slot i, for i = 0..159
//   1285 onward      any     ignored (normally only the LF)
//
// A slot holds two key definitions of 4 characters, each a shift code then a
// key code, each code two hexadecimal digits, high digit first:
//
//   slot chars  field
//   0-1         shift_code1
//   2-3         key_code1
//   4-5         shift_code2
//   6-7         key_code2
//
// A byte that is not a hexadecimal digit counts as 0 in its place, and so
// does every position at or past the end of a line that is cut short. Slot i
// belongs to the function whose number heads label i of the function slot
// table; an unnumbered slot is skipped unread.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "facts/function_slots.hpp"

namespace bindlist {

struct BindingRecord {
    std::int16_t slot_index = 0;
    std::int16_t key_code1 = 0;
    std::int16_t shift_code1 = 0;
    std::int16_t key_code2 = 0;
    std::int16_t shift_code2 = 0;
};

// Indexed by function number; record 0 is unused.
using BindingTable = std::array<BindingRecord, kFunctionCount + 1>;

// Two hexadecimal characters and a NUL.
using DigitPair = std::array<char, 3>;
// The 4 characters of one key definition: shift-code digits, key-code digits.
using KeyDef = std::array<char, 4>;

// Fills records 1..124 from the key-definition line as the scan left it.
void decode_key_line(std::string_view line, BindingTable& table);

// The numbered slots the decoding reads as 0 in part, which a listing
// cannot show: those that hold characters that are not hexadecimal
// digits, and apart from them those that the line (up to its LF) ends
// before.
struct OddSlots {
    std::bitset<kSlotCount> not_hexadecimal;
    std::bitset<kSlotCount> past_end;
};
OddSlots odd_slots(std::string_view line);

}  // namespace bindlist
