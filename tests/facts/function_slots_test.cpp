/*
 * Pins the built-in slot table against two independent lists, one of function numbers and one of
 * label byte lengths, and a few labels byte for byte. The slot index ties everything together: the
 * same index picks the number, the label and the expected values. A change to a label or to the
 * slot order therefore has to be made here as well.
 */
#include "facts/function_slots.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "test_support.hpp"

namespace bindlist {
namespace {

using test::dump;

// The function number of each slot, 0 for none, ten slots a line.
constexpr std::array<int, kSlotCount> kNumbers = {
     39,  40,  41,  42,  43,  44,   8,   9,   1,   2,  // 0-9
     31,   0,   3,   4,   5,   6,  75,  10,  11,  12,  // 10-19
     13,  14,  15,  16,  17,  18,  19,  30,   0,  32,  // 20-29
     37,  60,  59,   0,  65,  66,  67,  74,  82,  83,  // 30-39
     84,  99, 100, 101, 102, 103, 104,   0,  33,  34,  // 40-49
     35,  36,  50,  51,  52,  53,  54,  55,  61,  45,  // 50-59
     46,  47,  48,  49,   0,  57,  58,  85,  86,  87,  // 60-69
     88,  89,  90,  94,  95,  96,  97,  98,  62,  63,  // 70-79
     68,  69,  70,  71,  72,  73,   0,  81,   0,  56,  // 80-89
     80,   0, 119, 118,   0, 114, 115,   0, 116, 117,  // 90-99
    120,   0,  78,  77,  79,   0,  91,  93,   0, 105,  // 100-109
    106, 107, 108, 109, 110, 111, 112, 113,   0, 121,  // 110-119
    122, 123, 124,   0,   7,  92,   0,  38,  64,   0,  // 120-129
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  // 130-139
      0,   0,   0,   0,  76,  20,  21,  22,  23,  24,  // 140-149
     25,  26,  27,  28,  29,   0,   0,   0,   0,   0,  // 150-159
};

// The byte length of each label, ten slots a line.
constexpr std::array<std::size_t, kSlotCount> kLengths = {
     32,  30,  28,  28,  24,  24,  14,  26,  20,  20,  // 0-9
     14,  15,  22,  22,  18,  20,  26,  16,  16,  16,  // 10-19
     16,  16,  16,  16,  16,  16,  16,  14,  15,  14,  // 20-29
     16,  18,  18,  15,  12,  22,  24,  22,  26,  26,  // 30-39
     20,  32,  32,  31,  30,  29,  20,  15,  24,  24,  // 40-49
     28,  16,  26,  26,  22,  22,  24,  24,  14,  30,  // 50-59
     30,  16,  18,  18,  15,  18,  22,  24,  22,  22,  // 60-69
     18,  26,  18,  32,  32,  31,  30,  29,  22,  22,  // 70-79
     24,  26,  22,  22,  26,  22,  15,  24,  15,  21,  // 80-89
     22,  15,  20,  20,  15,  20,  20,  15,  16,  16,  // 90-99
     22,  15,  28,  24,  28,  15,  24,  28,  15,  14,  // 100-109
     20,  20,  22,  22,  20,  20,  18,  22,  15,  24,  // 110-119
     24,  24,  24,  15,  16,  28,  15,  22,  18,  15,  // 120-129
     15,  15,  15,  15,  15,  15,  15,  15,  15,  15,  // 130-139
     15,  15,  15,  15,  26,  16,  16,  16,  16,  16,  // 140-149
     16,  16,  16,  16,  16,  15,  15,  15,  15,  15,  // 150-159
};

TEST(FunctionSlots, EachSlotHasItsNumberAndLength) {
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const std::string_view label = function_label(slot);
        EXPECT_EQ(function_number(slot), kNumbers[slot]) << "slot " << slot;
        EXPECT_EQ(label_function_number(label), kNumbers[slot]) << "slot " << slot;
        EXPECT_EQ(label.size(), kLengths[slot]) << "slot " << slot << ": " << dump(label);
        // The number fills three columns, padded on the left as in \" 33\", so the separator
        // starts at offset 3 in one-digit and three-digit labels alike.
        EXPECT_EQ(label.substr(3, 3), " : ") << "slot " << slot;
        // Reads one byte past the view on purpose. Each label must lie in storage that ends with a
        // NUL right after its last character, so a view cut out of a longer string would fail
        // here.
        EXPECT_EQ(label.data()[label.size()], '\0') << "slot " << slot;
    }
}

// Full-width and half-width forms are different bytes; each label keeps its own.
TEST(FunctionSlots, LabelsKeepTheirCharacterForms) {
    struct Case {
        std::size_t slot;
        std::string_view bytes;
    };
    // Slots 44 and 45 differ in the letter in brackets, among other bytes: full-width takes two
    // bytes and half-width one, giving lengths of 30 and 29. Slot 34 mixes one double-byte
    // character with four single-byte katakana, 6 + 2 + 4 = 12 bytes.
    const Case cases[] = {
        {44, "102 : \x91\x53\x8A\x70\x96\xB3\x95\xCF\x8A\xB7\x8C\xC5\x92\xE8(\x82\x60)ON/OFF"},
        {45, "103 : \x94\xBC\x8A\x70\x96\xB3\x95\xCF\x8A\xB7\x8C\xC5\x92\xE8(A)ON/OFF"},
        {48, " 33 : \x82\x50\x95\xB6\x8E\x9A\x8A\x6D\x92\xE8\x81\x69\x90\xE6\x93\xAA\x81\x6A"},
        {34, " 65 : \x91\x8D\xD2\xC6\xAD\xB0"},  // 総ﾒﾆｭｰ
        {11, " ?? : (Unknown)"},
        {122, "124 : \x89\xE6\x96\xCA\x83\x4A\x81\x5B\x83\x5C\x83\x8B\x8F\xE3\x88\xDA\x93\xAE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dump(function_label(c.slot)), dump(c.bytes)) << "slot " << c.slot;
    }
}

}  // namespace
}  // namespace bindlist
