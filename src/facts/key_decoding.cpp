#include "facts/key_decoding.hpp"

#include <algorithm>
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

}  // namespace

std::int16_t int_power(std::int16_t base, std::int16_t exponent) {
    if (exponent < 0) {
        return -1;
    }
    std::int16_t result = 1;
    for (std::int16_t i = 0; i < exponent; ++i) {
        result = static_cast<std::int16_t>(result * base);  // wraps like 16-bit arithmetic
    }
    return result;
}

std::int16_t parse_hex_pair(const DigitPair& pair) {
    int value = 0;
    for (std::int16_t k = 0; k < 2; ++k) {
        const auto c = static_cast<unsigned char>(pair[static_cast<std::size_t>(k)]);
        const int weight = int_power(16, static_cast<std::int16_t>(1 - k));
        if (c >= 'A' && c <= 'F') {
            value += (c - 'A' + 10) * weight;
        } else if (c >= 'a' && c <= 'f') {
            value += (c - 'a' + 10) * weight;
        } else if (c >= '0' && c <= '9') {
            value += (c - '0') * weight;
        }
    }
    return static_cast<std::int16_t>(value);
}

void split_key_def(DigitPair& key_digits, DigitPair& shift_digits, const KeyDef& def) {
    shift_digits = {def[0], def[1], '\0'};
    key_digits = {def[2], def[3], '\0'};
}

void decode_key_line(std::string_view line, BindingTable& table) {
    std::size_t pos = kFirstSlotPos;
    DigitPair key_digits{};
    DigitPair shift_digits{};
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const std::int16_t number = label_function_number(function_label(slot));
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

std::bitset<kSlotCount> slots_not_hexadecimal(std::string_view line) {
    const auto is_hex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    std::bitset<kSlotCount> slots;
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        if (label_function_number(function_label(slot)) <= 0) {
            continue;  // never read
        }
        const std::size_t pos = kFirstSlotPos + slot * kSlotSize;
        const std::string_view chars = pos < line.size() ? line.substr(pos, kSlotSize) : std::string_view{};
        if (chars.size() < kSlotSize || !std::all_of(chars.begin(), chars.end(), is_hex)) {
            slots.set(slot);
        }
    }
    return slots;
}

}  // namespace bindlist
