#include "outputs/svg/keyboard_layout.hpp"

#include <algorithm>

namespace bindlist {

namespace {

constexpr auto kLayerIds = std::to_array<std::string_view>(
    {"plain", "shift", "ctrl", "shift-ctrl", "grph", "grph-ctrl", "shift-grph-ctrl"});
constexpr auto kLayerNames =
    std::to_array<std::string_view>({"", "SHIFT", "CTRL", "SHIFT+CTRL", "GRPH", "GRPH+CTRL", "SHIFT+GRPH+CTRL"});
static_assert(kLayerIds.size() == kLayerCount && kLayerNames.size() == kLayerCount);

// The shift codes of the layers, in Layer order: [SPACE]'s, and every other
// key's, the same modifiers with 0x01 added.
constexpr std::array<std::int16_t, kLayerCount> kSpaceShifts{0x00, 0x04, 0x10, 0x14, 0x20, 0x30, 0x34};
constexpr std::array<std::int16_t, kLayerCount> kKeyShifts{0x00, 0x05, 0x11, 0x15, 0x21, 0x31, 0x35};

constexpr KeyCap special(std::string_view id, std::string_view legend, int x, int y, int width, int code,
                         int height = 10) {
    return {id, legend, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(width),
            static_cast<std::int16_t>(height), static_cast<std::int16_t>(code), -1};
}
constexpr KeyCap letter(std::string_view id, std::string_view legend, int x, int y, int control = -1) {
    return {id, legend, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 10, 10, -1,
            static_cast<std::int16_t>(control)};
}

// One row per key, row by row, left to right; the block of ROLL, INS, DEL,
// HOME CLR, HELP and the arrows on the right.
constexpr auto kKeys = std::to_array<KeyCap>({
    special("STOP", "STOP", 0, 0, 10, -1),
    special("COPY", "COPY", 10, 0, 10, -1),
    special("F1", "f・1", 25, 0, 10, 0x21),
    special("F2", "f・2", 35, 0, 10, 0x22),
    special("F3", "f・3", 45, 0, 10, 0x23),
    special("F4", "f・4", 55, 0, 10, 0x24),
    special("F5", "f・5", 65, 0, 10, 0x25),
    special("F6", "f・6", 80, 0, 10, 0x26),
    special("F7", "f・7", 90, 0, 10, 0x27),
    special("F8", "f・8", 100, 0, 10, 0x28),
    special("F9", "f・9", 110, 0, 10, 0x29),
    special("F10", "f・10", 120, 0, 10, 0x2A),
    special("ROLLUP", "ROLL UP", 160, 0, 10, 0x61),
    special("ROLLDOWN", "ROLL DOWN", 170, 0, 10, 0x62),
    special("ESC", "ESC", 0, 15, 10, 0x1B),
    letter("1", "1", 10, 15),
    letter("2", "2", 20, 15),
    letter("3", "3", 30, 15),
    letter("4", "4", 40, 15),
    letter("5", "5", 50, 15),
    letter("6", "6", 60, 15),
    letter("7", "7", 70, 15),
    letter("8", "8", 80, 15),
    letter("9", "9", 90, 15),
    letter("0", "0", 100, 15),
    letter("MINUS", "-", 110, 15),
    letter("CARET", "^", 120, 15, 0x1E),
    letter("YEN", "¥", 130, 15, 0x1C),
    special("BS", "BS", 140, 15, 10, 0x08),
    special("INS", "INS", 160, 15, 10, 0x63),
    special("DEL", "DEL", 170, 15, 10, 0x64),
    special("TAB", "TAB", 0, 25, 15, 0x09),
    letter("Q", "Q", 15, 25, 0x11),
    letter("W", "W", 25, 25, 0x17),
    letter("E", "E", 35, 25, 0x05),
    letter("R", "R", 45, 25, 0x12),
    letter("T", "T", 55, 25, 0x14),
    letter("Y", "Y", 65, 25, 0x19),
    letter("U", "U", 75, 25, 0x15),
    letter("I", "I", 85, 25, 0x09),
    letter("O", "O", 95, 25, 0x0F),
    letter("P", "P", 105, 25, 0x10),
    letter("AT", "@", 115, 25, 0x00),
    letter("LBRACKET", "[", 125, 25, 0x1B),
    special("RETURN", "RETURN", 135, 25, 15, 0x0D, 20),
    special("HOMECLR", "HOME CLR", 160, 25, 10, 0x69),
    special("HELP", "HELP", 170, 25, 10, -1),
    special("CTRL", "CTRL", 0, 35, 15, -1),
    letter("A", "A", 15, 35, 0x01),
    letter("S", "S", 25, 35, 0x13),
    letter("D", "D", 35, 35, 0x04),
    letter("F", "F", 45, 35, 0x06),
    letter("G", "G", 55, 35, 0x07),
    letter("H", "H", 65, 35, 0x08),
    letter("J", "J", 75, 35, 0x0A),
    letter("K", "K", 85, 35, 0x0B),
    letter("L", "L", 95, 35, 0x0C),
    letter("SEMICOLON", ";", 105, 35),
    letter("COLON", ":", 115, 35),
    letter("RBRACKET", "]", 125, 35, 0x1D),
    special("UP", "↑", 170, 35, 10, 0x65),
    special("LSHIFT", "SHIFT", 0, 45, 22, -1),
    letter("Z", "Z", 22, 45, 0x1A),
    letter("X", "X", 32, 45, 0x18),
    letter("C", "C", 42, 45, 0x03),
    letter("V", "V", 52, 45, 0x16),
    letter("B", "B", 62, 45, 0x02),
    letter("N", "N", 72, 45, 0x0E),
    letter("M", "M", 82, 45, 0x0D),
    letter("COMMA", ",", 92, 45),
    letter("PERIOD", ".", 102, 45),
    letter("SLASH", "/", 112, 45),
    letter("UNDERSCORE", "_", 122, 45, 0x1F),
    special("RSHIFT", "SHIFT", 132, 45, 18, -1),
    special("LEFT", "←", 160, 45, 10, 0x66),
    special("RIGHT", "→", 180, 45, 10, 0x67),
    special("CAPS", "CAPS", 10, 55, 10, -1),
    special("KANA", "カナ", 20, 55, 10, -1),
    special("GRPH", "GRPH", 30, 55, 10, -1),
    special("NFER", "NFER", 40, 55, 10, 0x6B),
    special("SPACE", "SPACE", 50, 55, 50, 0x20),
    special("XFER", "XFER", 100, 55, 10, 0x60),
    special("DOWN", "↓", 170, 55, 10, 0x68),
});

constexpr bool keys_are_sound() {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const KeyCap& a = kKeys[i];
        if (a.x < 0 || a.y < 0 || a.x + a.width > kKeyboardWidth || a.y + a.height > kKeyboardHeight) {
            return false;
        }
        for (std::size_t j = i + 1; j < kKeys.size(); ++j) {
            const KeyCap& b = kKeys[j];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            if (!apart || a.id == b.id || (a.code >= 0 && a.code == b.code) ||
                (a.control >= 0 && a.control == b.control)) {
                return false;
            }
        }
    }
    return true;
}
// Every key within the keyboard, none over another, each id and code once.
static_assert(keys_are_sound());

// Every control letter the listing names has its key: @, A..Z, [, ¥, ], ^, _.
constexpr bool every_control_letter_has_a_key() {
    for (std::int16_t code = 0; code < 0x20; ++code) {
        if (std::none_of(kKeys.begin(), kKeys.end(), [code](const KeyCap& key) { return key.control == code; })) {
            return false;
        }
    }
    return true;
}
static_assert(every_control_letter_has_a_key());

std::optional<Layer> layer_in(const std::array<std::int16_t, kLayerCount>& shifts, std::int16_t shift_code) {
    const auto* it = std::find(shifts.begin(), shifts.end(), shift_code);
    if (it == shifts.end()) {
        return std::nullopt;
    }
    return static_cast<Layer>(it - shifts.begin());
}

constexpr std::int16_t kSpaceCode = 0x20;
constexpr std::int16_t kCtrlShift = 0x10;

}  // namespace

