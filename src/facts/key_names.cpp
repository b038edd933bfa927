// Spells out a key definition as the listing names it.
#include "facts/key_names.hpp"

#include <algorithm>
#include <optional>

#include "facts/pc98_keys.hpp"

namespace bindlist {

namespace {

constexpr KeyText kUnknownKey = "????";

// The layer's prefix before a key's name; none for a shift code of no layer.
constexpr std::string_view prefix_for(std::int16_t key_code, std::int16_t shift_code) {
    const std::optional<Layer> layer = layer_of(key_code, shift_code);
    return layer ? layer_row(*layer).prefix : std::string_view{};
}

// An iterator compared with the end, not a pointer with nullptr, which GCC
// cannot evaluate at compile time under the sanitizers.
constexpr std::string_view name_for(std::int16_t key_code, Encoding encoding) {
    const auto* key = std::find_if(kPc98Keys.begin(), kPc98Keys.end(),
                                   [key_code](const Pc98Key& entry) { return entry.code == key_code; });
    return (key == kPc98Keys.end() ? kUnknownKey : key->listing).in(encoding);
}

constexpr std::string_view kCtrl = layer_row(Layer::ctrl).prefix;
static_assert(kCtrl == "[CTRL]+");

// The longest combination must fit the name buffer, in either encoding.
static_assert(prefix_for(0x62, 0x35).size() + name_for(0x62, Encoding::sjis).size() == kMaxKeyName);
static_assert(std::all_of(kPc98Keys.begin(), kPc98Keys.end(), [](const Pc98Key& key) {
    return key.listing.utf8.size() <= name_for(0x62, Encoding::utf8).size();
}));

std::string_view assemble(NameBuffer& name, std::string_view prefix, std::string_view key) {
    const std::size_t size = prefix.size() + key.size();
    std::copy(prefix.begin(), prefix.end(), name.begin());
    std::copy(key.begin(), key.end(), name.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
    name[size] = '\0';
    return {name.data(), size};
}

}  // namespace

std::string_view make_key_name(NameBuffer& name, std::int16_t key_code, std::int16_t shift_code,
                               Encoding encoding) {
    if (key_code == kNoCode && shift_code == kNoCode) {
        return assemble(name, {}, kDashMark);
    }
    // Before the control letters: [CTRL]+[SPACE] is a layer of [SPACE].
    if (key_code == kSpaceCode) {
        return assemble(name, prefix_for(key_code, shift_code), name_for(kSpaceCode, encoding));
    }
    if (shift_code == kCtrlShift) {
        const bool control = key_code >= 0 && key_code < static_cast<std::int16_t>(kControlLetters.size());
        return assemble(name, kCtrl,
                        control ? kControlLetters.substr(static_cast<std::size_t>(key_code), 1)
                                : std::string_view{});
    }
    return assemble(name, prefix_for(key_code, shift_code), name_for(key_code, encoding));
}

KeyName::KeyName(std::int16_t key_code, std::int16_t shift_code)
    : sjis_size_(static_cast<std::uint8_t>(make_key_name(sjis_, key_code, shift_code, Encoding::sjis).size())),
      utf8_size_(static_cast<std::uint8_t>(make_key_name(utf8_, key_code, shift_code, Encoding::utf8).size())) {}

}  // namespace bindlist
