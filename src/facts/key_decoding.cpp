// Decodes the key-definition line's hexadecimal slots into the binding table.
#include "facts/key_decoding.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace bindlist {

namespace {

constexpr std::size_t kFirstSlotPos = 5;  // just past "/KEY="
constexpr std::size_t kSlotSize = 8;
constexpr std::size_t kKeyDefSize = 4;
static_assert(kFirstSlotPos + kSlotCount * kSlotSize == 1285);

// The key definition at line[pos]; positions past the line's end read as NUL.
KeyDef key_def_at(std::string_view line, std::size_t pos) {
    KeyDef def{};
    for (std::size_t k = 0; k < def.size(); ++k) {
        def[k] = pos + k < line.size() ? line[pos + k] : '\0';
    }
    return def;
}

constexpr std::int16_t int_power(std::int16_t base, std::int16_t exponent) {
    if (exponent < 0) {
        return -1;
    }
    std::int16_t result = 1;
    for (std::int16_t i = 0; i < exponent; ++i) {
        result = static_cast<std::int16_t>(result * base);  // wraps like 16-bit arithmetic
    }
    return result;
}

// Each byte's value as a hexadecimal digit, -1 for a byte that is none.
constexpr std::int8_t value_as_digit(std::size_t c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::int8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::int8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::int8_t>(c - 'a' + 10);
    }
    return -1;
}

constexpr std::array<std::int8_t, 256> digit_values() {
    std::array<std::int8_t, 256> values{};
    for (std::size_t c = 0; c < values.size(); ++c) {
        values[c] = value_as_digit(c);
    }
    return values;
}

constexpr std::array<std::int8_t, 256> kDigitValues = digit_values();
static_assert(kDigitValues['0'] == 0 && kDigitValues['f'] == 15 && kDigitValues['F'] == 15 && kDigitValues['G'] == -1);

constexpr int digit_value(char c) {
    return kDigitValues[static_cast<unsigned char>(c)];
}

// The weights of a pair's two digits, 16^1 and 16^0.
constexpr std::array<int, 2> kDigitWeights{int_power(16, 1), int_power(16, 0)};

constexpr std::int16_t parse_hex_pair(const DigitPair& pair) {
    int value = 0;
    for (std::size_t k = 0; k < 2; ++k) {
        const int digit = digit_value(pair[k]);
        if (digit >= 0) {  // what is no digit counts 0
            value += digit * kDigitWeights[k];
        }
    }
    return static_cast<std::int16_t>(value);
}

constexpr void split_key_def(DigitPair& key_digits, DigitPair& shift_digits, const KeyDef& def) {
    shift_digits = {def[0], def[1], '\0'};
    key_digits = {def[2], def[3], '\0'};
}

// The cases the decoding rests on, checked as it is built.
constexpr DigitPair pair(char a, char b) {
    return {a, b, '\0'};
}
static_assert(int_power(16, 0) == 1 && int_power(16, 1) == 16 && int_power(16, 2) == 256);
static_assert(int_power(2, 15) == -32768 && int_power(16, 4) == 0);  // wraps like 16-bit arithmetic
static_assert(int_power(16, -1) == -1 && int_power(0, 0) == 1);
static_assert(parse_hex_pair(pair('0', '0')) == 0 && parse_hex_pair(pair('F', 'F')) == 255 &&
              parse_hex_pair(pair('f', 'f')) == 255 && parse_hex_pair(pair('1', 'b')) == 0x1B &&
              parse_hex_pair(pair('A', '0')) == 0xA0 && parse_hex_pair(pair('0', '9')) == 9);
// What is no hexadecimal digit counts 0, a NUL and a Shift-JIS lead byte too.
static_assert(parse_hex_pair(pair('G', '5')) == 5 && parse_hex_pair(pair('5', 'G')) == 80 &&
              parse_hex_pair(pair('Z', 'Z')) == 0 && parse_hex_pair(pair(' ', '1')) == 1 &&
              parse_hex_pair(pair('1', ' ')) == 16 && parse_hex_pair(pair('\n', '0')) == 0 &&
              parse_hex_pair(pair('g', 'F')) == 15 && parse_hex_pair(pair('\0', '7')) == 7 &&
              parse_hex_pair(pair('\xC6', 'F')) == 0x0F);
// The shift code's digits come first, then the key code's.
constexpr bool splits_shift_then_key() {
    DigitPair key{};
    DigitPair shift{};
    split_key_def(key, shift, {'1', '0', '4', '1'});
    return key[0] == '4' && key[1] == '1' && shift[0] == '1' && shift[1] == '0';
}
static_assert(splits_shift_then_key());

}  // namespace

void decode_key_line(std::string_view line, BindingTable& table) {
    std::size_t pos = kFirstSlotPos;
    DigitPair key_digits{};
    DigitPair shift_digits{};
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const auto number = static_cast<std::int16_t>(function_number(slot));
        if (number <= 0) {
            pos += kSlotSize;
            continue;
        }
        BindingRecord& record = table[static_cast<std::size_t>(number)];
        record.slot_index = static_cast<std::int16_t>(slot);
        split_key_def(key_digits, shift_digits, key_def_at(line, pos));
        record.key_code1 = parse_hex_pair(key_digits);
        record.shift_code1 = parse_hex_pair(shift_digits);
        pos += kKeyDefSize;
        split_key_def(key_digits, shift_digits, key_def_at(line, pos));
        record.key_code2 = parse_hex_pair(key_digits);
        record.shift_code2 = parse_hex_pair(shift_digits);
        pos += kKeyDefSize;
    }
}

OddSlots odd_slots(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);  // the line's end, not a character of a slot
    }
    const auto is_hex = [](char c) { return digit_value(c) >= 0; };
    OddSlots odd;
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        if (function_number(slot) == 0) {
            continue;  // never read
        }
        const std::size_t pos = kFirstSlotPos + slot * kSlotSize;
        const std::string_view chars = pos < line.size() ? line.substr(pos, kSlotSize) : std::string_view{};
        if (!std::all_of(chars.begin(), chars.end(), is_hex)) {
            odd.not_hexadecimal.set(slot);
        }
        if (chars.size() < kSlotSize) {
            odd.past_end.set(slot);
        }
    }
    return odd;
}

}  // namespace bindlist
