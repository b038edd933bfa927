// Decoding the key-definition line, and the listing body.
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
#include <cstdint>
#include <string_view>

#include "function_slots.hpp"
#include "key_names.hpp"
#include "listing_layout.hpp"
#include "text_stream.hpp"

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

std::int16_t int_power(std::int16_t base, std::int16_t exponent);
std::int16_t parse_hex_pair(const DigitPair& pair);
void split_key_def(DigitPair& key_digits, DigitPair& shift_digits, const KeyDef& def);

// Fills records 1..124 from the key-definition line as the scan left it.
void decode_key_line(std::string_view line, BindingTable& table);

// What every output shows of one function, in one encoding.
struct FunctionRow {
    int number = 0;
    std::string_view label;      // as the listing shows it: "  1 : 変換(次候補)１"
    std::string_view name;       // the label without its number: "変換(次候補)１"
    BindingRecord codes;
    std::string_view key_name1;  // in the first name buffer
    std::string_view key_name2;  // in the second
};

// The row of function 1..124, its key names made in the two name buffers.
FunctionRow function_row(const BindingTable& table, int number, Encoding encoding, NameBuffer& name1,
                         NameBuffer& name2);

// Writes the 124 rows in function-number order, using the two name buffers.
void print_list_body(TextWriter& out, const BindingTable& table, NameBuffer& name1, NameBuffer& name2,
                     ListingForm form = kDosForm);

}  // namespace bindlist
