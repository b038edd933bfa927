// Names a key definition's key as Mozc names a PC key.
#include "outputs/mozc/mozc_keys.hpp"

#include <optional>

#include "facts/pc98_keys.hpp"
#include "text/ascii.hpp"
#include "text/words.hpp"

namespace bindlist {

namespace {

// Ctrl and one key types the listing's control letters but "_", which takes
// Shift too: Mozc names them in lower case.
constexpr std::int16_t kControlUnderscore = 0x1F;
static_assert(kControlLetters[kControlUnderscore] == '_');

}  // namespace

MozcKey mozc_key(std::int16_t key_code, std::int16_t shift_code) {
    if (key_code == kNoCode && shift_code == kNoCode) {
        return {{}, to_translate("no key is assigned")};
    }
    if (shift_code == kCtrlShift && key_code != kSpaceCode) {
        if (key_code < 0 || key_code >= kControlUnderscore) {
            return {{}, to_translate("a PC keyboard has no such control key")};
        }
        return {std::string("Ctrl ") + ascii_lower(kControlLetters[static_cast<std::size_t>(key_code)]), {}};
    }
    const Pc98Key* key = pc98_key(key_code);
    if (key == nullptr) {
        return {{}, to_translate("the key code names no key")};
    }
    const std::optional<Layer> layer = layer_of(key_code, shift_code);
    if (!layer) {
        return {{}, to_translate("the shift code is no combination of SHIFT, CTRL and GRPH")};
    }
    return {std::string(layer_row(*layer).mozc).append(key->mozc), {}};
}

}  // namespace bindlist
