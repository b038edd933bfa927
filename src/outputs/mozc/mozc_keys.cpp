#include "outputs/mozc/mozc_keys.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "outputs/svg/keyboard_layout.hpp"

namespace bindlist {

namespace {

struct KeyEntry {
    std::int16_t key_code;
    std::string_view mozc;  // cppcheck-suppress unusedStructMember
};

// Every key the listing names, by key code; Mozc's key names as its key
// parser spells them.
constexpr auto kKeys = std::to_array<KeyEntry>({
    {0x08, "Backspace"},  // [BS]
    {0x09, "Tab"},        // [TAB]
    {0x0D, "Enter"},      // [CR]
    {0x1B, "ESC"},        // [ESC]
    {0x20, "Space"},      // [SPACE]
    {0x21, "F1"},         // [f.1]
    {0x22, "F2"},         // [f.2]
    {0x23, "F3"},         // [f.3]
    {0x24, "F4"},         // [f.4]
    {0x25, "F5"},         // [f.5]
    {0x26, "F6"},         // [f.6]
    {0x27, "F7"},         // [f.7]
    {0x28, "F8"},         // [f.8]
    {0x29, "F9"},         // [f.9]
    {0x2A, "F10"},        // [f.10]
    {0x60, "Henkan"},     // [XFER]
    {0x61, "PageDown"},   // [ROLL UP]: the page moves up, the text down
    {0x62, "PageUp"},     // [ROLL DOWN]
    {0x63, "Insert"},     // [INS]
    {0x64, "Delete"},     // [DEL]
    {0x65, "Up"},         // [↑]
    {0x66, "Left"},       // [←]
    {0x67, "Right"},      // [→]
    {0x68, "Down"},       // [↓]
    {0x69, "Home"},       // [HOME CLR]
    {0x6B, "Muhenkan"},   // [NFER]
});
static_assert(kKeys.size() == 26);
static_assert(std::is_sorted(kKeys.begin(), kKeys.end(),
                             [](const KeyEntry& a, const KeyEntry& b) { return a.key_code < b.key_code; }));

// Mozc's modifiers for each layer, in the order its keymap editor writes
// them.
constexpr auto kModifiers = std::to_array<std::string_view>(
    {"", "Shift ", "Ctrl ", "Ctrl Shift ", "Alt ", "Ctrl Alt ", "Ctrl Shift Alt "});
static_assert(kModifiers.size() == kLayerCount);

constexpr std::int16_t kNoCode = 0xFF;
constexpr std::int16_t kSpaceCode = 0x20;
constexpr std::int16_t kCtrlShift = 0x10;

// The control letters a PC keyboard types with Ctrl and one key: the
// listing's "[CTRL]+@" to "[CTRL]+^", less "_", which takes Shift too.
constexpr std::string_view kControlKeys = "@abcdefghijklmnopqrstuvwxyz[\\]^";

}  // namespace

MozcKey mozc_key(std::int16_t key_code, std::int16_t shift_code) {
    if (key_code == kNoCode && shift_code == kNoCode) {
        return {{}, "no key is assigned"};
    }
    if (shift_code == kCtrlShift && key_code != kSpaceCode) {
        if (key_code < 0 || key_code >= static_cast<std::int16_t>(kControlKeys.size())) {
            return {{}, "a PC keyboard has no such control key"};
        }
        return {std::string("Ctrl ") + kControlKeys[static_cast<std::size_t>(key_code)], {}};
    }
    const auto* key = std::find_if(kKeys.begin(), kKeys.end(),
                                   [key_code](const KeyEntry& entry) { return entry.key_code == key_code; });
    if (key == kKeys.end()) {
        return {{}, "the key code names no key"};
    }
    const std::optional<Layer> layer = layer_of(key_code, shift_code);
    if (!layer) {
        return {{}, "the shift code is no combination of SHIFT, CTRL and GRPH"};
    }
    return {std::string(kModifiers[static_cast<std::size_t>(*layer)]).append(key->mozc), {}};
}

}  // namespace bindlist
