// The PC-98's keys and modifiers as an environment file's key definitions
// name them: one row per key, one row per layer, read by every output (the
// listing's key names, the Mozc keymap, the keyboard picture).
//
// A key definition is a shift code and a key code. The special keys below
// carry their key code; a letter key is named through CTRL alone, by its
// control code (shift 0x10, key 0x00 to 0x1F: "@", "A", ... "_"). A shift
// code names one of seven layers, the modifier sets the listing's prefixes
// spell: [SPACE] has shift codes of its own, and every other key the same
// modifiers with 0x01 added.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/sjis_text.hpp"

namespace bindlist {

inline constexpr std::int16_t kNoCode = 0xFF;      // a key and shift code of 0xFF: nothing assigned
inline constexpr std::int16_t kSpaceCode = 0x20;   // [SPACE]'s key code
inline constexpr std::int16_t kCtrlShift = 0x10;   // [CTRL]+ and a control letter

// The control letter of key code k is the character k + 0x40.
inline constexpr std::string_view kControlLetters = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
static_assert(kControlLetters.size() == 32 && kControlLetters[0x08] == 'H' && kControlLetters[0x1C] == '\\');

// A key's name in both encodings; all but the arrows are ASCII, the same in both.
struct KeyText {
    std::string_view sjis;  // cppcheck-suppress unusedStructMember
    std::string_view utf8;  // cppcheck-suppress unusedStructMember

