// The PC-98 keyboard as a table: each key's legend, its place and size (in
// tenths of a key's width, from the top left), and the code by which a key
// definition names it. The picture of the bindings (svg_output) and the page
// draw it from here.
//
// A key definition names a key in one of seven layers (pc98_keys.hpp). A
// special key's code is the one the keys' table gives it; a letter key is
// named through CTRL alone, by its control code: [CTRL]+H is the H key's
// CTRL layer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "facts/pc98_keys.hpp"

namespace bindlist {


struct KeyCap {
    std::string_view id;      // "XFER", "H", "F1": unique, for ids
    std::string_view legend;  // as printed on the key
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;
    std::int16_t height;
    std::int16_t code;     // the key code of a special key, else -1
    std::int16_t control;  // the control code of a letter key, else -1
};

std::span<const KeyCap> keyboard();

// The keyboard's size, in tenths of a key.
inline constexpr std::int16_t kKeyboardWidth = 190;
inline constexpr std::int16_t kKeyboardHeight = 65;
// The cursor and editing block's keys begin here; the main block, left of
// it, is this wide. A narrow picture draws the one under the other.
inline constexpr std::int16_t kCursorBlockX = 160;
inline constexpr std::int16_t kMainBlockWidth = 150;

struct Placement {
    std::size_t key;  // in keyboard()
    Layer layer;
};

// Where a key definition's key is; nothing for one that names no key of
// the keyboard ("????", "[CTRL]+" alone, a shift code of no modifier set)
// or nothing at all (" -- ").
std::optional<Placement> place(std::int16_t key_code, std::int16_t shift_code);

}  // namespace bindlist
