// The PC-98 keyboard's keys, where they lie, and where a key definition's key is.
#include "outputs/svg/keyboard_layout.hpp"

#include <algorithm>

#include "facts/pc98_keys.hpp"

namespace bindlist {

namespace {

// A special key's code is the one the keys' table gives its cap; a letter
// key's control code is that of the character it types, where it has one.
constexpr std::int16_t code_of(std::string_view id) {
    // The first entry with this cap wins. A cap the table lacks gives -1, which is no key code:
    // the duplicate check below skips it, and the last lookup in place refuses it.
    const auto* it = std::find_if(kPc98Keys.begin(), kPc98Keys.end(), [id](const Pc98Key& key) { return key.cap == id; });
    return it == kPc98Keys.end() ? std::int16_t{-1} : it->code;
}

constexpr std::int16_t control_of(char typed) {
    // The letter's position in kControlLetters is itself the control code, so the order of that
    // string matters as much as its content.
    const std::size_t at = kControlLetters.find(typed);
    return at == std::string_view::npos ? std::int16_t{-1} : static_cast<std::int16_t>(at);
}

// Takes plain ints so that the rows below need no casts. The control code is fixed at -1, so a
// special key is found by its code alone.
constexpr KeyCap special(std::string_view id, std::string_view legend, int x, int y, int width, int height = 10) {
    return {id, legend, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(width),
            static_cast<std::int16_t>(height), code_of(id), -1};
}
// The typed character is the legend's first unless the row passes another. YEN must pass one: its
// legend "¥" is more than one byte in UTF-8, so front() would give only a piece of the character.
constexpr KeyCap letter(std::string_view id, std::string_view legend, int x, int y, char typed = 0) {
    return {id, legend, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 10, 10, -1,
            control_of(typed != 0 ? typed : legend.front())};
}

// One row per key, row by row, left to right; the block of ROLL, INS, DEL,
// HOME CLR, HELP and the arrows on the right.
constexpr auto kKeys = std::to_array<KeyCap>({
    special("STOP", "STOP", 0, 0, 10),
    special("COPY", "COPY", 10, 0, 10),
    special("F1", "f・1", 25, 0, 10),
    special("F2", "f・2", 35, 0, 10),
    special("F3", "f・3", 45, 0, 10),
    special("F4", "f・4", 55, 0, 10),
    special("F5", "f・5", 65, 0, 10),
    special("F6", "f・6", 80, 0, 10),
    special("F7", "f・7", 90, 0, 10),
    special("F8", "f・8", 100, 0, 10),
    special("F9", "f・9", 110, 0, 10),
    special("F10", "f・10", 120, 0, 10),
    special("ROLLUP", "ROLL UP", 160, 0, 10),
    special("ROLLDOWN", "ROLL DOWN", 170, 0, 10),
    special("ESC", "ESC", 0, 15, 10),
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
    letter("CARET", "^", 120, 15),
    letter("YEN", "¥", 130, 15, '\\'),
    special("BS", "BS", 140, 15, 10),
    special("INS", "INS", 160, 15, 10),
    special("DEL", "DEL", 170, 15, 10),
    special("TAB", "TAB", 0, 25, 15),
    letter("Q", "Q", 15, 25),
    letter("W", "W", 25, 25),
    letter("E", "E", 35, 25),
    letter("R", "R", 45, 25),
    letter("T", "T", 55, 25),
    letter("Y", "Y", 65, 25),
    letter("U", "U", 75, 25),
    letter("I", "I", 85, 25),
    letter("O", "O", 95, 25),
    letter("P", "P", 105, 25),
    letter("AT", "@", 115, 25),
    letter("LBRACKET", "[", 125, 25),
    special("RETURN", "RETURN", 135, 25, 15, 20),
    special("HOMECLR", "HOME CLR", 160, 25, 10),
    special("HELP", "HELP", 170, 25, 10),
    special("CTRL", "CTRL", 0, 35, 15),
    letter("A", "A", 15, 35),
    letter("S", "S", 25, 35),
    letter("D", "D", 35, 35),
    letter("F", "F", 45, 35),
    letter("G", "G", 55, 35),
    letter("H", "H", 65, 35),
    letter("J", "J", 75, 35),
    letter("K", "K", 85, 35),
    letter("L", "L", 95, 35),
    letter("SEMICOLON", ";", 105, 35),
    letter("COLON", ":", 115, 35),
    letter("RBRACKET", "]", 125, 35),
    special("UP", "↑", 170, 35, 10),
    special("LSHIFT", "SHIFT", 0, 45, 22),
    letter("Z", "Z", 22, 45),
    letter("X", "X", 32, 45),
    letter("C", "C", 42, 45),
    letter("V", "V", 52, 45),
    letter("B", "B", 62, 45),
    letter("N", "N", 72, 45),
    letter("M", "M", 82, 45),
    letter("COMMA", ",", 92, 45),
    letter("PERIOD", ".", 102, 45),
    letter("SLASH", "/", 112, 45),
    letter("UNDERSCORE", "_", 122, 45),
    special("RSHIFT", "SHIFT", 132, 45, 18),
    special("LEFT", "←", 160, 45, 10),
    special("RIGHT", "→", 180, 45, 10),
    special("CAPS", "CAPS", 10, 55, 10),
    special("KANA", "カナ", 20, 55, 10),
    special("GRPH", "GRPH", 30, 55, 10),
    special("NFER", "NFER", 40, 55, 10),
    special("SPACE", "SPACE", 50, 55, 50),
    special("XFER", "XFER", 100, 55, 10),
    special("DOWN", "↓", 170, 55, 10),
});

constexpr bool keys_are_sound() {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const KeyCap& a = kKeys[i];
        // A key may end exactly on the border, as RIGHT does: 180 + 10 = 190.
        if (a.x < 0 || a.y < 0 || a.x + a.width > kKeyboardWidth || a.y + a.height > kKeyboardHeight) {
            return false;
        }
        // Starting at i + 1 compares each pair once and no key with itself.
        for (std::size_t j = i + 1; j < kKeys.size(); ++j) {
            const KeyCap& b = kKeys[j];
            // Keys that only touch count as apart: RETURN spans 25 to 45 downwards and RSHIFT
            // starts at 45, so 25 + 20 <= 45 holds.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            // Many keys share the -1 that means no code, so only codes from 0 up are compared.
            // place returns the first match, so a repeated code would hide the later key.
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

constexpr bool blocks_are_as_said() {
    std::int16_t main_width = 0;
    std::int16_t block_width = 0;
    for (const KeyCap& key : kKeys) {
        // The same test on x decides in SvgLayout which keys move under the main block in a
        // stacked picture.
        if (key.x < kCursorBlockX) {
            main_width = std::max<std::int16_t>(main_width, static_cast<std::int16_t>(key.x + key.width));
        } else {
            // Measured from the block's own left edge: RIGHT gives 180 + 10 - 160 = 30, the widest
            // here.
            block_width = std::max<std::int16_t>(block_width, static_cast<std::int16_t>(key.x + key.width - kCursorBlockX));
        }
    }
    // The main block must match exactly, since a stacked picture takes its width from
    // kMainBlockWidth; BS, RETURN and RSHIFT all end at 150. The other block need only be no
    // wider.
    return main_width == kMainBlockWidth && block_width <= kMainBlockWidth;
}
// The main block ends where it is said to, and the block right of it fits
// under it.
static_assert(blocks_are_as_said());

// Every key the keys' table names is on the keyboard, and every control
// letter the listing names has its key: @, A..Z, [, ¥, ], ^, _.
static_assert(std::all_of(kPc98Keys.begin(), kPc98Keys.end(), [](const Pc98Key& key) {
    // Comparing the code as well as the cap catches a cap listed twice with different codes,
    // because code_of takes only the first.
    return std::any_of(kKeys.begin(), kKeys.end(), [&key](const KeyCap& cap) { return cap.id == key.cap && cap.code == key.code; });
}));
constexpr bool every_control_letter_has_a_key() {
    // The 32 control codes, 0 to 0x1F. With each one present, the CTRL branch of place finds a key
    // for any of them.
    for (std::int16_t code = 0; code < 0x20; ++code) {
        if (std::none_of(kKeys.begin(), kKeys.end(), [code](const KeyCap& key) { return key.control == code; })) {
            return false;
        }
    }
    return true;
}
static_assert(every_control_letter_has_a_key());

}  // namespace

std::span<const KeyCap> keyboard() {
    // The array is static, so the span stays valid throughout the run. Placement::key is an index
    // into it, so the order of the rows ties the two together.
    return kKeys;
}

std::optional<Placement> place(std::int16_t key_code, std::int16_t shift_code) {
    // Turns the first key that matches into its position in kKeys, or nothing if none does.
    const auto index = [](auto matches) -> std::optional<std::size_t> {
        const auto* it = std::find_if(kKeys.begin(), kKeys.end(), matches);
        return it == kKeys.end() ? std::nullopt : std::optional(static_cast<std::size_t>(it - kKeys.begin()));
    };
    // SPACE goes before the CTRL test because it is a special key with control -1: the lookup by
    // control code could not find its cap for CTRL with SPACE.
    if (key_code == kSpaceCode) {
        const std::optional<Layer> layer = layer_of(key_code, shift_code);
        const auto key = index([](const KeyCap& k) { return k.code == kSpaceCode; });
        return layer && key ? std::optional(Placement{*key, *layer}) : std::nullopt;
    }
    // Here key_code is a control code, so it is compared with control and not with code: 8 finds
    // H, as @ is 0 and A is 1. The layer is already known.
    if (shift_code == kCtrlShift) {
        const auto key = index([key_code](const KeyCap& k) { return k.control == key_code; });
        return key ? std::optional(Placement{*key, Layer::ctrl}) : std::nullopt;
    }
    const std::optional<Layer> layer = layer_of(key_code, shift_code);
    // Letter keys have code -1, so without the >= 0 test a key_code of -1 would land on the first
    // key that has no code.
    const auto key = index([key_code](const KeyCap& k) { return k.code >= 0 && k.code == key_code; });
    // Both parts are needed: a known key with a shift code that gives no layer is still not
    // placed.
    return layer && key ? std::optional(Placement{*key, *layer}) : std::nullopt;
}

}  // namespace bindlist
