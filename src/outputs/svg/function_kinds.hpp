// The kinds of the 124 functions, for the picture's legend: each kind a
// colour that keeps apart from the others for the common colour-vision
// deficiencies (the Okabe-Ito set) and a text colour on it of at least
// 4.5:1 contrast.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace bindlist {

struct FunctionKind {
    std::string_view id;    // "conversion", for classes
    std::string_view name;  // "conversion", for the legend
    std::string_view fill;  // "#E69F00"
    std::string_view text;  // "#000000"
};

std::span<const FunctionKind> function_kinds();

// The kind of function number 1..124.
const FunctionKind& kind_of(int number);

}  // namespace bindlist