std::string_view layer_id(Layer layer) {
    return kLayerIds[static_cast<std::size_t>(layer)];
}

std::string_view layer_name(Layer layer) {
    return kLayerNames[static_cast<std::size_t>(layer)];
}

std::span<const KeyCap> keyboard() {
    return kKeys;
}

std::optional<Layer> layer_of(std::int16_t key_code, std::int16_t shift_code) {
    return layer_in(key_code == kSpaceCode ? kSpaceShifts : kKeyShifts, shift_code);
}

std::optional<Placement> place(std::int16_t key_code, std::int16_t shift_code) {
    const auto index = [](auto matches) -> std::optional<std::size_t> {
        const auto* it = std::find_if(kKeys.begin(), kKeys.end(), matches);
        return it == kKeys.end() ? std::nullopt : std::optional(static_cast<std::size_t>(it - kKeys.begin()));
    };
    if (key_code == kSpaceCode) {
        const std::optional<Layer> layer = layer_of(key_code, shift_code);
        const auto key = index([](const KeyCap& k) { return k.code == kSpaceCode; });
        return layer && key ? std::optional(Placement{*key, *layer}) : std::nullopt;
    }
    if (shift_code == kCtrlShift) {
        const auto key = index([key_code](const KeyCap& k) { return k.control == key_code; });
        return key ? std::optional(Placement{*key, Layer::ctrl}) : std::nullopt;
    }
    const std::optional<Layer> layer = layer_of(key_code, shift_code);
    const auto key = index([key_code](const KeyCap& k) { return k.code >= 0 && k.code == key_code; });
    return layer && key ? std::optional(Placement{*key, *layer}) : std::nullopt;
}

}  // namespace bindlist
