// The function slot table: one label for each of the 160 slots of the
// key-definition line, in slot order.
//
// A label is "NNN : name": the function number right-aligned in 3 bytes, or
// " ??" for a slot that belongs to no function, then " : " and the name.
// Labels are printed whole as the first column of the listing, so each fits
// the 32-byte label column. The table holds each slot's number, and its
// label is made from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/sjis_text.hpp"

namespace bindlist {

inline constexpr std::size_t kSlotCount = 160;
inline constexpr int kFunctionCount = 124;
inline constexpr std::size_t kMaxLabel = 32;
// Where the name begins, after "NNN : ".
inline constexpr std::size_t kLabelNamePos = 6;

// The label of slot 0..159.
std::string_view function_label(std::size_t slot, Encoding encoding = Encoding::sjis);

// The function that slot 0..159 belongs to, 1..124; 0 for none.
int function_number(std::size_t slot);

// The function's name alone: the label without its number and " : ".
std::string_view function_name(std::size_t slot, Encoding encoding = Encoding::sjis);

// The number at the head of a label, as a listing's reader reads it back
// (the C library's way with a decimal number: blanks and tabs skipped, an
// optional sign, digits; no digit gives 0).
constexpr std::int16_t label_function_number(std::string_view label) {
    const std::string_view head = label.substr(0, 3);
    std::size_t pos = 0;
    while (pos < head.size() && (head[pos] == ' ' || head[pos] == '\t')) {
        ++pos;
    }
    const bool negative = pos < head.size() && head[pos] == '-';
    if (pos < head.size() && (head[pos] == '+' || head[pos] == '-')) {
        ++pos;
    }
    int number = 0;
    for (; pos < head.size() && head[pos] >= '0' && head[pos] <= '9'; ++pos) {
        number = number * 10 + (head[pos] - '0');
    }
    return static_cast<std::int16_t>(negative ? -number : number);
}

}  // namespace bindlist
