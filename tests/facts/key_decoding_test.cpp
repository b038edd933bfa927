#include "facts/key_decoding.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;

// int_power, parse_hex_pair and split_key_def are checked as the decoding
// is built (static_assert in key_decoding.cpp); here, what they make of a
// whole line.

// A record's fields in their order: slot_index, key_code1, shift_code1,
// key_code2, shift_code2.
using Fields = std::array<int, 5>;
Fields fields(const BindingRecord& r) {
    return {r.slot_index, r.key_code1, r.shift_code1, r.key_code2, r.shift_code2};
}

std::vector<std::string> blank_slots() { return std::vector<std::string>(kSlotCount, "FFFFFFFF"); }

TEST(KeyDecoding, SlotGoesToItsFunctionsRecord) {
    std::vector<std::string> slots = blank_slots();
    slots[8] = "1041FFFF";   // function 1
    slots[0] = "05086b6B";   // function 39, the slot right after "/KEY="
    slots[122] = "3162a0Ff";  // function 124, the last row
    BindingTable table{};
    decode_key_line(test::key_line(slots), table);

    EXPECT_EQ(fields(table[1]), (Fields{8, 0x41, 0x10, 0xFF, 0xFF}));
    EXPECT_EQ(fields(table[39]), (Fields{0, 0x08, 0x05, 0x6B, 0x6B}));
    EXPECT_EQ(fields(table[124]), (Fields{122, 0x62, 0x31, 0xFF, 0xA0}));
}

TEST(KeyDecoding, EveryFunctionGetsExactlyOneSlot) {
    BindingTable table{};
    decode_key_line(test::key_line(blank_slots()), table);
    std::vector<int> seen(kSlotCount, 0);
    for (int n = 1; n <= kFunctionCount; ++n) {
        const BindingRecord& record = table[static_cast<std::size_t>(n)];
        ASSERT_GE(record.slot_index, 0);
        ASSERT_LT(record.slot_index, static_cast<int>(kSlotCount));
        EXPECT_EQ(function_number(static_cast<std::size_t>(record.slot_index)), n);
        ++seen[static_cast<std::size_t>(record.slot_index)];
    }
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const bool numbered = function_number(slot) != 0;
        EXPECT_EQ(seen[slot], numbered ? 1 : 0) << "slot " << slot;
    }
}

TEST(KeyDecoding, UnnumberedSlotsAndTheTailChangeNothing) {
    std::vector<std::string> slots = blank_slots();
    slots[12] = "00600020";  // function 3, right after the unnumbered slot 11
    BindingTable plain{};
    decode_key_line(test::key_line(slots), plain);

    slots[11] = "\n\r\x1A%s000";  // anything at all in an unnumbered slot
    slots[159] = "12345678";        // slot 159 is unnumbered too
    std::string line = test::key_line(slots);
    line.pop_back();
    line += "00000000FFFF\n";  // past position 1284
    BindingTable noisy{};
    decode_key_line(line, noisy);

    for (int n = 1; n <= kFunctionCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        EXPECT_EQ(fields(plain[i]), fields(noisy[i])) << "function " << n;
    }
    EXPECT_EQ(fields(noisy[3]), (Fields{12, 0x60, 0x00, 0x20, 0x00}));
}

// Regression: a line cut short must not read past its end; every missing
// position counts as 0.
TEST(KeyDecoding, ShortLineReadsZerosPastItsEnd) {
    // Slot 0 (function 39) whole, slot 1 (function 40) cut after "1", then nothing.
    const std::string line = "/KEY=0508FFFF1";
    BindingTable table{};
    for (auto& record : table) {
        record = {7, 7, 7, 7, 7};  // stale values that must all be overwritten
    }
    decode_key_line(line, table);
    EXPECT_EQ(fields(table[39]), (Fields{0, 0x08, 0x05, 0xFF, 0xFF}));
    EXPECT_EQ(fields(table[40]), (Fields{1, 0x00, 0x10, 0x00, 0x00}));
    for (int n = 1; n <= kFunctionCount; ++n) {
        const Fields f = fields(table[static_cast<std::size_t>(n)]);
        if (n != 39 && n != 40) {
            EXPECT_EQ((Fields{f[0], 0, 0, 0, 0}), f) << "function " << n;
        }
    }
}

}  // namespace
}  // namespace bindlist