    template <std::size_t N>
    // cppcheck-suppress noExplicitConstructor
    constexpr KeyText(const char (&ascii)[N]) : sjis(ascii, N - 1), utf8(ascii, N - 1) {}  // NOLINT
    template <std::size_t N>
    // cppcheck-suppress noExplicitConstructor
    constexpr KeyText(const TwoForms<N>& text) : sjis(text.sjis.view()), utf8(text.utf8()) {}  // NOLINT
    constexpr std::string_view in(Encoding encoding) const { return encoding == Encoding::sjis ? sjis : utf8; }
};

// The arrows' middle characters are double-byte in Shift-JIS.
inline constexpr auto kUpArrow = both(u8"[↑]");     // 5B 81 AA 5D
inline constexpr auto kLeftArrow = both(u8"[←]");   // 5B 81 A9 5D
inline constexpr auto kRightArrow = both(u8"[→]");  // 5B 81 A8 5D
inline constexpr auto kDownArrow = both(u8"[↓]");   // 5B 81 AB 5D
static_assert(kUpArrow.sjis.size == 4 && kLeftArrow.sjis.size == 4 && kRightArrow.sjis.size == 4 &&
              kDownArrow.sjis.size == 4);

struct Pc98Key {
    std::int16_t code;
    KeyText listing;        // the listing's name
    std::string_view mozc;  // the PC key Mozc's key parser names, as the emulators lay the keys out
    std::string_view cap;   // its key on the keyboard picture (keyboard_layout's id)
};

// By key code.
inline constexpr auto kPc98Keys = std::to_array<Pc98Key>({
    {0x08, "[BS]", "Backspace", "BS"},
    {0x09, "[TAB]", "Tab", "TAB"},
    {0x0D, "[CR]", "Enter", "RETURN"},
    {0x1B, "[ESC]", "ESC", "ESC"},
    {0x20, "[SPACE]", "Space", "SPACE"},
    {0x21, "[f.1]", "F1", "F1"},
    {0x22, "[f.2]", "F2", "F2"},
    {0x23, "[f.3]", "F3", "F3"},
    {0x24, "[f.4]", "F4", "F4"},
    {0x25, "[f.5]", "F5", "F5"},
    {0x26, "[f.6]", "F6", "F6"},
    {0x27, "[f.7]", "F7", "F7"},
    {0x28, "[f.8]", "F8", "F8"},
    {0x29, "[f.9]", "F9", "F9"},
    {0x2A, "[f.10]", "F10", "F10"},
    {0x60, "[XFER]", "Henkan", "XFER"},
    {0x61, "[ROLL UP]", "PageDown", "ROLLUP"},  // the page moves up, the text down
    {0x62, "[ROLL DOWN]", "PageUp", "ROLLDOWN"},
    {0x63, "[INS]", "Insert", "INS"},
    {0x64, "[DEL]", "Delete", "DEL"},
    {0x65, kUpArrow, "Up", "UP"},
    {0x66, kLeftArrow, "Left", "LEFT"},
    {0x67, kRightArrow, "Right", "RIGHT"},
    {0x68, kDownArrow, "Down", "DOWN"},
    {0x69, "[HOME CLR]", "Home", "HOMECLR"},
    {0x6B, "[NFER]", "Muhenkan", "NFER"},
});
static_assert(kPc98Keys.size() == 26);  // and "????" for every other code
static_assert(std::is_sorted(kPc98Keys.begin(), kPc98Keys.end(),
                             [](const Pc98Key& a, const Pc98Key& b) { return a.code < b.code; }));
static_assert(std::none_of(kPc98Keys.begin(), kPc98Keys.end(), [](const Pc98Key& key) { return key.code == kNoCode; }));

// The key of that code, or nullptr.
constexpr const Pc98Key* pc98_key(std::int16_t code) {
    const auto* it = std::find_if(kPc98Keys.begin(), kPc98Keys.end(), [code](const Pc98Key& key) { return key.code == code; });
    return it == kPc98Keys.end() ? nullptr : it;
}

enum class Layer : std::uint8_t { plain, shift, ctrl, shift_ctrl, grph, grph_ctrl, shift_grph_ctrl };
inline constexpr std::size_t kLayerCount = 7;

struct LayerRow {
    Layer layer;
    std::int16_t space_shift;  // [SPACE]'s shift code for it
    std::int16_t key_shift;    // every other key's
    std::string_view prefix;   // the listing's, before the key's name
    std::string_view mozc;     // Mozc's modifiers, in the order its keymap editor writes them
    std::string_view id;       // for the picture's ids and classes, and the page
    std::string_view name;     // as a person reads it
    std::string_view tag;      // before a label on the picture
};

inline constexpr auto kLayers = std::to_array<LayerRow>({
    {Layer::plain, 0x00, 0x00, "", "", "plain", "", ""},
    {Layer::shift, 0x04, 0x05, "[SHIFT]+", "Shift ", "shift", "SHIFT", "S: "},
    {Layer::ctrl, 0x10, 0x11, "[CTRL]+", "Ctrl ", "ctrl", "CTRL", "C: "},
    {Layer::shift_ctrl, 0x14, 0x15, "[SHIFT]+[CTRL]+", "Ctrl Shift ", "shift-ctrl", "SHIFT+CTRL", "SC: "},
    {Layer::grph, 0x20, 0x21, "[GRPH]+", "Alt ", "grph", "GRPH", "G: "},
    {Layer::grph_ctrl, 0x30, 0x31, "[GRPH]+[CTRL]+", "Ctrl Alt ", "grph-ctrl", "GRPH+CTRL", "GC: "},
    {Layer::shift_grph_ctrl, 0x34, 0x35, "[SHIFT]+[GRPH]+[CTRL]+", "Ctrl Shift Alt ", "shift-grph-ctrl",
     "SHIFT+GRPH+CTRL", "SGC: "},
});

constexpr bool layers_are_sound() {
    for (std::size_t i = 0; i < kLayers.size(); ++i) {
        const LayerRow& row = kLayers[i];
        // In Layer order; the other keys' codes are [SPACE]'s with 0x01 added.
        if (static_cast<std::size_t>(row.layer) != i || (i > 0 && row.key_shift != row.space_shift + 1)) {
            return false;
        }
    }
    return true;
}
static_assert(kLayers.size() == kLayerCount && layers_are_sound());

constexpr const LayerRow& layer_row(Layer layer) {
    return kLayers[static_cast<std::size_t>(layer)];
}

// The layer a shift code names: [SPACE]'s own codes for key code 0x20, the
// other keys' for the rest; nothing for a code of no modifier set.
constexpr std::optional<Layer> layer_of(std::int16_t key_code, std::int16_t shift_code) {
    const bool space = key_code == kSpaceCode;
    const auto* it = std::find_if(kLayers.begin(), kLayers.end(), [space, shift_code](const LayerRow& row) {
        return (space ? row.space_shift : row.key_shift) == shift_code;
    });
    return it == kLayers.end() ? std::nullopt : std::optional(it->layer);
}

}  // namespace bindlist
