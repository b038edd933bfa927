#include "outputs/svg/function_kinds.hpp"

#include <algorithm>
#include <cmath>

namespace bindlist {

namespace {

constexpr auto kKinds = std::to_array<FunctionKind>({
    {"conversion", "conversion", "#E69F00", "#000000"},
    {"commit", "commit and cancel", "#D55E00", "#000000"},
    {"cursor", "cursor and segments", "#56B4E9", "#000000"},
    {"candidates", "candidates", "#009E73", "#000000"},
    {"modes", "modes", "#F0E442", "#000000"},
    {"menus", "menus", "#0072B2", "#FFFFFF"},
    {"other", "other", "#CC79A7", "#000000"},
});

struct Range {
    int first;
    int last;
    std::size_t kind;
};

// Every function in exactly one range.
constexpr auto kRanges = std::to_array<Range>({
    {1, 29, 0},     // conversions, the dictionaries' and AMET's
    {30, 40, 1},    // commits, cancels and deletes
    {41, 44, 2},    // the cursor
    {45, 49, 3},    // candidates
    {50, 55, 2},    // segments
    {56, 56, 4},    // on and off
    {57, 64, 6},    // words, dictionaries, undo and repeat
    {65, 79, 5},    // menus
    {80, 104, 4},   // modes
    {105, 113, 3},  // the symbol mode's candidates
    {114, 120, 5},  // menus
    {121, 124, 2},  // the screen cursor
});

constexpr bool ranges_cover_every_function_once() {
    int next = 1;
    for (const Range& range : kRanges) {
        if (range.first != next || range.last < range.first || range.kind >= kKinds.size()) {
            return false;
        }
        next = range.last + 1;
    }
    return next == 125;
}
static_assert(ranges_cover_every_function_once());

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::string_view colour) {
    const auto hex = [&colour](std::size_t at) {
        const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        return digit(colour[at]) * 16 + digit(colour[at + 1]);
    };
    return 0.2126 * channel(hex(1)) + 0.7152 * channel(hex(3)) + 0.0722 * channel(hex(5));
}

}  // namespace

std::span<const FunctionKind> function_kinds() {
    return kKinds;
}

const FunctionKind& kind_of(int number) {
    const auto* it = std::find_if(kRanges.begin(), kRanges.end(),
                                  [number](const Range& range) { return number >= range.first && number <= range.last; });
    return kKinds[it == kRanges.end() ? kKinds.size() - 1 : it->kind];
}

double contrast_ratio(std::string_view a, std::string_view b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace bindlist
