// The kinds of the functions and their colours on the picture.
#include "outputs/svg/function_kinds.hpp"

#include <algorithm>

#include "text/words.hpp"

namespace bindlist {

namespace {

constexpr auto kKinds = std::to_array<FunctionKind>({
    {"conversion", to_translate("conversion"), "#4477AA", "#FFFFFF"},
    {"commit", to_translate("commit and cancel"), "#EE6677", "#000000"},
    {"cursor", to_translate("cursor and segments"), "#66CCEE", "#000000"},
    {"candidates", to_translate("candidates"), "#228833", "#FFFFFF"},
    {"modes", to_translate("modes"), "#CCBB44", "#000000"},
    {"menus", to_translate("menus"), "#AA3377", "#FFFFFF"},
    {"other", to_translate("other"), "#BBBBBB", "#000000"},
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

}  // namespace

std::span<const FunctionKind> function_kinds() {
    return kKinds;
}

const FunctionKind& kind_of(int number) {
    const auto* it = std::find_if(kRanges.begin(), kRanges.end(),
                                  [number](const Range& range) { return number >= range.first && number <= range.last; });
    return kKinds[it == kRanges.end() ? kKinds.size() - 1 : it->kind];
}

}  // namespace bindlist
