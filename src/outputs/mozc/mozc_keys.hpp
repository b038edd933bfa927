// The key of a PC keyboard that a Mozc keymap names for one key definition
// of an environment file, as the PC-98 emulators lay the PC-98's keys out on
// a PC's: [XFER] is Henkan, [NFER] Muhenkan, [ROLL UP] PageDown, [HOME CLR]
// Home, [f.1] F1, [GRPH] the Alt key, and so on.
//
// A key is Mozc's text for it: the modifiers in the order Mozc's own keymap
// editor writes them (Ctrl, Shift, Alt), then the key's name, one blank
// between ("Ctrl Shift Henkan"); a control letter is "Ctrl" and the letter
// in lower case ("Ctrl h"). A definition that names no key of a PC keyboard
// (nothing assigned, "????", a shift code that is no combination of
// modifiers) has no Mozc key, and says why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bindlist {

struct MozcKey {
    std::string text;         // empty where there is none
    std::string_view reason;  // why there is none
};

MozcKey mozc_key(std::int16_t key_code, std::int16_t shift_code);

}  // namespace bindlist
